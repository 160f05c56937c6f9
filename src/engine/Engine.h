#pragma once
#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/Invoker.h"
#include "engine/Ref.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace tw {

class Component;
class FrameClock;
class GameObject;

/// The running engine: clocks, input, scenes, routines, delayed calls and the frame loop. Exactly one
/// exists at a time; constructing it makes it current, destroying it destroys every object (OnDestroy
/// runs), persistent ones included.
class Engine {
public:
    struct Options {
        /// No window: the clock is virtual and advances by `fixedStep` per frame.
        bool headless = true;
        double fixedStep = 1.0 / 60.0;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// One frame, in the fixed order of RunFrame's steps.
    void RunFrame();
    void RunFrames(int count);

    /// The physics module's fixed step (called with the step length, 0.02 s unless changed).
    void SetPhysicsStep(std::function<void(float)> step) { m_physicsStep = std::move(step); }
    void SetRenderer(std::function<void()> render) { m_render = std::move(render); }
    /// Delivers OnApplicationFocus to every component of the active objects.
    void SetApplicationFocus(bool hasFocus);
    /// Gives the simulated screen a new size and, when it changed, delivers OnScreenResized to every
    /// started component of the loaded scenes (those on switched-off objects too: a kept scene shows again).
    void SetScreenSize(int width, int height);

    /// Hands each frame's time step to `clock` (nullptr: back to the engine's own clock). With a
    /// clock, the game clock is first put at `originMicros` when given, else at its own value rounded
    /// to a whole microsecond; returns that origin.
    int64_t SetFrameClock(FrameClock* clock, const int64_t* originMicros = nullptr);
    FrameClock* frameClock() const { return m_frameClock; }

    void Quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    bool headless() const { return m_options.headless; }
    double virtualStep() const { return m_options.fixedStep; }
    void SetVirtualStep(double seconds);
    /// Physics steps taken during the last frame.
    int physicsStepsLastFrame() const { return m_physicsStepsLastFrame; }
    bool inFrame() const { return m_inFrame; }

    // Engine-internal.
    RoutineScheduler& routines() { return m_routines; }
    Invoker& invoker() { return m_invoker; }
    void RequestDestroy(GameObject& object, float delaySeconds);
    void RequestDestroy(Component& component);
    /// Removes an object and its subtree now: OnDisable / OnDestroy first, then the memory.
    void DestroyNow(GameObject& object);
    void QueueStart(Component& component);

private:
    friend class Time;
    friend class Input;
    friend class SceneManager;

    struct DestroyRequest {
        Ref<GameObject> object;
        Ref<Component> component;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    void RunStarts();
    void StepPhysics();
    /// The components of active objects in the loaded scenes, depth first (a copy: hooks may add more).
    std::vector<Component*> CollectComponents() const;
    void FlushDestruction();
    void DestroyComponentNow(Component& component);

    Options m_options;
    Time m_time;
    Input m_input;
    SceneManager m_scenes;
    RoutineScheduler m_routines;
    Invoker m_invoker;
    FrameClock* m_frameClock = nullptr;
    std::function<void(float)> m_physicsStep;
    std::function<void()> m_render;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<DestroyRequest> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroy;
    double m_physicsAccumulator = 0.0;
    int m_physicsStepsLastFrame = 0;
    bool m_inFrame = false;
    bool m_flushing = false;
    /// Inside frame step 10 (or shutting down), where objects may really be removed.
    bool m_atFrameEnd = false;
    bool m_quitRequested = false;
    bool m_shuttingDown = false;
};

}  // namespace tw
