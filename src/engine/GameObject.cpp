/*
 * Builds the object tree and tells components when they become active or inactive. A parent, or
 * the scene for a root, owns its objects through unique_ptr, so moving one means taking it out of
 * one list and putting it into another. Activity is not stored but worked out by walking up to the
 * root; operations that move or switch a placed object compare it before and after, and Wake or
 * Sleep carry a difference down the tree. Searches by name or tag walk the active objects of the
 * loaded scenes.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace tw {

GameObject::GameObject(std::string name)
    : m_name(std::move(name)), m_life(std::make_shared<detail::LifeToken>()) {}

GameObject::~GameObject() {
    // The token is marked dead first, so whoever shares it already sees the object as gone while
    // its children and components are being destroyed. The cached pointers are cleared before the
    // components they point to.
    m_life->alive = false;
    m_children.clear();
    m_rectTransform = nullptr;
    m_canvas = nullptr;
    m_components.clear();
}

std::unique_ptr<GameObject> GameObject::New(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

// One inactive or dying object on the way up is enough for false. A detached tree ends at a root
// without a scene, so it counts as inactive too, which is why AddChild can wake an object without
// measuring its activity first.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this;; o = o->m_parent) {
        if (!o->m_activeSelf || o->m_dying) return false;
        if (!o->m_parent) return o->m_scene && o->m_scene->isLoaded();
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    const bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    OnActivityChanged(wasActive);
}

void GameObject::OnActivityChanged(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (nowActive && !wasActive)
        Wake();
    else if (!nowActive && wasActive)
        Sleep();
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o->m_scene;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

GameObject& GameObject::GetChild(int index) const {
    TW_ASSERT(index >= 0 && index < childCount(), "GetChild(index) with an index outside the children");
    return *m_children[static_cast<size_t>(index)];
}

// For "Panel/Title" each child named Panel is searched for Title. When the first Panel has none,
// the next child of that name is tried, so duplicate names do not hide a match. Inactive children
// are found as well.
GameObject* GameObject::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : m_children) {
        if (child->m_name != first) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    // A detached object has no list of siblings; its own children stand in, it is not found among
    // them and the result is 0.
    const auto& list = m_parent ? m_parent->m_children : m_scene ? m_scene->m_roots : m_children;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_parent && !m_scene) return;
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    // Moved out before the erase, which would otherwise destroy the object. Example: in A B C D,
    // moving A from 0 to 2 leaves B C D after the erase and gives B C A D after the insert, so
    // `index` is the final position.
    auto moving = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moving));
}

void GameObject::SetAsLastSibling() {
    const auto& list = m_parent ? m_parent->m_children : m_scene ? m_scene->m_roots : m_children;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child, bool keepWorldPosition) {
    TW_ASSERT(child, "AddChild(nullptr)");
    TW_ASSERT(!child->m_parent && !child->m_scene,
              "AddChild takes a detached object; move placed objects with SetParent");
    TW_ASSERT(child.get() != this && !IsChildOf(*child), "AddChild would make an object its own ancestor");
    // A detached object's local placement is its world placement.
    const Matrix4 world = child->transform().localMatrix();
    GameObject& placed = *child;
    placed.m_parent = this;
    m_children.push_back(std::move(child));
    // The world placement can be converted only once the parent is set, and waking comes last so
    // that Awake sees the object in its final place.
    if (keepWorldPosition) placed.transform().SetWorldMatrix(world);
    if (placed.activeInHierarchy()) placed.Wake();
    return placed;
}

// The caller receives the ownership, and dropping the result destroys the object. No component is
// told here; SetParent and DontDestroyOnLoad measure the activity before calling and send the
// difference once the object is placed again.
std::unique_ptr<GameObject> GameObject::Detach() {
    TW_ASSERT(m_parent || m_scene, "an object that no scene or parent owns cannot be detached");
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& o) { return o.get() == this; });
    TW_ASSERT(it != list.end(), "object missing from its owner's list");
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    m_parent = nullptr;
    m_scene = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == m_parent && (parent || m_scene)) return;
    TW_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)),
              "SetParent would make an object its own ancestor");
    TW_ASSERT(m_parent || m_scene, "SetParent on a detached object: place it with AddChild or Scene::Adopt");
    // Scene, activity and world matrix are read while the object is still placed, since Detach
    // clears the links they depend on.
    Scene* home = scene();
    const bool wasActive = activeInHierarchy();
    const Matrix4 world = transform().localToWorldMatrix();
    std::unique_ptr<GameObject> owned = Detach();
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(std::move(owned));
    } else {
        m_scene = home;
        home->m_roots.push_back(std::move(owned));
    }
    if (keepWorldPosition) transform().SetWorldMatrix(world);
    // A move between two active parents leaves the activity as it was, so components get neither
    // OnDisable nor OnEnable.
    OnActivityChanged(wasActive);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = m_parent; p; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

Component& GameObject::GetComponentAt(int index) const {
    TW_ASSERT(index >= 0 && index < componentCount(), "GetComponentAt(index) outside the components");
    return *m_components[static_cast<size_t>(index)];
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    TW_ASSERT(!m_dying, "AddComponent on an object that is being destroyed");
    Component& component = *owned;
    component.m_gameObject = this;
    m_components.push_back(std::move(owned));
    if (!m_rectTransform) m_rectTransform = dynamic_cast<RectTransform*>(&component);
    if (!m_canvas) m_canvas = dynamic_cast<Canvas*>(&component);
    if (!activeInHierarchy()) return;
    // Set before Awake, so that if Awake leads to Wake on this object the component is not awoken
    // twice.
    component.m_awoken = true;
    component.Awake();
    Engine::Current().QueueStart(component);
    RefreshLive(component);
}

void GameObject::FindLayoutComponents() {
    m_rectTransform = nullptr;
    m_canvas = nullptr;
    for (const auto& c : m_components) {
        if (!m_rectTransform) m_rectTransform = dynamic_cast<RectTransform*>(c.get());
        if (!m_canvas) m_canvas = dynamic_cast<Canvas*>(c.get());
    }
}

void GameObject::Wake() {
    Engine& engine = Engine::Current();
    // Index loops: Awake may add components; those wake inside AddComponent and are skipped here.
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (!activeInHierarchy()) return;  // an Awake or OnEnable switched us off
        Component& component = *m_components[i];
        if (!component.m_awoken) {
            component.m_awoken = true;
            component.Awake();
            engine.QueueStart(component);
        }
        RefreshLive(component);
    }
    // Callbacks may add, move or reorder children, so the loop runs over a copy and skips those
    // whose parent has changed meanwhile.
    std::vector<GameObject*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children) children.push_back(child.get());
    for (GameObject* child : children) {
        if (!activeInHierarchy()) return;
        if (child->m_parent == this && child->activeInHierarchy()) child->Wake();
    }
}

void GameObject::Sleep() {
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        // The object already counts as inactive here, so this sends OnDisable to live components;
        // their routines stop after it.
        RefreshLive(component);
        engine.routines().StopAll(component);
    }
    std::vector<GameObject*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children) children.push_back(child.get());
    // Tests m_activeSelf because activeInHierarchy is already false for the whole subtree;
    // children that were switched off themselves were asleep before.
    for (GameObject* child : children)
        if (child->m_parent == this && child->m_activeSelf) child->Sleep();
}

// m_live holds what the component was last told, so repeated calls send nothing twice. It is set
// before the callback, so a nested call sees the new state.
void GameObject::RefreshLive(Component& component) {
    const bool live = component.m_awoken && component.m_enabled && activeInHierarchy();
    if (live == component.m_live) return;
    component.m_live = live;
    if (live)
        component.OnEnable();
    else
        component.OnDisable();
}

void GameObject::SendTriggerEnter2D(Collider2D& other) {
    if (!activeInHierarchy()) return;
    // Copied because a handler may add components. The checks are repeated for each receiver, so a
    // handler that switches the object off keeps the rest from being called.
    std::vector<Component*> receivers;
    for (const auto& c : m_components) receivers.push_back(c.get());
    for (Component* c : receivers)
        if (c->m_awoken && c->m_enabled && activeInHierarchy()) c->OnTriggerEnter2D(other);
}

namespace detail {
namespace {
// Depth first, a parent before its children; an inactive object cuts off its whole subtree. True
// means stop, and it travels up through the levels to end the search in the remaining scenes as
// well.
bool VisitTree(GameObject& object, const std::function<bool(GameObject&)>& visit) {
    if (!object.activeSelf() || !object.activeInHierarchy()) return false;
    if (visit(object)) return true;
    for (int i = 0; i < object.childCount(); ++i)
        if (VisitTree(object.GetChild(i), visit)) return true;
    return false;
}
}  // namespace

void VisitActiveObjects(const std::function<bool(GameObject&)>& visit) {
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (VisitTree(*root, visit)) return;
}
}  // namespace detail

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    detail::VisitActiveObjects([&](GameObject& o) {
        if (o.name() != name) return false;
        found = &o;
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::VisitActiveObjects([&](GameObject& o) {
        if (o.tag() != tag) return false;
        found = &o;
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    detail::VisitActiveObjects([&](GameObject& o) {
        if (o.tag() == tag) found.push_back(&o);
        return false;
    });
    return found;
}

GameObject* Find(std::string_view name) { return GameObject::Find(name); }

void Destroy(GameObject& object, float delaySeconds) { Engine::Current().RequestDestroy(object, delaySeconds); }

void Destroy(GameObject* object, float delaySeconds) {
    if (object) Destroy(*object, delaySeconds);
}

void Destroy(Component& component) { Engine::Current().RequestDestroy(component); }

void Destroy(Component* component) {
    if (component) Destroy(*component);
}

void Destroy(const Ref<GameObject>& object, float delaySeconds) { Destroy(object.get(), delaySeconds); }

void Destroy(const Ref<Component>& component) { Destroy(component.get()); }

void DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, since only a root belongs to a scene directly: calling this on a child
    // takes its parents and siblings along.
    GameObject& root = object.root();
    Scene* from = root.m_scene;
    if (!from) {
        Log::Warning("DontDestroyOnLoad on a detached object \"" + object.name() + "\" has no effect");
        return;
    }
    Scene& persistent = SceneManager::PersistentScene();
    if (from == &persistent) return;
    const bool wasActive = root.activeInHierarchy();
    std::unique_ptr<GameObject> owned = root.Detach();
    root.m_scene = &persistent;
    persistent.m_roots.push_back(std::move(owned));
    root.OnActivityChanged(wasActive);
}

}  // namespace tw
