#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class Collider2D;
class GameObject;
class Transform;

/// The base of every game component: optional hooks the frame loop calls, routines and delayed calls.
///
/// Components are made by GameObject::AddComponent<T>() and owned by their object. Hooks:
/// Awake (at creation, once the object is active), OnEnable / OnDisable (when it starts or stops
/// taking part), Start (before its first Update), Update, LateUpdate (after all updates),
/// OnTriggerEnter2D, OnApplicationFocus, OnDestroy (before it goes away).
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    /// The simulated screen took another size (the window was resized): recompute what was derived from
    /// it when the component started. Delivered to started components, switched off ones included.
    virtual void OnScreenResized() {}
    /// Engine-internal: called after routines resume (frame step 6) while the component is enabled and
    /// its object active. Animators override it to advance their state machines.
    virtual void OnAnimate(float deltaTime) { (void)deltaTime; }

    GameObject& gameObject() const;
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    /// A disabled component gets no Start, Update, LateUpdate or OnAnimate; its routines keep running.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Shorthands for gameObject().GetComponent<T>() and gameObject().GetComponentInChildren<T>().
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// A weak handle to this component seen as `T` (asserts that it is one).
    template <class T>
    Ref<T> ref() {
        T* self = dynamic_cast<T*>(this);
        TW_ASSERT(self, "Component::ref<T>() asked for a type the component is not");
        return Ref<T>(self);
    }

    // Routines. Several routines may share a name; StopRoutine stops all of them.

    /// Runs `routine` at once up to its first wait. Refused (with a warning) when the object is inactive.
    void StartRoutine(std::string name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
    /// Stops every routine of this component with that name. A routine that stops itself goes on
    /// up to its next wait and ends there.
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    // Delayed calls by name. They keep running while the object is inactive (they die with the component).

    /// Registers (or replaces) the callable behind `name`.
    void Invokable(std::string name, std::function<void()> call);
    /// Calls `name` after `delaySeconds` of game time. Asserts that the name was registered.
    void Invoke(const std::string& name, float delaySeconds);
    /// Calls `name` after `delaySeconds` of real time (unaffected by the time scale).
    void InvokeRealtime(const std::string& name, float delaySeconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    /// Engine-internal: runs the registered callable now.
    void CallInvokable(const std::string& name);

    // Engine-internal state.
    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return m_life; }
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class GameObject;
    friend class Engine;

    void ScheduleInvoke(const std::string& name, float delaySeconds, bool realtime);

    GameObject* m_gameObject = nullptr;
    std::shared_ptr<detail::LifeToken> m_life;
    std::unordered_map<std::string, std::function<void()>> m_invokables;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    /// OnEnable has been delivered and OnDisable not yet.
    bool m_live = false;
    bool m_destroyPending = false;
};

}  // namespace tw

// The member templates above need GameObject; with it included here, either header can come first.
#include "engine/GameObject.h"
