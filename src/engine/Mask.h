#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/RectF.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace tw {

/// Clips the elements below its object to its own rectangle on the screen (its axis-aligned bounds),
/// for drawing and for touches alike. The clip is taken every frame, so it follows the mask as it moves.
class Mask : public Component {
public:
    /// Bands of picture rows a shaped clip is cut into (fewer when the picture has fewer rows).
    static constexpr int kShapeBands = 48;

    /// Draw the mask's own graphic too; off, the graphic only shapes the clip (and still catches touches).
    bool showMaskGraphic = true;
    /// Clip by the opaque part of the object's Image sprite rather than the whole rectangle: the
    /// picture's rows are taken in bands, each clipping to the span its opaque pixels cover, so a slanted
    /// edge stays slanted. For unrotated masks; without a sprite the whole rectangle clips.
    bool clipToSpriteShape = false;

    /// The clip in screen pixels, top-left origin, y down.
    RectF clipRect() const;
    /// The clip as rectangles in screen pixels (top-left origin, y down), within the screen: one for a
    /// plain mask, one per band of a shaped one (neighbouring bands of the same span merged). Empty when
    /// nothing of the mask is on screen.
    std::vector<RectF> clipRects() const;
    /// Whether a point in pixels from the bottom-left lies inside the clip.
    bool ContainsScreenPoint(Vector2 point) const;

private:
    /// Per band, the opaque span as shares of the picture's width (begin >= end: nothing opaque).
    struct Span {
        float begin = 0.0f;
        float end = 0.0f;
    };
    const std::vector<Span>& ShapeOf(const std::shared_ptr<const Sprite>& sprite) const;

    mutable std::shared_ptr<const Sprite> m_shapeSprite;
    mutable std::vector<Span> m_shape;
};

}  // namespace tw
