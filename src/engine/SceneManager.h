#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace tw {

/// How a loaded scene joins the others.
enum class LoadSceneMode {
    Single,    ///< replaces every loaded scene except the persistent one
    Additive,  ///< joins the loaded scenes
};

/// The handle of a background scene load.
class AsyncOperation {
public:
    /// While false the built scene waits (progress 0.9); it activates at the end of the first frame
    /// in which this is true.
    bool allowSceneActivation = true;

    /// 0 until the scene is built, 0.9 once built and waiting, 1 once active.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    /// The scene name is unknown; the load never happens (isDone() is true, progress() stays 0).
    bool failed() const { return m_failed; }
    const std::string& sceneName() const { return m_sceneName; }
    LoadSceneMode mode() const { return m_mode; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
};

/// The loaded scenes of the running engine and scene loading. A scene is built from its SceneRegistry
/// builder at the end of the frame of the request, inactive, and activated at the end of a frame once
/// allowed; loads activate in the order they were asked for.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
    /// Between frames: builds and activates the scene now; asked for from a hook of such a load (a
    /// builder, Awake, OnDestroy), right after that one. Inside a frame: the same as an allowed
    /// LoadAsync (it activates at the end of this frame). False for an unknown name (logged) and
    /// while the engine shuts down, when every load request is ignored.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    /// Single loads activated since start-up: a change of it means the screen's scene was replaced
    /// (the old one's objects are gone), which is when what only it used can go.
    static std::uint64_t sceneChanges();
    /// The scene of the last single load (empty name before the first one).
    static std::string ActiveSceneName();
    static Scene& GetActiveScene();
    static Scene& PersistentScene();
    /// The first loaded scene of that name (persistent scene included), or nullptr.
    static Scene* GetSceneByName(const std::string& name);
    /// The loaded scenes in load order, the persistent scene last.
    static std::vector<Scene*> LoadedScenes();
    /// Loads still waiting to activate (built or not).
    static int pendingLoadCount();

private:
    friend class Engine;
    friend class GameObject;

    struct PendingLoad {
        std::shared_ptr<AsyncOperation> operation;
        std::unique_ptr<Scene> scene;  ///< null until built
    };

    static SceneManager& Current();
    std::shared_ptr<AsyncOperation> Request(const std::string& name, LoadSceneMode mode);
    /// Frame step 10: builds requested scenes and activates the ones allowed, in order. True when
    /// a scene was activated.
    bool ActivateReady();
    std::unique_ptr<Scene> Build(const std::string& name, AsyncOperation& operation);
    void Activate(PendingLoad& load);
    /// Builds (where needed) and activates one requested load now, between frames.
    void LoadNow(const std::shared_ptr<AsyncOperation>& operation);
    /// OnDestroy and removal of every object, at engine shutdown.
    void DestroyEverything();

    std::vector<std::unique_ptr<Scene>> m_loaded;  ///< load order, without the persistent scene
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    std::uint64_t m_sceneChanges = 0;
    std::vector<PendingLoad> m_pending;
    /// Between-frames loads asked for while one is building, activating or flushing; they follow it.
    std::vector<std::shared_ptr<AsyncOperation>> m_followingLoads;
    bool m_loadingNow = false;
    /// Shutting down: load requests are ignored.
    bool m_closing = false;
};

}  // namespace tw
