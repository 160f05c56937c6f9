#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/RectF.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace tw {

class GameObject;

/// The placement of an interface element inside its parent element: anchors (fractions of the parent's
/// rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors and a size.
///
/// It sits beside the object's Transform and keeps Transform::localPosition (x, y) equal to the anchor
/// point plus `anchoredPosition`. Code that moves the Transform directly (tweens, page turns) is
/// respected: the next read or layout takes the moved position as the new anchored position. Rotation
/// and scale stay on the Transform and are honoured by the world and screen rectangles below.
///
/// Units are interface units of the canvas; world positions of canvas elements are screen pixels from
/// the bottom-left (y up), as touches are.
class RectTransform : public Component {
public:
    /// The element's RectTransform, added with the defaults when it has none yet.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    /// The pivot's position relative to the anchor point (after taking in any direct Transform move).
    Vector2 anchoredPosition();
    /// The lower-left corner relative to the lower-left anchor; the upper-right relative to the upper-right.
    Vector2 offsetMin();
    Vector2 offsetMax();

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    /// Moves one corner, keeping the other where it is (as dragging a border would).
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// The size along each axis, keeping the anchors (sizeDelta adjusted).
    void SetSize(Vector2 size);

    /// The rectangle in local units relative to the pivot, y up: x, y is its lower-left corner.
    RectF rect() const;
    /// The rectangle of the parent element (zero-sized at the parent's origin when there is none).
    RectF parentRect() const;
    /// The corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners();
    /// The corners of a local rectangle (relative to the pivot, y up) in world space, same order.
    std::array<Vector3, 4> LocalRectToWorld(const RectF& local);
    /// The axis-aligned bounds of the element on the screen in pixels: top-left origin, y down.
    RectF screenRect();
    /// Whether a point in pixels from the bottom-left (a touch position) falls inside, rotation included.
    bool ContainsScreenPoint(Vector2 point);
    /// A point in pixels from the bottom-left as a point of this rectangle's local space (pivot origin).
    Vector2 ScreenPointToLocal(Vector2 point);

    /// Places this element's Transform from its anchors, then does the same for every element below it.
    void Refresh();

private:
    /// Writes Transform::localPosition from the anchors, first taking in a move made on the Transform.
    void SyncPosition();
    /// SyncPosition of every element from the root down to this one, so world matrices are current.
    void SyncChain();
    /// The anchor point in the parent's local space (where anchoredPosition is measured from).
    Vector2 AnchorReference() const;
    RectTransform* ParentElement() const;
    /// This object's Canvas when it is a root canvas, which places its own object over the screen.
    class Canvas* OwnRootCanvas() const;
    static void RefreshBelow(GameObject& object);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_anchoredPosition;
    /// The local x, y last written to the Transform; a different value there means someone moved it.
    Vector2 m_written;
    bool m_synced = false;
};

}  // namespace tw
