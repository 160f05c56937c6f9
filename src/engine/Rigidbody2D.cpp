/*
 * Ties a component to its body in the physics world: enabling adds it, disabling or destroying
 * removes it, and the velocity and force calls look the body up anew each time. Without a world or
 * a body, reading gives zero and writing does nothing.
 */
#include "engine/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/PhysicsWorld.h"

namespace tw {

Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

Vector2 Rigidbody2D::velocity() const {
    PhysicsWorld* world = PhysicsWorld::Existing();
    b2Body* body = world ? world->Body(*this) : nullptr;
    if (!body) return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    PhysicsWorld* world = PhysicsWorld::Existing();
    b2Body* body = world ? world->Body(*this) : nullptr;
    if (!body) return;
    // Only x is dropped, so the vertical part still applies: with the freeze on, (3, 5) is set as
    // (0, 5).
    if (freezePositionX) velocity.x = 0.0f;
    body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    PhysicsWorld* world = PhysicsWorld::Existing();
    b2Body* body = world ? world->Body(*this) : nullptr;
    if (!body) return;
    if (freezePositionX) force.x = 0.0f;
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse)
        body->ApplyLinearImpulseToCenter(f, true);
    else
        body->ApplyForceToCenter(f, true);
}

}  // namespace tw
