/*
 * Computes a sprite's world rectangle from its transform, size and pivot, ignoring rotation.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tw {

RectF SpriteRenderer::bounds() const {
    // worldSize divides by pixelsPerUnit, so zero must stop here.
    if (!sprite || sprite->pixelsPerUnit <= 0.0f) return {};
    const Vector3 position = transform().position();
    const Vector3 scale = transform().lossyScale();
    const Vector2 size = sprite->worldSize();
    // Negative scales must not give negative sizes.
    const float w = size.x * std::fabs(scale.x);
    const float h = size.y * std::fabs(scale.y);
    return {position.x - sprite->pivot.x * w, position.y - sprite->pivot.y * h, w, h};
}

}  // namespace tw
