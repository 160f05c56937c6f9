#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

namespace tw {

/// Brings the top of the credits page down on screens taller than the layout's phone.
class CreditsCenterer : public Component {
public:
    static constexpr float kDesignRatio = 1.65f;
    /// Interface units the top edge comes down per unit of height-over-width above the design ratio.
    static constexpr float kUnitsPerRatio = 600.0f;

    void Start() override;
    void CenterCredits();
    /// Fits the page to the new shape from its placed top edge.
    void OnScreenResized() override;

private:
    Ref<RectTransform> m_rect;
    /// The top edge's offset as placed, before any fitting.
    float m_placedTop = 0.0f;
};

}  // namespace tw
