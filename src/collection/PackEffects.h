#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class AnimatedColor;
class AnimatedPosSimple;

/// The radial glow and light rays behind a revealed sticker: in with their delays, out at double speed.
class PackEffects : public Component {
public:
    Ref<AnimatedColor> radialAnimatedColor;
    Ref<AnimatedPosSimple> radialAnimatedPos;
    Ref<AnimatedColor> lightRaysAnimatedColor;
    Ref<AnimatedPosSimple> lightRaysAnimatedPos;

    void StartEntryAnimation();
    void StartExitAnimation();
    bool AnyRunning() const;

private:
    Routine EntryAnimation();
    Routine ExitAnimation();
    void ScaleEffectTimes(float factor);
};

}  // namespace tw
