#include "frontend/CanvasMatchAspect.h"

#include "engine/GameObject.h"

namespace tw {

void CanvasMatchAspect::Start() {
    m_rect = &RectTransform::Of(gameObject());
    canvasScaler = GetComponent<CanvasScaler>();
}

void CanvasMatchAspect::Update() {
    // Tested every frame, so a change of shape is followed; 1080 by 2400 gives 0.45 and matches
    // the width.
    if (!m_rect || !canvasScaler) return;
    const RectF rect = m_rect->rect();
    if (rect.h <= 0.0f) return;
    canvasScaler->matchWidthOrHeight = rect.w / rect.h < kNarrowAspect ? 0.0f : 1.0f;
}

}  // namespace tw
