#pragma once
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

/// Blends the blur of the interface image on its object (its material value) from `startBlur` to
/// `targetBlur`, in real time.
class AnimatedBlur : public Component {
public:
    Ref<Image> image_;
    bool animateOnStart = false;
    bool revertWhenFinished = false;
    float targetBlur = 0.0f;
    float startBlur = 0.0f;
    float duration = 1.0f;
    AnimationCurve velocityCurve = AnimationCurve::Linear();

    void Awake() override;

    /// Starts the routine "Transition".
    void StartAnimation();
    Routine Transition();
};

}  // namespace tw
