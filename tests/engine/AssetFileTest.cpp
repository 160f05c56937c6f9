/*
 * Checks that AssetFile::Read returns exact bytes, that an unreadable path gives nullopt with a
 * reason, and that the desktop folder list puts the environment's folder ahead of the one beside
 * the executable. The read tests work in a temporary folder, while the folder test changes the
 * process environment and asks SDL for the expected path.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/AssetFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

namespace tw {
namespace {

TEST(AssetFile, ReadsTheWholeFileByteForByte) {
    test::TempDataDir folder;
    // Larger than one read block, with bytes a text reader would trip over.
    std::string bytes(40000, 'x');
    bytes[10] = '\0';
    bytes[20000] = '\r';
    bytes[39999] = '\xff';
    test::WriteFileBytes(folder.File("big.bin"), bytes);
    test::WriteFileBytes(folder.File("empty.json"), "");

    std::string error;
    EXPECT_EQ(AssetFile::Read(folder.File("big.bin"), &error), bytes);
    // An empty file is a successful read: the result holds an empty string, which does not compare
    // equal to nullopt.
    EXPECT_EQ(AssetFile::Read(folder.File("empty.json"), &error), std::string());
}

TEST(AssetFile, AFileThatCannotBeReadIsNothingWithAReason) {
    test::TempDataDir folder;
    std::filesystem::create_directories(folder.File("lang"));
    for (const std::string& path : {folder.File("missing.json"), folder.File("lang")}) {
        std::string error;
        EXPECT_EQ(AssetFile::Read(path, &error), std::nullopt) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(AssetFile, DesktopFoldersStartWithTheEnvironmentThenTheExecutablesFolder) {
    ::setenv("TARNWHISTLE_ASSETS", "/somewhere/assets", 1);
    const auto withEnv = AssetFile::DesktopFolders();
    ::unsetenv("TARNWHISTLE_ASSETS");
    const auto without = AssetFile::DesktopFolders();

    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    // SDL's base path ends in a separator, so parent_path only strips that: "/opt/game/" becomes
    // "/opt/game", and the result is "/opt/game/assets".
    const std::string nextToExecutable = (std::filesystem::path(base).parent_path() / "assets").string();
    SDL_free(base);
    ASSERT_GE(withEnv.size(), 2u);
    EXPECT_EQ(withEnv[0], "/somewhere/assets");
    EXPECT_EQ(withEnv[1], nextToExecutable);
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(without[0], nextToExecutable);
}

}  // namespace
}  // namespace tw
