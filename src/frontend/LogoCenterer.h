#pragma once
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace tw {

/// Lifts the game logo on screens wider than the tall phone the menu is laid out for.
class LogoCenterer : public Component {
public:
    /// Height over width of the screen the layout was made for; wider screens lift the logo.
    static constexpr float kDesignRatio = 1.65f;

    float offsetSize = 1.0f;
    /// The local position it was placed at, noted when its scene starts.
    Vector3 initialPosition;

    void Start() override;
    /// Places the logo for the current screen from `initialPosition`; safe to call again.
    void CenterLogo();
    /// Keeps the logo where it was placed, lifted for the new shape instead of the old one.
    void OnScreenResized() override;

private:
    /// How far the logo is lifted above its placed position for this screen.
    float Lift() const;
    float m_lift = 0.0f;
};

}  // namespace tw
