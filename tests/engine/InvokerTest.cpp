/*
 * Checks calls scheduled by name on a component: when they fall due, which clock they follow, and
 * what cancels them. The fixture registers named callbacks on a Probe; each test schedules them
 * with Invoke or InvokeRealtime, steps frames, and reads the shared calls list to see what ran and
 * in what order. A name has to be registered through Invokable before it is scheduled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class DelayedCalls : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        object = &SceneManager::GetActiveScene().Create("Menu");
        menu = &object->AddComponent<Probe>(log, "M");
        // The frame number is recorded along with the name, so a test can pin the exact frame of
        // the call.
        menu->Invokable("turnOffHome", [this] { calls.push_back("turnOffHome@" + std::to_string(Time::frameCount())); });
        menu->Invokable("pauseBackButton", [this] { calls.push_back("pauseBackButton"); });
    }
    std::vector<std::string> log;
    std::vector<std::string> calls;
    GameObject* object = nullptr;
    Probe* menu = nullptr;
};

TEST_F(DelayedCalls, FallDueAfterTheirDelayInGameTime) {
    menu->Invoke("turnOffHome", 0.5f);
    EXPECT_TRUE(menu->IsInvoking("turnOffHome"));
    // Thirty frames make up the 0.5 s delay, so after 29 the call must still be pending.
    Step(29);
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_THAT(calls, ::testing::ElementsAre("turnOffHome@30"));
    EXPECT_FALSE(menu->IsInvoking());
}

TEST_F(DelayedCalls, PauseHoldsGameTimeCallsButNotRealtimeOnes) {
    Time::SetTimeScale(0.0f);
    menu->Invoke("turnOffHome", 0.5f);
    menu->InvokeRealtime("pauseBackButton", 0.5f);
    // Sixty frames are twice the delay, yet at time scale 0 game time stands still and only the
    // realtime call falls due.
    Step(60);
    EXPECT_THAT(calls, ::testing::ElementsAre("pauseBackButton"));
    EXPECT_TRUE(menu->IsInvoking("turnOffHome"));
}

TEST_F(DelayedCalls, CancelByNameLeavesTheOthers) {
    menu->Invoke("turnOffHome", 0.1f);
    // The same name may be pending more than once; cancelling by name has to remove both entries.
    menu->Invoke("turnOffHome", 0.2f);
    menu->Invoke("pauseBackButton", 0.1f);
    menu->CancelInvoke("turnOffHome");
    EXPECT_FALSE(menu->IsInvoking("turnOffHome"));
    Step(30);
    EXPECT_THAT(calls, ::testing::ElementsAre("pauseBackButton"));
    menu->Invoke("turnOffHome", 0.1f);
    menu->CancelInvoke();
    Step(30);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayedCalls, ZeroDelayRunsNextFrameAndMayRescheduleItself) {
    menu->Invokable("again", [this] {
        calls.push_back("again@" + std::to_string(Time::frameCount()));
        menu->Invoke("again", 0.0f);
    });
    Step();  // frame 1
    menu->onUpdate = [](Probe& self) {
        // Scheduled during the update of frame 2, the call runs in frame 3, not in the same frame.
        // Its own rescheduling then lands in frame 4, the last one stepped, so a zero delay cannot
        // loop within one frame.
        if (Time::frameCount() == 2) self.Invoke("again", 0.0f);
    };
    Step(3);
    EXPECT_THAT(calls, ::testing::ElementsAre("again@3", "again@4"));
}

TEST_F(DelayedCalls, KeepRunningWhileInactiveButDieWithTheComponent) {
    menu->Invoke("turnOffHome", 0.1f);
    object->SetActive(false);
    Step(10);
    EXPECT_EQ(calls.size(), 1u);

    object->SetActive(true);
    menu->Invoke("turnOffHome", 0.1f);
    // The count stays at 1 from the earlier call, and the invoker must hold no leftover entry for
    // the destroyed component.
    Destroy(*menu);
    Step(10);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(engine().invoker().count(), 0);
}

TEST_F(DelayedCalls, InvokingAnUnregisteredNameIsAnAssertionNamingIt) {
    // The pattern is a regular expression, so the parentheses of the message are escaped.
    EXPECT_DEATH(menu->Invoke("DelayStartFromPause", 0.8f), "Invoke\\(\"DelayStartFromPause\"\\)");
}

}  // namespace
}  // namespace tw::test
