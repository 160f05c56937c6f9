#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Animator;

/// Something a state does to its animator's objects: an enter action or a timed event.
using StateAction = std::function<void(Animator&)>;
/// Called every advance while its state runs, with the state's normalized time (0 to 1, wrapping
/// for a looping state), so that scene data can move, fade or scale objects.
using StateDriver = std::function<void(Animator&, float normalizedTime)>;

/// One test a transition makes of an animator parameter.
struct AnimatorCondition {
    enum class Kind {
        Trigger,
        IntEquals,
        IntNotEquals,
        IntGreater,
        IntLess,
        BoolTrue,
        BoolFalse,
        FloatGreater,
        FloatLess,
    };
    Kind kind = Kind::Trigger;
    std::string parameter;
    int intValue = 0;
    float floatValue = 0.0f;
};

/// A move from one state (or from any state) to `target`: taken when every condition holds and,
/// if `exitTime` is set, the state's normalized time has reached it (loops counted).
struct AnimatorTransition {
    std::string target;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    /// Only read for any-state transitions: without it they never restart the state they lead to,
    /// so that "Estado == 3 → Dead" does not re-enter "Dead" every frame.
    bool canTransitionToSelf = false;

    AnimatorTransition& OnTrigger(std::string trigger);
    AnimatorTransition& WhenInt(std::string parameter, AnimatorCondition::Kind test, int value);
    AnimatorTransition& WhenBool(std::string parameter, bool value);
    AnimatorTransition& WhenFloat(std::string parameter, AnimatorCondition::Kind test, float value);
    /// Taken once the state has played to `atNormalizedTime` (1 = its end).
    AnimatorTransition& OnComplete(float atNormalizedTime = 1.0f);
    AnimatorTransition& AllowSelf(bool allow = true);
};

/// A callback fired once when a state's normalized time reaches `time` (once per loop when looping).
struct AnimatorEvent {
    float time = 0.0f;
    std::string name;
    StateAction callback;
};

/// One state of a controller. `duration` 0 means the state never ends by itself.
struct AnimatorState {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::vector<StateAction> enterActions;
    std::vector<AnimatorEvent> events;  // kept in time order
    StateDriver driver;
    std::deque<AnimatorTransition> transitions;  // a deque, so returned references stay valid

    AnimatorState& OnEnter(StateAction action);
    AnimatorState& Event(float normalizedTime, std::string eventName, StateAction callback);
    AnimatorState& Drive(StateDriver stateDriver);
    AnimatorTransition& To(std::string targetState);
};

/// The data of an animation state machine, built by scene code and shareable between animators:
/// states, transitions, timed events, enter actions, drivers and the default state.
class AnimatorController {
public:
    /// The first state added is the default one unless SetDefaultState says otherwise.
    AnimatorState& AddState(std::string name, float duration = 0.0f, bool loop = false);
    AnimatorTransition& AddTransition(std::string_view from, std::string to);
    /// A transition checked in every state, before the state's own ones.
    AnimatorTransition& AddAnyStateTransition(std::string to);
    void SetDefaultState(std::string_view name);

    const AnimatorState* FindState(std::string_view name) const;
    AnimatorState* FindState(std::string_view name);
    const AnimatorState* defaultState() const;
    const std::deque<AnimatorTransition>& anyStateTransitions() const { return m_anyState; }
    /// Whether some transition tests this parameter (with a condition of that kind of parameter).
    bool UsesTrigger(std::string_view name) const;
    bool UsesParameter(std::string_view name) const;

private:
    bool Uses(std::string_view name, bool triggers) const;

    std::deque<AnimatorState> m_states;  // a deque, so animators may hold pointers to states
    std::map<std::string, std::size_t, std::less<>> m_index;
    std::deque<AnimatorTransition> m_anyState;
    std::size_t m_default = 0;
};

}  // namespace tw
