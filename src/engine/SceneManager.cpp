#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"

namespace tw {
namespace {
constexpr float kBuiltProgress = 0.9f;
// OnDestroy of a leaving object may make objects; they are swept up in a few more rounds.
constexpr int kMaxDestroyRounds = 16;
// Loads asked for from the hooks of a between-frames load, each from the one before.
constexpr int kMaxChainedLoads = 64;

void DestroySceneObjects(Scene& scene) {
    Engine& engine = Engine::Current();
    for (GameObject* root : scene.GetRootGameObjects()) engine.DestroyNow(*root);
}

bool AnyRoots(const std::vector<std::unique_ptr<Scene>>& scenes) {
    return std::any_of(scenes.begin(), scenes.end(), [](const auto& scene) { return scene->rootCount() > 0; });
}
}  // namespace

SceneManager::SceneManager() : m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    m_persistent->m_loaded = true;
    // Until the first single load there is an empty, unnamed active scene, so objects can be made at once.
    auto first = std::make_unique<Scene>("");
    first->m_loaded = true;
    m_active = first.get();
    m_loaded.push_back(std::move(first));
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current().m_scenes; }

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name, LoadSceneMode mode) {
    return Current().Request(name, mode);
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneManager& self = Current();
    std::shared_ptr<AsyncOperation> operation = self.Request(name, mode);
    if (operation->failed()) return false;
    if (self.m_closing) return false;
    Engine& engine = Engine::Current();
    if (engine.inFrame()) return true;  // activates at the end of this frame
    // Asked for by a hook of a load that is still running: it follows right after that one.
    if (self.m_loadingNow) {
        self.m_followingLoads.push_back(operation);
        return true;
    }
    self.m_loadingNow = true;
    self.LoadNow(operation);
    for (int chained = 0; !self.m_followingLoads.empty(); ++chained) {
        TW_ASSERT(chained < kMaxChainedLoads, "scene loads keep asking for another load from their hooks");
        std::shared_ptr<AsyncOperation> next = self.m_followingLoads.front();
        self.m_followingLoads.erase(self.m_followingLoads.begin());
        self.LoadNow(next);
    }
    self.m_loadingNow = false;
    return true;
}

void SceneManager::LoadNow(const std::shared_ptr<AsyncOperation>& operation) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const PendingLoad& load) { return load.operation == operation; });
    if (it == m_pending.end()) return;
    PendingLoad load = std::move(*it);
    m_pending.erase(it);
    if (!load.scene) load.scene = Build(operation->sceneName(), *operation);
    Activate(load);
    Engine::Current().FlushDestruction();
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->m_sceneName = name;
    operation->m_mode = mode;
    if (m_closing) {
        Log::Warning("scene load of \"" + name + "\" ignored: the engine is shutting down");
        return operation;  // never done
    }
    if (!SceneRegistry::Has(name)) {
        Log::Error("scene load: no scene named \"" + name + "\" is registered");
        operation->m_failed = true;
        operation->m_done = true;
        return operation;
    }
    m_pending.push_back(PendingLoad{operation, nullptr});
    return operation;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, AsyncOperation& operation) {
    auto scene = std::make_unique<Scene>(name);
    if (const SceneRegistry::Builder* builder = SceneRegistry::Find(name)) (*builder)(*scene);
    operation.m_progress = kBuiltProgress;
    return scene;
}

bool SceneManager::ActivateReady() {
    // Index loop, copying the name: a builder may itself ask for another load.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].scene) continue;
        std::shared_ptr<AsyncOperation> operation = m_pending[i].operation;
        std::unique_ptr<Scene> built = Build(operation->sceneName(), *operation);
        for (PendingLoad& load : m_pending)
            if (load.operation == operation) load.scene = std::move(built);
    }
    bool activated = false;
    // In request order: a held load keeps the later ones waiting too.
    while (!m_pending.empty() && m_pending.front().scene && m_pending.front().operation->allowSceneActivation) {
        PendingLoad load = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        Activate(load);
        activated = true;
    }
    return activated;
}

void SceneManager::Activate(PendingLoad& load) {
    Scene* scene = load.scene.get();
    if (load.operation->mode() == LoadSceneMode::Single) {
        // Every other loaded scene goes, the persistent one stays.
        std::vector<std::unique_ptr<Scene>> leaving;
        leaving.swap(m_loaded);
        // Objects an OnDestroy makes in the active scene belong to the new one (they wake with it).
        m_active = scene;
        // Until none are left: an OnDestroy may make more objects in an old scene it holds on to.
        for (int round = 0; round < kMaxDestroyRounds && AnyRoots(leaving); ++round)
            for (auto& old : leaving) DestroySceneObjects(*old);
        leaving.clear();
        ++m_sceneChanges;
        Time& time = Time::Current();
        time.m_levelLoadTime = time.m_time;
    }
    scene->m_loaded = true;
    m_loaded.push_back(std::move(load.scene));
    load.operation->m_progress = 1.0f;
    load.operation->m_done = true;
    // A copy of the roots: Awake may move roots away (DontDestroyOnLoad) or add new ones.
    for (GameObject* root : scene->GetRootGameObjects())
        if (root->activeInHierarchy()) root->Wake();
}

void SceneManager::DestroyEverything() {
    m_closing = true;
    m_followingLoads.clear();
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        bool any = false;
        for (auto& scene : m_loaded) any |= scene->rootCount() > 0;
        any |= m_persistent->rootCount() > 0;
        for (auto& load : m_pending) any |= load.scene && load.scene->rootCount() > 0;
        if (!any) break;
        for (size_t i = 0; i < m_loaded.size(); ++i) DestroySceneObjects(*m_loaded[i]);
        DestroySceneObjects(*m_persistent);
        for (size_t i = 0; i < m_pending.size(); ++i)
            if (m_pending[i].scene) DestroySceneObjects(*m_pending[i].scene);
    }
    m_pending.clear();
}

std::uint64_t SceneManager::sceneChanges() { return Current().m_sceneChanges; }

std::string SceneManager::ActiveSceneName() { return Current().m_active->name(); }

Scene& SceneManager::GetActiveScene() { return *Current().m_active; }

Scene& SceneManager::PersistentScene() { return *Current().m_persistent; }

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (Scene* scene : LoadedScenes())
        if (scene->name() == name) return scene;
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    SceneManager& self = Current();
    std::vector<Scene*> scenes;
    scenes.reserve(self.m_loaded.size() + 1);
    for (const auto& scene : self.m_loaded) scenes.push_back(scene.get());
    scenes.push_back(self.m_persistent.get());
    return scenes;
}

int SceneManager::pendingLoadCount() { return static_cast<int>(Current().m_pending.size()); }

}  // namespace tw
