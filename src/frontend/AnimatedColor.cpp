/*
 * Blends one colour on either an image or a sprite, chosen by imageType, with SetColor as the one
 * place that writes it. A delayed start goes by name through the invokable set up in Awake to
 * StartAnimation, which starts the Transition routine. The routine clears inTransition in its last
 * step.
 */
#include "frontend/AnimatedColor.h"
#include "frontend/RealtimeProgress.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace tw {

void AnimatedColor::Awake() {
    // Must come before the delayed start below, which asks for this entry by name.
    Invokable("StartAnimation", [this] { StartAnimation(); });
    if (imageType == ImageType::ImageUI) {
        imageUI_ = GetComponent<Image>();
        if (imageUI_) startColor = imageUI_->color;
    } else {
        imageSprite_ = GetComponent<SpriteRenderer>();
        if (imageSprite_) startColor = imageSprite_->color;
    }
    if (!imageUI_ && !imageSprite_)
        Log::Warning("AnimatedColor on \"" + gameObject().name() + "\" has no image or sprite to colour");
    if (animateOnStart) StartAnimationWithDelay();
}

void AnimatedColor::StartAnimationWithDelay() {
    inTransition = true;
    Invoke("StartAnimation", delay);
}

void AnimatedColor::StartAnimation() {
    if (!isActiveAndEnabled()) return;
    inTransition = true;
    StartRoutine("Transition", Transition());
}

void AnimatedColor::SetColor(Color color) {
    if (imageType == ImageType::ImageUI) {
        if (imageUI_) imageUI_->color = color;
    } else if (imageSprite_) {
        imageSprite_->color = color;
    }
}

Routine AnimatedColor::Transition() {
    SetColor(startColor);
    RealtimeProgress clock(effectTime);
    do {
        const float progress = clock.Advance();
        SetColor(Color::Lerp(startColor, targetColor, velocityCurve.Evaluate(progress)));
        co_await EndOfFrame{};
    } while (!clock.done());

    SetColor(targetColor);
    // The swap follows the final write, so the colour now showing is also the next run's start.
    if (revertWhenFinished) std::swap(startColor, targetColor);
    inTransition = false;
}

}  // namespace tw
