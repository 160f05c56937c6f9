#include <gtest/gtest.h>

#include <memory>

#include "content/ArtCache.h"
#include "content/DiskCache.h"
#include "frontend/SceneLoader.h"
#include "scenes/MenuWorld.h"
#include "support/TempDataDir.h"

namespace tw {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

/// The game with a disk cache of its own, so that pictures let go can be read back.
class SceneArt : public test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        DiskCache::Install(disk);
    }
    void TearDown() override {
        MenuWorld::TearDown();
        DiskCache::Install(nullptr);
    }

    void ChangeTo(const std::string& scene) {
        SceneLoader::Change(scene);
        ASSERT_TRUE(StepUntil([&] { return InScene(scene); })) << "never reached " << scene;
        Settle();
    }

    test::TempDataDir folder{"tarnwhistle-sceneart"};
    std::shared_ptr<const DiskCache> disk = std::make_shared<const DiskCache>(folder.path(), "0123456789abcdef");
};

// The pictures only one screen shows (the pack reveal's light, its buttons) go with that screen: a
// session through every screen must not hold every screen's art at once.
TEST_F(SceneArt, LeavingAScreenLetsGoOfThePicturesOnlyItShowed) {
    Launch();
    const std::size_t menu = ArtCache::Shared().BytesUsed();
    ChangeTo("Packs");
    const std::size_t packs = ArtCache::Shared().BytesUsed();
    // Its reveal's light alone is several megabytes.
    ASSERT_GT(packs, kMegabyte * 8) << "the packs screen shows no pictures";

    ChangeTo("MainMenu");
    const std::size_t back = ArtCache::Shared().BytesUsed();
    // The home page fills in a little art late (its panels, drawn ahead), so its second visit may hold
    // a few megabytes more than its first; kept, the packs screen's art would add about fifteen.
    EXPECT_LT(back, menu + kMegabyte * 5) << "home again still holds the packs screen's pictures";
}

}  // namespace
}  // namespace tw
