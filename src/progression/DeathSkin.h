#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class SpriteRenderer;

/// Shows the selected character's death pose on its object's sprite, for the death presentation
/// of the scene data.
class DeathSkin : public Component {
public:
    Ref<SpriteRenderer> spriteRenderer;

    void Awake() override;
    /// Loads the selected character's frames and shows its death pose "_6".
    void deathSkin();
};

}  // namespace tw
