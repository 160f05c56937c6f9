/*
 * Turns a mask into rectangles on the screen, either its object's whole bounds or a stack of
 * strips that follow a sprite's opaque pixels. The strips are measured once per sprite as shares
 * of its width, then scaled to the current bounds on each call, so moving or resizing the mask
 * needs no new pixel scan. The point test uses the same rectangles after flipping y.
 */
#include "engine/Mask.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace tw {
namespace {
constexpr std::uint8_t kOpaque = 128;
}

RectF Mask::clipRect() const { return RectTransform::Of(gameObject()).screenRect(); }

// Needs a sprite with pixels and a non-empty region, which clipRects checks first. The returned
// reference is overwritten when another sprite is asked for.
const std::vector<Mask::Span>& Mask::ShapeOf(const std::shared_ptr<const Sprite>& sprite) const {
    if (sprite == m_shapeSprite) return m_shape;
    m_shapeSprite = sprite;
    m_shape.clear();
    const RectF region = sprite->region();
    const int x0 = static_cast<int>(region.x);
    const int y0 = static_cast<int>(region.y);
    const int w = static_cast<int>(region.w);
    const int h = static_cast<int>(region.h);
    // At least one row per band: 100 rows in 48 bands give band 0 rows 0 and 1, and band 12 rows
    // 25 and 26.
    const int bands = std::min(kShapeBands, h);
    const Bitmap& bitmap = *sprite->FetchPixelsToShow();
    for (int b = 0; b < bands; ++b) {
        int first = w;
        int last = -1;
        for (int row = b * h / bands; row < (b + 1) * h / bands; ++row) {
            for (int x = 0; x < w; ++x) {
                if (bitmap.At(x0 + x, y0 + row)[3] < kOpaque) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        // The end is exclusive: opaque columns 2 to 6 of 10 give 0.2 to 0.7. Transparent gaps
        // between them count as inside.
        m_shape.push_back(last < first ? Span{} : Span{static_cast<float>(first) / static_cast<float>(w),
                                                       static_cast<float>(last + 1) / static_cast<float>(w)});
    }
    return m_shape;
}

std::vector<RectF> Mask::clipRects() const {
    const RectF bounds = clipRect();
    const RectF screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Image* image = clipToSpriteShape ? GetComponent<Image>() : nullptr;
    const bool shaped =
        image && image->sprite && image->sprite->FetchPixelsToShow() && !image->sprite->region().empty();
    std::vector<RectF> rects;
    if (!shaped) {
        const RectF onScreen = RectF::Intersect(bounds, screen);
        if (!onScreen.empty()) rects.push_back(onScreen);
        return rects;
    }
    const std::vector<Span>& shape = ShapeOf(image->sprite);
    const float bands = static_cast<float>(shape.size());
    for (std::size_t b = 0; b < shape.size(); ++b) {
        const Span& span = shape[b];
        if (span.begin >= span.end) continue;
        // Picture rows run top to bottom, as screen rows do.
        const float top = bounds.y + bounds.h * static_cast<float>(b) / bands;
        const float bottom = bounds.y + bounds.h * static_cast<float>(b + 1) / bands;
        const RectF band{bounds.x + bounds.w * span.begin, top, bounds.w * (span.end - span.begin), bottom - top};
        const RectF onScreen = RectF::Intersect(band, screen);
        if (onScreen.empty()) continue;
        if (!rects.empty()) {
            RectF& above = rects.back();
            // The half pixel absorbs rounding where bands meet; a taller gap left by a skipped
            // band keeps the rectangles apart.
            if (above.x == onScreen.x && above.w == onScreen.w && above.yMax() >= onScreen.y - 0.5f) {
                above.h = onScreen.yMax() - above.y;
                continue;
            }
        }
        rects.push_back(onScreen);
    }
    return rects;
}

bool Mask::ContainsScreenPoint(Vector2 point) const {
    const Vector2 yDown{point.x, static_cast<float>(Screen::height()) - point.y};
    if (!clipToSpriteShape) {
        // Unlike clipRects, this is not cut to the screen. Edges count as inside.
        const RectF clip = clipRect();
        return yDown.x >= clip.x && yDown.x <= clip.xMax() && yDown.y >= clip.y && yDown.y <= clip.yMax();
    }
    for (const RectF& clip : clipRects())
        if (yDown.x >= clip.x && yDown.x <= clip.xMax() && yDown.y >= clip.y && yDown.y <= clip.yMax())
            return true;
    return false;
}

}  // namespace tw
