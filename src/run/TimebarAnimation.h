#pragma once
#include "engine/Component.h"

namespace tw {

/// Scrolls a strip sideways for ever: its local x moves by `speed` per second and wraps by `maxOffset`.
/// A strip at least one `maxOffset` longer than its window seems endless (the time bar's texture).
class TimebarAnimation : public Component {
public:
    float speed = 0.0f;
    float maxOffset = 0.0f;

    void Update() override;
};

}  // namespace tw
