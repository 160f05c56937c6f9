#pragma once

namespace tw {

/// An interface element the focus ring can stop on: keys and controllers press it, and a value control
/// (a slider) takes Left and Right as steps while it holds the focus.
class FocusTarget {
public:
    virtual ~FocusTarget() = default;
    /// It answers presses now (interactable, on an active object, enabled).
    virtual bool CanTakeFocus() const = 0;
    /// Enter, Space or the controller's A on the focused element.
    virtual void FocusPress() {}
    /// Left (-1) or Right (+1) on the focused element: true when it used the key as a step of its value,
    /// false to let the ring move on.
    virtual bool FocusStep(int direction) {
        (void)direction;
        return false;
    }
};

}  // namespace tw
