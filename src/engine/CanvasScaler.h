#pragma once
#include "engine/Component.h"
#include "engine/Vector2.h"

namespace tw {

/// Scales the canvas on its object with the screen: the interface is laid out for a reference
/// resolution, and the match blends between fitting the screen's width (0) and its height (1).
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the width, 1 with the height; values between blend the two in log2 space, so that
    /// a half-way match of a screen twice as wide and equally tall scales by sqrt(2), not 1.5.
    float matchWidthOrHeight = 0.0f;

    /// Screen pixels per interface unit on a screen of that size in pixels.
    float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace tw
