/*
 * Builds the tables of an animation state machine and answers lookups on them; no state is run
 * here. Scene code adds a state, then hangs transitions, events and actions on the references
 * returned, most calls handing back the same object for chaining. A name map holds each state's
 * position in the deque, so the two must grow together. A transition's source must already exist,
 * whereas its target is stored as a bare name and not looked up, which lets it name a state added
 * later.
 */
#include "engine/AnimatorController.h"

#include <algorithm>

#include "engine/Assert.h"

namespace tw {

// Appends rather than replaces, so chained calls narrow the transition: a trigger followed by a
// WhenInt needs both to hold.
AnimatorTransition& AnimatorTransition::OnTrigger(std::string trigger) {
    conditions.push_back({AnimatorCondition::Kind::Trigger, std::move(trigger), 0, 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenInt(std::string parameter, AnimatorCondition::Kind test,
                                                int value) {
    using Kind = AnimatorCondition::Kind;
    // The value is stored in intValue only; a float kind let through would carry a floatValue of 0
    // whatever the caller passed.
    TW_ASSERT(test == Kind::IntEquals || test == Kind::IntNotEquals || test == Kind::IntGreater ||
                  test == Kind::IntLess,
              "WhenInt given a test that is not an integer comparison");
    conditions.push_back({test, std::move(parameter), value, 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(std::string parameter, bool value) {
    // The wanted value is folded into the kind, so both number fields stay zero.
    auto kind = value ? AnimatorCondition::Kind::BoolTrue : AnimatorCondition::Kind::BoolFalse;
    conditions.push_back({kind, std::move(parameter), 0, 0.0f});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenFloat(std::string parameter, AnimatorCondition::Kind test,
                                                  float value) {
    using Kind = AnimatorCondition::Kind;
    TW_ASSERT(test == Kind::FloatGreater || test == Kind::FloatLess,
              "WhenFloat given a test that is not a float comparison");
    conditions.push_back({test, std::move(parameter), 0, value});
    return *this;
}

AnimatorTransition& AnimatorTransition::OnComplete(float atNormalizedTime) {
    TW_ASSERT(atNormalizedTime >= 0.0f, "completion transition with a negative exit time");
    exitTime = atNormalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowSelf(bool allow) {
    canTransitionToSelf = allow;
    return *this;
}

AnimatorState& AnimatorState::OnEnter(StateAction action) {
    // Calling an empty std::function throws, so it is caught while building instead of when the
    // state is entered.
    TW_ASSERT(action, "empty enter action");
    enterActions.push_back(std::move(action));
    return *this;
}

AnimatorState& AnimatorState::Event(float normalizedTime, std::string eventName, StateAction callback) {
    TW_ASSERT(normalizedTime >= 0.0f && normalizedTime <= 1.0f, "animation event time outside [0, 1]");
    TW_ASSERT(callback, "animation event without a callback");
    // Insert after every event of the same time, so that equal times fire in the order given.
    auto at = std::upper_bound(events.begin(), events.end(), normalizedTime,
                               [](float t, const AnimatorEvent& e) { return t < e.time; });
    // With times 0.2, 0.5 and 0.9, another 0.5 goes in just before 0.9. The insertion may move
    // other events, so don't keep pointers to them while building.
    events.insert(at, AnimatorEvent{normalizedTime, std::move(eventName), std::move(callback)});
    return *this;
}

// A state has one driver: a later call replaces it, and an empty one removes it.
AnimatorState& AnimatorState::Drive(StateDriver stateDriver) {
    driver = std::move(stateDriver);
    return *this;
}

AnimatorTransition& AnimatorState::To(std::string targetState) {
    transitions.push_back(AnimatorTransition{});
    transitions.back().target = std::move(targetState);
    return transitions.back();
}

AnimatorState& AnimatorController::AddState(std::string name, float duration, bool loop) {
    TW_ASSERT(!name.empty(), "animator state without a name");
    TW_ASSERT(duration >= 0.0f, "animator state with a negative duration");
    TW_ASSERT(!m_index.contains(name), "two animator states with the same name");
    // Must come before the push, while the size still equals the new state's position (the third
    // state gets 2), and before the name is moved from below.
    m_index.emplace(name, m_states.size());
    m_states.push_back(AnimatorState{});
    AnimatorState& state = m_states.back();
    state.name = std::move(name);
    state.duration = duration;
    state.loop = loop;
    return state;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string to) {
    AnimatorState* state = FindState(from);
    TW_ASSERT(state != nullptr, "transition from a state the controller does not have");
    return state->To(std::move(to));
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    m_anyState.push_back(AnimatorTransition{});
    m_anyState.back().target = std::move(to);
    return m_anyState.back();
}

// Keeps the position, not the name, so the state must be added first; later additions go at the
// back and don't shift it.
void AnimatorController::SetDefaultState(std::string_view name) {
    auto it = m_index.find(name);
    TW_ASSERT(it != m_index.end(), "default state the controller does not have");
    m_default = it->second;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_states[it->second];
}

AnimatorState* AnimatorController::FindState(std::string_view name) {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_states[it->second];
}

const AnimatorState* AnimatorController::defaultState() const {
    // The position starts at 0, which gives the first state added; the empty check keeps that from
    // indexing nothing.
    return m_states.empty() ? nullptr : &m_states[m_default];
}

bool AnimatorController::UsesTrigger(std::string_view name) const { return Uses(name, true); }

bool AnimatorController::UsesParameter(std::string_view name) const { return Uses(name, false); }

bool AnimatorController::Uses(std::string_view name, bool triggers) const {
    auto uses = [&](const std::deque<AnimatorTransition>& list) {
        for (const AnimatorTransition& t : list) {
            for (const AnimatorCondition& c : t.conditions) {
                bool isTrigger = c.kind == AnimatorCondition::Kind::Trigger;
                // Int, bool and float tests count alike as non-triggers, so a name tested only as
                // a trigger is not found as a parameter.
                if (isTrigger == triggers && c.parameter == name) return true;
            }
        }
        return false;
    };
    if (uses(m_anyState)) return true;
    return std::any_of(m_states.begin(), m_states.end(),
                       [&](const AnimatorState& s) { return uses(s.transitions); });
}

}  // namespace tw
