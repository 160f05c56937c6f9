/*
 * Slides an object sideways around its measured resting place, which is restored and measured
 * again when the screen changes.
 */
#include "collection/PageTurning.h"

#include "collection/PageSwiper.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace tw {

void PageTurning::Start() {
    m_builtPlace = RectTransform::Of(gameObject()).anchoredPosition();
    Measure();
}

void PageTurning::OnScreenResized() {
    RectTransform::Of(gameObject()).SetAnchoredPosition(m_builtPlace);
    Measure();
}

void PageTurning::Measure() {
    distance = static_cast<float>(Screen::width()) * 2.65f;
    initialPosition = PlacedWorldPosition(gameObject());
}

void PageTurning::LateUpdate() {
    Vector3 at = transform().position();
    // At width 1000 `distance` is 2650, so the object stands 1325 left at progress 0 and at its
    // own place at 0.5.
    at.x = initialPosition.x - distance * (1.0f - progress) + distance * 0.5f;
    transform().SetPosition(at);
}

}  // namespace tw
