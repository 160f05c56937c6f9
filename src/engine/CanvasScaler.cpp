#include "engine/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace tw {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    // No sensible scale for an empty screen or reference; 1 keeps every rectangle finite.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace tw
