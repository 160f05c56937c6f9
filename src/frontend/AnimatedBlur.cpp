#include "frontend/AnimatedBlur.h"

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
    float elapsed = 0.0f;
    double last = Time::realtimeAsDouble();
    float progress = 0.0f;
    do {
        const double now = Time::realtimeAsDouble();
        elapsed += static_cast<float>(now - last);
        last = now;
        progress = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        if (image_) image_->material = startBlur + (targetBlur - startBlur) * velocityCurve.Evaluate(progress);
        co_await EndOfFrame{};
    } while (progress < 1.0f);

    if (image_) image_->material = targetBlur;
    if (revertWhenFinished) std::swap(startBlur, targetBlur);
}

}  // namespace tw
