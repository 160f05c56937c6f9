#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class Text;
class Transform;

/// A label that fades in while rising, holds, fades out and drops back near where it started.
class FloatingText : public Component {
public:
    static constexpr float kRisePerFrame = 0.5f;
    static constexpr float kAlphaStep = 0.05f;
    static constexpr int kHoldFrames = 50;

    Ref<Text> t;
    /// Its own placement.
    Transform* tr = nullptr;
    bool showing = false;

    void Awake() override;
    void startMovement();

private:
    Routine movement();
};

}  // namespace tw
