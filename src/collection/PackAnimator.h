#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

namespace tw {

class AnimatedEntry;
class Animator;
class Image;
class PacketsManager;

/// The revealed sticker: shows the character's two pictures and leaves the screen with the name label.
class PackAnimator : public Component {
public:
    static constexpr float kExitTime = 0.55f;

    Ref<Image> back_sticker;
    Ref<Image> front_sticker;
    Ref<Animator> mainAnimator;
    Ref<AnimatedEntry> nameTextAnimatedEntry;
    Ref<PacketsManager> packetsManager;

    void Start() override;

    void SetStickerSprites(std::shared_ptr<const Sprite> backSprite, std::shared_ptr<const Sprite> frontSprite);
    void SetPacketsManager(PacketsManager* pm) { packetsManager = pm; }
    void ExitScreen();

private:
    Routine ExitScreenRoutine();
};

}  // namespace tw
