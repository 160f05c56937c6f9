/*
 * Shows or hides one card face each frame by giving its sprite one of two colours, picked from the
 * object's yaw.
 */
#include "frontend/OneSidedSprite.h"

#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tw {

void OneSidedSprite::Awake() {
    if (!sprite) sprite = GetComponent<SpriteRenderer>();
}

void OneSidedSprite::Start() {
    color_transparent = Color{1.0f, 1.0f, 1.0f, 0.0f};
    color_opaque = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // A back face swaps the pair, so the same yaw test in Update shows it while the front is
    // hidden.
    if (side == SpriteSide::Back) SwitchColors();
}

void OneSidedSprite::Update() {
    float yaw = std::fmod(transform().eulerAngles().y, 360.0f);
    // fmod keeps the sign: -100 becomes 260, which counts as facing away.
    if (yaw < 0.0f) yaw += 360.0f;
    // Between 90 and 270 degrees the front faces away from the viewer.
    if (yaw > 90.0f && yaw < 270.0f)
        Invisible();
    else
        Visible();
}

void OneSidedSprite::SwitchColors() { std::swap(color_opaque, color_transparent); }

void OneSidedSprite::Visible() {
    if (sprite) sprite->color = color_opaque;
}

void OneSidedSprite::Invisible() {
    if (sprite) sprite->color = color_transparent;
}

}  // namespace tw
