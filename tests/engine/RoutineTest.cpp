/*
 * Drives coroutine routines from a probe component in a test world and checks when they run, when
 * they end and when their frames are freed. StartRoutine hands a coroutine to the owner, which
 * runs it up to its first wait; each Step then plays a frame and resumes the routines whose wait
 * is over. Routines report through pointers to vectors and counters that belong to the fixture or
 * the test, so these must outlive the coroutine frames. A guard inside several routines counts
 * freed frames, which lets the tests tell a stopped routine from one that merely went silent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// Routines here are free functions with parameters by value: a lambda's captures would die with the
// temporary lambda while its routine still runs.

Routine Counting(int* steps, int* freed) {
    // The guard is a local of the coroutine, so it goes when the frame is destroyed, whether the
    // body finished or was cut off at a wait. The loop below has no exit, so here a raised count
    // means the routine was stopped.
    FrameGuard guard(*freed);
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

// Keeps the probe's own hook entries apart from what the routines write, so a test can compare the
// whole of `out` without Awake or Update entries in between.
class Routines : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        object = &SceneManager::GetActiveScene().Create("Owner");
        owner = &object->AddComponent<Probe>(log, "O");
    }
    std::vector<std::string> log;  // the owner's hooks
    std::vector<std::string> out;  // what the routines write
    GameObject* object = nullptr;
    Probe* owner = nullptr;
};

// Puts the frame number in each entry, so the test sees the exact frame of each resumption and not
// just the order.
Routine Marks(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await NextFrame{};
    log->push_back("frame " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log->push_back("frame " + std::to_string(Time::frameCount()));
}

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenOncePerFrame) {
    Step();  // frame 1
    owner->StartRoutine("marks", Marks(&out));
    EXPECT_THAT(out, ElementsAre("begin"));
    // Started in frame 1, the routine resumes in frames 2 and 3 and then ends. The third step
    // plays frame 4, which must add nothing.
    Step(3);
    EXPECT_THAT(out, ElementsAre("begin", "frame 2", "frame 3"));
    EXPECT_FALSE(owner->IsRoutineRunning("marks"));
}

Routine WaitThenMark(bool* done, bool realtime, float seconds) {
    if (realtime)
        co_await WaitRealtime{seconds};
    else
        co_await WaitSeconds{seconds};
    *done = true;
}

struct WaitCase {
    const char* name;
    bool realtime;
    float timeScale;
    int framesUntilDone;  // 0: never
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

// Pins the exact frame on which a wait ends: still waiting after limit - 1 frames, over after one
// more. A case that should not end is watched for 300 frames instead, five times the 60 that one
// second takes at full speed.
TEST_P(RoutineWaits, EndAfterTheirClock) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    bool done = false;
    owner->StartRoutine("wait", WaitThenMark(&done, c.realtime, 1.0f));
    const int limit = c.framesUntilDone ? c.framesUntilDone : 300;
    Step(limit - 1);
    EXPECT_FALSE(done);
    Step();
    EXPECT_EQ(done, c.framesUntilDone != 0);
}

// The wait is 1 second and 60 frames make up that second. At scale 0.5 each frame brings half as
// much game time, hence 120 frames; at scale 0 game time stands still, while the realtime wait
// still ends at frame 60.
INSTANTIATE_TEST_SUITE_P(Clocks, RoutineWaits,
                         ::testing::Values(WaitCase{"GameTime", false, 1.0f, 60},
                                           WaitCase{"GameTimeAtHalfSpeed", false, 0.5f, 120},
                                           WaitCase{"GameTimePaused", false, 0.0f, 0},
                                           WaitCase{"RealTime", true, 1.0f, 60},
                                           WaitCase{"RealTimeWhilePaused", true, 0.0f, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner begins");
    co_await NextFrame{};
    co_await NextFrame{};
    log->push_back("inner ends");
}

Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer begins");
    // The inner routine starts at once, inside this await, and the outer one stays suspended until
    // the inner body has ended. The inner object is a temporary that lives in the outer frame for
    // as long as the await lasts.
    co_await Inner(log);
    log->push_back("outer goes on at frame " + std::to_string(Time::frameCount()));
}

TEST_F(Routines, NestedRoutineRunsInsideAndResumesTheOuterOneWhenItEnds) {
        owner->StartRoutine("outer", Outer(&out));
    EXPECT_THAT(out, ElementsAre("outer begins", "inner begins"));
    // Both begin in frame 0, and the two inner waits end in frames 1 and 2. The outer routine must
    // go on in that same frame 2, without losing another frame to the hand-over.
    Step(2);
    EXPECT_THAT(out, ElementsAre("outer begins", "inner begins", "inner ends", "outer goes on at frame 2"));
    EXPECT_FALSE(owner->IsRoutineRunning("outer"));
}

// Two routines may share a name, and stopping that name ends both. Their frames are freed inside
// the call, so freedA is checked without another step.
TEST_F(Routines, StopByNameStopsOnlyThatName) {
    int a = 0, b = 0, freedA = 0, freedB = 0;
    owner->StartRoutine("a", Counting(&a, &freedA));
    owner->StartRoutine("a", Counting(&a, &freedA));
    owner->StartRoutine("b", Counting(&b, &freedB));
    Step();
    owner->StopRoutine("a");
    EXPECT_EQ(freedA, 2);
    EXPECT_FALSE(owner->IsRoutineRunning("a"));
    EXPECT_TRUE(owner->IsRoutineRunning("b"));
    Step(2);
    // The two "a" routines count once each at the start and once each in the first frame: 2 + 2 =
    // 4, and nothing after the stop. The single "b" counts 1 + 1 + 2 = 4.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    // The "b" routine has no end of its own and points at this test's locals. Stopping it here
    // makes its guard write to freedB while that variable still exists.
    owner->StopAllRoutines();
    EXPECT_EQ(freedB, 1);
}

Routine WaitForFlag(const bool* flag, int* passes) {
    co_await WaitUntil{[flag] { return *flag; }};
    ++*passes;
}

TEST_F(Routines, WaitUntilTestsOncePerFrameAndPassesAtOnceWhenTrue) {
    bool flag = false;
    int passes = 0;
    owner->StartRoutine("until", WaitForFlag(&flag, &passes));
    Step(3);
    EXPECT_EQ(passes, 0);
    flag = true;
    Step();
    EXPECT_EQ(passes, 1);
    // The flag is already true, so the routine passes its wait and ends inside StartRoutine, with
    // no step in between. The name can be used again because the first routine has finished.
    owner->StartRoutine("until", WaitForFlag(&flag, &passes));
    EXPECT_EQ(passes, 2);
}

// Conditions capturing a Ref and a string: std::function keeps them on the heap, and the awaitable
// holding them must be destroyed exactly once. (Named first: see WaitUntil.)
enum class ConditionKind { Until, While };

Routine WaitsForTargetToSwitchOff(Ref<GameObject> target, ConditionKind kind, int* passes) {
    const std::string label = "target";
    // The two conditions are opposites, so waiting until `off` and waiting while `on` both end
    // when the target is switched off. One test body can therefore cover both kinds.
    auto on = [target, label] { return target->activeSelf() && !label.empty(); };
    auto off = [target, label] { return !target->activeSelf() && !label.empty(); };
    if (kind == ConditionKind::Until)
        co_await WaitUntil{off};
    else
        co_await WaitWhile{on};
    ++*passes;
}

class ConditionWaits : public Routines, public ::testing::WithParamInterface<ConditionKind> {};

TEST_P(ConditionWaits, ConditionHoldingARefAndAStringEndsCleanly) {
    GameObject& target = SceneManager::GetActiveScene().Create("Target");
    int passes = 0;
    owner->StartRoutine("wait", WaitsForTargetToSwitchOff(Ref<GameObject>(target), GetParam(), &passes));
    Step(2);
    EXPECT_EQ(passes, 0);
    target.SetActive(false);
    // One frame is enough to pass the wait; the second would show a routine that was resumed
    // twice.
    Step(2);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(owner->IsRoutineRunning("wait"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConditionWaits, ::testing::Values(ConditionKind::Until, ConditionKind::While));

// A condition with a side effect that ends its own routine, then reads a local of that routine.
enum class SelfStop { StopAllRoutines, DeactivateObject };

Routine WaitsOnASelfStoppingCondition(Probe* self, SelfStop how, int* reads, int* freed) {
    FrameGuard guard(*freed);
    struct Locals {
        Probe* self;
        SelfStop how;
        int* reads;
        int value;
    } locals{self, how, reads, 7};
    // The condition refers to a local in the coroutine frame and reads it after ending the
    // routine. The frame must therefore stay alive until the condition returns, even though the
    // stop came from inside it.
    co_await WaitUntil{[&locals] {
        // Holds the condition back at the start and in frame 1, so the stop happens in frame 2,
        // while the wait is being tested during a frame and not inside StartRoutine.
        if (Time::frameCount() < 2) return false;
        if (locals.how == SelfStop::StopAllRoutines)
            locals.self->StopAllRoutines();
        else
            locals.self->gameObject().SetActive(false);
        *locals.reads += locals.value;
        // Returning true says that the wait is over, yet the body must not go on, because the
        // routine was stopped during this very call.
        return true;
    }};
    ++*reads;  // never: the routine was stopped
}

class SelfStoppingWaits : public Routines, public ::testing::WithParamInterface<SelfStop> {};

TEST_P(SelfStoppingWaits, ConditionThatEndsItsOwnRoutineFinishesAndFreesIt) {
    int reads = 0, freed = 0;
    owner->StartRoutine("wait", WaitsOnASelfStoppingCondition(owner, GetParam(), &reads, &freed));
    Step(3);
    // One pass of the condition adds 7. A second pass would give 14, and resuming the body after
    // the wait would give 8.
    EXPECT_EQ(reads, 7);
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(owner->IsRoutineRunning("wait"));
}

INSTANTIATE_TEST_SUITE_P(Ways, SelfStoppingWaits,
                         ::testing::Values(SelfStop::StopAllRoutines, SelfStop::DeactivateObject));

TEST_F(Routines, DieWithTheirComponentAndWhenTheObjectIsDeactivated) {
    int steps = 0, freed = 0;
    owner->StartRoutine("count", Counting(&steps, &freed));
    object->SetActive(false);
    // Deactivation frees the frame during SetActive, before any step. The one count in `steps`
    // below comes from the start of the routine.
    EXPECT_EQ(freed, 1);
    object->SetActive(true);
    Step(2);
    EXPECT_EQ(steps, 1);  // reactivation does not bring it back

    owner->StartRoutine("count", Counting(&steps, &freed));
    Destroy(*owner);
    // Destroy gets a frame to take effect before the checks. The registry count must then be 0, so
    // no entry stays behind for a component that is gone.
    Step();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(engine().routines().count(), 0);
}

Routine Holds(std::shared_ptr<int> token) {
    (void)token;
    co_await NextFrame{};
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefusedAndFreed) {
    auto token = std::make_shared<int>(0);
    object->SetActive(false);
    const bool wasQuiet = Log::SetQuiet(true);
    owner->StartRoutine("hold", Holds(token));  // the frame holds a copy of the parameter
    Log::SetQuiet(wasQuiet);
    // Only the test's own pointer is left, so the refused routine's frame and the parameter copy
    // in it are gone. A leaked frame would keep the count at 2 or more.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(owner->IsRoutineRunning("hold"));
}

// Fades work this way: stop every routine of the component, then start the new direction.
Routine Restarting(Probe* self, std::vector<std::string>* log, int generation, int* freed) {
    FrameGuard guard(*freed);
    log->push_back("gen " + std::to_string(generation) + " runs");
    co_await NextFrame{};
    // Runs in frame 1. StopAllRoutines also covers the routine making the call, which still
    // carries on to its next wait. Generation 2 runs to its first wait inside StartRoutine, so its
    // entry comes before "gen 1 goes on".
    if (generation == 1) {
        self->StopAllRoutines();
        self->StartRoutine("fade", Restarting(self, log, 2, freed));
        log->push_back("gen 1 goes on to its next wait");
    }
    // Generation 1 is freed on reaching this wait and does not write its "ends" entry; generation
    // 2 passes here as usual.
    co_await NextFrame{};
    log->push_back("gen " + std::to_string(generation) + " ends");
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
    int freed = 0;
        owner->StartRoutine("fade", Restarting(owner, &out, 1, &freed));
    Step();
    EXPECT_EQ(freed, 1);
    // The name now stands for generation 2. The late end of generation 1 must not remove its
    // successor, although both were started as "fade".
    EXPECT_TRUE(owner->IsRoutineRunning("fade"));
    Step(2);
    EXPECT_THAT(out, ElementsAre("gen 1 runs", "gen 2 runs", "gen 1 goes on to its next wait", "gen 2 ends"));
    EXPECT_EQ(freed, 2);
}

Routine DestroysItsOwnObject(Probe* self, std::vector<std::string>* log, int* freed) {
    FrameGuard guard(*freed);
    co_await NextFrame{};
    Destroy(self->gameObject());
    log->push_back("still running after Destroy");
    co_await NextFrame{};
    log->push_back("never");
}

Routine DeactivatesItsOwnObject(Probe* self, std::vector<std::string>* log, int* freed) {
    FrameGuard guard(*freed);
    co_await NextFrame{};
    self->gameObject().SetActive(false);
    log->push_back("still running after SetActive(false)");
    co_await NextFrame{};
    log->push_back("never");
}

// Uses two objects, so the destroyed one and the deactivated one cannot affect each other's
// routine. Entries are counted and not compared in sequence, which leaves open which of the two
// runs first.
TEST_F(Routines, RoutineMayDestroyOrDeactivateItsOwnObject) {
    int freed = 0;
        GameObject& other = SceneManager::GetActiveScene().Create("Other");
    Probe& second = other.AddComponent<Probe>(log, "S");
        owner->StartRoutine("destroy", DestroysItsOwnObject(owner, &out, &freed));
    second.StartRoutine("deactivate", DeactivatesItsOwnObject(&second, &out, &freed));
    Step(3);
    EXPECT_EQ(std::count(out.begin(), out.end(), "still running after Destroy"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "still running after SetActive(false)"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "never"), 0);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(GameObject::Find("Owner"), nullptr);
}

Routine EndOfFrameTwice(std::vector<std::string>* log) {
    co_await EndOfFrame{};
    log->push_back("end of frame " + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    log->push_back("end of frame " + std::to_string(Time::frameCount()));
}

TEST_F(Routines, EndOfFrameFromInsideTheEndOfFrameWaitsForTheNextFrame) {
    owner->onUpdate = [&](Probe& self) {
        // Update runs in each frame, so the frame check keeps this to a single start, made in the
        // middle of frame 1. The first wait can then end in that same frame.
        if (Time::frameCount() == 1) self.StartRoutine("eof", EndOfFrameTwice(&out));
    };
    // The second wait is requested while frame 1 is already running its end-of-frame routines. It
    // must be left for frame 2; ending it in the same pass would log frame 1 twice.
    Step(2);
    EXPECT_EQ(std::count(out.begin(), out.end(), "end of frame 1"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "end of frame 2"), 1);
}

}  // namespace
}  // namespace tw::test
