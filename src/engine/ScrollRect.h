#pragma once
#include <functional>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/RectTransform.h"

namespace tw {

/// A scroll view: a finger dragging inside it moves its content within the viewport; code moves it by a
/// normalized position (0 shows the content's left / bottom end, 1 its right / top end). After a drag
/// the content coasts and, past an end, springs back (Elastic) or stops at the end (Clamped).
class ScrollRect : public Component, public PointerDragHandler {
public:
    /// What happens at the ends of the content: nothing, a spring back, or a hard stop.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    /// The visible window; this object's own rectangle when left empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds (roughly) the content takes to spring back after being pulled past an end.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of the coasting speed left after one second.
    float decelerationRate = 0.135f;
    /// Called with the normalized position whenever the content moved.
    std::vector<std::function<void(Vector2)>> onValueChanged;

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    /// Moves the content the least way (on the axes it scrolls) that brings `element`, a part of the
    /// content, wholly into the view; an element larger than the view shows its top or left end.
    void ScrollToShow(RectTransform& element);
    /// Moves the content by `delta` (view units, on the axes it scrolls), stopping at its ends: a key's
    /// step through a list that has nothing to focus.
    void ScrollBy(Vector2 delta);
    /// The scroll view whose content holds `object` (the nearest one), or nullptr.
    static ScrollRect* Holding(GameObject& object);

    /// Units per second the content coasts at.
    Vector2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }

    /// Coasting, springing back and the change notification.
    void LateUpdate() override;
    void OnDisable() override;

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    RectTransform* ViewRect();
    /// The viewport's rectangle and the content's bounds, both in the viewport's local space; content
    /// smaller than the view is padded to the view's size around its pivot.
    void UpdateBounds();
    /// How far the content must move (view units) to stay inside the view after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    /// Moves the content so that its anchored position becomes `position` (locked axes kept).
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);

    Bounds m_view;
    Bounds m_content;
    Vector2 m_velocity;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    Vector2 m_lastNotified{-1.0f, -1.0f};
    bool m_dragging = false;
};

}  // namespace tw
