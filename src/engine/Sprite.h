#pragma once
#include <functional>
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
///
/// A sprite may be made before its pixels exist (`CreateLater`): its size is known, and its bitmap is
/// fetched the first time it is drawn, so a screen can be built while its pictures are still being
/// drawn elsewhere.
struct Sprite {
    /// Empty in a sprite made by `CreateLater` until `FetchPixelsToShow()` has fetched it.
    mutable std::shared_ptr<const Bitmap> bitmap;
    /// Where a sprite made by `CreateLater` fetches its bitmap (again, after `Release`).
    mutable std::function<std::shared_ptr<const Bitmap>()> source;
    /// The region in bitmap pixels, top-left origin; an empty rect means the whole bitmap.
    RectF rect;
    /// The point the sprite is placed and rotated about, as a fraction of the region: (0, 0) is its
    /// bottom-left corner, (1, 1) its top-right, (0.5, 0.5) the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    /// Set by every `FetchPixelsToShow()` call, cleared by whoever keeps track of which pictures are on
    /// show.
    mutable bool shown = false;

    /// The bitmap for drawing: fetched from `source` on the first call (a source that has nothing yet,
    /// its picture still being drawn, is asked again on the next call), and the sprite marked `shown`.
    /// Drawing happens on the main thread only, so the fetch needs no lock.
    const std::shared_ptr<const Bitmap>& FetchPixelsToShow() const {
        if (!bitmap && source) bitmap = source();
        shown = true;
        return bitmap;
    }

    /// Lets go of the pixels of a sprite made by `CreateLater`; they are fetched again when it is next
    /// drawn. A sprite made from a bitmap keeps it.
    void Release() const {
        if (source) bitmap.reset();
    }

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

    /// A `width` x `height` sprite whose bitmap `source` gives when it is first drawn.
    static std::shared_ptr<const Sprite> CreateLater(int width, int height,
                                                     std::function<std::shared_ptr<const Bitmap>()> source,
                                                     std::string name, Vector2 pivot = {0.5f, 0.5f},
                                                     float pixelsPerUnit = 100.0f) {
        auto sprite = std::make_shared<Sprite>();
        sprite->source = std::move(source);
        sprite->rect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        sprite->pivot = pivot;
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->name = std::move(name);
        return sprite;
    }
};

}  // namespace tw
