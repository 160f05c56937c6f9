#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace tw {

class Collider2D;
class Scene;

/// An object of a scene: name, tag, active flag, a Transform, ordered children and components.
///
/// A Scene owns its root objects, an object owns its children and its components. Everyone else
/// holds a Ref<GameObject>. Objects are made by Scene::Create, GameObject::CreateChild, or (for
/// prefab builders) GameObject::New, which makes an object outside any scene.
class Canvas;
class RectTransform;

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// A detached object (no scene, no parent), for prefab builders; nothing in it wakes until it is
    /// placed with Instantiate, Scene::Adopt or AddChild.
    static std::unique_ptr<GameObject> New(std::string name);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself, all parents active, and in a scene that is loaded (not a held or detached one).
    bool activeInHierarchy() const;
    /// Activating wakes components that never woke (Awake, OnEnable); deactivating calls OnDisable and
    /// stops the routines of every component below.
    void SetActive(bool active);

    /// The scene this object belongs to, nullptr while detached.
    Scene* scene() const;
    GameObject* parent() const { return m_parent; }
    GameObject& root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    GameObject& GetChild(int index) const;
    /// The first direct child of that name, or nullptr; "a/b" descends through the names.
    GameObject* FindChild(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// A new child at local placement zero.
    GameObject& CreateChild(std::string name);
    /// Takes a detached object as the last child. With `keepWorldPosition` its stored placement is
    /// read as world placement and turned into the matching local one.
    GameObject& AddChild(std::unique_ptr<GameObject> child, bool keepWorldPosition = false);
    /// Moves this object under `parent` (nullptr: a root of its scene), as the last child.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    bool IsChildOf(const GameObject& ancestor) const;

    /// Adds a component; it wakes (Awake, OnEnable) at once when the object is active in a loaded
    /// scene, otherwise when it first becomes so. Start follows at the next frame's start step.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }

    template <class T>
    T* GetComponent() const {
        // The interface looks its layout element and canvas up on every object every frame: those are kept
        // at hand.
        if constexpr (std::is_same_v<T, RectTransform>) {
            return m_rectTransform;
        } else if constexpr (std::is_same_v<T, Canvas>) {
            return m_canvas;
        } else {
            for (const auto& c : m_components)
                if (auto* found = dynamic_cast<T*>(c.get())) return found;
            return nullptr;
        }
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : m_components)
            if (auto* one = dynamic_cast<T*>(c.get())) found.push_back(one);
        return found;
    }

    /// Depth first through this object and its descendants, skipping objects whose own active flag is
    /// off (and everything below them) unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeSelf) return nullptr;
        if (T* mine = GetComponent<T>()) return mine;
        for (const auto& child : m_children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    /// This object's component of type T, or the nearest parent's.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }

    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component& GetComponentAt(int index) const;

    /// The first active object of that name in the loaded scenes (the persistent scene last).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Delivers a trigger entry to every enabled component of this active object (physics, after its step).
    void SendTriggerEnter2D(Collider2D& other);

    // Engine-internal state.
    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return m_life; }
    /// Destroy() was called and the end-of-frame flush has not removed it yet.
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject& object);

    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> Detach();
    /// Calls Awake / OnEnable where due in this active subtree.
    void Wake();
    /// Calls OnDisable and stops routines in this subtree, which has just become inactive.
    void Sleep();
    void RefreshLive(Component& component);
    void OnActivityChanged(bool wasActive);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !m_activeSelf) return;
        for (const auto& c : m_components)
            if (auto* one = dynamic_cast<T*>(c.get())) found.push_back(one);
        for (const auto& child : m_children) child->CollectInChildren(found, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    Transform m_transform{*this};
    std::shared_ptr<detail::LifeToken> m_life;
    GameObject* m_parent = nullptr;
    /// Only roots point at their scene; the others find it through their root.
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    /// The first RectTransform and the first Canvas among the components, or null.
    RectTransform* m_rectTransform = nullptr;
    Canvas* m_canvas = nullptr;
    void FindLayoutComponents();
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    /// OnDestroy is being delivered; the object is about to go.
    bool m_dying = false;
};

/// Removes the object (with its children) at the end of this frame, after OnDestroy of its components.
/// With a delay, at the end of the first frame `delaySeconds` of game time later. Twice is harmless.
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(GameObject* object, float delaySeconds = 0.0f);
/// Removes one component at the end of this frame, after its OnDestroy.
void Destroy(Component& component);
void Destroy(Component* component);
void Destroy(const Ref<GameObject>& object, float delaySeconds = 0.0f);
void Destroy(const Ref<Component>& component);

/// Moves the object's root to the persistent scene, which single scene loads leave alone.
void DontDestroyOnLoad(GameObject& object);

GameObject* Find(std::string_view name);

namespace detail {
/// Calls `visit` for every active object of the loaded scenes, depth first, until it returns true.
void VisitActiveObjects(const std::function<bool(GameObject&)>& visit);
}  // namespace detail

/// The first component of type T on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    detail::VisitActiveObjects([&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    detail::VisitActiveObjects([&](GameObject& o) {
        for (T* one : o.GetComponents<T>()) found.push_back(one);
        return false;
    });
    return found;
}

// Component's shorthands, defined here where GameObject is complete.
template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().template GetComponentInChildren<T>(includeInactive);
}

}  // namespace tw
