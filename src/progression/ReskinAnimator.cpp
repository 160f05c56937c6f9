/*
 * Start chooses a code name and loads that character's frames; LateUpdate then replaces the sprite
 * shown with the frame of the same key. Frames are looked up by code name plus key, so
 * selectedCharacter and subSprites have to change together.
 */
#include "progression/ReskinAnimator.h"

#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "progression/Characters.h"
#include "save/ProgressManager.h"

namespace tw {
namespace {

/// The frame key: the last two characters of a sprite's name.
std::string FrameKey(const std::string& spriteName) {
    // "Kuby_Kuby_3" gives "_3". The size test keeps the unsigned subtraction from wrapping around.
    return spriteName.size() < 2 ? spriteName : spriteName.substr(spriteName.size() - 2);
}

}  // namespace

void ReskinAnimator::Awake() { spriteRenderer = GetComponent<SpriteRenderer>(); }

void ReskinAnimator::Start() {
    if (!spriteRenderer) spriteRenderer = GetComponent<SpriteRenderer>();
    if (Prefs::GetInt("RandomCharacter") == 1 && Characters::instance) {
        // Draws of 0 to 4 take the fixed character, and 5 or more an unlocked one at random.
        if (Random::Range(0, 100) > kRandomRandyLook)
            selectedCharacter = Characters::instance->RandomUnlockedCharacter(true);
        else
            selectedCharacter = Characters::kRandomCharacter;
    } else {
        selectedCharacter = ProgressManager::Instance().progress.SelectedCharacter;
    }
    subSprites = Resources::LoadAll(selectedCharacter);
}

std::shared_ptr<const Sprite> ReskinAnimator::FindSprite(const std::string& name) const {
    for (const auto& sprite : subSprites)
        if (sprite && sprite->name == name) return sprite;
    return nullptr;
}

void ReskinAnimator::LateUpdate() {
    // The held frame is set again after every update, which covers whatever the animation has set
    // meanwhile; the death pose is not considered here.
    if (clamped) {
        if (spriteRenderer)
            if (auto held = FindSprite(selectedCharacter + frame)) spriteRenderer->sprite = held;
        return;
    }
    std::vector<SpriteRenderer*> renderers = gameObject().GetComponents<SpriteRenderer>();
    for (SpriteRenderer* renderer : renderers) {
        if (!renderer->sprite) continue;
        spriteName = renderer->sprite->name;
        // With "Kuby_Kuby" selected, "Player_3" becomes "Kuby_Kuby_3". A sprite already swapped
        // keeps its key, so repeating this is harmless, and a key without a frame leaves the
        // sprite alone.
        const std::string key = death ? kDeathFrame : FrameKey(spriteName);
        // The swap always lands on the object's first renderer, as the figure has only the one.
        if (auto swapped = FindSprite(selectedCharacter + key)) renderers.front()->sprite = swapped;
    }
}

void ReskinAnimator::clamp() {
    clamped = !clamped;
    if (clamped)
        frame =
            spriteRenderer && spriteRenderer->sprite ? FrameKey(spriteRenderer->sprite->name) : std::string();
}

}  // namespace tw
