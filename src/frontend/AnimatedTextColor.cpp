/*
 * Fades a text's colour over real time, one step at the end of each frame, starting from the
 * colour found in Awake.
 */
#include "frontend/AnimatedTextColor.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "frontend/RealtimeProgress.h"

namespace tw {

void AnimatedTextColor::Awake() {
    text_ = PlainTextOf(gameObject());
    // Read before animateOnStart is acted on, since Transition writes startColor back to the text
    // at once.
    if (text_) startColor = text_->color;
    if (animateOnStart) StartAnimation();
}

void AnimatedTextColor::StartAnimation() { StartRoutine("Transition", Transition()); }

Routine AnimatedTextColor::Transition() {
    if (text_) text_->color = startColor;
    RealtimeProgress clock(duration);
    do {
        const float progress = clock.Advance();
        if (text_) text_->color = Color::Lerp(startColor, targetColor, velocityCurve.Evaluate(progress));
        co_await EndOfFrame{};
    } while (!clock.done());

    if (text_) text_->color = targetColor;
    // Swapping makes the next run fade back. Without a text the timing and this swap still happen.
    if (revertWhenFinished) std::swap(startColor, targetColor);
}

}  // namespace tw
