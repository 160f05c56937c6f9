#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Component.h"

namespace tw {

/// Runs an AnimatorController on an object: holds the parameters, the current state and its time,
/// and advances once per frame at the frame step "animators advance".
///
/// Each advance: the state's clock moves by frame time × speed, its driver runs, the events it passed
/// fire, then at most one transition is taken (any-state transitions first, then the state's own, each
/// in the order added). Parameters set during a frame are therefore all seen together.
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    /// Playback rate: 0 freezes the animator (time, events, drivers and transitions), 2 doubles it.
    float speed = 1.0f;
    /// Advance on real time, so that the curtain and the menus still move while the game is paused.
    bool unscaledTime = false;

    /// A trigger stays set until a transition that tests it is taken, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    /// Enters the state at once (its enter actions run now), from its start.
    void Play(std::string_view stateName);
    /// Before the first advance this is the controller's default state; empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    /// Time in the current state over its duration; it grows past 1 (and counts loops). 0 for a
    /// state without duration.
    float normalizedTime() const;
    /// Seconds (after speed) spent in the current state.
    float stateTime() const { return m_running == controller ? static_cast<float>(m_stateTime) : 0.0f; }

    /// Every trigger fired on this animator, in order, while logging is on (the default).
    const std::vector<std::string>& triggerLog() const { return m_triggerLog; }
    void ClearTriggerLog() { m_triggerLog.clear(); }
    /// For all animators; a long run may switch it off, tests leave it on.
    static void SetTriggerLogging(bool on);
    static bool TriggerLogging();

    void OnAnimate(float deltaTime) override;

private:
    /// Moves the state machine on by `seconds` of its own clock (already multiplied by speed).
    void Advance(float seconds);
    void SyncController();
    void Enter(const AnimatorState& state);
    void FireEvents(double previousNormalized);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool Holds(const AnimatorCondition& condition) const;
    float DriverTime() const;
    void WarnUnknown(std::string_view name, bool trigger);

    std::shared_ptr<const AnimatorController> m_running;  // the controller m_state belongs to
    const AnimatorState* m_state = nullptr;
    double m_stateTime = 0.0;
    std::size_t m_nextEvent = 0;  // the next event of the current loop to fire
    unsigned m_entries = 0;       // counts state entries, to notice a callback that changed state

    std::set<std::string, std::less<>> m_triggers;
    std::map<std::string, int, std::less<>> m_ints;
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, float, std::less<>> m_floats;
    std::vector<std::string> m_triggerLog;
    std::set<std::string, std::less<>> m_warned;
};

}  // namespace tw
