#pragma once
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace tw {

class Component;
class GameObject;
class Graphic;

/// One finger as the interface sees it. Positions are pixels from the bottom-left, as touches are.
struct PointerEventData {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous event of this finger.
    Vector2 delta;
    Vector2 pressPosition;
    /// The object whose graphic the finger came down on (empty when it came down on none).
    Ref<GameObject> pressedObject;
    bool dragging = false;
    /// Still a candidate for a click: no drag took the finger over.
    bool eligibleForClick = false;
};

/// A component that takes presses of fingers that come down on its object or below it.
class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) { (void)event; }
    virtual void OnPointerUp(const PointerEventData& event) { (void)event; }
    /// The finger was lifted over the same handler it came down on.
    virtual void OnPointerClick(const PointerEventData& event) { (void)event; }
    /// Whether a finger that comes down on this handler now belongs to it alone, so the game's touch
    /// readers leave it be (a button that answers; a dimmed one lets the press through).
    virtual bool TakesPress() const { return true; }
};

/// A component that takes drags of fingers that come down on its object or below it.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) { (void)event; }
    virtual void OnDrag(const PointerEventData& event) { (void)event; }
    virtual void OnEndDrag(const PointerEventData& event) { (void)event; }
    /// Dragging starts with the first movement rather than after EventSystem::kDragThreshold pixels.
    virtual bool dragsAtOnce() const { return false; }
};

/// Routes this frame's touches to the interface: each finger that comes down goes to the topmost
/// raycast-target graphic under it; the nearest press handler at or above that graphic gets press and
/// release (and a click when the finger is lifted over it again), the nearest drag handler gets the drag.
/// A drag taken by another component than the pressed one cancels the press (no click).
///
/// It only reads Input. The game's own touch readers see every touch, but leave alone a finger whose
/// press a handler took (PressTaken): a press on a button is never also a move. Each canvas, and each
/// touch reader before it reads, asks for it from its Update; the first one to do so in a frame runs
/// it, so the interface always sees a press before the game does.
class EventSystem {
public:
    /// Pixels a finger must move before a drag begins (for handlers that do not drag at once).
    static constexpr float kDragThreshold = 10.0f;

    /// Routes the touches of this frame (Input::touches()).
    static void Process();
    /// Process(), unless it already ran during this frame.
    static void ProcessOncePerFrame();
    /// The topmost raycast-target graphic under a point in pixels from the bottom-left, or nullptr.
    static Graphic* Raycast(Vector2 screenPoint);
    /// Every raycast-target graphic under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    /// Whether the finger came down on a handler that took its press (PointerPressHandler::TakesPress)
    /// and is still down, or was lifted in this frame.
    static bool PressTaken(int fingerId);
    /// Whether the finger (any finger for -1) is down on an interface graphic.
    static bool IsPointerOverGameObject(int fingerId = -1);
    /// Forgets every finger without sending anything (fingers of a previous engine, tests).
    static void Reset();
};

}  // namespace tw
