#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tw {

class GameObject;

/// A scene: a name and the root objects it owns. Built by its SceneRegistry builder while it is not yet
/// loaded, so nothing in it wakes before the scene activates.
class Scene {
public:
    explicit Scene(std::string name, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// A new root object (active, placement zero).
    GameObject& Create(std::string name);
    /// Takes a detached object as a new root (its placement is kept).
    GameObject& Adopt(std::unique_ptr<GameObject> object);

    int rootCount() const { return static_cast<int>(m_roots.size()); }
    GameObject& GetRoot(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Activated: its objects take part in frames. False while a load holds it back.
    bool isLoaded() const { return m_loaded; }
    /// The scene of objects kept through single loads (DontDestroyOnLoad).
    bool persistent() const { return m_persistent; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject& object);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    bool m_loaded = false;
    bool m_persistent = false;
};

}  // namespace tw
