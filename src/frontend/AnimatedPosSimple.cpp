/*
 * Tweens position and scale from the placed pose to an end pose. Start captures both ends before
 * it may launch the delayed start, which calls StartAnimation by name through Invoke. Animate then
 * steps by real time, and FinishAnimation sets the exact end and clears inTransition.
 */
#include "frontend/AnimatedPosSimple.h"
#include "frontend/RealtimeProgress.h"
#include "frontend/ReduceMotion.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace tw {

namespace {
// The factor is not clamped, so a curve may overshoot: from 0 to 10, a factor of 1.2 gives 12.
Vector3 Blend(Vector3 from, Vector3 to, float factor) { return from + (to - from) * factor; }
}  // namespace

void AnimatedPosSimple::Awake() {
    // Registers the name that StartAnimationWithDelay passes to Invoke.
    Invokable("StartAnimation", [this] { StartAnimation(); });
    posCurve = posCurveIsEntry ? posCurveEntry : posCurveExit;
    scaleCurve = scaleCurveIsEntry ? scaleCurveEntry : scaleCurveExit;
}

void AnimatedPosSimple::Start() {
    const Transform& t = transform();
    if (offset) {
        // startPos and startScale serve as offsets until the lines below replace them with the
        // placed pose.
        endPos = t.localPosition + startPos;
        endScale = t.localScale + startScale;
    }
    startPos = t.localPosition;
    startScale = t.localScale;
    if (animateOnStart) StartAnimationWithDelay();
}

void AnimatedPosSimple::StartAnimationWithDelay() {
    // Set before the delay, so IsPlayingAnimation already answers true while waiting.
    inTransition = true;
    Invoke("StartAnimation", delay);
}

void AnimatedPosSimple::StartAnimation() {
    inTransition = true;
    StartRoutine("Animate", Animate());
}

Routine AnimatedPosSimple::Animate() {
    Transform& t = transform();
    t.localPosition = startPos;
    t.localScale = startScale;

    // With reduced motion the tween lands on its end pose at the first step.
    RealtimeProgress clock(ReduceMotion::On() ? 0.0f : effectTime);
    do {
        const float progress = clock.Advance();

        t.localScale = Blend(startScale, endScale, scaleCurve.Evaluate(progress));
        t.localPosition = Blend(startPos, endPos, posCurve.Evaluate(progress));
        co_await NextFrame{};
    } while (!clock.done());

    FinishAnimation();
    co_await NextFrame{};
}

void AnimatedPosSimple::FinishAnimation() {
    Transform& t = transform();
    // Written outright because a curve need not end at exactly 1.
    t.localPosition = endPos;
    t.localScale = endScale;
    if (revertVarsWhenFinished) {
        std::swap(startPos, endPos);
        std::swap(startScale, endScale);
        // The flags flip before the curves are picked again, so the next run, now from the old end
        // to the old start, uses the other curve of each pair.
        posCurveIsEntry = !posCurveIsEntry;
        scaleCurveIsEntry = !scaleCurveIsEntry;
        posCurve = posCurveIsEntry ? posCurveEntry : posCurveExit;
        scaleCurve = scaleCurveIsEntry ? scaleCurveEntry : scaleCurveExit;
    }
    inTransition = false;
}

}  // namespace tw
