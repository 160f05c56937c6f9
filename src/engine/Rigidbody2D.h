#pragma once
#include "engine/Component.h"
#include "engine/Vector2.h"

namespace tw {

/// How a body takes part: moved by gravity and contacts, moved only by its velocity, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };

/// Force: a push spread over the next physics step. Impulse: an instantaneous change of momentum.
enum class ForceMode { Force, Impulse };

/// Hands its object to 2D physics: the object's transform follows the body after every physics step,
/// and a transform moved by code moves the body. Colliders on the object and below it are the body's
/// shape; without one it is a point mass.
///
/// The settings are plain fields, read at the next physics step (and at once by AddForce and the
/// velocity calls), so `bodyType = BodyType::Dynamic; AddImpulse(...)` throws a body that was static.
/// Box2D only reports contacts where at least one of the two bodies is dynamic.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float mass = 1.0f;
    /// Keeps the x position: no force, impulse or contact moves the body sideways.
    bool freezePositionX = false;
    bool freezeRotation = false;
    /// Off: the body is out of the world (no motion, no contacts) but keeps its settings.
    bool simulated = true;

    /// World units per second; zero while the object is inactive.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    /// Ignored by static and kinematic bodies, as in Box2D.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vector2 impulse) { AddForce(impulse, ForceMode::Impulse); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw
