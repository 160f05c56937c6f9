/*
 * Recomputes the scaler's match every frame from this object's own rectangle, so a change of shape
 * needs no event; 1080 by 2400 is narrower than 1344 and gives 0.
 */
#include "frontend/CanvasMatchAspect.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace tw {

void CanvasMatchAspect::Start() {
    m_rect = &RectTransform::Of(gameObject());
    canvasScaler = GetComponent<CanvasScaler>();
}

void CanvasMatchAspect::Update() {
    if (!m_rect || !canvasScaler) return;
    const RectF rect = m_rect->rect();
    // Without a height there is no shape to judge, so the last match stays.
    if (rect.h <= 0.0f) return;
    canvasScaler->matchWidthOrHeight = MatchFor(rect.w, rect.h);
}

float CanvasMatchAspect::ScreenMatch() {
    return MatchFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

}  // namespace tw
