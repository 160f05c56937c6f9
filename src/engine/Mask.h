#pragma once
#include "engine/Component.h"
#include "engine/RectF.h"
#include "engine/Vector2.h"

namespace tw {

/// Clips the elements below its object to its own rectangle on the screen (its axis-aligned bounds),
/// for drawing and for touches alike. The clip is taken every frame, so it follows the mask as it moves.
class Mask : public Component {
public:
    /// Draw the mask's own graphic too; off, the graphic only shapes the clip (and still catches touches).
    bool showMaskGraphic = true;

    /// The clip in screen pixels, top-left origin, y down.
    RectF clipRect() const;
    /// Whether a point in pixels from the bottom-left lies inside the clip.
    bool ContainsScreenPoint(Vector2 point) const;
};

}  // namespace tw
