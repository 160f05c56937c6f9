#pragma once
#include <memory>
#include <string>

#include "engine/Bitmap.h"
#include "engine/RectF.h"
#include "engine/Vector2.h"

namespace tw {

/// A picture to draw: a region of a shared Bitmap (an atlas or a single generated image), its pivot
/// and how many of its pixels make one world unit.
///
/// Sprites are shared (`std::shared_ptr<const Sprite>`): many renderers and images show the same one,
/// and game code compares them by identity.
struct Sprite {
    std::shared_ptr<const Bitmap> bitmap;
    /// The region in bitmap pixels, top-left origin; an empty rect means the whole bitmap.
    RectF rect;
    /// The point the sprite is placed and rotated about, as a fraction of the region: (0, 0) is its
    /// bottom-left corner, (1, 1) its top-right, (0.5, 0.5) the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    /// The region actually drawn (the whole bitmap when `rect` is empty).
    RectF region() const {
        if (!rect.empty() || !bitmap) return rect;
        return {0.0f, 0.0f, static_cast<float>(bitmap->width), static_cast<float>(bitmap->height)};
    }
    /// The size in world units.
    Vector2 worldSize() const { return region().size() / pixelsPerUnit; }

    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Bitmap> bitmap, RectF rect = {},
                                                Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                                std::string name = {}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->bitmap = std::move(bitmap);
        sprite->rect = rect;
        sprite->pivot = pivot;
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->name = name.empty() && sprite->bitmap ? sprite->bitmap->name : std::move(name);
        return sprite;
    }
};

}  // namespace tw
