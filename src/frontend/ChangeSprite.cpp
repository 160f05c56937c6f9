/*
 * Steps through the sprites on a timer that changeSprite sets again after each change, so the show
 * keeps going by itself.
 */
#include "frontend/ChangeSprite.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"

namespace tw {

void ChangeSprite::Awake() {
    TW_ASSERT(!sprites.empty(), "ChangeSprite has no sprites to show");
    TW_ASSERT(i >= 0 && i < static_cast<int>(sprites.size()), "ChangeSprite.i is outside its sprites");
    Invokable("changeSprite", [this] { changeSprite(); });
    sr = GetComponent<Image>();
    Show();
}

void ChangeSprite::Start() { Invoke("changeSprite", firstTime); }

void ChangeSprite::changeSprite() {
    // With three sprites i runs 0, 1, 2, 0.
    i = i + 1 < static_cast<int>(sprites.size()) ? i + 1 : 0;
    Show();
    // Called after Show, so the listener finds the new picture in place.
    if (onChanged) onChanged();
    Invoke("changeSprite", time);
}

void ChangeSprite::Show() {
    if (sr && i >= 0 && i < static_cast<int>(sprites.size())) sr->sprite = sprites[static_cast<std::size_t>(i)];
}

}  // namespace tw
