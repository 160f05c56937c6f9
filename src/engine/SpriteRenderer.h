#pragma once
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RectF.h"
#include "engine/Sprite.h"

namespace tw {

/// Draws a sprite at its object's place in the world, through the main camera.
///
/// Higher sorting orders are drawn over lower ones; equal orders in hierarchy order (later on top).
/// A disabled renderer, or one without a sprite, draws nothing.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    /// Multiplies the sprite's colours (alpha included).
    Color color = Color::white();
    int sortingOrder = 0;
    /// Mirrors the picture about its pivot.
    bool flipX = false;
    bool flipY = false;

    /// The world rectangle the sprite covers unrotated (x, y its bottom-left corner, y up); empty
    /// without a sprite.
    RectF bounds() const;
};

}  // namespace tw
