#pragma once
#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

namespace tw {

/// Blends the colour of the plain text on its object from the colour it had at creation to
/// `targetColor`, in real time.
class AnimatedTextColor : public Component {
public:
    Ref<Text> text_;
    bool animateOnStart = false;
    bool revertWhenFinished = false;
    Color targetColor = Color::white();
    Color startColor = Color::white();
    float duration = 1.0f;
    AnimationCurve velocityCurve = AnimationCurve::Linear();

    void Awake() override;

    /// Starts the routine "Transition".
    void StartAnimation();
    /// One run of the blend; owners may also start it themselves under the name "Transition".
    Routine Transition();
};

}  // namespace tw
