/*
 * Checks that the text keys used by the labels of the game's scenes exist in the shipped language
 * files. KeysOf loads a scene, lets it run two frames and collects the keys from the loaded
 * scenes; KeysMissingFromTheShippedFiles then gives one entry for each key and file lacking it.
 * The first test runs this over the real scenes, the second over a made-up scene with wrong keys,
 * to prove that the check can fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Text.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "support/GameWorld.h"
#include "words/LanguageFiles.h"
#include "words/LocalizedText.h"

namespace tw::test {
namespace {

/// Every scene a launch can open; the check covers those registered so far.
const char* const kGameScenes[] = {"Loading", "MainMenu", "Game", "Tutorial",
                                   "Album",   "Packs",    "Shop", "Showcase"};

class SceneTextKeys : public GameWorld {
protected:
    // Removes the made-up scene from the static registry, so that it doesn't stay registered for
    // later tests.
    void TearDown() override {
        SceneRegistry::Unregister("BadKeys");
        GameWorld::TearDown();
    }

    /// The keys the labels of `scene` use once it has started (components may re-key labels when
    /// they wake or start), with the long-lived objects built first, as a launch builds them.
    std::set<std::string> KeysOf(const std::string& scene) {
        // The result is a set, so a key shared by several labels appears once and the keys come
        // out sorted.
        LoadScene(scene);
        Step(2);
        return LocalizedKeysIn(SceneManager::LoadedScenes());
    }
};

TEST_F(SceneTextKeys, EveryLabelOfEverySceneHasItsTextInAllSixFiles) {
    RegisterScenes();
    BuildPersistentObjects(SceneManager::PersistentScene());
    for (const char* scene : kGameScenes) {
        if (!SceneRegistry::Has(scene)) continue;
        const std::vector<std::string> missing = KeysMissingFromTheShippedFiles(KeysOf(scene));
        EXPECT_TRUE(missing.empty()) << scene << " uses keys that are not in every language file:"
                                     << ::testing::PrintToString(missing);
    }
}

TEST_F(SceneTextKeys, TheCheckNamesAKeyNoFileHas) {
    SceneRegistry::Register("BadKeys", [](Scene& scene) {
        GameObject& canvas = scene.Create("Canvas");
        canvas.AddComponent<Canvas>();
        // A real key, a misspelt one and an empty one; the empty key must not be collected.
        for (const char* key : {"playButton", "plyButton", ""}) {
            GameObject& label = canvas.CreateChild(std::string("Label ") + key);
            label.AddComponent<Text>();
            label.AddComponent<LocalizedText>().identificador = key;
        }
        // Labels of inactive pages count too.
        GameObject& page = canvas.CreateChild("Hidden page");
        page.SetActive(false);
        page.AddComponent<Text>();
        page.AddComponent<LocalizedText>().identificador = "hiddenTypo";
    });
    // ElementsAre fixes both content and order, so an extra key would fail here too.
    EXPECT_THAT(KeysOf("BadKeys"), ::testing::ElementsAre("hiddenTypo", "playButton", "plyButton"));
    const std::vector<std::string> missing = KeysMissingFromTheShippedFiles(KeysOf("BadKeys"));
    // Two unknown keys, each missing from six files, make 12 entries.
    EXPECT_EQ(missing.size(), 12u) << ::testing::PrintToString(missing);
    EXPECT_THAT(missing, ::testing::Contains("plyButton (german.json)"));
    EXPECT_THAT(missing, ::testing::Contains("hiddenTypo (english.json)"));
    EXPECT_THAT(missing, ::testing::Not(::testing::Contains(::testing::HasSubstr("playButton"))));
}

}  // namespace
}  // namespace tw::test
