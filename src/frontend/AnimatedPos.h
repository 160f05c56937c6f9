#pragma once
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "frontend/TweenEnds.h"

namespace tw {

/// Moves, scales and turns its object from the pose it was placed in to the `end...` pose (or, with
/// `offset`, to the placed pose plus the `start...` fields), in real time, when its owner asks.
class AnimatedPos : public Component {
public:
    bool offset = false;
    bool revertVarsWhenFinished = false;
    /// Real-time seconds before the motion.
    float delay = 0.0f;
    float effectTime = 1.0f;

    Vector3 startPos;
    AnimationCurve posCurve = AnimationCurve::Linear();
    Vector3 startScale = Vector3::one();
    AnimationCurve scaleCurve = AnimationCurve::Linear();
    /// Degrees.
    Vector3 startRot;
    AnimationCurve rotCurve = AnimationCurve::Linear();

    Vector3 endScale = Vector3::one();
    Vector3 endPos;
    /// Degrees.
    Vector3 endRot;

    void Start() override;

    void StartAnimation();
    /// Start and end positions given by the owner; the object moves to `initialPos`. The scales are unused.
    void ExternalSetup(Vector3 initialPos, Vector3 initialScale, Vector3 finalPos, Vector3 finalScale);
    Vector3 GetEndPos() const { return endPos; }
    void SetEndPos(Vector3 tPos) { endPos = tPos; }
    void setDelay(float d) { delay = d; }

private:
    Routine Animate();
    void FinishAnimation();
    TweenEnds Ends() { return {startPos, endPos, startScale, endScale, startRot, endRot}; }
};

}  // namespace tw
