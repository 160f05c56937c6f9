#pragma once
#include <vector>

#include "engine/Collider2D.h"

namespace tw {

/// A rectangle of `size` around `offset` in the object's local space; the object's world scale and
/// rotation apply to it.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};

    std::vector<Vector2> LocalOutline() const override;
};

}  // namespace tw
