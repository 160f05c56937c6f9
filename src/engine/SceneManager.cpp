#include "engine/SceneManager.h"

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"

namespace tw {
namespace {
constexpr float kBuiltProgress = 0.9f;
// OnDestroy at shutdown may make objects; they are swept up in a few more rounds.
constexpr int kMaxShutdownRounds = 16;

void DestroySceneObjects(Scene& scene) {
    Engine& engine = Engine::Current();
    for (GameObject* root : scene.GetRootGameObjects()) engine.DestroyNow(*root);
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
    Engine& engine = Engine::Current();
    if (engine.inFrame()) return true;  // activates at the end of this frame
    PendingLoad load = std::move(self.m_pending.back());
    self.m_pending.pop_back();
    load.scene = self.Build(name, *load.operation);
    self.Activate(load);
    engine.FlushDestruction();
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->m_sceneName = name;
    operation->m_mode = mode;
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
        for (auto& old : leaving) DestroySceneObjects(*old);
        m_active = scene;
        leaving.clear();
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
    for (int round = 0; round < kMaxShutdownRounds; ++round) {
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
