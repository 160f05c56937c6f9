/*
 * Loads the level themes and checks them as data, then as pictures in the shared art cache. The
 * first tests walk the loaded skins for completeness, unique names and separate bitmaps. The cache
 * test depends on order: it empties the cache, loads, draws one theme, fetches and holds its
 * pictures, then drops the skins and finally the pictures, comparing the cache's byte count along
 * the way. The last test covers a load that fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "content/ArtCache.h"
#include "engine/Prefs.h"
#include "run/LevelSkinDraw.h"
#include "run/LevelSkins.h"

namespace tw::test {
namespace {

TEST(LevelSkins, EveryThemeHasAllItsSpritesAndADecorationBetweenHoles) {
    // Starts as a non-empty marker, so the check below passes only if a successful load clears the
    // string itself.
    std::string error = "unset";
    const std::vector<LevelSkin> skins = LoadLevelSkins(&error);
    EXPECT_EQ(error, "");
    ASSERT_GE(skins.size(), 4u);

    // Both sets live outside the loop, so a name repeated in two different themes fails just like
    // one repeated within a theme.
    std::set<std::string> levelNames, spriteNames;
    for (const LevelSkin& skin : skins) {
        SCOPED_TRACE(skin.LevelName);
        EXPECT_TRUE(levelNames.insert(skin.LevelName).second) << "duplicate LevelName";
        const LevelSkin::SpritePtr single[] = {skin.StepStep, skin.StepFall, skin.FallStep,
                                               skin.FallFall, skin.Plain,    skin.UpObstacle};
        const std::vector<LevelSkin::SpritePtr>* layers[] = {&skin.StaticBackground, &skin.Background3,
                                                             &skin.Background2, &skin.Background1};
        std::vector<LevelSkin::SpritePtr> all(std::begin(single), std::end(single));
        for (const auto* layer : layers) {
            EXPECT_FALSE(layer->empty());
            all.insert(all.end(), layer->begin(), layer->end());
        }
        for (const LevelSkin::SpritePtr& sprite : all) {
            // The fetch comes before bitmap is read, since loading alone draws nothing. The ASSERT
            // leaves the whole test on a null sprite, before the lines below dereference it.
            ASSERT_TRUE(sprite && sprite->FetchPixelsToShow());
            EXPECT_GT(sprite->bitmap->width, 0);
            EXPECT_TRUE(spriteNames.insert(sprite->name).second) << "duplicate sprite name " << sprite->name;
        }
        // Floor steps are one step wide.
        EXPECT_NEAR(skin.StepStep->worldSize().x, 1.6f, 1e-4f);

        // One decoration of size 1 is enough: sizes 3, 2, 1 turn this true at the third entry,
        // while sizes 2, 3 or an empty list leave it false and fail the theme.
        bool fitsBetweenHoles = false;
        for (const BackgroundObject& bo : skin.backgroundObjects) {
            ASSERT_TRUE(bo.sprite && bo.sprite->FetchPixelsToShow());
            EXPECT_LE(bo.minRotRange, bo.maxRotRange);
            EXPECT_GE(bo.stepSize, 1);
            EXPECT_LE(bo.stepSize, 3);
            fitsBetweenHoles = fitsBetweenHoles || bo.stepSize == 1;
        }
        EXPECT_TRUE(fitsBetweenHoles);
    }
}

TEST(LevelSkins, ThemesKeepTheirOwnPictures) {
    const std::vector<LevelSkin> skins = LoadLevelSkins(nullptr);
    ASSERT_GE(skins.size(), 2u);
    // These compare bitmap addresses, not pixels: two sprites sharing one bitmap fail, while
    // separate bitmaps with equal pixels would pass.
    EXPECT_NE(skins[0].StepStep->FetchPixelsToShow(), skins[1].StepStep->FetchPixelsToShow());
    EXPECT_NE(skins[0].StepStep->FetchPixelsToShow(), skins[0].StepFall->FetchPixelsToShow());
    EXPECT_NE(skins[0].StaticBackground[0]->FetchPixelsToShow(),
              skins[0].Background1[0]->FetchPixelsToShow());
}

// Only the theme on show is drawn, and it goes once nothing shows it: what a screen holds is its own.
TEST(LevelSkins, OnlyTheChosenThemeIsDrawnAndItGoesWithItsSprites) {
    ArtCache& art = ArtCache::Shared();
    // The cache is shared by the whole process, so pictures left by earlier tests would spoil the
    // byte counts below.
    art.Clear();
    const auto themeBytes = [&] { return art.BytesUsed(); };
    std::size_t shown = 0;
    {
        std::vector<LevelSkin> skins = LoadLevelSkins(nullptr);
        ASSERT_GE(skins.size(), 2u);
        EXPECT_EQ(themeBytes(), 0u) << "themes were drawn before one was chosen";
        Prefs::SetString(kBackgroundPrefKey, "");
        // The result refers to an element of skins, which the address comparison below relies on,
        // so it must not be used after skins.clear().
        const LevelSkin& chosen = DrawLevelSkin(skins);
        // The chosen theme's pictures, each fetched as its first frame would.
        std::vector<std::shared_ptr<const Bitmap>> held;
        for (const auto* layer :
             {&chosen.StaticBackground, &chosen.Background3, &chosen.Background2, &chosen.Background1})
            for (const LevelSkin::SpritePtr& sprite : *layer) held.push_back(sprite->FetchPixelsToShow());
        for (const LevelSkin::SpritePtr& sprite :
             {chosen.StepStep, chosen.StepFall, chosen.FallStep, chosen.FallFall, chosen.Plain, chosen.UpObstacle})
            held.push_back(sprite->FetchPixelsToShow());
        for (const BackgroundObject& bo : chosen.backgroundObjects)
            held.push_back(bo.sprite->FetchPixelsToShow());
        for (const auto& picture : held) ASSERT_TRUE(picture);
        // Picks a theme that is sure to differ: index 1 if the first was chosen, otherwise index
        // 0.
        const LevelSkin& other = skins[&chosen == &skins[0] ? 1 : 0];
        EXPECT_FALSE(art.Contains("theme/" + other.LevelName + "/" + std::string(ThemeArt::Name(StepSprite::StepStep))))
            << "a theme that was not chosen was drawn";
        shown = themeBytes();
        EXPECT_GT(shown, 0u);
        // Drop the skins: only the pictures still held stay.
        skins.clear();
        // held still owns the pictures here; it is destroyed at the end of this block, which is
        // why the check for zero comes after it.
        EXPECT_EQ(themeBytes(), shown) << "pictures still shown were let go";
    }
    // A worker that has just handed its last picture over may hold it a moment longer.
    for (int wait = 0; wait < 200 && themeBytes() != 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above gives up after 200 sleeps of 5 ms, about a second, so a picture that is never
    // released fails here instead of hanging the test.
    EXPECT_EQ(themeBytes(), 0u) << "the theme stayed after nothing showed it";
    art.Clear();
}

TEST(LevelSkins, RefusedDataGivesNoSkinsAndSaysWhy) {
    // Starts empty, so the search for the file name succeeds only if the failed load writes a
    // message.
    std::string error;
    EXPECT_TRUE(LoadLevelSkins("/nonexistent/level_themes.json", &error).empty());
    EXPECT_NE(error.find("level_themes.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw::test
