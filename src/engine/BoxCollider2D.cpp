/*
 * Lists the box's corners in local space, counter-clockwise from the lower left with y up.
 */
#include "engine/BoxCollider2D.h"

namespace tw {

std::vector<Vector2> BoxCollider2D::LocalOutline() const {
    const Vector2 half = size * 0.5f;
    return {offset + Vector2{-half.x, -half.y}, offset + Vector2{half.x, -half.y},
            offset + Vector2{half.x, half.y}, offset + Vector2{-half.x, half.y}};
}

}  // namespace tw
