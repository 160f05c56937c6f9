/*
 * Holds a scene's root objects, each owned by a unique_ptr and pointing back at its scene. Create
 * adds a new object without waking it here, while Adopt takes a detached one and wakes it if it is
 * active in the hierarchy.
 */
#include "engine/Scene.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"

namespace tw {

Scene::Scene(std::string name, bool persistent) : m_name(std::move(name)), m_persistent(persistent) {}

Scene::~Scene() = default;

GameObject& Scene::Create(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    object->m_scene = this;
    m_roots.push_back(std::move(object));
    return *m_roots.back();
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    TW_ASSERT(object, "Scene::Adopt(nullptr)");
    TW_ASSERT(!object->m_parent && !object->m_scene, "Scene::Adopt takes a detached object");
    GameObject& placed = *object;
    placed.m_scene = this;
    m_roots.push_back(std::move(object));
    // Waking comes last, so code it runs finds the object already stored among the roots with its
    // scene set.
    if (placed.activeInHierarchy()) placed.Wake();
    return placed;
}

GameObject& Scene::GetRoot(int index) const {
    TW_ASSERT(index >= 0 && index < rootCount(), "Scene::GetRoot(index) outside the roots");
    return *m_roots[static_cast<size_t>(index)];
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) roots.push_back(root.get());
    return roots;
}

}  // namespace tw
