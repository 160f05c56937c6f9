#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>

#include "engine/Assert.h"
#include "engine/Component.h"
#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace tw {
namespace {
Engine* g_current = nullptr;

// A slow frame must not snowball into ever more physics work.
constexpr int kMaxPhysicsStepsPerFrame = 50;
constexpr double kClockSlack = 1e-6;
// Start() chains (a Start that adds a component whose Start adds another...) settle long before this.
constexpr int kMaxStartRounds = 1000;

void CollectTree(GameObject& object, std::vector<Component*>& out) {
    if (!object.activeSelf()) return;
    for (int i = 0; i < object.componentCount(); ++i) out.push_back(&object.GetComponentAt(i));
    for (int i = 0; i < object.childCount(); ++i) CollectTree(object.GetChild(i), out);
}

// Whether a per-frame hook runs now: checked right before each call, since earlier hooks of the same
// step may have switched things off.
bool Takes(const Component& c) { return c.started() && c.enabled() && c.gameObject().activeInHierarchy(); }
}  // namespace

Engine::Engine(Options options) : m_options(options) {
    TW_ASSERT(!g_current, "a second Engine was made while one is running");
    TW_ASSERT(options.fixedStep > 0.0, "Engine::Options::fixedStep must be positive");
    g_current = this;
}

Engine::~Engine() {
    m_shuttingDown = true;
    m_atFrameEnd = true;
    m_scenes.DestroyEverything();
    m_destroyQueue.clear();
    m_delayedDestroy.clear();
    m_pendingStart.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    TW_ASSERT(g_current, "no Engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SetVirtualStep(double seconds) {
    TW_ASSERT(seconds > 0.0, "the virtual frame step must be positive");
    m_options.fixedStep = seconds;
}

int64_t Engine::SetFrameClock(FrameClock* clock, const int64_t* originMicros) {
    m_frameClock = clock;
    if (!clock) return m_time.m_timeMicros;
    const int64_t origin = originMicros ? *originMicros : std::llround(m_time.m_time * 1e6);
    m_time.SetClockMicros(origin);
    // The physics clock starts from the same place on a re-play as on the recording.
    m_physicsAccumulator = 0.0;
    return origin;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::RunFrame() {
    TW_ASSERT(!m_inFrame, "RunFrame() called from inside a frame");
    m_inFrame = true;

    // 1. What a frame clock holds for between frames; clocks advance and this frame's input is sampled.
    if (m_frameClock) m_frameClock->BeforeFrame();
    m_time.BeginFrame(m_options.headless, m_options.fixedStep, m_frameClock);
    m_input.Sample();

    // 2. Start() of every component that has not started.
    RunStarts();

    // 3. Physics in fixed steps; the physics module delivers trigger entries after each world step.
    StepPhysics();

    // 4. Update().
    for (Component* c : CollectComponents())
        if (Takes(*c)) c->Update();

    // 5. Routines waiting for the next frame, for seconds or for a condition resume; delayed calls fall due.
    m_routines.ResumeUpdateWaits(m_time.m_frameCount, m_time.m_time, m_time.m_realtime);
    m_invoker.RunDue(m_time.m_frameCount, m_time.m_time, m_time.m_realtime);

    // 6. Animators advance.
    for (Component* c : CollectComponents())
        if (Takes(*c)) c->OnAnimate(m_time.m_deltaTime);

    // 7. LateUpdate().
    for (Component* c : CollectComponents())
        if (Takes(*c)) c->LateUpdate();

    // 8. Render.
    if (m_render) m_render();

    // 9. Routines waiting for the end of the frame resume.
    m_routines.ResumeEndOfFrameWaits();

    // 10. Deferred destruction; then a held scene load may activate. A scene that activates may have
    // objects that destroy themselves in Awake (second copies of singletons): they go at once too.
    m_atFrameEnd = true;
    FlushDestruction();
    if (m_scenes.ActivateReady()) FlushDestruction();
    m_atFrameEnd = false;

    m_inFrame = false;
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> waiting;
    int rounds = 0;
    // Copy the list: Start() may add components, and those start in this same step.
    while (!m_pendingStart.empty()) {
        TW_ASSERT(++rounds <= kMaxStartRounds, "Start() keeps adding components whose Start() adds more");
        std::vector<Ref<Component>> batch;
        batch.swap(m_pendingStart);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started()) continue;
            // A component that is being removed never starts.
            if (c->destroyPending() || c->gameObject().destroyPending()) continue;
            if (!c->enabled() || !c->gameObject().activeInHierarchy()) {
                waiting.push_back(ref);  // starts once it is enabled and active
                continue;
            }
            c->m_started = true;
            c->Start();
        }
    }
    m_pendingStart = std::move(waiting);
}

