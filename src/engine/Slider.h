#pragma once
#include <functional>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/FocusTarget.h"
#include "engine/RectTransform.h"

namespace tw {

/// A horizontal slider of whole values from `minValue` to `maxValue` in steps of `stepSize`: a finger
/// that comes down on the track puts the value under it and drags it along; step(+1/-1) moves it one
/// step, for keys and controllers. The fill (anchored from the left) and the handle follow the value.
class Slider : public Component, public PointerPressHandler, public PointerDragHandler, public FocusTarget {
public:
    int minValue = 0;
    int maxValue = 100;
    int stepSize = 10;
    bool interactable = true;
    /// Stretched from the track's left edge to the value.
    Ref<RectTransform> fillRect;
    /// Centred on the value.
    Ref<RectTransform> handleRect;
    /// Called with the new value whenever it changes (by a finger, step or SetValue).
    std::vector<std::function<void(int)>> onValueChanged;

    int value() const { return m_value; }
    /// Clamps and snaps to the nearest step; tells onValueChanged when the value changed.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    /// One step up (+1) or down (-1), stopping at the ends.
    void step(int direction);
    /// The value's place along the track, 0 at minValue and 1 at maxValue.
    float fraction() const;

    void Awake() override;
    void LateUpdate() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    bool dragsAtOnce() const override { return true; }
    bool TakesPress() const override { return interactable; }

    bool CanTakeFocus() const override { return interactable && isActiveAndEnabled(); }
    /// Left and Right step the value while it holds the focus ring.
    bool FocusStep(int direction) override {
        step(direction);
        return true;
    }

private:
    void Set(int value, bool notify);
    void MoveTo(Vector2 screenPoint);
    void UpdateVisuals();

    int m_value = 0;
};

}  // namespace tw
