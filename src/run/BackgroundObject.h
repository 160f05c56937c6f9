#pragma once
#include <memory>

#include "engine/Sprite.h"

namespace tw {

/// One decoration that hangs below a step.
struct BackgroundObject {
    std::shared_ptr<const Sprite> sprite;
    /// Range of its random turn, in degrees.
    float minRotRange = 0.0f;
    float maxRotRange = 0.0f;
    /// Free room it needs: 1 fits between two holes .. 3 needs floor on both sides.
    int stepSize = 1;
};

}  // namespace tw