void Engine::StepPhysics() {
    const double step = m_time.m_fixedDeltaTime;
    m_physicsAccumulator += m_time.m_deltaTime;
    int steps = 0;
    while (m_physicsAccumulator + kClockSlack >= step && steps < kMaxPhysicsStepsPerFrame) {
        m_time.m_inFixedStep = true;
        if (m_physicsStep) m_physicsStep(static_cast<float>(step));
        m_time.m_inFixedStep = false;
        m_physicsAccumulator -= step;
        ++steps;
    }
    if (steps == kMaxPhysicsStepsPerFrame) m_physicsAccumulator = std::min(m_physicsAccumulator, step);
    m_physicsStepsLastFrame = steps;
}

std::vector<Component*> Engine::CollectComponents() const {
    std::vector<Component*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) CollectTree(*root, out);
    return out;
}

void Engine::SetApplicationFocus(bool hasFocus) {
    for (Component* c : CollectComponents())
        if (c->awoken() && c->enabled() && c->gameObject().activeInHierarchy()) c->OnApplicationFocus(hasFocus);
}

void Engine::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == Screen::width() && height == Screen::height())) return;
    Screen::SetSize(width, height);
    std::vector<Component*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& object) {
        for (int i = 0; i < object.componentCount(); ++i) all.push_back(&object.GetComponentAt(i));
        for (int i = 0; i < object.childCount(); ++i) collect(object.GetChild(i));
    };
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) collect(*root);
    // Handles, not pointers: a component's answer may destroy another.
    std::vector<Ref<Component>> handles(all.begin(), all.end());
    for (const Ref<Component>& c : handles)
        if (c && c->started() && !c->destroyPending()) c->OnScreenResized();
}

void Engine::QueueStart(Component& component) { m_pendingStart.push_back(Ref<Component>(component)); }

void Engine::RequestDestroy(GameObject& object, float delaySeconds) {
    if (m_shuttingDown || object.m_dying) return;
    TW_ASSERT(object.scene(), "Destroy() of a detached object: the unique_ptr holding it owns it");
    if (delaySeconds > 0.0f) {
        m_delayedDestroy.push_back(DelayedDestroy{Ref<GameObject>(object), m_time.m_time + delaySeconds});
        return;
    }
    if (object.m_destroyPending) return;
    object.m_destroyPending = true;
    m_destroyQueue.push_back(DestroyRequest{Ref<GameObject>(object), {}});
}

void Engine::RequestDestroy(Component& component) {
    if (m_shuttingDown || component.m_destroyPending) return;
    component.m_destroyPending = true;
    m_destroyQueue.push_back(DestroyRequest{{}, Ref<Component>(component)});
}

void Engine::FlushDestruction() {
    m_flushing = true;
    for (size_t i = 0; i < m_delayedDestroy.size();) {
        DelayedDestroy& delayed = m_delayedDestroy[i];
        if (delayed.object && m_time.m_time + kClockSlack < delayed.due) {
            ++i;
            continue;
        }
        if (GameObject* object = delayed.object.get()) RequestDestroy(*object, 0.0f);
        m_delayedDestroy.erase(m_delayedDestroy.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Index loop: OnDestroy may ask for more destruction, which happens in this same flush.
    for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
        DestroyRequest request = m_destroyQueue[i];
        if (GameObject* object = request.object.get())
            DestroyNow(*object);
        else if (Component* component = request.component.get())
            DestroyComponentNow(*component);
    }
    m_destroyQueue.clear();
    m_flushing = false;
}

void Engine::DestroyNow(GameObject& object) {
    TW_ASSERT(!m_inFrame || m_atFrameEnd, "objects may only be removed at the end of a frame");
    if (object.m_dying) return;
    std::vector<GameObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (const auto& child : subtree[i]->m_children) subtree.push_back(child.get());
    // Mark the whole subtree first: nothing in it may wake or start routines from an OnDestroy.
    for (GameObject* o : subtree) o->m_dying = true;
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            o->RefreshLive(c);
            m_routines.StopAll(c);
            m_invoker.CancelAll(c);
            if (c.m_awoken) c.OnDestroy();
        }
    }
    // An OnDestroy may have moved some of the subtree elsewhere (SetParent, DontDestroyOnLoad); those
    // objects have had their OnDestroy too and go with the rest. Only the topmost of each moved part
    // is freed by hand, its own children go with it.
    const std::unordered_set<GameObject*> marked(subtree.begin(), subtree.end());
    std::vector<GameObject*> movedOut;
    for (GameObject* o : subtree)
        if (o != &object && !o->IsChildOf(object) && !(o->m_parent && marked.count(o->m_parent)))
            movedOut.push_back(o);
    // Its destructor frees the subtree and empties every Ref to it.
    std::unique_ptr<GameObject> owned = object.Detach();
    for (GameObject* o : movedOut) std::unique_ptr<GameObject> strayed = o->Detach();
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject& object = component.gameObject();
    if (object.m_dying) return;
    if (component.m_live) {
        component.m_live = false;
        component.OnDisable();
    }
    m_routines.StopAll(component);
    m_invoker.CancelAll(component);
    if (component.m_awoken) component.OnDestroy();
    auto& list = object.m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    object.FindLayoutComponents();
}

}  // namespace tw
