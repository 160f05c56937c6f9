#pragma once
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"

namespace tw {

class RenderContext;

/// How a pressable element shows its state on its target graphic.
enum class Transition { None, ColorTint };

/// The tints a pressable element multiplies into its target graphic's colour, one per state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    /// Dimmed and half transparent: the look of a button that cannot be pressed now.
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    Color For(bool interactable, bool pressed) const {
        if (!interactable) return disabledColor;
        return pressed ? pressedColor : normalColor;
    }
};

/// The base of what an interface element draws: a colour, whether it catches touches, and the tint a
/// button lays over that colour (so tweens of `color` and the button's state never overwrite each other).
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Catches touches over its rectangle for the interface (the game's own touch readers see them anyway).
    bool raycastTarget = true;

    /// Gives the object a RectTransform when the scene builder did not.
    void Awake() override { RectTransform::Of(gameObject()); }

    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }

    /// `color` times the tint.
    Color drawColor() const { return color * m_tint; }
    Color tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }

    /// Draws the element (called by Canvas::RenderAll for enabled graphics of active objects).
    virtual void Draw(RenderContext& context) = 0;
    /// Whether a point in pixels from the bottom-left hits this graphic.
    virtual bool Raycast(Vector2 screenPoint) { return rectTransform().ContainsScreenPoint(screenPoint); }

private:
    Color m_tint = Color::white();
};

}  // namespace tw
