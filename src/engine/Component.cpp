/*
 * Ties a component to its object and to the engine's routine scheduler and invoker, which hold its
 * running routines and pending calls keyed by the component itself. Named callables stay here in
 * m_invokables: Invoke schedules just a name, and CallInvokable looks it up when the call is due.
 * Queries and cancellations tolerate a missing engine, while starting or scheduling needs a
 * current one.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace tw {

Component::Component() : m_life(std::make_shared<detail::LifeToken>()) {}

Component::~Component() {
    // Comes first, so that holders of the shared token already see the component as dead during
    // the cleanup below.
    m_life->alive = false;
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    TW_ASSERT(!engine.routines().IsAnyRunning(*this), "a component was destroyed while its own routine ran");
    // The scheduler and invoker refer to this component, so both must drop it before its memory
    // goes.
    engine.routines().StopAll(*this);
    engine.invoker().CancelAll(*this);
}

GameObject& Component::gameObject() const {
    TW_ASSERT(m_gameObject, "gameObject() used before AddComponent attached the component (in its constructor?)");
    return *m_gameObject;
}

Transform& Component::transform() const { return gameObject().transform(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before attachment only the flag is stored; afterwards the object is told, so that it can
    // bring the component's live state up to date.
    if (m_gameObject) m_gameObject->RefreshLive(*this);
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->activeInHierarchy(); }

void Component::StartRoutine(std::string name, Routine routine) {
    if (!routine.valid()) return;
    if (!m_gameObject || !m_gameObject->activeInHierarchy()) {
        Log::Warning("StartRoutine(\"" + name + "\") refused: object \"" +
                     (m_gameObject ? m_gameObject->name() : std::string("?")) + "\" is not active");
        return;
    }
    Engine::Current().routines().Start(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(const std::string& name) {
    if (Engine::HasCurrent()) Engine::Current().routines().Stop(*this, name);
}

void Component::StopAllRoutines() {
    if (Engine::HasCurrent()) Engine::Current().routines().StopAll(*this);
}

bool Component::IsRoutineRunning(const std::string& name) const {
    return Engine::HasCurrent() && Engine::Current().routines().IsRunning(*this, name);
}

void Component::Invokable(std::string name, std::function<void()> call) {
    m_invokables[std::move(name)] = std::move(call);
}

void Component::Invoke(const std::string& name, float delaySeconds) { ScheduleInvoke(name, delaySeconds, false); }

void Component::InvokeRealtime(const std::string& name, float delaySeconds) {
    ScheduleInvoke(name, delaySeconds, true);
}

void Component::ScheduleInvoke(const std::string& name, float delaySeconds, bool realtime) {
    // Checked when scheduling, so that a mistyped name fails at the caller and not later, when the
    // call falls due.
    TW_ASSERT(m_invokables.count(name) != 0,
              ("Invoke(\"" + name + "\"): no Invokable was registered under that name").c_str());
    // The due time is absolute on the chosen clock: at 10.0 s a delay of 0.5 gives 10.5. The
    // realtime flag goes along so that it is compared with the same clock.
    const double now = realtime ? Time::realtimeAsDouble() : Time::timeAsDouble();
    Engine::Current().invoker().Schedule(*this, name, now + delaySeconds, realtime, Time::frameCount());
}

void Component::CancelInvoke(const std::string& name) {
    if (Engine::HasCurrent()) Engine::Current().invoker().Cancel(*this, name);
}

void Component::CancelInvoke() {
    if (Engine::HasCurrent()) Engine::Current().invoker().CancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::HasCurrent() && Engine::Current().invoker().IsInvoking(*this, name);
}

bool Component::IsInvoking() const {
    return Engine::HasCurrent() && Engine::Current().invoker().IsInvoking(*this);
}

void Component::CallInvokable(const std::string& name) {
    auto it = m_invokables.find(name);
    if (it == m_invokables.end()) return;
    // A copy: the call may register a new callable under its own name.
    std::function<void()> call = it->second;
    // An empty std::function can be registered, and calling one would throw.
    if (call) call();
}

}  // namespace tw
