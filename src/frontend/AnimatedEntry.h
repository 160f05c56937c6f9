#pragma once
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "frontend/TweenEnds.h"

namespace tw {

/// Moves, scales and turns its object from a start pose into the pose it was placed in, in real time.
/// With `revertVarsWhenFinished` the next run plays back out; with `differentExit` it does so along the
/// exit curves.
class AnimatedEntry : public Component {
public:
    bool animateOnStart = false;
    bool externalSetup = false;
    bool offset = false;
    bool revertVarsWhenFinished = false;
    bool differentExit = false;
    /// Real-time seconds before the motion.
    float delay = 0.0f;
    float effectTime = 1.0f;

    Vector3 startPos;
    AnimationCurve posCurveEntry = AnimationCurve::Linear();
    AnimationCurve posCurveEntryTemp;
    AnimationCurve posCurveExit = AnimationCurve::Linear();

    Vector3 startScale = Vector3::one();
    AnimationCurve scaleCurveEntry = AnimationCurve::Linear();
    AnimationCurve scaleCurveEntryTemp;
    AnimationCurve scaleCurveExit = AnimationCurve::Linear();

    /// Degrees.
    Vector3 startRot;
    AnimationCurve rotCurveEntry = AnimationCurve::Linear();
    AnimationCurve rotCurveEntryTemp;
    AnimationCurve rotCurveExit = AnimationCurve::Linear();

    Vector3 endScale = Vector3::one();
    Vector3 endPos;
    /// Degrees, each angle in 0..360 after the setup.
    Vector3 endRot;

    void Awake() override;
    void Start() override;

    /// Plays one run from the start pose to the end pose; ignored while inactive or disabled.
    void StartAnimation();
    /// Jumps to the end pose with the same bookkeeping as a finished run.
    void InstantAnimation();
    /// The end of a run: the exact end pose, then the optional swap and curve toggle.
    void FinishAnimation();
    /// Start and end positions given by the owner; the object moves to `initialPos`. The scales are unused.
    void ExternalSetup(Vector3 initialPos, Vector3 initialScale, Vector3 finalPos, Vector3 finalScale);

    Vector3 GetEndPos() const { return endPos; }
    void SetEndPos(Vector3 tPos) { endPos = tPos; }
    void setDelay(float d) { delay = d; }
    float getDelay() const { return delay; }
    void setEffectTime(float d) { effectTime = d; }
    float getEffectTime() const { return effectTime; }
    float getAnimTime() const { return effectTime; }

private:
    void SetupVariables();
    void ApplyStartPose();
    Routine Animate();
    TweenEnds Ends() { return {startPos, endPos, startScale, endScale, startRot, endRot}; }
};

}  // namespace tw
