/*
 * Drives the animator state machine frame by frame in a test world and checks which state it is
 * in, how far that state has run and which callbacks fired. A test fills the shared controller
 * with states and transitions, attaches it to one or more animators, sets parameters or triggers
 * and calls Step. Parameter changes alone move nothing; transitions are taken during a step,
 * whereas Play switches at once. Callbacks write to a common list, so their order can be compared
 * as a whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace tw {
namespace {

using Kind = AnimatorCondition::Kind;

// Frames of 1/8 s keep normalized times exact, so the tests can say in which frame a state ends.
constexpr double kStep = 0.125;

// Holds one controller and one call list per test. Animators made through it share the
// controller's states but each keeps its own current state, clock and triggers.
class AnimatorTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Comes after the base set-up and replaces real time with a fixed step, so the number of
        // steps decides how far a state has run.
        engine().SetVirtualStep(kStep);
    }

    // The object takes the animator as a component and the caller gets only a reference. The
    // default state is entered at the first step, so a test can still change speed, time source or
    // controller before that.
    Animator& MakeAnimator(const std::string& name = "Animated") {
        GameObject& object = SceneManager::PersistentScene().Create(name);
        Animator& animator = object.AddComponent<Animator>();
        animator.controller = controller;
        return animator;
    }

    // Copies the text into the callback, because the parameter is gone by the time the callback
    // runs. It also holds the fixture pointer to reach the call list.
    StateAction Record(std::string what) {
        return [this, what](Animator&) { calls.push_back(what); };
    }

    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    std::vector<std::string> calls;
};

TEST_F(AnimatorTest, TriggerIsTakenAtTheNextAdvanceAndConsumed) {
    controller->AddState("Closed");
    controller->AddState("Open");
    controller->AddTransition("Closed", "Open").OnTrigger("open");
    controller->AddTransition("Open", "Closed").OnTrigger("open_again");
    Animator& anim = MakeAnimator();
    // Enters the default state, here the first one added, so the trigger below meets an animator
    // that is already running.
    Step();

    anim.SetTrigger("open");
    EXPECT_TRUE(anim.IsInState("Closed")) << "a trigger must wait for the animators' frame step";
    EXPECT_TRUE(anim.IsTriggerSet("open"));
    Step();
    EXPECT_EQ(anim.currentStateName(), "Open");
    EXPECT_FALSE(anim.IsTriggerSet("open"));
    // Further steps change nothing, because "open" was used up and the way back needs a different
    // trigger.
    Step(5);
    EXPECT_TRUE(anim.IsInState("Open"));
}

TEST_F(AnimatorTest, PendingTriggerWaitsForAStateThatUsesItUnlessReset) {
    controller->AddState("Game");
    controller->AddState("GameClosed");
    controller->AddState("Pause");
    controller->AddTransition("Game", "GameClosed").OnTrigger("Game_close");
    controller->AddTransition("GameClosed", "Pause").OnTrigger("Pause_open");
    controller->AddTransition("Pause", "Game").OnTrigger("Pause_close");
    Animator& anim = MakeAnimator("Canvas");

    // Fired in the same frame, in either order: one transition per advance, the second trigger waits.
    anim.SetTrigger("Pause_open");
    anim.SetTrigger("Game_close");
    // Although Pause_open was fired first, the state Game has a transition only for Game_close, so
    // that one is taken. Pause_open stays set and leads from GameClosed to Pause in the following
    // step.
    Step();
    EXPECT_TRUE(anim.IsInState("GameClosed"));
    EXPECT_TRUE(anim.IsTriggerSet("Pause_open"));
    Step();
    EXPECT_TRUE(anim.IsInState("Pause"));

    anim.SetTrigger("Game_close");  // not used in "Pause": it stays pending
    anim.SetTrigger("Pause_close");
    Step();
    EXPECT_TRUE(anim.IsInState("Game"));
    EXPECT_TRUE(anim.IsTriggerSet("Game_close"));
    // Without this reset the leftover trigger would move Game on to GameClosed in the next step.
    anim.ResetTrigger("Game_close");
    Step(3);
    EXPECT_TRUE(anim.IsInState("Game"));
}

TEST_F(AnimatorTest, ParameterConditions) {
    // A case adds a condition to a fresh transition, sets parameters, and says whether one step
    // should move the animator.
    struct Case {
        const char* what;
        std::function<void(AnimatorTransition&)> condition;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // The greater and less conditions are strict, so a value equal to the bound fails. An unset
    // integer reads as 0 and an unset bool as false. In the last case the bool holds but the
    // integer is still 0 and not 1, so the transition stays shut.
    const Case cases[] = {
        {"int == holds", [](auto& t) { t.WhenInt("Estado", Kind::IntEquals, 3); },
         [](Animator& a) { a.SetInteger("Estado", 3); }, true},
        {"int == fails", [](auto& t) { t.WhenInt("Estado", Kind::IntEquals, 3); },
         [](Animator& a) { a.SetInteger("Estado", 2); }, false},
        {"int != holds", [](auto& t) { t.WhenInt("Estado", Kind::IntNotEquals, 0); },
         [](Animator& a) { a.SetInteger("Estado", 4); }, true},
        {"int != unset is 0", [](auto& t) { t.WhenInt("Estado", Kind::IntNotEquals, 0); }, [](Animator&) {},
         false},
        {"int > at the bound", [](auto& t) { t.WhenInt("Estado", Kind::IntGreater, 2); },
         [](Animator& a) { a.SetInteger("Estado", 2); }, false},
        {"int > above", [](auto& t) { t.WhenInt("Estado", Kind::IntGreater, 2); },
         [](Animator& a) { a.SetInteger("Estado", 3); }, true},
        {"int < at the bound", [](auto& t) { t.WhenInt("Estado", Kind::IntLess, 2); },
         [](Animator& a) { a.SetInteger("Estado", 2); }, false},
        {"int < below", [](auto& t) { t.WhenInt("Estado", Kind::IntLess, 2); },
         [](Animator& a) { a.SetInteger("Estado", -1); }, true},
        {"bool true set", [](auto& t) { t.WhenBool("Loader", true); },
         [](Animator& a) { a.SetBool("Loader", true); }, true},
        {"bool true unset", [](auto& t) { t.WhenBool("Loader", true); }, [](Animator&) {}, false},
        {"bool false unset", [](auto& t) { t.WhenBool("Loader", false); }, [](Animator&) {}, true},
        {"bool false set", [](auto& t) { t.WhenBool("Loader", false); },
         [](Animator& a) { a.SetBool("Loader", true); }, false},
        {"float > holds", [](auto& t) { t.WhenFloat("cut", Kind::FloatGreater, 0.25f); },
         [](Animator& a) { a.SetFloat("cut", 0.3f); }, true},
        {"float < fails", [](auto& t) { t.WhenFloat("cut", Kind::FloatLess, 0.25f); },
         [](Animator& a) { a.SetFloat("cut", 0.25f); }, false},
        {"all conditions must hold",
         [](auto& t) { t.WhenBool("Loader", true).WhenInt("Estado", Kind::IntEquals, 1); },
         [](Animator& a) { a.SetBool("Loader", true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own controller and object, so no condition or parameter from an
        // earlier case can open the transition.
        auto own = std::make_shared<AnimatorController>();
        own->AddState("From");
        own->AddState("To");
        c.condition(own->AddTransition("From", "To"));
        GameObject& object = SceneManager::PersistentScene().Create(c.what);
        Animator& anim = object.AddComponent<Animator>();
        anim.controller = own;
        c.set(anim);
        // One step is enough: it enters the default state From and already tests the transitions
        // out of it.
        Step();
        EXPECT_EQ(anim.IsInState("To"), c.moves);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsEnterOncePerParameterChange) {
    const std::pair<const char*, int> states[] = {{"Idle", 0}, {"Jump", 1}, {"Dead", 3}};
    for (auto [state, value] : states) {
        controller->AddState(state).OnEnter(Record(state));
        // The condition remains true as long as the parameter keeps its value, for several steps
        // in a row. The state must still not be entered again while it is the current one.
        controller->AddAnyStateTransition(state).WhenInt("Estado", Kind::IntEquals, value);
    }
    Animator& anim = MakeAnimator("Skin");
    Step(3);
    anim.SetInteger("Estado", 3);
    Step(3);
    EXPECT_TRUE(anim.IsInState("Dead"));
    anim.SetInteger("Estado", 0);
    Step(3);
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_EQ(anim.GetInteger("Estado"), 0);
    // The nine steps give three entries. Idle is entered once at the start even though its own
    // condition already holds, and Jump is never reached because Estado skips 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"Idle", "Dead", "Idle"}));
}

TEST_F(AnimatorTest, CompletionTransitionsWaitForTheStateEndOrExitTime) {
    controller->AddState("Covering", 0.5f);
    controller->AddState("Covered");  // no duration: never completes
    controller->AddState("Away", 2.0f);
    controller->AddTransition("Covering", "Covered").OnComplete();
    controller->AddTransition("Covered", "Away").OnComplete();
    // Half of a 2 s state is 1 s, or eight steps of 0.125 s, and the trigger must be set as well.
    controller->AddTransition("Away", "Covering").OnComplete(0.5f).OnTrigger("back");
    Animator& anim = MakeAnimator();

    Step(3);  // 0.375 s of 0.5 s
    EXPECT_TRUE(anim.IsInState("Covering"));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.75f);
    // The fourth step brings the clock to 0.5 s, the full length, and the transition is taken in
    // that same step.
    Step();
    EXPECT_TRUE(anim.IsInState("Covered"));
    Step(100);
    EXPECT_TRUE(anim.IsInState("Covered"));
    // A state without a duration reports 0 however long it runs, so its completion transition to
    // Away never opens; the test has to use Play to get there.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);

    // An exit time together with a trigger: both are needed, the trigger alone does not do.
    anim.Play("Away");
    anim.SetTrigger("back");
    Step(7);  // 0.875 s of the 1 s exit time
    EXPECT_TRUE(anim.IsInState("Away"));
    EXPECT_TRUE(anim.IsTriggerSet("back"));
    Step();
    EXPECT_TRUE(anim.IsInState("Covering"));
}

TEST_F(AnimatorTest, EnterActionsAndEventsFireOnceInOrder) {
    controller->AddState("Hidden");
    // The events are added in the order 1.0, 0.5, 0.25 but must fire by time. The one at 1.0
    // coincides with the end of the state and has to come before the entry into Covered.
    controller->AddState("Covering", 1.0f)
        .OnEnter(Record("enter 1"))
        .OnEnter(Record("enter 2"))
        .Event(1.0f, "SendFadeInEnded", Record("covered"))
        .Event(0.5f, "half", Record("half"))
        .Event(0.25f, "quarter", Record("quarter"));
    controller->AddState("Covered").OnEnter(Record("Covered"));
    controller->AddTransition("Hidden", "Covering").OnTrigger("FadeIn");
    controller->AddTransition("Covering", "Covered").OnComplete();
    const std::vector<std::string> expected{"enter 1", "enter 2", "quarter", "half", "covered", "Covered"};

    Animator& anim = MakeAnimator("SceneTransition");
    anim.SetTrigger("FadeIn");
    Step(20);
    EXPECT_EQ(calls, expected);

    // One big step that crosses every event still fires each once, in time order.
    calls.clear();
    engine().SetVirtualStep(3.0);
    // The first animator rests in Covered, which has no events, so it adds nothing to the cleared
    // list while the second one runs.
    Animator& other = MakeAnimator("AlbumSceneTransition");
    other.SetTrigger("FadeIn");
    Step();  // enters the default state, takes the trigger
    // Covering starts at 0 when the trigger is taken, so its clock moves only in this step. The 3
    // s step passes the whole 1 s state, fires its three events and goes on to Covered.
    Step();
    Step(3);
    EXPECT_EQ(calls, expected);
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsOncePerLoop) {
    controller->AddState("Idle", 1.0f, true)
        .Event(0.0f, "tick", Record("tick"))
        .Event(0.5f, "tock", Record("tock"));
    Animator& anim = MakeAnimator();
    engine().SetVirtualStep(0.25);
    Step(8);  // two loops
    // The eight steps run from 0 to 2.0, with ticks at 0, 1.0 and 2.0 and tocks at 0.5 and 1.5.
    // The last step lands exactly on a loop boundary, which already counts as the next tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "tock", "tick", "tock", "tick"}));
    // For a looping state the normalized time keeps counting whole loops and does not return to 0.
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 2.0f);

    calls.clear();
    engine().SetVirtualStep(3.0);  // three loops in one step
    Step();
    // This step runs from 2.0 to 5.0. The tick at 2.0 fired in the step before and must not
    // repeat, so the list starts with the tock at 2.5 and ends with the tick at 5.0.
    EXPECT_EQ(calls, (std::vector<std::string>{"tock", "tick", "tock", "tick", "tock", "tick"}));
}

TEST_F(AnimatorTest, StateChangedByACallbackStopsTheOldStatesEvents) {
    controller->AddState("Open", 1.0f)
        .Event(0.5f, "leave",
               [this](Animator& a) {
                   calls.push_back("leave");
                   a.Play("Closed");
               })
        .Event(0.75f, "late", Record("late"));
    controller->AddState("Closed", 1.0f).OnEnter(Record("Closed"));
    controller->AddState("Elsewhere");
    controller->AddTransition("Open", "Elsewhere").OnComplete();
    Animator& anim = MakeAnimator();
    engine().SetVirtualStep(2.0);
    // The 2 s step would pass both events and the end of Open. After the first event calls Play,
    // the later event and the completion transition must be dropped, and the rest of the step is
    // not spent on Closed, whose clock stays at 0.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"leave", "Closed"}));
    EXPECT_TRUE(anim.IsInState("Closed"));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, SpeedScalesTheStateClock) {
    controller->AddState("Jump", 2.0f);
    controller->AddState("Land");
    controller->AddTransition("Jump", "Land").OnTrigger("land");
    struct Case {
        float speed;
        // Four steps make 0.5 s, a quarter of the 2 s state at normal speed; the speed multiplies
        // that, so 2.0 gives 0.5.
        float normalizedAfterHalfASecond;
    } const cases[] = {{0.0f, 0.0f}, {1.0f, 0.25f}, {2.0f, 0.5f}, {0.5f, 0.125f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Animator& anim = MakeAnimator();
        anim.speed = c.speed;
        Step(4);
        EXPECT_FLOAT_EQ(anim.normalizedTime(), c.normalizedAfterHalfASecond);
    }

    // Frozen means frozen: a trigger waits until the animator moves again.
    Animator& frozen = MakeAnimator();
    frozen.speed = 0.0f;
    frozen.SetTrigger("land");
    Step(3);
    EXPECT_TRUE(frozen.IsInState("Jump"));
    frozen.speed = 1.0f;
    Step();
    EXPECT_TRUE(frozen.IsInState("Land"));
}

TEST_F(AnimatorTest, TriggerLogKeepsEveryFiredTriggerInOrder) {
    controller->AddState("Home");
    controller->AddState("Settings");
    controller->AddTransition("Home", "Settings").OnTrigger("settings_open");
    controller->AddTransition("Settings", "Home").OnTrigger("settings_close");
    Animator& anim = MakeAnimator("Canvas");
    anim.SetTrigger("settings_open");
    Step();
    anim.SetTrigger("settings_close");
    anim.SetTrigger("settings_close");
    // The reset clears the trigger itself, so the animator is still in Settings after the next
    // step.
    anim.ResetTrigger("settings_close");  // a reset does not unwrite the log
    // No transition uses this trigger, yet it is logged: the log records what was fired, not what
    // had an effect.
    anim.SetTrigger("fast_home");
    Step();
    EXPECT_EQ(anim.triggerLog(),
              (std::vector<std::string>{"settings_open", "settings_close", "settings_close", "fast_home"}));

    // The switch is static and so applies to every animator. It is turned on again right after the
    // one trigger, before any check.
    Animator::SetTriggerLogging(false);
    anim.SetTrigger("settings_close");
    Animator::SetTriggerLogging(true);
    EXPECT_EQ(anim.triggerLog().size(), 4u);
    Step();
    EXPECT_TRUE(anim.IsInState("Home")) << "logging off must not change what the trigger does";
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    controller->AddState("Hidden");
    controller->AddState("Covering", 0.5f).Event(1.0f, "SendFadeInEnded", Record("covered"));
    controller->AddTransition("Hidden", "Covering").OnTrigger("FadeIn");
    Animator& game = MakeAnimator("Game");
    Animator& curtain = MakeAnimator("Curtain");  // same controller, its own state
    curtain.unscaledTime = true;
    // Both animators enter Hidden while time still runs, so the pause is the one thing that
    // separates them afterwards.
    Step();
    Time::SetTimeScale(0.0f);
    game.SetTrigger("FadeIn");
    curtain.SetTrigger("FadeIn");
    // The first of the six steps takes the trigger. The other five add 0.625 s to a 0.5 s state,
    // which gives 1.25.
    Step(6);
    EXPECT_TRUE(game.IsInState("Hidden"));
    EXPECT_TRUE(curtain.IsInState("Covering"));
    // A state that does not loop and has no way out keeps counting past 1, but its event at 1.0
    // fires a single time.
    EXPECT_FLOAT_EQ(curtain.normalizedTime(), 1.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"covered"});
    // The time scale is static state outside the animators, so the test sets it back to normal
    // itself.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, DoesNotAdvanceOnAnInactiveObjectOrWhileDisabled) {
    controller->AddState("Open", 1.0f);
    controller->AddState("Closed");
    controller->AddTransition("Open", "Closed").OnTrigger("close");
    GameObject& parent = SceneManager::PersistentScene().Create("Panel");
    // The animator sits on a child, so switching off the parent tests that the inactive state
    // reaches down to it.
    Animator& anim = parent.CreateChild("Shape").AddComponent<Animator>();
    anim.controller = controller;
    Step(2);
    ASSERT_FLOAT_EQ(anim.normalizedTime(), 0.25f);

    parent.SetActive(false);
    // The trigger is set while the object is inactive and must survive both this phase and the
    // disabled one below.
    anim.SetTrigger("close");
    Step(4);
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.25f);
    EXPECT_TRUE(anim.IsInState("Open"));

    parent.SetActive(true);
    // The object is active again, so from here on the disabled component alone holds the clock.
    anim.SetEnabled(false);
    Step(4);
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.25f);

    anim.SetEnabled(true);
    // The first step after both switches are on again takes the trigger that has been waiting.
    Step();
    EXPECT_TRUE(anim.IsInState("Closed"));
}

TEST_F(AnimatorTest, DriverMovesTheObjectThroughTheState) {
    // The drivers write here through a reference, so these states must not run after the test body
    // has returned.
    std::vector<float> seen;
    controller->AddState("Idle");
    // The driver receives the state's normalized time and uses it directly as the scale, so the
    // object's size shows which pose was applied last.
    controller->AddState("Grow", 0.5f).Drive([&seen](Animator& a, float t) {
        seen.push_back(t);
        a.transform().localScale = Vector3(t, t, 1.0f);
    });
    controller->AddState("Pulse", 0.25f, true).Drive([&seen](Animator&, float t) { seen.push_back(t); });
    Animator& anim = MakeAnimator("GameLogo");
    Step();

    anim.Play("Grow");  // the first pose shows at once
    EXPECT_EQ(anim.transform().localScale.x, 0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(anim.transform().localScale.x, 0.5f);
    Step(4);
    EXPECT_FLOAT_EQ(anim.transform().localScale.y, 1.0f);
    // Play itself gives the leading 0, and the six steps give the rest. The state is full after
    // four of them, and from then on the driver keeps running with the time held at 1.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));

    seen.clear();
    anim.Play("Pulse");
    Step(3);
    // In a looping state the driver gets the position within the current loop. Two steps make one
    // loop of 0.25 s, so the end shows as 0 and not as 1.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 0.0f, 0.5f}));
}

TEST_F(AnimatorTest, EnterActionCanDiscardAPendingTrigger) {
    controller->AddState("Settings");
    // Runs on entry, before the transitions out of Home are tested, so a trigger left over from
    // earlier cannot carry the animator straight on.
    controller->AddState("Home").OnEnter([](Animator& a) { a.ResetTrigger("fast_home"); });
    controller->AddState("FastHome");
    controller->AddTransition("Settings", "Home").OnTrigger("home");
    controller->AddTransition("Home", "FastHome").OnTrigger("fast_home");
    Animator& anim = MakeAnimator("Canvas");
    anim.SetTrigger("fast_home");  // fired while no state uses it
    anim.SetTrigger("home");
    // The first step goes to Home and drops the old trigger; the two further steps would reach
    // FastHome if it were still set.
    Step(3);
    EXPECT_TRUE(anim.IsInState("Home"));
    // The same trigger works when it is fired after the entry, which shows that the transition
    // itself is intact.
    anim.SetTrigger("fast_home");
    Step();
    EXPECT_TRUE(anim.IsInState("FastHome"));
}

TEST_F(AnimatorTest, NoControllerIsHarmlessAndPlayStartsTheNamedState) {
    Animator& bare = MakeAnimator();
    // Removed before the first step, so this animator never has a state. Its name stays empty, but
    // triggers are still logged.
    bare.controller = nullptr;
    bare.SetTrigger("jump");
    Step(2);
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_EQ(bare.triggerLog(), std::vector<std::string>{"jump"});

    controller->AddState("Idle").OnEnter(Record("Idle"));
    controller->AddState("Dead").OnEnter(Record("Dead"));
    Animator& anim = MakeAnimator();
    // The name is already known here although the state has not been entered, so Idle's enter
    // action has not run.
    EXPECT_EQ(anim.currentStateName(), "Idle");  // the default, before the first advance
    // Playing a state before the first step takes the place of entering the default one: Dead is
    // recorded and Idle never is.
    anim.Play("Dead");
    EXPECT_TRUE(anim.IsInState("Dead"));
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"Dead"}) << "Play replaces entering the default state";

    auto other = std::make_shared<AnimatorController>();
    other->AddState("Shown").OnEnter(Record("Shown"));
    other->SetDefaultState("Shown");
    // A new controller drops the old state at once, and the name already reports the new default.
    // The enter action follows in the next step, as the call list shows.
    anim.controller = other;
    EXPECT_EQ(anim.currentStateName(), "Shown");
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Dead", "Shown"}));
}

}  // namespace
}  // namespace tw
