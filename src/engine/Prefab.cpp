/*
 * Runs a prefab's builder to get a detached object tree, then hands its ownership to the given
 * parent or to the active scene and returns a reference to the placed object.
 */
#include "engine/Prefab.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace tw {

std::unique_ptr<GameObject> Prefab::Build() const {
    TW_ASSERT(m_builder, "Instantiate of a Prefab that has no builder");
    std::unique_ptr<GameObject> object = m_builder();
    TW_ASSERT(object, "a Prefab builder returned no object");
    TW_ASSERT(!object->parent() && !object->scene(), "a Prefab builder must return a detached object (GameObject::New)");
    return object;
}

GameObject& Instantiate(const Prefab& prefab, GameObject* parent, bool keepWorldPosition) {
    std::unique_ptr<GameObject> copy = prefab.Build();
    if (parent) return parent->AddChild(std::move(copy), keepWorldPosition);
    return SceneManager::GetActiveScene().Adopt(std::move(copy));
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Vector3 eulerAngles, GameObject* parent) {
    std::unique_ptr<GameObject> copy = prefab.Build();
    // Set while the copy has no parent, so these local values are also its world placement;
    // passing true to AddChild then keeps them in world space.
    copy->transform().localPosition = position;
    copy->transform().localEulerAngles = eulerAngles;
    if (parent) return parent->AddChild(std::move(copy), true);
    return SceneManager::GetActiveScene().Adopt(std::move(copy));
}

}  // namespace tw
