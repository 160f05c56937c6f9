#pragma once
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace tw {

enum class SpriteSide { Front = 0, Back = 1 };

/// One face of a card that turns about its vertical axis: the sprite shows only while its face looks
/// at the viewer.
class OneSidedSprite : public Component {
public:
    SpriteSide side = SpriteSide::Front;
    Ref<SpriteRenderer> sprite;
    Color color_opaque = Color::white();
    Color color_transparent{1.0f, 1.0f, 1.0f, 0.0f};

    void Awake() override;
    void Start() override;
    void Update() override;

    void SwitchColors();
    void Visible();
    void Invisible();
};

}  // namespace tw
