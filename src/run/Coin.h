#pragma once
#include "engine/Component.h"

namespace tw {

/// A coin on a step: one coin for the player who touches it.
class Coin : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace tw
