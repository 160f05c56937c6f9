/*
 * Loads scenes built by registered functions and checks when they become active, what survives and
 * which hooks run. A load first builds its scene and then activates it, and activation can be held
 * back, which also holds up the loads queued behind it. Outside a frame a synchronous load is
 * complete when the call returns, while one asked for during a frame waits for that frame's end.
 * Probes write their hooks to the fixture's log, and the builders capture the fixture, so they are
 * registered in SetUp and must be unregistered in TearDown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// Matches whole entries, so "debris.Awake" is not found inside a longer one.
int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

/// The game's singleton pattern: the first copy registers and survives scene changes, later copies
/// destroy their own object.
class Keeper : public Component {
public:
    // Static members outlast a single test, so SetUp clears both; otherwise a keeper left from an
    // earlier test could make the first one here destroy itself.
    static inline Ref<Keeper> instance;
    static inline int starts = 0;
    void Awake() override {
        // A later copy leaves before it registers, so `instance` still points at the first one. It
        // is destroyed from Awake, before its Start, which is why `starts` stays at 1.
        if (instance) {
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void Start() override { ++starts; }
};

Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame{};
    }
}

class Scenes : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Keeper::instance.reset();
        Keeper::starts = 0;
        // The builder runs at load time and not here. It writes through the captured fixture into
        // whatever `log` holds by then.
        SceneRegistry::Register("TestLoading", [this](Scene& scene) {
            scene.Create("Loader").AddComponent<Keeper>();
            scene.Create("LoadingThing").AddComponent<Probe>(log, "loading");
        });
        SceneRegistry::Register("TestMenu", [this](Scene& scene) {
            scene.Create("Loader").AddComponent<Keeper>();  // a second copy, as later scenes may carry
            scene.Create("MenuThing").AddComponent<Probe>(log, "menu");
        });
        SceneRegistry::Register("TestAlbum", [this](Scene& scene) {
            scene.Create("AlbumScene").AddComponent<Probe>(log, "album");
        });
    }
    void TearDown() override {
        TestWorld::TearDown();
        // The registry would otherwise keep builders that point to a fixture that no longer
        // exists, and the next test registers the same names again.
        for (const char* name : {"TestLoading", "TestMenu", "TestAlbum"}) SceneRegistry::Unregister(name);
    }
    std::vector<std::string> log;
};

TEST_F(Scenes, HeldLoadWaitsAtNinetyPercentAndActivatesOnlyWhenAllowed) {
    LoadScene("TestLoading");
    int loaderFrames = 0;
    // The routine belongs to the keeper that moved to the persistent scene, so its count also
    // shows whether routines keep running across the scene change.
    Keeper::instance->StartRoutine("LoadingScene", CountFrames(&loaderFrames));
    Step();
    // Drops the entries of the first load, so the checks below see just what happens from the held
    // load on.
    log.clear();

    auto load = SceneManager::LoadAsync("TestMenu", LoadSceneMode::Single);
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    // Five frames are more than the build needs, so the load has come to rest at 0.9 and is
    // waiting for permission alone.
    Step(5);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(GameObject::Find("MenuThing"), nullptr);  // built but not loaded: not findable, not awake
    EXPECT_NE(GameObject::Find("LoadingThing"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestLoading");
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu.Awake"), 0);

    load->allowSceneActivation = true;
    const float timeBefore = Time::time();
    // With the scene already built, a single frame is enough to activate it and destroy the old
    // one.
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestMenu");
    EXPECT_EQ(GameObject::Find("LoadingThing"), nullptr);
    EXPECT_NE(GameObject::Find("MenuThing"), nullptr);
    // Checks that both entries are present but not their order, and allows for other hooks logged
    // in the meantime.
    EXPECT_THAT(log, ::testing::IsSupersetOf({"loading.OnDestroy", "menu.Awake"}));
    // The level clock restarts at activation, while the overall game time checked next carries on.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
    EXPECT_GT(Time::time(), timeBefore);

    // The persistent loader survived with its routine; its second copy is gone and never started.
    Step();
    EXPECT_TRUE(Keeper::instance);
    EXPECT_EQ(Keeper::instance->gameObject().scene(), &SceneManager::PersistentScene());
    // A surviving second Loader would make this 3.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // Loader and MenuThing
    EXPECT_EQ(Keeper::starts, 1);
    // The start gives 1, and the steps of 1, 5, 1 and 1 frames give 8 more: 9 in all. A pause
    // during the held load or the scene change would show as a lower number.
    EXPECT_EQ(loaderFrames, 9);  // one at the start, then one per frame
}

TEST_F(Scenes, AdditiveLoadKeepsTheOldScene) {
    LoadScene("TestLoading");
    auto load = SceneManager::LoadAsync("TestAlbum", LoadSceneMode::Additive);
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(GameObject::Find("AlbumScene"), nullptr);
    EXPECT_NE(GameObject::Find("LoadingThing"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestLoading");
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 3u);  // loading, album, persistent

    // A later single load replaces both.
    LoadScene("TestMenu");
    EXPECT_EQ(GameObject::Find("AlbumScene"), nullptr);
    // The menu scene and the persistent one, which a single load does not remove.
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
}

// Loads activate in the order they were asked for. The second one is built in the meantime and
// stops at 0.9 although its own activation is allowed; once the first is released, one frame
// completes both. The first load, made without a mode, replaces the scene, and the additive one
// must join it afterwards.
TEST_F(Scenes, HeldLoadKeepsLaterLoadsWaiting) {
    auto first = SceneManager::LoadAsync("TestLoading");
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadAsync("TestAlbum", LoadSceneMode::Additive);
    Step(3);
    EXPECT_FALSE(second->isDone());
    EXPECT_FLOAT_EQ(second->progress(), 0.9f);
    first->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_NE(GameObject::Find("AlbumScene"), nullptr);
}

TEST_F(Scenes, LoadFromInsideAFrameActivatesAtItsEnd) {
    LoadScene("TestLoading");
    Probe& probe = GameObject::Find("LoadingThing")->AddComponent<Probe>(log, "caller");
    // Starts as false, so the test also fails if LateUpdate does not run at all.
    bool stillThereInLateUpdate = false;
    probe.onUpdate = [](Probe&) {
        // Asks for the load once, in the middle of frame 1. The old scene has to last through the
        // rest of that frame, or later hooks would run on destroyed objects.
        if (Time::frameCount() == 1) SceneManager::LoadScene("TestMenu");
    };
    probe.onLateUpdate = [&](Probe&) { stillThereInLateUpdate = GameObject::Find("LoadingThing") != nullptr; };
    Step();
    EXPECT_TRUE(stillThereInLateUpdate);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestMenu");
    EXPECT_EQ(GameObject::Find("LoadingThing"), nullptr);
}

// The asynchronous call still returns a handle, which reports the failure, while the synchronous
// one returns false. Neither may stay in the queue, where it would hold up later loads.
TEST_F(Scenes, UnknownSceneNameFailsWithoutACrash) {
    const bool wasQuiet = Log::SetQuiet(true);
    auto load = SceneManager::LoadAsync("Nowhere");
    const bool loaded = SceneManager::LoadScene("Nowhere");
    Log::SetQuiet(wasQuiet);
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(loaded);
    Step();
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    EXPECT_EQ(SceneManager::pendingLoadCount(), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
}

TEST_F(Scenes, ObjectMadeInTheActiveSceneByOnDestroyDuringASingleLoadJoinsTheNewScene) {
    Probe& leaving = SceneManager::GetActiveScene().Create("Leaving").AddComponent<Probe>(log, "leaving");
    // By the time the old objects get OnDestroy, the new scene is already the active one, so the
    // debris is created there and must not be swept away with the old scene.
    leaving.onDestroy = [this](Probe&) {
        SceneManager::GetActiveScene().Create("Debris").AddComponent<Probe>(log, "debris");
    };
    Step();
    SceneManager::LoadAsync("TestAlbum");
    Step();
    // The assertions here stop the test at once, since the lines below use the debris pointer.
    ASSERT_EQ(SceneManager::ActiveSceneName(), "TestAlbum");
    GameObject* debris = GameObject::Find("Debris");
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->scene(), SceneManager::GetSceneByName("TestAlbum"));
    EXPECT_EQ(Count(log, "debris.Awake"), 1);
    EXPECT_EQ(Count(log, "debris.OnDestroy"), 0);
}

TEST_F(Scenes, ObjectMadeInAnOldSceneByOnDestroyIsDestroyedWithIt) {
    Scene& old = SceneManager::GetActiveScene();
    Probe& leaving = old.Create("Leaving").AddComponent<Probe>(log, "leaving");
    // Names the old scene directly, so the debris lands in a scene that is just being destroyed.
    // The reference is used only during that destruction, while the scene still exists.
    leaving.onDestroy = [this, &old](Probe&) { old.Create("Debris").AddComponent<Probe>(log, "debris"); };
    Step();
    LoadScene("TestAlbum");
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    // Compares the two counts and sets no fixed number: the debris may be destroyed before it
    // wakes, but an Awake without its OnDestroy would be an error.
    EXPECT_EQ(Count(log, "debris.Awake"), Count(log, "debris.OnDestroy"));
}

// A between-frames load asked for from a hook of a between-frames load that is still activating.
enum class NestedFrom { AwakeOfTheNewScene, OnDestroyOfTheOldScene };

// Either the new scene's first object asks for the third scene in Awake, or the old scene's first
// object does so in OnDestroy. Each scene has a second object, whose hooks are still due when the
// request arrives and must not be skipped or run twice.
class NestedLoads : public TestWorld, public ::testing::WithParamInterface<NestedFrom> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        const bool fromAwake = GetParam() == NestedFrom::AwakeOfTheNewScene;
        SceneRegistry::Register("NestedOld", [this, fromAwake](Scene& scene) {
            Probe& p = scene.Create("OldFirst").AddComponent<Probe>(log, "old1");
            // Fires when NestedNew replaces this scene, not when this scene is loaded.
            if (!fromAwake) p.onDestroy = [](Probe&) { SceneManager::LoadScene("NestedLast"); };
            scene.Create("OldSecond").AddComponent<Probe>(log, "old2");
        });
        SceneRegistry::Register("NestedNew", [this, fromAwake](Scene& scene) {
            Probe& p = scene.Create("NewFirst").AddComponent<Probe>(log, "new1");
            if (fromAwake) p.onAwake = [](Probe&) { SceneManager::LoadScene("NestedLast"); };
            scene.Create("NewSecond").AddComponent<Probe>(log, "new2");
        });
        SceneRegistry::Register("NestedLast", [this](Scene& scene) {
            scene.Create("LastThing").AddComponent<Probe>(log, "last");
        });
    }
    void TearDown() override {
        TestWorld::TearDown();
        for (const char* name : {"NestedOld", "NestedNew", "NestedLast"}) SceneRegistry::Unregister(name);
    }
    std::vector<std::string> log;
};

TEST_P(NestedLoads, FollowTheLoadThatAskedAndLeaveOneSceneWithEveryHookOnce) {
    LoadScene("NestedOld");
    LoadScene("NestedNew");
    // Checked before any step: the nested load has to finish before the outer LoadScene returns.
    // NestedNew is therefore active just briefly, yet its objects still get a full Awake and
    // OnDestroy.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "NestedLast");
    Step();
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);  // one scene and the persistent one
    EXPECT_EQ(SceneManager::pendingLoadCount(), 0);
    for (const char* label : {"old1", "old2", "new1", "new2"}) {
        // The label is added to the message because the loop shares one check among four objects.
        EXPECT_EQ(Count(log, std::string(label) + ".Awake"), 1) << label;
        EXPECT_EQ(Count(log, std::string(label) + ".OnDestroy"), 1) << label;
    }
    EXPECT_EQ(Count(log, "last.Awake"), 1);
    // The last scene must stay. A nested load handled in the wrong order could let the outer one
    // replace it again.
    EXPECT_EQ(Count(log, "last.OnDestroy"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hooks, NestedLoads,
                         ::testing::Values(NestedFrom::AwakeOfTheNewScene, NestedFrom::OnDestroyOfTheOldScene));

}  // namespace
}  // namespace tw::test
