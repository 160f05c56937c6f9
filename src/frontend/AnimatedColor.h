#pragma once
#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"

namespace tw {

enum class ImageType { ImageUI = 0, Sprite = 1 };

/// Blends the colour of an interface image or a sprite on its object from the colour it had at creation
/// to `targetColor`, in real time, after a delay in game time.
class AnimatedColor : public Component {
public:
    ImageType imageType = ImageType::ImageUI;
    Ref<Image> imageUI_;
    Ref<SpriteRenderer> imageSprite_;
    bool animateOnStart = false;
    /// Swap start and target after each run.
    bool revertWhenFinished = false;
    Color targetColor = Color::white();
    Color startColor = Color::white();
    /// Game-time seconds before StartAnimationWithDelay starts the blend.
    float delay = 0.0f;
    float effectTime = 1.0f;
    AnimationCurve velocityCurve = AnimationCurve::Linear();
    bool inTransition = false;

    void Awake() override;

    /// Starts the blend now; ignored while inactive or disabled.
    void StartAnimation();
    /// Starts the blend after `delay` seconds of game time; running from this call on.
    void StartAnimationWithDelay();
    bool IsPlayingAnimation() const { return inTransition; }
    float getAnimTime() const { return effectTime; }

private:
    Routine Transition();
    void SetColor(Color color);
};

}  // namespace tw
