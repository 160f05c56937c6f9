#pragma once
#include "engine/Component.h"
#include "progression/Skin.h"

namespace tw {

/// One album slot's sticker: the character it shows and whether the slot shows it. Pressing it pops
/// the sticker up.
class StickerButton : public Component {
public:
    Skin skin_;
    bool isUnlocked = false;

    void setButtonSkin(const Skin& skin);
    const Skin& getSkin() const { return skin_; }
    /// Bound to the slot's button; a locked slot's sticker is switched off, so it never gets here.
    void PopUp();
};

}  // namespace tw
