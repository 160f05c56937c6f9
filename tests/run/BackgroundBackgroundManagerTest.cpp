/*
 * Checks the menu background that outlives its scene: which theme it picks, how it dresses its
 * layers and what happens when a second copy appears. A small scene registered as "BgMenu"
 * supplies the object with three themes, and the chosen theme's name is kept in the preferences.
 * Tests load the scene, step once so that the manager can do its work, then compare its sprites
 * with the stored name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/SpriteRenderer.h"
#include "run/BackgroundBackgroundManager.h"
#include "run/LevelSkinDraw.h"
#include "support/GameWorld.h"

namespace tw::test {
namespace {

// Only the static and front layers get a sprite, one each. The other layers stay empty, which lets
// the tests see that displays with nothing to show are switched off.
LevelSkin Skin(const std::string& name) {
    LevelSkin skin;
    skin.LevelName = name;
    skin.StaticBackground = {Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 20.0f, name + "-static")};
    skin.Background1 = {Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 20.0f, name + "-front")};
    return skin;
}

/// A menu scene with the background object: child 0 a sprite display holding two displays, children
/// 1 to 3 layers of one group of one display.
void BuildMenu(Scene& scene) {
    // The creation order fixes the child indices the tests rely on: 0 Static, 1 Background3, 2
    // Background2, 3 Background1.
    GameObject& bg = scene.Create("MenuBackground");
    GameObject& statics = bg.CreateChild("Static");
    statics.AddComponent<SpriteRenderer>();
    for (const char* n : {"s0", "s1"}) statics.CreateChild(n).AddComponent<SpriteRenderer>();
    for (const char* n : {"Background3", "Background2", "Background1"})
        bg.CreateChild(n).CreateChild("group").CreateChild("d0").AddComponent<SpriteRenderer>();
    auto& manager = bg.AddComponent<BackgroundBackgroundManager>();
    manager.LevelSkins = {Skin("Forest"), Skin("Desert"), Skin("Snow")};
}

class BackgroundBackgroundManagerWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The instance is static, so one left by an earlier test could make the next manager take
        // itself for a copy.
        BackgroundBackgroundManager::instance.reset();
        SceneRegistry::Register("BgMenu", BuildMenu);
    }
    void TearDown() override {
        GameWorld::TearDown();
        SceneRegistry::Unregister("BgMenu");
    }
};

TEST_F(BackgroundBackgroundManagerWorld, DrawsAnotherThemeThanTheLastAndDressesItsLayers) {
    for (const char* last : {"Forest", "Desert", "Snow"}) {
        // Storing each name in turn as the last theme leaves two to pick from, so a repeat is
        // caught whichever theme it would be.
        Prefs::SetString(kBackgroundPrefKey, last);
        BackgroundBackgroundManager::instance.reset();
        LoadScene("BgMenu");
        Step();
        BackgroundBackgroundManager* manager = BackgroundBackgroundManager::instance.get();
        ASSERT_NE(manager, nullptr);
        EXPECT_NE(manager->levelSkin.LevelName, last);
        EXPECT_EQ(Prefs::GetString(kBackgroundPrefKey), manager->levelSkin.LevelName);

        GameObject& bg = manager->gameObject();
        ASSERT_TRUE(manager->_statickBackground);
        EXPECT_EQ(&manager->_statickBackground->gameObject(), &bg.GetChild(0));
        EXPECT_EQ(manager->_background1.get(), &bg.GetChild(3));
        GameObject& statics = bg.GetChild(0);
        EXPECT_EQ(statics.GetChild(0).GetComponent<SpriteRenderer>()->sprite, manager->levelSkin.StaticBackground[0]);
        // The theme has one static sprite for two displays, so the second is disabled.
        EXPECT_FALSE(statics.GetChild(1).GetComponent<SpriteRenderer>()->enabled());
        EXPECT_EQ(bg.GetChild(3).GetChild(0).GetChild(0).GetComponent<SpriteRenderer>()->sprite,
                  manager->levelSkin.Background1[0]);
        // Child 1 is Background3, for which the theme has no sprite at all.
        EXPECT_FALSE(bg.GetChild(1).GetChild(0).GetChild(0).GetComponent<SpriteRenderer>()->enabled());
        // The manager lives on through scene loads, so it must be destroyed by hand before the
        // next round, and the step lets that take effect.
        Destroy(bg);
        Step();
    }
}

TEST_F(BackgroundBackgroundManagerWorld, SurvivesASceneChangeAndALaterCopyRemovesItself) {
    LoadScene("BgMenu");
    Step();
    // A Ref tests false once its object is gone, so the second assertion on it proves that the
    // first manager survived the reload.
    Ref<BackgroundBackgroundManager> first = BackgroundBackgroundManager::instance;
    ASSERT_TRUE(first);
    const std::string theme = first->levelSkin.LevelName;

    LoadScene("BgMenu");  // brings a second copy
    Step();
    ASSERT_TRUE(first);
    EXPECT_EQ(BackgroundBackgroundManager::instance.get(), first.get());
    EXPECT_EQ(FindObjectsOfType<BackgroundBackgroundManager>().size(), 1u);
    EXPECT_EQ(first->gameObject().scene(), &SceneManager::PersistentScene());
    // The copy stopped before drawing: the stored theme is still the instance's.
    EXPECT_EQ(first->levelSkin.LevelName, theme);
    EXPECT_EQ(Prefs::GetString(kBackgroundPrefKey), theme);
}

}  // namespace
}  // namespace tw::test
