/*
 * Checks that every gesture call on the finger sets its position, a half turn and the matching
 * animation trigger at once. The fixture builds one object with an animator and the finger script,
 * then runs a frame. The test drives a table of calls against that shared object, clearing its
 * state between cases, and ends with the rest call, which relies on where the last case left it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/SceneManager.h"
#include "support/TestWorld.h"
#include "tutorial/FingerScript.h"

namespace tw::test {
namespace {

class FingerScriptWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameObject& object = SceneManager::GetActiveScene().Create("Finger");
        // Set before the frame below runs, because the test expects originalHeight to hold this y
        // of 20.
        object.transform().localPosition = {10, 20, 0};
        auto states = std::make_shared<AnimatorController>();
        states->AddState("Rest");
        for (const char* trigger : {"tap", "up", "down", "end"})
            states->AddAnyStateTransition(trigger).OnTrigger(trigger).AllowSelf();
        animator = &object.AddComponent<Animator>();
        animator->controller = states;
        finger = &object.AddComponent<FingerScript>();
        Step();
    }

    Animator* animator = nullptr;
    FingerScript* finger = nullptr;
};

TEST_F(FingerScriptWorld, EachGesturePutsTheFingerAtItsPlaceTurnedHalfRoundAndFiresItsAnimation) {
    EXPECT_FLOAT_EQ(finger->originalHeight, 20.0f);
    struct Case {
        const char* name;
        std::function<void(FingerScript&)> call;
        Vector3 place;
        // Triggers expected in the log, in order; empty for the calls that only place the finger.
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"tap", [](FingerScript& f) { f.tap(); }, {505, -677, 0}, {"tap"}},
        {"swipeUp", [](FingerScript& f) { f.swipeUp(); }, {505, -772, 0}, {"up"}},
        {"swipeDown", [](FingerScript& f) { f.swipeDown(); }, {505, -540, 0}, {"down"}},
        {"setTapPos", [](FingerScript& f) { f.setTapPos(); }, {505, -677, 0}, {}},
        {"setSwipeUpPos", [](FingerScript& f) { f.setSwipeUpPos(); }, {505, -772, 0}, {}},
        {"setSwipeDownPos", [](FingerScript& f) { f.setSwipeDownPos(); }, {505, -540, 0}, {}},
    };
    for (const Case& c : cases) {
        // Without this reset, the 180 degrees left by swipeDown would let setTapPos pass the turn
        // check without turning anything.
        finger->transform().localPosition = {};
        finger->transform().localEulerAngles = {};
        animator->ClearTriggerLog();
        // No frame runs between the call and the checks, so the effects must be immediate.
        c.call(*finger);
        const Transform& t = finger->transform();
        EXPECT_EQ(t.localPosition.x, c.place.x) << c.name;
        EXPECT_EQ(t.localPosition.y, c.place.y) << c.name;
        EXPECT_EQ(finger->place().y, c.place.y) << c.name;
        EXPECT_EQ(t.localEulerAngles.y, 180.0f) << c.name;
        EXPECT_EQ(t.localEulerAngles.x, 0.0f) << c.name;
        EXPECT_EQ(animator->triggerLog(), c.fired) << c.name;
    }

    // At rest the finger only gets "end"; it stays where it was put.
    animator->ClearTriggerLog();
    finger->setNormal();
    EXPECT_EQ(animator->triggerLog(), std::vector<std::string>{"end"});
    // This is the y left by setSwipeDownPos, so changing the table's last case changes this
    // number.
    EXPECT_EQ(finger->transform().localPosition.y, -540.0f);
}

}  // namespace
}  // namespace tw::test
