#include "frontend/AnimatedTextColor.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/RichText.h"

namespace tw {

void AnimatedTextColor::Awake() {
    text_ = PlainTextOf(gameObject());
    if (text_) startColor = text_->color;
    if (animateOnStart) StartAnimation();
}

void AnimatedTextColor::StartAnimation() { StartRoutine("Transition", Transition()); }

Routine AnimatedTextColor::Transition() {
    if (text_) text_->color = startColor;
    float elapsed = 0.0f;
    double last = Time::realtimeAsDouble();
    float progress = 0.0f;
    do {
        const double now = Time::realtimeAsDouble();
        elapsed += static_cast<float>(now - last);
        last = now;
        progress = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        if (text_) text_->color = Color::Lerp(startColor, targetColor, velocityCurve.Evaluate(progress));
        co_await EndOfFrame{};
    } while (progress < 1.0f);

    if (text_) text_->color = targetColor;
    if (revertWhenFinished) std::swap(startColor, targetColor);
}

}  // namespace tw
