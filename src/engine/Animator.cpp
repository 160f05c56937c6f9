/*
 * Runs a state machine described by a controller: each advance moves the current state's clock,
 * poses it through its driver, fires the events it has passed and then looks for one transition to
 * take. Drivers, events and enter actions are callbacks that may change the state themselves, so
 * every entry raises a counter, and code that has just run a callback compares it before going on.
 * States are held by pointer into the controller, so a swapped controller is noticed first and the
 * old state is dropped.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace tw {
namespace {
// Shared by all animators, unlike the log itself, which each one keeps.
bool g_triggerLogging = true;
// currentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
// Frame steps summed in floating point land a hair short of a state's end; this much counts as there.
constexpr double kSlack = 1e-5;
}  // namespace

void Animator::SetTriggerLogging(bool on) { g_triggerLogging = on; }

bool Animator::TriggerLogging() { return g_triggerLogging; }

void Animator::SetTrigger(std::string_view name) {
    if (g_triggerLogging) m_triggerLog.emplace_back(name);
    // An unknown name is only warned about; the trigger is still set.
    WarnUnknown(name, true);
    m_triggers.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = m_triggers.find(name);
    if (it != m_triggers.end()) m_triggers.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return m_triggers.contains(name); }

void Animator::SetInteger(std::string_view name, int value) {
    WarnUnknown(name, false);
    m_ints.insert_or_assign(std::string(name), value);
}

int Animator::GetInteger(std::string_view name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    WarnUnknown(name, false);
    m_bools.insert_or_assign(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    WarnUnknown(name, false);
    m_floats.insert_or_assign(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Animator::Play(std::string_view stateName) {
    TW_ASSERT(controller != nullptr, "Play() on an animator without a controller");
    // Adopting the controller here keeps the next SyncController from seeing a change and
    // replacing the played state with the default one.
    m_running = controller;
    const AnimatorState* state = m_running->FindState(stateName);
    TW_ASSERT(state != nullptr, "Play() of a state the animator's controller does not have");
    Enter(*state);
}

const std::string& Animator::currentStateName() const {
    // After a controller swap, the old state no longer counts, and the new controller's default is
    // reported even before the next advance enters it.
    if (m_state != nullptr && m_running == controller) return m_state->name;
    if (controller != nullptr && controller->defaultState() != nullptr)
        return controller->defaultState()->name;
    return kNoState;
}

bool Animator::IsInState(std::string_view stateName) const { return currentStateName() == stateName; }

float Animator::normalizedTime() const {
    if (m_state == nullptr || m_running != controller || m_state->duration <= 0.0f) return 0.0f;
    // Not wrapped or clamped: 3 seconds into a 2-second state gives 1.5, looping or not.
    return static_cast<float>(m_stateTime / m_state->duration);
}

void Animator::OnAnimate(float deltaTime) {
    float seconds = unscaledTime ? Time::unscaledDeltaTime() : deltaTime;
    Advance(seconds * speed);
}

void Animator::Advance(float seconds) {
    // Comes before the check for elapsed time, so even an advance of zero seconds enters the
    // default state and shows its first pose.
    SyncController();
    if (m_state == nullptr) return;
    // A frozen animator keeps everything as it is; pending triggers wait for it to move again.
    if (!(seconds > 0.0f)) return;

    double previous = m_state->duration > 0.0f ? m_stateTime / m_state->duration : 0.0;
    m_stateTime += seconds;
    // A counter rather than the state pointer, because a callback may enter the same state again,
    // which leaves the pointer unchanged.
    unsigned entry = m_entries;
    if (m_state->driver) m_state->driver(*this, DriverTime());
    if (entry != m_entries) return;  // the driver changed state itself
    FireEvents(previous);
    if (entry != m_entries) return;
    TryTransitions();
}

void Animator::SyncController() {
    if (controller != m_running) {
        m_running = controller;
        m_state = nullptr;
    }
    if (m_state == nullptr && m_running != nullptr && m_running->defaultState() != nullptr) {
        Enter(*m_running->defaultState());
    }
}

void Animator::Enter(const AnimatorState& state) {
    // All bookkeeping is reset before any action runs, since an action may call Play and so enter
    // another state from inside this call. The outer call then sees a changed counter and must
    // stop, or it would run the rest of the old state's actions and its driver.
    m_state = &state;
    m_stateTime = 0.0;
    m_nextEvent = 0;
    unsigned entry = ++m_entries;
    for (const StateAction& action : state.enterActions) {
        action(*this);
        if (entry != m_entries) return;  // the action moved on to another state
    }
    // Show the state's first pose in the frame it is entered, not one frame late.
    if (state.driver) state.driver(*this, 0.0f);
}

// Relies on the state's events being sorted by time, as the scan stops at the first one that is
// not due yet.
void Animator::FireEvents(double previousNormalized) {
    const AnimatorState& state = *m_state;
    if (state.duration <= 0.0f || state.events.empty()) return;
    double reached = m_stateTime / state.duration + kSlack;
    unsigned entry = m_entries;

    // Fires the events of the current loop up to normalized time t; false once a callback left the state.
    auto fireUpTo = [&](double t) {
        while (m_nextEvent < state.events.size() && state.events[m_nextEvent].time <= t) {
            // The index moves on before the callback runs. If the callback enters a state, Enter
            // resets the index to 0, and a later increment would skip that state's first event.
            const AnimatorEvent& event = state.events[m_nextEvent++];
            event.callback(*this);
            if (entry != m_entries) return false;
        }
        return true;
    };

    if (!state.loop) {
        fireUpTo(reached);
        return;
    }
    // The previous time gets the same slack as the current one, so a loop end that was already
    // counted at 0.999995 is not counted again in the next advance.
    double loopsBefore = std::floor(previousNormalized + kSlack);
    double loopsNow = std::floor(reached);
    // One long step may cross several loops. From 0.9 to 2.2 this fires the rest of the first loop
    // and all of the second, and the call after it fires the third up to 0.2.
    for (double loop = loopsBefore; loop < loopsNow; loop += 1.0) {
        if (!fireUpTo(1.0)) return;
        m_nextEvent = 0;
    }
    fireUpTo(reached - loopsNow);
}

bool Animator::TryTransitions() {
    const AnimatorState& state = *m_state;
    // Counts whole loops too, so an exit time of 1.5 on a looping state is reached halfway through
    // its second round.
    double reached = state.duration > 0.0f ? m_stateTime / state.duration + kSlack : 0.0;

    auto take = [&](const AnimatorTransition& t, bool fromAnyState) {
        if (fromAnyState && !t.canTransitionToSelf && t.target == state.name) return false;
        // A state without duration never completes, so exit times never come for it.
        if (t.exitTime && (state.duration <= 0.0f || reached < *t.exitTime)) return false;
        if (!ConditionsHold(t)) return false;
        const AnimatorState* target = m_running->FindState(t.target);
        TW_ASSERT(target != nullptr, "transition to a state the animator's controller does not have");
        // Triggers are used up only by the transition that is taken; a failed candidate leaves
        // them set. This happens before Enter, so a trigger set again by an enter action of the
        // new state survives.
        for (const AnimatorCondition& c : t.conditions) {
            if (c.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(c.parameter);
        }
        Enter(*target);
        return true;
    };

    // One transition per advance: the new state gets at least one frame before it can be left.
    for (const AnimatorTransition& t : m_running->anyStateTransitions()) {
        if (take(t, true)) return true;
    }
    for (const AnimatorTransition& t : state.transitions) {
        if (take(t, false)) return true;
    }
    return false;
}

// An empty list holds, so a transition without conditions depends on its exit time alone, or is
// taken at once if it has none.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

// Parameters never set read as 0 or false, so BoolFalse, or IntNotEquals with 1, holds from the
// start.
bool Animator::Holds(const AnimatorCondition& c) const {
    using Kind = AnimatorCondition::Kind;
    switch (c.kind) {
        case Kind::Trigger:
            return IsTriggerSet(c.parameter);
        case Kind::IntEquals:
            return GetInteger(c.parameter) == c.intValue;
        case Kind::IntNotEquals:
            return GetInteger(c.parameter) != c.intValue;
        case Kind::IntGreater:
            return GetInteger(c.parameter) > c.intValue;
        case Kind::IntLess:
            return GetInteger(c.parameter) < c.intValue;
        case Kind::BoolTrue:
            return GetBool(c.parameter);
        case Kind::BoolFalse:
            return !GetBool(c.parameter);
        case Kind::FloatGreater:
            return GetFloat(c.parameter) > c.floatValue;
        case Kind::FloatLess:
            return GetFloat(c.parameter) < c.floatValue;
    }
    return false;
}

// Gives the driver a position within one pass: 2.25 becomes 0.25 in a looping state and 1 in any
// other, which then stays on its last pose.
float Animator::DriverTime() const {
    if (m_state->duration <= 0.0f) return 0.0f;
    double n = m_stateTime / m_state->duration;
    if (m_state->loop) return static_cast<float>(n - std::floor(n));
    return static_cast<float>(std::min(n, 1.0));
}

void Animator::WarnUnknown(std::string_view name, bool trigger) {
    // Without a controller nothing is recorded as warned, so the same name can still be reported
    // once one is assigned.
    if (controller == nullptr) return;
    bool known = trigger ? controller->UsesTrigger(name) : controller->UsesParameter(name);
    // The name is recorded only when it is unknown, and a name already recorded stays silent, so a
    // call repeated every frame logs once.
    if (known || !m_warned.emplace(name).second) return;
    // A misspelt name in scene data would otherwise be silently ignored.
    Log::Warning("Animator on '" + gameObject().name() + "': no transition uses " +
                 (trigger ? "trigger '" : "parameter '") + std::string(name) + "'");
}

}  // namespace tw
