/*
 * Moves the image's material value along velocityCurve once per frame until a real-time clock is
 * done, then writes the exact target. Without an image the routine still runs its full time and
 * changes nothing.
 */
#include "frontend/AnimatedBlur.h"
#include "frontend/RealtimeProgress.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace tw {

void AnimatedBlur::Awake() {
    // The image's material value is the blur size; every Image carries the blur material.
    image_ = GetComponent<Image>();
    if (animateOnStart) StartAnimation();
}

void AnimatedBlur::StartAnimation() { StartRoutine("Transition", Transition()); }

Routine AnimatedBlur::Transition() {
    if (image_) image_->material = startBlur;
    RealtimeProgress clock(duration);
    do {
        const float progress = clock.Advance();
        if (image_) image_->material = startBlur + (targetBlur - startBlur) * velocityCurve.Evaluate(progress);
        co_await EndOfFrame{};
    } while (!clock.done());

    if (image_) image_->material = targetBlur;
    // Turns the next run round: after 0 to 5 comes 5 to 0.
    if (revertWhenFinished) std::swap(startBlur, targetBlur);
}

}  // namespace tw
