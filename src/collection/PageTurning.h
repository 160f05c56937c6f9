#pragma once
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace tw {

/// Slides its object across 2.65 screen widths as `progress` (set by animation data) runs from 0 to 1:
/// half that distance left of its place at 0, half right of it at 1. Both follow the screen's new shape.
class PageTurning : public Component {
public:
    Vector3 initialPosition;
    float distance = 0.0f;
    float progress = 0.0f;

private:
    /// Its place among the interface elements as built, which the sliding moves away from.
    Vector2 m_builtPlace;
    void Measure();

    void Start() override;
    void OnScreenResized() override;
    /// After the animators have written `progress`.
    void LateUpdate() override;
};

}  // namespace tw
