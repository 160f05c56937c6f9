#pragma once
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace tw {

/// Moves and scales its object from the pose it was placed in to the `end...` pose in real time, after
/// a delay in game time. `inTransition` is set from the delayed start to the end of the run.
class AnimatedPosSimple : public Component {
public:
    bool animateOnStart = false;
    bool offset = false;
    /// Swap start and end after each run, and flip both curves between entry and exit.
    bool revertVarsWhenFinished = false;
    /// Game-time seconds before StartAnimationWithDelay starts the motion.
    float delay = 0.0f;
    float effectTime = 1.0f;

    Vector3 startPos;
    AnimationCurve posCurveEntry = AnimationCurve::Linear();
    AnimationCurve posCurveExit = AnimationCurve::Linear();
    /// The curve in use, chosen from the two by `posCurveIsEntry` at creation.
    AnimationCurve posCurve;
    bool posCurveIsEntry = true;

    Vector3 startScale = Vector3::one();
    AnimationCurve scaleCurveEntry = AnimationCurve::Linear();
    AnimationCurve scaleCurveExit = AnimationCurve::Linear();
    AnimationCurve scaleCurve;
    bool scaleCurveIsEntry = true;

    Vector3 endScale = Vector3::one();
    Vector3 endPos;
    bool inTransition = false;

    void Awake() override;
    void Start() override;

    /// Starts the motion now.
    void StartAnimation();
    /// Starts the motion after `delay` seconds of game time; running from this call on.
    void StartAnimationWithDelay();
    bool IsPlayingAnimation() const { return inTransition; }

private:
    Routine Animate();
    void FinishAnimation();
};

}  // namespace tw
