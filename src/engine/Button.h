#pragma once
#include <functional>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/FocusTarget.h"
#include "engine/Graphic.h"

namespace tw {

/// A pressable element: a finger that comes down on it and is lifted over it again clicks it, which
/// runs every action of `onClick` while it is interactable. It tints its target graphic by state:
/// dimmed when not interactable, darker while held. A finger that comes down while the button's panel is
/// still settling (FocusScope::settleSeconds) clicks nothing.
class Button : public Component, public PointerPressHandler, public FocusTarget {
public:
    bool interactable = true;
    /// Run in order on each click (a copy of the list, so an action may add or remove actions).
    std::vector<std::function<void()>> onClick;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted; the Graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;

    /// Clicks as a finger would: runs onClick when interactable and active.
    void Click();
    /// A finger is down on it.
    bool pressed() const { return m_pressed; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    bool TakesPress() const override { return interactable; }

    bool CanTakeFocus() const override { return interactable && isActiveAndEnabled(); }
    void FocusPress() override { Click(); }

private:
    /// Lays the state's tint over the target graphic.
    void ApplyTint();

    bool m_pressed = false;
    /// The finger came down while the button's panel was settling: its lift clicks nothing.
    bool m_pressRefused = false;
};

}  // namespace tw
