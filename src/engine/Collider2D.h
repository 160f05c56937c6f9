#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Rigidbody2D.h"
#include "engine/Vector2.h"

namespace tw {

/// The base of the 2D colliders: a shape on the object's body, or with `isTrigger` an area that reports
/// bodies entering it to OnTriggerEnter2D of the components on both objects.
///
/// A collider belongs to the body of the nearest enabled Rigidbody2D on its object or above it; with
/// none it makes a static body of its own. Switching the component off (or its object) takes the shape
/// out of the world at once.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    /// The shape's centre in the object's local space, before its scale.
    Vector2 offset;

    /// The enabled Rigidbody2D whose body carries this collider, or nullptr for a collider on its own.
    Rigidbody2D* attachedRigidbody() const;

    /// The shape's outline in the object's local space (offset included, scale not yet applied),
    /// a convex polygon.
    virtual std::vector<Vector2> LocalOutline() const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw
