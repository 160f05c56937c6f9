#pragma once
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/FocusScope.h"
#include "engine/Input.h"
#include "engine/RectF.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace tw {

class FocusTarget;
class GameObject;

/// The focus ring: menus played with keys and controllers. In the current FocusScope it keeps one
/// focusable element (FocusTarget) focused and draws a ring around it; the arrow keys move it to the
/// nearest element that way, Enter or Space press it, Page Up / Page Down go to the scope's onPage.
/// Only elements a finger could press now take the focus: active, interactable, and hit by a raycast at
/// their centre (so nothing covered, clipped away or off the screen), inside the scope.
///
/// The mouse or a finger hides the ring. The next key acts at once when the ring's place is plain to the
/// player: on the element the mouse pressed last, or on the page's own first choice of a page opened since.
/// Otherwise (the ring was moved by keys before, or another key came since the mouse) it only shows the
/// ring where it is. Enter or Space never press an element the ring was not drawn on: they show it first.
/// A scope that is still settling (FocusScope::settleSeconds) takes no key at all.
/// Put it on an object with a root Canvas drawn above the others: the ring is drawn on that canvas.
class FocusNavigator : public Component {
public:
    /// The ring's colour and thickness (pixels), and its gap around the element.
    Color ringColor = Color(1.0f, 0.85f, 0.1f, 1.0f);
    float thickness = 8.0f;
    float margin = 6.0f;

    /// The navigator that ran last (the one the window asks), or nullptr.
    static FocusNavigator* Current();
    /// Whether arrows, Space and Enter (and the controller's A and pad) belong to the ring now rather
    /// than to the game's gesture keys: a scope with something to focus is open.
    static bool ClaimsKeys();

    /// The element focused now (empty when none).
    Component* focused() const { return m_focused.get(); }
    bool ringVisible() const { return m_visible; }
    /// Focuses an element of the current scope (tests, and scenes that move it themselves).
    void Focus(Component* target);

    /// The elements of `scope` that may take the focus now (every scope's when `scope` is null).
    static std::vector<Component*> Candidates(const FocusScope* scope);
    /// The nearest of `candidates` from the rectangle `from` the way `direction` points, or nullptr.
    /// Screen rectangles (top-left origin, y down).
    static Component* Nearest(const std::vector<Component*>& candidates, const RectF& from,
                              FocusDirection direction);
    /// `candidates` in reading order: rows from the top (elements whose middles lie within half the
    /// smaller one's height of each other share a row), each row from left to right.
    static std::vector<Component*> ReadingOrder(std::vector<Component*> candidates);
    /// The element's rectangle on the screen (top-left origin, y down).
    static RectF ScreenRectOf(Component& target);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Move(FocusDirection direction, const std::vector<Component*>& candidates);
    /// A finger (the mouse) came down: the ring hides, and a focusable element it pressed takes the focus.
    void FollowPointer(const Touch& touch, const std::vector<Component*>& candidates);
    void PlaceRing();
    GameObject* MakeRing();

    Ref<Component> m_focused;
    Ref<FocusScope> m_scope;
    Ref<GameObject> m_ring;
    bool m_visible = true;
    bool m_claims = false;
    /// Where the ring was last, so a button that goes away hands the ring to its nearest neighbour.
    RectF m_lastRect;
    bool m_hadFocus = false;
    /// The player (or a restored position) picked the focus in this scope: the scope's first choice
    /// no longer takes it back.
    bool m_chosen = false;
    /// The element the ring was drawn around in the last frame (empty while hidden).
    Ref<Component> m_shownOn;
    /// The element the mouse pressed last, while it holds the focus.
    Ref<Component> m_mousePicked;
    /// The mouse was the last thing used: no key went down since.
    bool m_mouseLast = false;
};

}  // namespace tw
