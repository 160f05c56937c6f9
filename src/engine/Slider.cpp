/*
 * Turns finger positions and single steps into whole values and places the fill and the handle to
 * match. Changes go through Set, which clamps, snaps, moves the anchors and then tells the
 * listeners, so a listener already sees the new state. The pointer handlers reach it through
 * MoveTo, which maps a screen point to a value.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

namespace tw {

void Slider::Awake() { Set(m_value, false); }

void Slider::Set(int value, bool notify) {
    const int step = std::max(1, stepSize);
    const int clamped = std::clamp(value, minValue, std::max(minValue, maxValue));
    // The nearest step from the minimum, never past the maximum.
    int snapped = minValue + (clamped - minValue + step / 2) / step * step;
    // With 0 to 50 in steps of 20, 50 rounds up to 60 and drops back to 40, the last step that
    // fits.
    if (snapped > maxValue) snapped -= step;
    const bool changed = snapped != m_value;
    m_value = snapped;
    UpdateVisuals();
    if (changed && notify) {
        // Copied so that a listener may add or remove listeners during the loop.
        const auto listeners = onValueChanged;
        for (const auto& listener : listeners) listener(m_value);
    }
}

void Slider::step(int direction) {
    if (direction == 0) return;
    SetValue(m_value + (direction > 0 ? 1 : -1) * std::max(1, stepSize));
}

float Slider::fraction() const {
    if (maxValue <= minValue) return 0.0f;
    return static_cast<float>(m_value - minValue) / static_cast<float>(maxValue - minValue);
}

// Picks up changes that bypass Set, such as code writing minValue or maxValue directly.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float f = fraction();
    if (fillRect) fillRect->SetAnchors({0.0f, 0.0f}, {f, 1.0f});
    if (handleRect) handleRect->SetAnchors({f, 0.5f}, {f, 0.5f});
}

void Slider::MoveTo(Vector2 screenPoint) {
    RectTransform* track = GetComponent<RectTransform>();
    if (!track) return;
    const RectF bounds = track->rect();
    if (bounds.w <= 0.0f) return;
    const float t = std::clamp((track->ScreenPointToLocal(screenPoint).x - bounds.x) / bounds.w, 0.0f, 1.0f);
    SetValue(minValue + static_cast<int>(std::lround(t * static_cast<float>(maxValue - minValue))));
}

void Slider::OnPointerDown(const PointerEventData& event) {
    if (interactable && isActiveAndEnabled()) MoveTo(event.position);
}

void Slider::OnBeginDrag(const PointerEventData& event) {
    if (interactable && isActiveAndEnabled()) MoveTo(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (interactable && isActiveAndEnabled()) MoveTo(event.position);
}

}  // namespace tw
