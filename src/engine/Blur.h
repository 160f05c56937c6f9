#pragma once
#include <cstdint>
#include <memory>

#include "engine/Bitmap.h"
#include "engine/RectF.h"

namespace tw {

/// Box blur of bitmaps, for images drawn through a blur material. Each blurred picture is made once per
/// bitmap, region and radius and kept in a bounded cache, so a blurred image costs nothing per frame.
class Blur {
public:
    /// Blurred pictures kept at once (the least recently used goes first).
    static constexpr int kCacheLimit = 48;

    /// `source` averaged over a box of 2 * radius + 1 pixels each way, edges clamped. Colour is weighted
    /// by alpha, so transparent neighbours do not darken the edges. A radius of 0 or less copies.
    /// The result has a fresh id.
    static Bitmap Apply(const Bitmap& source, int radius);
    /// Radii from twice this on are blurred at 1 / (radius / kShrinkPerRadius) of the size.
    static constexpr int kShrinkPerRadius = 3;

    /// The region (bitmap pixels, top-left origin; empty means the whole bitmap) of `source` blurred by
    /// `radius`, from the cache or made now. Wide blurs come back smaller than the region (see
    /// kShrinkPerRadius): draw the result stretched over the region's place.
    static std::shared_ptr<const Bitmap> Cached(const Bitmap& source, const RectF& region, int radius);

    static int cacheSize();
    /// Blurred pictures made since start-up (cache misses).
    static std::uint64_t made();
    static void ClearCache();
};

}  // namespace tw
