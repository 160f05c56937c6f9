/*
 * Turns presses, drags and focus steps into a value from 0 to 1, and shows that value by placing
 * the handle through its anchors within its parent. A press pages the handle toward the finger,
 * repeated by Update while held; a drag ends the paging and moves the handle directly. LateUpdate
 * reapplies handle placement and tint each time it runs, so they follow the current fields.
 */
#include "engine/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace tw {
namespace {
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

int Scrollbar::axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0
                                                                                                        : 1;
}

bool Scrollbar::reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

// The handle's parent is the area it travels in, since the handle's anchors are shares of that
// rectangle.
RectTransform* Scrollbar::container() const {
    if (!handleRect) return nullptr;
    GameObject* parent = handleRect->gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void Scrollbar::Set(float value, bool notify) {
    float v = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // Snaps to evenly spaced values: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. The
        // change test below uses the snapped value, so movement within one step notifies nobody.
        v = std::round(v * steps) / steps;
    }
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (!changed || !notify) return;
    // The value and handle are already updated here, and the copy lets a listener change the list.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener) listener(v);
}

void Scrollbar::SetSize(float size) {
    m_size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    Vector2 min{0, 0}, max{1, 1};
    // The handle travels only the part it does not cover. Value 0.25 and size 0.2 give a movement
    // of 0.2: anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float movement = m_value * (1.0f - m_size);
    const int a = axis();
    if (reversed()) {
        Along(min, a) = 1.0f - movement - m_size;
        Along(max, a) = 1.0f - movement;
    } else {
        Along(min, a) = movement;
        Along(max, a) = movement + m_size;
    }
    // This runs on each LateUpdate, so unchanged anchors are not set again.
    if (handleRect->anchorMin() == min && handleRect->anchorMax() == max) return;
    handleRect->SetAnchors(min, max);
}

void Scrollbar::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    // Found once through the handle, then kept in targetGraphic.
    if (!targetGraphic && handleRect) targetGraphic = handleRect->GetComponent<Graphic>();
    if (!targetGraphic) return;
    targetGraphic->SetTint(colors.For(interactable, m_pressed));
}

void Scrollbar::Awake() {
    UpdateVisuals();
    ApplyTint();
}

void Scrollbar::Update() {
    // The frame check stops a second page in the frame in which OnPointerDown already made one.
    if (m_paging && MayTakeFinger() && Time::frameCount() != m_lastPageFrame) PageTowardFinger();
}

void Scrollbar::LateUpdate() {
    UpdateVisuals();
    ApplyTint();
}

void Scrollbar::OnDisable() {
    m_pressed = m_paging = m_dragging = false;
    ApplyTint();
}

void Scrollbar::PageTowardFinger() {
    m_lastPageFrame = Time::frameCount();
    // Paging rests once the handle has reached the pressed point.
    if (!handleRect || handleRect->ContainsScreenPoint(m_pagePoint)) return;
    const Vector2 local = handleRect->ScreenPointToLocal(m_pagePoint) - handleRect->rect().center();
    // One page is the handle's size. At value 0.5 and size 0.2, a press on the lower side of the
    // handle gives 0.3, or 0.7 when reversed; either way the handle moves toward the finger.
    const float change = At(local, axis()) < 0.0f ? m_size : -m_size;
    SetValue(m_value + (reversed() ? change : -change));
}

void Scrollbar::OnPointerDown(const PointerEventData& event) {
    if (!MayTakeFinger()) return;
    m_pressed = true;
    m_paging = true;
    m_pagePoint = event.position;
    PageTowardFinger();
    ApplyTint();
}

void Scrollbar::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    m_paging = false;
    ApplyTint();
}

void Scrollbar::OnBeginDrag(const PointerEventData& event) {
    if (!MayTakeFinger() || !handleRect) return;
    // Otherwise Update would go on paging toward the old press point against the drag.
    m_paging = false;
    m_dragging = true;
    m_dragOffset = {};
    // Held by the handle: keep the finger where it took it. Elsewhere the handle centres on the finger.
    if (handleRect->ContainsScreenPoint(event.pressPosition))
        m_dragOffset = handleRect->ScreenPointToLocal(event.pressPosition) - handleRect->rect().center();
}

void Scrollbar::OnDrag(const PointerEventData& event) {
    if (!m_dragging) return;
    if (!MayTakeFinger()) {
        m_dragging = false;  // made non-interactable mid-drag: the finger no longer moves it
        return;
    }
    DragTo(event.position);
}

void Scrollbar::OnEndDrag(const PointerEventData&) { m_dragging = false; }

void Scrollbar::DragTo(Vector2 screenPoint) {
    RectTransform* area = container();
    if (!area || !handleRect) return;
    const RectF bounds = area->rect();
    const Vector2 local = area->ScreenPointToLocal(screenPoint);
    const Vector2 centreFromCorner = local - m_dragOffset - bounds.position();
    // The handle's anchored share of the area (its rect minus its own sizeDelta) is what travels.
    const Vector2 anchoredShare = handleRect->rect().size() - handleRect->sizeDelta();
    // From the wanted centre to the handle's lower corner. In an area 300 wide with size 0.2, no
    // sizeDelta and the finger at 180, the corner is 180 - 30 = 150, the free travel 240 and the
    // value 0.625, or 0.375 reversed.
    const Vector2 corner = centreFromCorner - anchoredShare * 0.5f;
    const int a = axis();
    const float remaining = At(bounds.size(), a) * (1.0f - m_size);
    // A handle that fills the area has no travel, and dividing by it would be meaningless.
    if (remaining <= 0.0f) return;
    const float t = At(corner, a) / remaining;
    SetValue(reversed() ? 1.0f - t : t);
}

}  // namespace tw

namespace tw {

bool Scrollbar::CanTakeFocus() const { return axis() == 0 && MayTakeFinger(); }

// The parameter hides the `direction` field here, while axis() and reversed() still read the
// field. A positive step moves the handle right even on a reversed bar, where the value falls.
// With 5 steps a move is 0.25, without steps 0.1.
bool Scrollbar::FocusStep(int direction) {
    if (axis() != 0) return false;
    const float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
    const float sign = reversed() ? -1.0f : 1.0f;
    SetValue(m_value + sign * static_cast<float>(direction) * step);
    return true;
}

}  // namespace tw
