/*
 * Pins down the frame loop: which callbacks run in a frame, in what order, and when time, physics
 * and destruction take effect. Probes write their label and callback name to a log as the engine
 * calls them, and the tests compare that log after stepping a known number of frames. Frames last
 * a fixed virtual 1/60 s unless a test changes it, so the results do not depend on the speed of
 * the machine. Most tests use an engine owned by the shared test world, while the last two make
 * their own in order to watch it shut down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FrameLoop : public TestWorld {
protected:
    // Reuses an active object of that name if there is one, so calling this twice with the same
    // name puts two probes on one object. The probe logs its Awake and OnEnable before this
    // returns.
    Probe& Add(const std::string& objectName, const std::string& label) {
        GameObject* object = GameObject::Find(objectName);
        if (!object) object = &SceneManager::GetActiveScene().Create(objectName);
        return object->AddComponent<Probe>(log, label);
    }
    std::vector<std::string> log;
};

// The log is passed as a pointer because the coroutine resumes long after this call, and its frame
// keeps copies of its parameters. The vector must outlive the routine.
Routine WaitsOnce(std::vector<std::string>* log, bool endOfFrame) {
    if (endOfFrame)
        co_await EndOfFrame{};
    else
        co_await NextFrame{};
    log->push_back(endOfFrame ? "routine.EndOfFrame" : "routine.NextFrame");
}

TEST_F(FrameLoop, RunsEveryStepInItsFixedOrder) {
    Probe& probe = Add("A", "A");
    // Invoke finds its target by name, so the name is registered before Start asks for it.
    probe.Invokable("later", [&] { log.push_back("invoke"); });
    engine().SetPhysicsStep([&](float) { log.push_back("physics"); });
    engine().SetRenderer([&] { log.push_back("render"); });
    probe.onStart = [&](Probe& self) {
        self.StartRoutine("next", WaitsOnce(&log, false));
        self.StartRoutine("end", WaitsOnce(&log, true));
        self.Invoke("later", 0.0f);
    };
    // Asking for destruction in LateUpdate still lets the frame render: the second log shows
    // OnDisable and OnDestroy after "render".
    probe.onLateUpdate = [&](Probe& self) {
        if (Time::frameCount() == 2) Destroy(self.gameObject());
    };
    // Drops the Awake and OnEnable entries that were logged when the probe was added.
    log.clear();

    Step();  // one physics step is due only from the second frame (1/60 s < 0.02 s)
    // The routine waiting for the end of the frame resumes in the frame that started it, after
    // rendering. The one waiting for the next frame, and the Invoke with zero delay, both hold
    // until frame 2.
    EXPECT_THAT(log, ElementsAre("A.Start", "A.Update", "A.OnAnimate", "A.LateUpdate", "render",
                                 "routine.EndOfFrame"));
    log.clear();
    Step();
    // Two frames make 0.0333 s, enough for one physics step of 0.02 s.
    EXPECT_THAT(log, ElementsAre("physics", "A.Update", "routine.NextFrame", "invoke", "A.OnAnimate",
                                 "A.LateUpdate", "render", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(FrameLoop, ComponentAddedDuringUpdateStartsNextFrame) {
    Probe& first = Add("A", "A");
    first.onUpdate = [&](Probe& self) {
        if (Time::frameCount() == 1) self.gameObject().AddComponent<Probe>(log, "B");
    };
    Step();
    // B wakes at once, in the middle of A's Update, but it misses the rest of this frame. No
    // per-frame callback may reach a component before its Start.
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "B.Awake", "B.OnEnable",
                                 "A.OnAnimate", "A.LateUpdate"));
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("B.Start", "A.Update", "B.Update", "A.OnAnimate", "B.OnAnimate",
                                 "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(FrameLoop, ComponentAddedDuringStartStartsInTheSameStep) {
    Probe& first = Add("A", "A");
    first.onStart = [&](Probe& self) { self.gameObject().AddComponent<Probe>(log, "B"); };
    Step();
    // The start pass also picks up components added while it is running, so B catches up and joins
    // every later stage of the same frame.
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable", "A.Start", "B.Awake", "B.OnEnable", "B.Start",
                                 "A.Update", "B.Update", "A.OnAnimate", "B.OnAnimate", "A.LateUpdate",
                                 "B.LateUpdate"));
}

TEST_F(FrameLoop, DisabledComponentWaitsForStartAndSkipsUpdates) {
    Probe& probe = Add("A", "A");
    // Awake and OnEnable have already run by now. Start is held back through both frames and comes
    // only after the component is enabled again.
    probe.SetEnabled(false);
    Step(2);
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    log.clear();
    probe.SetEnabled(true);
    Step();
    EXPECT_THAT(log, ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.OnAnimate", "A.LateUpdate"));
}

TEST_F(FrameLoop, PhysicsRunsInFixedStepsOfGameTime) {
    std::vector<float> steps;
    float deltaInside = 0.0f;
    engine().SetPhysicsStep([&](float dt) {
        steps.push_back(dt);
        deltaInside = Time::deltaTime();
    });
    Step(60);  // one second of frames
    // 60 frames of 1/60 s make 1 s, which holds 50 steps of 0.02 s. Inside a step the delta time
    // reads 0.02 and not the frame's 1/60.
    EXPECT_EQ(steps.size(), 50u);
    EXPECT_FLOAT_EQ(steps.front(), 0.02f);
    EXPECT_FLOAT_EQ(deltaInside, 0.02f);

    Time::SetTimeScale(0.0f);
    steps.clear();
    Step(30);
    EXPECT_THAT(steps, IsEmpty());
    Time::SetTimeScale(2.0f);
    Step(3);  // 0.1 s of game time
    // Three frames at double speed give 3 * 2 / 60 = 0.1 s, or five steps. The step length stays
    // the same and only the number of steps grows.
    EXPECT_EQ(steps.size(), 5u);
}

TEST_F(FrameLoop, TimeScaleSlowsGameTimeButNotRealTime) {
    Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
    Time::SetTimeScale(0.5f);
    Step(60);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 120.0f, 1e-7f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-7f);
    // One second at full speed plus one at half speed gives 1.5 s of game time against 2 s
    // unscaled. The real-time clock also reads 2 s because it follows the virtual step, not the
    // wall clock.
    EXPECT_NEAR(Time::time(), 1.5f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-5f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-5f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.5f, 1e-5f);
}

TEST_F(FrameLoop, VirtualStepIsSettable) {
    engine().SetVirtualStep(0.1);
    Step(5);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), 0.1f, 1e-6f);
}

TEST_F(FrameLoop, ApplicationFocusReachesActiveComponentsOnly) {
    Add("A", "A");
    Add("B", "B");
    GameObject::Find("B")->SetActive(false);
    Step();
    log.clear();
    engine().SetApplicationFocus(false);
    engine().SetApplicationFocus(true);
    EXPECT_THAT(log, ElementsAre("A.Blur", "A.Focus"));
}

TEST_F(FrameLoop, DestroyedObjectStaysUntilTheEndOfTheFrame) {
    Probe& parent = Add("Parent", "P");
    GameObject& child = GameObject::Find("Parent")->CreateChild("Child");
    child.AddComponent<Probe>(log, "C");
    Probe& watcher = Add("Watcher", "W");
    parent.onUpdate = [&](Probe& self) {
        // The request comes during Update, yet the child must still be found in LateUpdate of the
        // same frame, since removal waits for the frame's end.
        if (Time::frameCount() == 2) Destroy(self.gameObject());
    };
    bool foundInLateUpdate = false;
    watcher.onLateUpdate = [&](Probe&) {
        if (Time::frameCount() == 2) foundInLateUpdate = GameObject::Find("Child") != nullptr;
    };
    // A Ref turns false once its object is gone, so it can be tested after destruction, when the
    // plain reference dangles.
    Ref<GameObject> childRef = child;
    Step();
    log.clear();
    Step();
    EXPECT_TRUE(foundInLateUpdate);
    // The parent's components go first, then the child's; OnDisable precedes OnDestroy.
    EXPECT_THAT(std::vector<std::string>(log.end() - 4, log.end()),
                ElementsAre("P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
    EXPECT_FALSE(childRef);
}

TEST_F(FrameLoop, DelayedDestroyWaitsForGameTime) {
    Add("A", "A");
    GameObject* object = GameObject::Find("A");
    Ref<GameObject> ref = object;
    Destroy(object, 0.5f);
    // 29 frames are 0.483 s, just short of the delay. The next frame reaches 0.5 s and removes the
    // object.
    Step(29);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(FrameLoop, DestroyTwiceOrFromOnDestroyIsSafe) {
    Probe& a = Add("A", "A");
    Add("B", "B");
    Ref<GameObject> b = GameObject::Find("B");
    // B is first marked while the removals are already under way, and a single Step must still
    // finish it. Repeated requests for A must not run its OnDestroy again.
    a.onDestroy = [&](Probe& self) {
        Destroy(self.gameObject());  // again, while it is being removed
        Destroy(b);                  // and another object, from inside the flush
    };
    Destroy(a.gameObject());
    Destroy(a.gameObject());
    Step();
    EXPECT_FALSE(b);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B.OnDestroy"), 1);
}

TEST_F(FrameLoop, DestroyingAComponentKeepsItsObject) {
    Probe& a = Add("A", "A");
    Probe& second = Add("A", "A2");
    Ref<Probe> secondRef = second;
    Step();
    Destroy(second);
    Step();
    EXPECT_FALSE(secondRef);
    // The transform is not part of this count: one remaining probe gives 1.
    EXPECT_EQ(GameObject::Find("A")->componentCount(), 1);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Probe>(), &a);
}

TEST_F(FrameLoop, ObjectDestroyedInAwakeNeverStarts) {
    GameObject& object = SceneManager::GetActiveScene().Create("Copy");
    // Adding a component to an active object runs Awake immediately, which would be too early for
    // the handler set below. Waking the object by hand afterwards lets the handler run.
    object.SetActive(false);
    Probe& probe = object.AddComponent<Probe>(log, "A");
    probe.onAwake = [](Probe& self) { Destroy(self.gameObject()); };
    object.SetActive(true);
    Step();
    // Destruction is deferred even from Awake, so OnEnable still follows and is paired with
    // OnDisable, but Start and Update are skipped.
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"));
}

TEST(Engine, ShutdownDestroysEveryObjectIncludingPersistentOnes) {
    // Declared outside the engine's scope because the probes write to it while the engine is being
    // destroyed.
    std::vector<std::string> log;
    {
        Engine engine;
        GameObject& kept = SceneManager::GetActiveScene().Create("Kept");
        kept.AddComponent<Probe>(log, "K");
        DontDestroyOnLoad(kept);
        SceneManager::GetActiveScene().Create("Plain").AddComponent<Probe>(log, "P");
        engine.RunFrame();
        log.clear();
    }
    // Surviving scene loads does not mean surviving shutdown. The order between the two scenes is
    // left open on purpose.
    EXPECT_THAT(log, ::testing::UnorderedElementsAre("K.OnDisable", "K.OnDestroy", "P.OnDisable", "P.OnDestroy"));
    EXPECT_FALSE(Engine::HasCurrent());
}

TEST(Engine, SceneLoadAskedForByOnDestroyAtShutdownIsIgnored) {
    std::vector<std::string> log;
    SceneRegistry::Register("AfterShutdown", [&log](Scene& scene) {
        scene.Create("After").AddComponent<Probe>(log, "after");
    });
    {
        Engine engine;
        Probe& p = SceneManager::GetActiveScene().Create("First").AddComponent<Probe>(log, "first");
        // A load accepted here would build new objects in a world that is being torn down, so the
        // call has to return false. The second object shows that the teardown carries on
        // afterwards.
        p.onDestroy = [](Probe&) { EXPECT_FALSE(SceneManager::LoadScene("AfterShutdown")); };
        SceneManager::GetActiveScene().Create("Second").AddComponent<Probe>(log, "second");
        engine.RunFrame();
    }
    // The registry outlives the engine, and the registered builder holds a reference to this
    // test's local log, so it must be removed before the test returns.
    SceneRegistry::Unregister("AfterShutdown");
    EXPECT_EQ(std::count(log.begin(), log.end(), "first.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "after.Awake"), 0);
}

}  // namespace
}  // namespace tw::test
