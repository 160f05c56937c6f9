#pragma once
#include "engine/Component.h"

namespace tw {

/// A steady drift to the right, after all updates, for an animated background's camera.
class BackgroundCameraPlayer : public Component {
public:
    /// Units per second of game time.
    float speed = 0.0f;

    void LateUpdate() override;
};

}  // namespace tw
