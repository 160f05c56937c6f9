/*
 * Checks the test support itself: the fixture must give each test a temporary data folder and a
 * seeded generator, and the folder must vanish with its owner.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Platform.h"
#include "engine/Random.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class WorldSetup : public TestWorld {};

TEST_F(WorldSetup, PointsTheDataFolderAtATemporaryFolderAndSeedsTheGenerator) {
    EXPECT_TRUE(std::filesystem::is_directory(dataDir()));
    // Building a std::string from null is undefined, so the test stops here if the variable is
    // unset.
    ASSERT_NE(std::getenv("TARNWHISTLE_DATA_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("TARNWHISTLE_DATA_DIR")), dataDir());
    EXPECT_EQ(Platform::DataFolder(), dataDir());

    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 1000));
    // Equal sequences prove that the fixture had seeded with kSeed and drawn nothing since.
    Random::Seed(kSeed);
    std::vector<int> again;
    for (int i = 0; i < 5; ++i) again.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, again);
}

TEST(TempDataDir, RemovesTheFolderWithItsContents) {
    std::string path;
    {
        TempDataDir dir;
        path = dir.path();
        std::filesystem::create_directories(path + "/cache");
        std::ofstream(dir.File("cache/x.bin")) << "bytes";
        EXPECT_TRUE(std::filesystem::exists(dir.File("cache/x.bin")));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tw::test
