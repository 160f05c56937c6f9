/*
 * Plays up to four glow and ray animations as one group, each optional. The entry starts them with
 * their delays; the exit stops a running entry, starts them without delays and shortens their
 * effect times while they run. Both routines wait until no member is in transition.
 */
#include "collection/PackEffects.h"

#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedPosSimple.h"

namespace tw {

void PackEffects::StartEntryAnimation() { StartRoutine("EntryAnimation", EntryAnimation()); }

void PackEffects::StartExitAnimation() {
    // An exit cuts a running entry short; its effect times are the scene's, so nothing to restore.
    StopRoutine("EntryAnimation");
    StartRoutine("ExitAnimation", ExitAnimation());
}

bool PackEffects::AnyRunning() const {
    // A member that isn't set counts as finished, so the waiting loops also end when some or all
    // are absent.
    return (radialAnimatedColor && radialAnimatedColor->inTransition) ||
           (radialAnimatedPos && radialAnimatedPos->inTransition) ||
           (lightRaysAnimatedColor && lightRaysAnimatedColor->inTransition) ||
           (lightRaysAnimatedPos && lightRaysAnimatedPos->inTransition);
}

void PackEffects::ScaleEffectTimes(float factor) {
    if (radialAnimatedColor) radialAnimatedColor->effectTime *= factor;
    if (radialAnimatedPos) radialAnimatedPos->effectTime *= factor;
    if (lightRaysAnimatedColor) lightRaysAnimatedColor->effectTime *= factor;
    if (lightRaysAnimatedPos) lightRaysAnimatedPos->effectTime *= factor;
}

Routine PackEffects::EntryAnimation() {
    if (radialAnimatedColor) radialAnimatedColor->StartAnimationWithDelay();
    if (radialAnimatedPos) radialAnimatedPos->StartAnimationWithDelay();
    if (lightRaysAnimatedColor) lightRaysAnimatedColor->StartAnimationWithDelay();
    if (lightRaysAnimatedPos) lightRaysAnimatedPos->StartAnimationWithDelay();
    while (AnyRunning()) co_await NextFrame{};
    co_await NextFrame{};
}

Routine PackEffects::ExitAnimation() {
    // Halved before the start calls, so the animations begin with the short times: an effect time
    // of 0.8 runs as 0.4.
    ScaleEffectTimes(0.5f);
    if (radialAnimatedColor) radialAnimatedColor->StartAnimation();
    if (radialAnimatedPos) radialAnimatedPos->StartAnimation();
    if (lightRaysAnimatedColor) lightRaysAnimatedColor->StartAnimation();
    if (lightRaysAnimatedPos) lightRaysAnimatedPos->StartAnimation();
    while (AnyRunning()) co_await NextFrame{};
    // Undoes the halving and must stay paired with it: an exit stopped before this step would
    // leave the times short for the next entry.
    ScaleEffectTimes(2.0f);
    co_await NextFrame{};
}

}  // namespace tw
