/*
 * Swaps the object's sprite for the death pose of the character selected in the saved progress.
 */
#include "progression/DeathSkin.h"

#include <string>

#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "progression/ReskinAnimator.h"
#include "save/ProgressManager.h"

namespace tw {

void DeathSkin::Awake() { spriteRenderer = GetComponent<SpriteRenderer>(); }

void DeathSkin::deathSkin() {
    const std::string selected = ProgressManager::Instance().progress.SelectedCharacter;
    // Covers a call made before Awake has stored the renderer.
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (!spriteRenderer) return;
    // If no pose is found, the current sprite stays.
    if (auto pose = Resources::Load(selected, selected + ReskinAnimator::kDeathFrame))
        spriteRenderer->sprite = pose;
}

}  // namespace tw
