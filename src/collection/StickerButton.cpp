/*
 * Keeps a copy of the skin it was given, with isUnlocked taken from it at that moment, and on a
 * press passes that copy and the sticker's own placement to the album manager.
 */
#include "collection/StickerButton.h"

#include "collection/AlbumManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace tw {

void StickerButton::setButtonSkin(const Skin& skin) {
    skin_ = skin;
    isUnlocked = skin.unlocked;
}

void StickerButton::PopUp() {
    if (!AlbumManager::instance) return;
    Transform& t = transform();
    AlbumManager::instance->StartPopUp(skin_, t.position(), t.eulerAngles(), RectTransform::Of(gameObject()).sizeDelta(),
                                       gameObject());
}

}  // namespace tw
