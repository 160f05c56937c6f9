/*
 * Plays an object from a start pose into the pose it was placed in. Awake or Start, depending on
 * animateOnStart, first reads the placed pose as the end, and Animate then waits, steps the blend
 * by real time and hands over to FinishAnimation. The three entry curve fields hold the curves in
 * use, so a finished run can exchange them for the exit curves.
 */
#include "frontend/AnimatedEntry.h"
#include "frontend/RealtimeProgress.h"
#include "frontend/ReduceMotion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace tw {

namespace {

// std::fmod keeps the sign of its input, so negative results are lifted by a full turn: -90
// becomes 270 and 450 becomes 90.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

Vector3 Wrap360(Vector3 angles) { return {Wrap360(angles.x), Wrap360(angles.y), Wrap360(angles.z)}; }

// Euler angles blend as plain numbers, component by component: 350 -> 10 turns 340 degrees backwards.

const AnimationCurve& Toggled(const AnimationCurve& inUse, const AnimationCurve& entry,
                              const AnimationCurve& exit) {
    // Compares by value: any curve other than the entry one leads back to the entry curve.
    return inUse == entry ? exit : entry;
}

}  // namespace

void AnimatedEntry::Awake() {
    if (differentExit) {
        // FinishAnimation overwrites the curves in use, so the entry curves are kept here to be
        // found again after an exit run.
        posCurveEntryTemp = posCurveEntry;
        scaleCurveEntryTemp = scaleCurveEntry;
        rotCurveEntryTemp = rotCurveEntry;
    }
    if (!animateOnStart && !externalSetup) {
        // Wait hidden at the start pose until someone calls StartAnimation.
        SetupVariables();
        ApplyStartPose();
    }
}

void AnimatedEntry::Start() {
    if (animateOnStart && !externalSetup) {
        SetupVariables();
        StartAnimation();
    }
}

// Must run before the start pose is applied, or that pose would be read as the end. With offset
// the start fields become absolute, so a second call would add the end pose again. Scale has no
// offset.
void AnimatedEntry::SetupVariables() {
    const Transform& t = transform();
    endScale = t.localScale;
    endPos = t.localPosition;
    endRot = Wrap360(t.localEulerAngles);
    if (offset) {
        startPos += endPos;
        startRot += endRot;
    }
}

void AnimatedEntry::ApplyStartPose() { Ends().ApplyStart(transform()); }

void AnimatedEntry::StartAnimation() {
    if (!isActiveAndEnabled()) return;
    StartRoutine("Animate", Animate());
}

Routine AnimatedEntry::Animate() {
    ApplyStartPose();
    co_await WaitRealtime{delay};

    // With reduced motion the tween lands on its end pose at the first step.
    RealtimeProgress clock(ReduceMotion::On() ? 0.0f : effectTime);
    do {
        const float progress = clock.Advance();

        Ends().ApplyAt(transform(), posCurveEntry.Evaluate(progress), scaleCurveEntry.Evaluate(progress),
                       rotCurveEntry.Evaluate(progress));
        co_await NextFrame{};
    } while (!clock.done());

    FinishAnimation();
    co_await NextFrame{};
}

void AnimatedEntry::InstantAnimation() { FinishAnimation(); }

void AnimatedEntry::FinishAnimation() {
    Ends().Land(transform(), revertVarsWhenFinished);
    // The toggle does not depend on revertVarsWhenFinished: with differentExit alone, the curves
    // change while the direction stays.
    if (differentExit) {
        posCurveEntry = Toggled(posCurveEntry, posCurveEntryTemp, posCurveExit);
        scaleCurveEntry = Toggled(scaleCurveEntry, scaleCurveEntryTemp, scaleCurveExit);
        rotCurveEntry = Toggled(rotCurveEntry, rotCurveEntryTemp, rotCurveExit);
    }
}

void AnimatedEntry::ExternalSetup(Vector3 initialPos, Vector3 initialScale, Vector3 finalPos, Vector3 finalScale) {
    (void)initialScale;
    (void)finalScale;
    // With externalSetup the placed pose is not read, so scales and rotations keep their field
    // values.
    startPos = initialPos;
    endPos = finalPos;
    transform().localPosition = initialPos;
}

}  // namespace tw
