#pragma once
#include "engine/Component.h"

namespace tw {

/// A clock on a step: the player who touches it gets `Time` seconds of bar time back, up to a full bar.
class Clock : public Component {
public:
    /// Seconds of bar time given back (scene data).
    float Time = 0.0f;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tw
