/*
 * Shows a revealed sticker's two pictures and later plays its exit together with the shop's name
 * label. The label is shared with the shop and outlives this object, so its timings are borrowed
 * for the exit and handed back before the object destroys itself.
 */
#include "collection/PackAnimator.h"

#include "collection/PacketsManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"

namespace tw {

void PackAnimator::Start() {
    mainAnimator = GetComponent<Animator>();
    if (packetsManager && packetsManager->nameText)
        nameTextAnimatedEntry = packetsManager->nameText->GetComponent<AnimatedEntry>();
}

void PackAnimator::SetStickerSprites(std::shared_ptr<const Sprite> backSprite,
                                     std::shared_ptr<const Sprite> frontSprite) {
    if (back_sticker) back_sticker->sprite = std::move(backSprite);
    if (front_sticker) front_sticker->sprite = std::move(frontSprite);
}

void PackAnimator::ExitScreen() { StartRoutine("ExitScreen", ExitScreenRoutine()); }

Routine PackAnimator::ExitScreenRoutine() {
    // Looked up again in case the exit is asked for before Start has run.
    if (!mainAnimator) mainAnimator = GetComponent<Animator>();
    if (mainAnimator) {
        mainAnimator->SetEnabled(true);
        mainAnimator->SetTrigger("ExitScreen");
    }
    float delay = 0.0f;
    float effectTime = 0.0f;
    if (nameTextAnimatedEntry) {
        // Remembered because the label's next entrance needs its own timings, not the exit's zero
        // delay and 0.4 effect time.
        delay = nameTextAnimatedEntry->getDelay();
        effectTime = nameTextAnimatedEntry->getEffectTime();
        nameTextAnimatedEntry->setDelay(0.0f);
        nameTextAnimatedEntry->setEffectTime(0.4f);
        nameTextAnimatedEntry->StartAnimation();
    }
    co_await WaitRealtime{kExitTime};
    if (nameTextAnimatedEntry) {
        nameTextAnimatedEntry->setDelay(delay);
        nameTextAnimatedEntry->setEffectTime(effectTime);
    }
    // Comes last, as this routine belongs to the object it destroys.
    Destroy(gameObject());
}

}  // namespace tw
