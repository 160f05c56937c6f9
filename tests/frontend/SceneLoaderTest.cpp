/*
 * Takes SceneLoader through whole scene changes between small scenes registered by the fixture. A
 * change dresses the curtain with characters and starts its state machine; the covering state's
 * end event calls SendFadeInEnded, the loader sees the covered screen, holds for a number of
 * animDurations and lets the target become active. Tests first call MakeLoader, then the fixture's
 * own LoadScene to stand in a starting scene, and only then loader.LoadScene, the call under test.
 * The loader lives in the persistent scene and so outlasts the changes, while ordinary curtains
 * leave with their scene and must be looked up again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "frontend/HomeSetAnimCompleted.h"
#include "frontend/HomeTransition.h"
#include "frontend/SceneLoader.h"
#include "frontend/SceneTransition.h"
#include "progression/TestRoster.h"
#include "save/ProgressManager.h"
#include "support/FileBytes.h"
#include "support/GameWorld.h"

namespace tw::test {
namespace {

// The loader's animDuration in these tests. With the 0.3 seconds of cover, an ordinary change
// takes about 0.8 seconds.
constexpr float kHold = 0.5f;
constexpr float kFrame = 1.0f / 60.0f;
// Three more than the 47 pictures a full curtain shows, so the tests can tell that limit from a
// curtain that has run out of stickers.
constexpr int kFixtureStickers = 50;
constexpr float kCoverSeconds = 0.3f;
const char* const kScenes[] = {"Loading", "MainMenu", "Game", "Tutorial", "Shop", "Album"};

/// A curtain as the scenes carry one: sticker children, a last child that is the panel, and a state
/// machine whose covering state reports the covered screen at its end (on real time).
GameObject& FixtureCurtain(Scene& scene, const std::string& name) {
    GameObject& curtain = scene.Create(name);
    for (int k = 0; k < kFixtureStickers; ++k) curtain.CreateChild("Sticker" + std::to_string(k)).AddComponent<Image>();
    // Created after the stickers, because the panel has to be the last child. It starts inactive,
    // which lets a test see whether a change has touched the curtain.
    GameObject& panel = curtain.CreateChild("Panel");
    panel.SetActive(false);

    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open");
    // The event at 1.0 is what moves a change on. Without it the loader would never learn that the
    // screen is covered.
    controller->AddState("Cover", kCoverSeconds).Event(1.0f, "covered", [](Animator& a) {
        a.GetComponent<SceneTransition>()->SendFadeInEnded();
    });
    controller->AddState("Covered");
    controller->AddTransition("Cover", "Covered").OnComplete();
    // Two ways lead into "Cover": the bool "Loader", used by the first change, and the trigger
    // "FadeIn", used by later ones. AllowSelf lets a second request start the cover again while it
    // is still playing.
    controller->AddTransition("Open", "Cover").WhenBool("Loader", true);
    controller->AddAnyStateTransition("Cover").OnTrigger("FadeIn").AllowSelf();
    controller->AddAnyStateTransition("Open").OnTrigger("Idle");
    auto& states = curtain.AddComponent<Animator>();
    states.controller = controller;
    // Keeps the cover running with the time scale at 0, which the paused case of CurtainHold
    // depends on.
    states.unscaledTime = true;
    curtain.AddComponent<SceneTransition>().panel = &panel;
    return curtain;
}

/// A roster with `plain` ordinary characters after the four the logic names, each with its own picture.
std::vector<Skin> RosterWithSprites(int plain) {
    // Three of the four named skins are special, and of those only Blue_Bird may be drawn.
    // RosterWithSprites(70) therefore makes 74 skins with 72 drawable ones, enough for a curtain
    // of 47 without repeats.
    std::vector<Skin> roster = {MakeSkin("Kuby_Kuby", Shape::square), MakeSkin("Random_Randy", Shape::special),
                                MakeSkin("Blue_Bird", Shape::special), MakeSkin("Star_Stella", Shape::special)};
    for (int i = 0; i < plain; ++i) roster.push_back(MakeSkin("Plain_" + std::to_string(i), Shape::circle));
    return roster;
}
// Gives each skin a separate Sprite object named after its code name. Tests can then compare
// characters by pointer and report them by name.
std::vector<Skin> WithSprites(std::vector<Skin> roster) {
    for (Skin& skin : roster) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = skin.codeName;
        skin.mainSprite = sprite;
    }
    return roster;
}

class SceneLoaderWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        m_quiet = Log::SetQuiet(true);
        // Every scene but the album carries its curtain; the album's lives beside the long-lived objects.
        for (const char* name : kScenes) {
            // The name is copied and captured by value, as the builder runs later, on each load of
            // that scene.
            const std::string scene = name;
            SceneRegistry::Register(scene, [scene](Scene& s) {
                if (scene == "Album")
                    s.Create("AlbumScene");
                else
                    FixtureCurtain(s, "SceneTransition");
                // The menu's own state machine, which the curtain asks for a quick home page.
                if (scene == "MainMenu") {
                    auto controller = std::make_shared<AnimatorController>();
                    controller->AddState("Home");
                    controller->AddAnyStateTransition("Home").OnTrigger("fast_home");
                    s.Create("Canvas").AddComponent<Animator>().controller = controller;
                }
            });
        }
    }
    // Undoes what outlives a test: the time scale that the paused case sets to 0, the scene
    // registrations and the log setting. SceneLoader::album is static and can hold functions that
    // refer to a test's local variables, so it is emptied as well.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        SceneLoader::album = {};
        GameWorld::TearDown();
        for (const char* name : kScenes) SceneRegistry::Unregister(name);
        Log::SetQuiet(m_quiet);
    }

    /// The long-lived loader, without its start-up (these tests make the changes themselves).
    SceneLoader& MakeLoader() {
        GameObject& object = SceneManager::PersistentScene().Create("SceneLoader");
        SceneLoader& loader = object.AddComponent<SceneLoader>();
        loader.animDuration = kHold;
        GameObject& overlay = object.CreateChild("LoadingCanvas");
        overlay.SetActive(false);
        loader.LoadingCanvas = &overlay;
        // The step lets the component start, and the preload routine is stopped right after it.
        // Otherwise the album would be loading in the background while a test measures its own
        // change.
        Step();
        loader.StopRoutine("PreloadAlbum");
        return loader;
    }

    /// The album as the start-up leaves it: its curtain kept alive, its root known to the loader.
    SceneTransition& GiveAlbum(SceneLoader& loader) {
        // The curtain has a name of its own, so Curtain(), which looks for "SceneTransition",
        // still means the one of the current scene. AlbumScene is left for the test that needs it.
        GameObject& curtain = FixtureCurtain(SceneManager::PersistentScene(), "AlbumSceneTransition");
        loader.albumSceneTransition = curtain.GetComponent<SceneTransition>();
        return *loader.albumSceneTransition;
    }

    // The times stay at -1 when the event never came, so callers check for that before they
    // subtract.
    struct Change {
        float covered = -1.0f;  ///< real time of the frame in which the curtain reported covering
        float active = -1.0f;   ///< real time of the frame at whose end the target activated
        bool overlaySeen = false;
    };

    // The target must differ from the active scene, or the first frame would already count as the
    // arrival. The limit of 600 frames, about ten seconds, turns a change that hangs into a failed
    // check instead of an endless loop.
    Change RunChange(SceneLoader& loader, const std::string& target) {
        Change change;
        loader.LoadScene(target);
        for (int frame = 0; frame < 600 && change.active < 0.0f; ++frame) {
            Step();
            // Real time, since game time stands still in the paused case.
            const float now = Time::realtimeSinceStartup();
            if (change.covered < 0.0f && loader.fadeInEnded) change.covered = now;
            // Remembers that the overlay was up in some frame; by the end of the change a single
            // look could come too late.
            change.overlaySeen |= loader.LoadingCanvas && loader.LoadingCanvas->activeSelf();
            if (SceneManager::ActiveSceneName() == target) change.active = now;
        }
        return change;
    }

    // The reference is good only until the next change removes the scene, so tests call this again
    // after each arrival.
    static SceneTransition& Curtain() {
        return *GameObject::Find("SceneTransition")->GetComponent<SceneTransition>();
    }
    /// The pictures the curtain shows, in sticker order.
    static std::vector<const Sprite*> Shown(const SceneTransition& curtain) {
        std::vector<const Sprite*> shown;
        // A disabled image or one without a sprite counts as bare, whichever way the loader
        // empties a sticker.
        for (const Ref<Image>& image : curtain.stickerImages)
            if (image && image->enabled() && image->sprite) shown.push_back(image->sprite.get());
        return shown;
    }

private:
    bool m_quiet = false;
};

// ---------------------------------------------------------------------------------------------------

struct SaveCase {
    const char* from;
    bool saves;
};

class LeavingAScene : public SceneLoaderWorld, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(LeavingAScene, WritesTheSaveAtOnceOnlyWhenItIsAMatch) {
    SceneLoader& loader = MakeLoader();
    LoadScene(GetParam().from);
    const std::string path = ProgressManager::Instance().SavePath();
    // Writes the file once, so that there are bytes to compare with. The coins added afterwards
    // make sure that a new save would differ from them.
    ProgressManager::Instance().SaveProgress(false);
    const auto before = ReadFileBytes(path);
    ASSERT_TRUE(before.has_value());
    // A change in memory that no other save has written.
    ProgressManager::Instance().progress.Coins += 321;

    // No frame is stepped after this call: the save must be on disk when it returns, while the old
    // scene is still active.
    loader.LoadScene("MainMenu");
    EXPECT_EQ(SceneManager::ActiveSceneName(), GetParam().from) << "the next scene is not in yet";
    EXPECT_EQ(ReadFileBytes(path) != before, GetParam().saves);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LeavingAScene,
                         ::testing::Values(SaveCase{"Game", true}, SaveCase{"Tutorial", true},
                                           SaveCase{"Shop", false}, SaveCase{"Loading", false}),
                         [](const auto& info) { return std::string(info.param.from); });

// ---------------------------------------------------------------------------------------------------

struct HoldCase {
    const char* from;
    const char* to;
    int holds;  ///< animDurations between the covered screen and the new scene
    bool paused;
};

class CurtainHold : public SceneLoaderWorld, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(CurtainHold, LastsTheDesignedNumberOfAnimDurationsOnRealTime) {
    const HoldCase& c = GetParam();
    SceneLoader& loader = MakeLoader();
    // The album's curtain is needed both on the way in and on the way out, and does no harm to the
    // other two cases.
    GiveAlbum(loader);
    LoadScene(c.from);
    // Pausing comes after the starting scene is in, so only the change itself runs with the clock
    // stopped.
    if (c.paused) Time::SetTimeScale(0.0f);

    const Change change = RunChange(loader, c.to);
    ASSERT_GE(change.covered, 0.0f) << "the curtain never covered the screen";
    ASSERT_GE(change.active, 0.0f) << "the change never ended";
    // One frame goes by between the cover and the routine seeing it.
    EXPECT_NEAR(change.active - change.covered, c.holds * kHold + kFrame, 1.5f * kFrame);
    EXPECT_TRUE(change.overlaySeen);
    // The loader is free as soon as the target is active, but the overlay gets one more step to
    // disappear.
    EXPECT_FALSE(loader.IsLoadingScene());
    Step();
    EXPECT_FALSE(loader.LoadingCanvas->activeSelf()) << "the overlay leaves with the change";
}

// For MainMenu to Album the expected time is 2 * 0.5 + 1/60, about 1.017 seconds, give or take
// 0.025. Leaving the album has no hold, which leaves just the one frame.
INSTANTIATE_TEST_SUITE_P(Changes, CurtainHold,
                         ::testing::Values(HoldCase{"MainMenu", "Game", 1, false},
                                           HoldCase{"Game", "MainMenu", 1, true},
                                           HoldCase{"MainMenu", "Album", 2, false},
                                           HoldCase{"Album", "MainMenu", 0, false}),
                         [](const auto& info) {
                             return std::string(info.param.from) + "To" + info.param.to +
                                    (info.param.paused ? "Paused" : "");
                         });

TEST_F(SceneLoaderWorld, LeavingTheAlbumClearsItAndPutsItsRootAway) {
    SceneLoader& loader = MakeLoader();
    SceneTransition& albumCurtain = GiveAlbum(loader);
    LoadScene("Album");
    // The album root survives changes, as the preloaded album keeps itself.
    GameObject& root = Get("AlbumScene");
    // Without this the root would go with the scene, and there would be nothing left to find
    // switched off.
    DontDestroyOnLoad(root);
    loader.AlbumScene = &root;
    std::vector<std::string> calls;
    // Both functions note their name in one list, so the check covers the order as well as the
    // number of calls.
    SceneLoader::album.ClearPoppedUp = [&] { calls.push_back("ClearPoppedUp"); };
    SceneLoader::album.AnimateCollectionNameOut = [&] { calls.push_back("AnimateCollectionNameOut"); };

    const Change change = RunChange(loader, "MainMenu");
    ASSERT_GE(change.active, 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"ClearPoppedUp", "AnimateCollectionNameOut"}));
    // The album's own curtain does the covering, then "Idle" takes it back to its open state for
    // the next time.
    const auto& log = albumCurtain.GetComponent<Animator>()->triggerLog();
    EXPECT_EQ(log, (std::vector<std::string>{"FadeIn", "Idle"}));
    EXPECT_FALSE(root.activeSelf());
    EXPECT_TRUE(albumCurtain.panel->activeSelf()) << "the album's curtain waits shown for the next visit";
}

// ---------------------------------------------------------------------------------------------------

TEST_F(SceneLoaderWorld, EachCurtainShows47DistinctDrawableCharactersAndTheNextAFreshSet) {
    Characters& roster = BuildCharacters(WithSprites(RosterWithSprites(70)));
    SceneLoader& loader = MakeLoader();
    LoadScene("MainMenu");

    std::set<const Sprite*> drawable;
    // Mirrors the rule for who may appear: no special characters, with Blue_Bird as the exception.
    for (const Skin& skin : roster.CharactersArray)
        if (skin.shape != Shape::special || skin.codeName == "Blue_Bird") drawable.insert(skin.mainSprite.get());

    loader.LoadScene("Game");
    // Read before any step, so the curtain must be dressed within the call. The set built from the
    // pointers has 47 entries only if no character appears twice.
    const std::vector<const Sprite*> leaving = Shown(Curtain());
    ASSERT_EQ(leaving.size(), 47u);
    EXPECT_EQ(std::set<const Sprite*>(leaving.begin(), leaving.end()).size(), 47u);
    for (const Sprite* face : leaving) EXPECT_TRUE(drawable.count(face)) << face->name << " may not be shown";
    const std::vector<int> first = loader.charactesAnimIdx;

    // Two seconds are ample for the cover and one hold, together 0.8. Curtain() then finds the new
    // scene's curtain, which must repeat the same pictures in the same sticker order.
    StepSeconds(2.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(Shown(Curtain()), leaving) << "the new scene's curtain wears the wall that brought it in";

    loader.LoadScene("MainMenu");
    // Compares the drawn indices in their order, so the same characters in another arrangement
    // would also count as a new draw.
    EXPECT_NE(loader.charactesAnimIdx, first) << "every change draws anew";
    EXPECT_EQ(Shown(Curtain()).size(), 47u);
}

TEST_F(SceneLoaderWorld, ASmallRosterFillsWhatItCanAndLeavesTheRestOfTheWallBare) {
    BuildCharacters(WithSprites(SmallRoster()));
    SceneLoader& loader = MakeLoader();
    LoadScene("MainMenu");
    // Faces left on the wall from an earlier change must not show through.
    auto stale = std::make_shared<Sprite>();
    stale->name = "stale";
    // Each sticker gets the old face, so one that the loader failed to empty or redraw would show
    // up as "stale" in the names.
    for (const Ref<Image>& image : Curtain().stickerImages) image->sprite = stale;

    loader.LoadScene("Game");
    const std::vector<const Sprite*> shown = Shown(Curtain());
    std::set<std::string> names;
    for (const Sprite* face : shown) names.insert(face->name);
    // The five ordinary characters, and Blue_Bird, which is unlocked from the first start.
    EXPECT_EQ(names, (std::set<std::string>{"Kuby_Kuby", "Blue_Bird", "Pepe_Pranks", "Cooler_Carlos", "Eric_Egg",
                                            "Barry_Balloon"}));
    // Equal sizes mean that no character was repeated to fill the gaps: six pictures, and the
    // other 44 stickers bare.
    EXPECT_EQ(shown.size(), names.size());
}

// ---------------------------------------------------------------------------------------------------

TEST_F(SceneLoaderWorld, TheFirstChangeSetsLoaderAndLaterOnesFireFadeIn) {
    SceneLoader& loader = MakeLoader();
    LoadScene("Loading");
    // This curtain goes away with "Loading", so it is examined before time moves on and another
    // one is fetched after the arrival.
    Animator& first = *Get("SceneTransition").GetComponent<Animator>();
    loader.LoadScene("MainMenu");
    EXPECT_TRUE(first.GetBool("Loader"));
    EXPECT_TRUE(first.triggerLog().empty());
    StepSeconds(2.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");

    Animator& menuCurtain = *Get("SceneTransition").GetComponent<Animator>();
    loader.LoadScene("Game");
    EXPECT_FALSE(menuCurtain.GetBool("Loader"));
    EXPECT_EQ(menuCurtain.triggerLog(), std::vector<std::string>{"FadeIn"});
}

TEST_F(SceneLoaderWorld, DressingTheMenusCurtainAsksTheMenuForItsQuickHomePage) {
    SceneLoader& loader = MakeLoader();
    // Starting outside the menu makes the canvas a new one on arrival, with nothing in its log
    // from before.
    LoadScene("Game");
    RunChange(loader, "MainMenu");
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    const auto& log = Get("Canvas").GetComponent<Animator>()->triggerLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "fast_home"), 1) << "on arrival, from the new curtain";
}

// ---------------------------------------------------------------------------------------------------

struct SecondRequest {
    const char* name;
    // The cover takes about 18 frames and the hold about 30 more. So 8 falls into the cover, while
    // 30 and 40 fall into the hold.
    int framesLater;  ///< after the first request; past the cover and into the first hold when large
};

class ChangeDuringAChange : public SceneLoaderWorld, public ::testing::WithParamInterface<SecondRequest> {};

TEST_P(ChangeDuringAChange, EndsInTheSecondTargetAndStaysBusyUntilThen) {
    SceneLoader& loader = MakeLoader();
    LoadScene("MainMenu");
    loader.LoadScene("Game");
    Step(GetParam().framesLater);
    loader.LoadScene("Shop");

    // Loads activate in the order asked for; when both holds end together, both land in one frame.
    for (int frame = 0; frame < 600 && SceneManager::ActiveSceneName() != "Shop"; ++frame) {
        Step();
        // "Game" may be active for a while, or for no frame at all. If it is seen, the first
        // change's end must not have marked the loader as free.
        if (SceneManager::ActiveSceneName() == "Game") {
            EXPECT_TRUE(loader.IsLoadingScene()) << "the second change is still under way";
        }
    }
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Shop") << "the second change never ended";
    EXPECT_FALSE(loader.IsLoadingScene());
    Step();
    EXPECT_FALSE(loader.LoadingCanvas->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Timing, ChangeDuringAChange,
                         ::testing::Values(SecondRequest{"SameFrame", 0}, SecondRequest{"WhileCovering", 8},
                                           SecondRequest{"DuringTheHold", 30},
                                           SecondRequest{"AfterTheFirstCurtainIsGone", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderWorld, AChangeToASceneThatDoesNotExistIsRefusedBeforeAnythingMoves) {
    SceneLoader& loader = MakeLoader();
    LoadScene("MainMenu");
    loader.LoadScene("Nowhere");
    // Checked before any step, so the refusal has to come at once. The five steps below then show
    // that nothing was left to happen later.
    EXPECT_FALSE(loader.IsLoadingScene());
    EXPECT_FALSE(loader.LoadingCanvas->activeSelf());
    EXPECT_FALSE(Curtain().panel->activeSelf());
    Step(5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Get("SceneTransition").GetComponent<Animator>()->triggerLog().empty());
}

// ---------------------------------------------------------------------------------------------------

TEST_F(SceneLoaderWorld, TheMenusStateBehavioursDropAPendingTriggerAndRestoreTheLogo) {
    GameObject& logo = SceneManager::PersistentScene().Create("GameLogo");
    // Starts away from full size, so the check for a scale of one can only pass if entering the
    // state restored it.
    logo.transform().localScale = {0.2f, 0.2f, 1.0f};
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    AnimatorState& home = controller->AddState("FastHome");
    // Both actions hang on the same state, so one entry must drop the trigger and restore the
    // logo.
    home.OnEnter(HomeTransition{}.EnterAction());
    home.OnEnter(HomeSetAnimCompleted{}.EnterAction());
    controller->AddTransition("Idle", "FastHome").OnTrigger("Other");
    // This way back out is the trap: if "fast_home" were still pending on entry, the next step
    // would take it and leave "FastHome" again.
    controller->AddTransition("FastHome", "Idle").OnTrigger("fast_home");
    Animator& menu = SceneManager::PersistentScene().Create("Canvas").AddComponent<Animator>();
    menu.controller = controller;
    Step();

    menu.SetTrigger("fast_home");  // pending: nothing in "Idle" takes it
    menu.SetTrigger("Other");
    Step();
    ASSERT_TRUE(menu.IsInState("FastHome"));
    EXPECT_FALSE(menu.IsTriggerSet("fast_home"));
    EXPECT_EQ(logo.transform().localScale, Vector3::one());
    Step();
    EXPECT_TRUE(menu.IsInState("FastHome")) << "the dropped trigger does not lead back out";
}

}  // namespace
}  // namespace tw::test
