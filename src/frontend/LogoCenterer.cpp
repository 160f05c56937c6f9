#include "frontend/LogoCenterer.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace tw {

void LogoCenterer::Start() {
    initialPosition = transform().localPosition;
    CenterLogo();
}

float LogoCenterer::Lift() const {
    const float r = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    return r < kDesignRatio ? (kDesignRatio - r) * offsetSize : 0.0f;
}

void LogoCenterer::CenterLogo() {
    const float lift = Lift();
    if (lift > 0.0f) {
        const Vector3 p = initialPosition;
        transform().localPosition = {p.x, p.y + lift, p.z};
    }
    m_lift = lift;
}

void LogoCenterer::OnScreenResized() {
    // Laid out for the new screen first, so that the lift is added to the new placement, not the old.
    if (auto* element = GetComponent<RectTransform>()) element->Refresh();
    const float lift = Lift();
    transform().localPosition.y += lift - m_lift;
    initialPosition = transform().localPosition - Vector3{0.0f, lift, 0.0f};
    m_lift = lift;
}

}  // namespace tw
