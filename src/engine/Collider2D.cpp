/*
 * Adds the shape to the physics world on enable and removes it on disable or destruction, where a
 * missing world is simply skipped.
 */
#include "engine/Collider2D.h"

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"

namespace tw {

Collider2D::~Collider2D() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

// Starts at the collider's own object; disabled bodies are passed over.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody2D* rigidbody : o->GetComponents<Rigidbody2D>())
            if (rigidbody->enabled()) return rigidbody;
    return nullptr;
}

void Collider2D::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider2D::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

}  // namespace tw
