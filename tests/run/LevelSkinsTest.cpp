#include <gtest/gtest.h>

#include <set>
#include <string>

#include "run/LevelSkins.h"

namespace tw::test {
namespace {

TEST(LevelSkins, EveryThemeHasAllItsSpritesAndADecorationBetweenHoles) {
    std::string error = "unset";
    const std::vector<LevelSkin> skins = LoadLevelSkins(&error);
    EXPECT_EQ(error, "");
    ASSERT_GE(skins.size(), 4u);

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
            ASSERT_TRUE(sprite && sprite->pixels());
            EXPECT_GT(sprite->bitmap->width, 0);
            EXPECT_TRUE(spriteNames.insert(sprite->name).second) << "duplicate sprite name " << sprite->name;
        }
        // Floor steps are one step wide.
        EXPECT_NEAR(skin.StepStep->worldSize().x, 1.6f, 1e-4f);

        bool fitsBetweenHoles = false;
        for (const BackgroundObject& bo : skin.backgroundObjects) {
            ASSERT_TRUE(bo.sprite && bo.sprite->pixels());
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
    EXPECT_NE(skins[0].StepStep->pixels(), skins[1].StepStep->pixels());
    EXPECT_NE(skins[0].StepStep->pixels(), skins[0].StepFall->pixels());
    EXPECT_NE(skins[0].StaticBackground[0]->pixels(), skins[0].Background1[0]->pixels());
}

TEST(LevelSkins, RefusedDataGivesNoSkinsAndSaysWhy) {
    std::string error;
    EXPECT_TRUE(LoadLevelSkins("/nonexistent/level_themes.json", &error).empty());
    EXPECT_NE(error.find("level_themes.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw::test
