/*
 * Tweens an object away from its placed pose. Start fixes both ends of the motion, StartAnimation
 * runs Animate on request, and FinishAnimation lands on the end pose.
 */
#include "frontend/AnimatedPos.h"
#include "frontend/RealtimeProgress.h"
#include "frontend/ReduceMotion.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace tw {

namespace {
}  // namespace

void AnimatedPos::Start() {
    const Transform& t = transform();
    if (offset) {
        // The start fields still hold offsets here, so the end must be worked out before they are
        // overwritten below. Placed at x 100 with startPos.x 20, the object runs from 100 to 120;
        // a placed scale of 1 with the default startScale ends at 2.
        endPos = t.localPosition + startPos;
        endScale = t.localScale + startScale;
        endRot = t.localEulerAngles + startRot;
    }
    startPos = t.localPosition;
    startScale = t.localScale;
    startRot = t.localEulerAngles;
}

void AnimatedPos::StartAnimation() { StartRoutine("Animate", Animate()); }

Routine AnimatedPos::Animate() {
    Ends().ApplyStart(transform());
    co_await WaitRealtime{delay};

    // With reduced motion the tween lands on its end pose at the first step.
    RealtimeProgress clock(ReduceMotion::On() ? 0.0f : effectTime);
    do {
        const float progress = clock.Advance();

        Ends().ApplyAt(transform(), posCurve.Evaluate(progress), scaleCurve.Evaluate(progress),
                       rotCurve.Evaluate(progress));
        co_await NextFrame{};
    } while (!clock.done());

    FinishAnimation();
    co_await NextFrame{};
}

void AnimatedPos::FinishAnimation() { Ends().Land(transform(), revertVarsWhenFinished); }

void AnimatedPos::ExternalSetup(Vector3 initialPos, Vector3 initialScale, Vector3 finalPos, Vector3 finalScale) {
    (void)initialScale;
    (void)finalScale;
    startPos = initialPos;
    endPos = finalPos;
    // Moving the object as well means a Start that runs later reads initialPos back as startPos.
    transform().localPosition = initialPos;
}

}  // namespace tw
