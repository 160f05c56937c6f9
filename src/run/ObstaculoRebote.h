#pragma once
#include "engine/Component.h"

namespace tw {

/// A bounce-back obstacle: a body whose last move was a walk or a jump is pushed back to the left.
class ObstáculoRebote : public Component {
public:
    static constexpr float kPushX = -15.0f;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tw
