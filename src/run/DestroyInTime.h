#pragma once
#include "engine/Component.h"

namespace tw {

/// Removes its object `timeToDestroy` seconds of game time after its scene starts (when `destroy`),
/// or, through Init(), hides it after that delay so that it can be shown again.
class DestroyInTime : public Component {
public:
    float timeToDestroy = 1.0f;
    bool destroy = true;

    // Registered at construction so that Init() works before the object ever woke.
    DestroyInTime();

    void Start() override;
    /// Deactivates the object `timeToDestroy` seconds from now.
    void Init();
};

}  // namespace tw
