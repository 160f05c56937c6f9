#pragma once
#include <functional>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/FocusTarget.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

namespace tw {

/// Which end of a scroll bar is value 0 and which way the handle travels.
enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar with a handle that a finger drags along it: `value` (0..1) is where the handle sits, `size`
/// (0..1) the handle's share of the bar. The handle's parent is the sliding area; the bar sets the
/// handle's anchors. A press on the bar beside the handle moves the handle a `size` toward the finger
/// each frame while the finger stays down. A non-interactable bar ignores fingers; code may still set it.
class Scrollbar : public Component, public PointerPressHandler, public PointerDragHandler, public FocusTarget {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    bool interactable = true;
    /// More than 1: the value snaps to that many evenly spaced positions.
    int numberOfSteps = 0;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted; the handle's Graphic when left empty.
    Ref<Graphic> targetGraphic;
    /// Called with the new value whenever it changes (by a finger or by SetValue).
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return m_value; }
    /// Clamps to 0..1 (and snaps to the steps); tells onValueChanged when the value changed.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return m_size; }
    void SetSize(float size);
    /// A finger is dragging the handle.
    bool dragging() const { return m_dragging; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    bool dragsAtOnce() const override { return true; }

    /// A horizontal bar takes the focus, and Left / Right move it by one step (a tenth without steps).
    bool CanTakeFocus() const override;
    bool FocusStep(int direction) override;

private:
    void Set(float value, bool notify);
    /// Puts the handle's anchors where value and size say.
    void UpdateVisuals();
    void ApplyTint();
    /// One page step toward the held finger, when it is not over the handle.
    void PageTowardFinger();
    void DragTo(Vector2 screenPoint);
    bool MayTakeFinger() const { return interactable && isActiveAndEnabled(); }
    int axis() const;
    bool reversed() const;
    RectTransform* container() const;

    float m_value = 0.0f;
    float m_size = 0.2f;
    /// Where the finger holds the handle, from the handle's centre (handle units).
    Vector2 m_dragOffset;
    Vector2 m_pagePoint;
    int m_lastPageFrame = -1;
    bool m_pressed = false;
    bool m_paging = false;
    bool m_dragging = false;
};

}  // namespace tw
