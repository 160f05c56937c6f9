#pragma once
#include "engine/Component.h"

namespace tw {

/// Spins its object clockwise on screen by a fixed angle every frame.
class InfiniteRotation : public Component {
public:
    /// Degrees per frame (not per second).
    float rotationSpeed = 5.0f;

    void Update() override;
};

}  // namespace tw
