/*
 * Keeps one element of the current scope focused, moves that focus with keys and draws a ring
 * around it. Each Update gathers the elements that could be pressed now, repairs the focus if the
 * scope or the elements changed, and only then reads keys, so a key acts on an element that was
 * just checked. Moves pick the nearest element by screen rectangle and fall back to the scope's
 * onEdge. LateUpdate places the ring from the focus and visibility that Update left. Screen
 * rectangles have y growing downwards, while raycasts and the ring's position have it growing
 * upwards, so both conversions flip y.
 */
#include "engine/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "engine/Canvas.h"
#include "engine/DesktopGestureKeys.h"
#include "engine/EventSystem.h"
#include "engine/FocusTarget.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"

namespace tw {
namespace {

// Set by Awake and again by each Update, so with several navigators the one that ran last holds
// it.
FocusNavigator* g_current = nullptr;

// FocusTarget is reached by a sideways cast from Component, so a component that does not implement
// it gives nullptr, as does null.
FocusTarget* TargetOf(Component* c) { return c ? dynamic_cast<FocusTarget*>(c) : nullptr; }

// Adds an object's own targets before those of its children and skips inactive children with all
// below them. It tests neither the root's active state nor whether a component is enabled; callers
// do that.
void Collect(GameObject& object, std::vector<Component*>& found) {
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (auto* target = dynamic_cast<FocusTarget*>(&c); target && target->CanTakeFocus()) found.push_back(&c);
    }
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if (child.activeSelf()) Collect(child, found);
    }
}

Vector2 Centre(const RectF& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

/// A finger at the element's centre would press this very element (nothing lies over it there).
bool Uncovered(Component& target) {
    const Vector2 centre = Centre(FocusNavigator::ScreenRectOf(target));
    // Raycast counts y from the bottom: on a screen 1080 high, a centre at y 100 becomes 980.
    const Vector2 point{centre.x, static_cast<float>(Screen::height()) - centre.y};
    // Off the screen (a panel waiting below it) nothing can be pressed.
    if (point.x < 0 || point.y < 0 || point.x > static_cast<float>(Screen::width()) ||
        point.y > static_cast<float>(Screen::height()))
        return false;
    // Climbs from the hit graphic as a real press does, and the first live press handler decides.
    // A label inside a button leads up to the button, so the button passes; a panel with its own
    // handler lying over it makes it fail.
    Graphic* hit = EventSystem::Raycast(point);
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
        for (int i = 0; i < o->componentCount(); ++i) {
            Component& c = o->GetComponentAt(i);
            if (c.isActiveAndEnabled() && dynamic_cast<PointerPressHandler*>(&c)) return &c == &target;
        }
    return false;
}

bool Contains(const std::vector<Component*>& list, const Component* c) {
    for (const Component* one : list)
        if (one == c) return true;
    return false;
}

/// The scope's first choice, else where it was left, else the element nearest the top-left corner.
Component* Opening(FocusScope* scope, const std::vector<Component*>& candidates) {
    if (candidates.empty()) return nullptr;
    // lastFocus is tried before firstSelected, so a scope opened again resumes where it was left.
    // Both must be candidates now, otherwise the position decides.
    if (scope && Contains(candidates, scope->lastFocus.get())) return scope->lastFocus.get();
    if (scope && Contains(candidates, scope->firstSelected.get())) return scope->firstSelected.get();
    Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Component* c : candidates) {
        // One pixel down costs as much as four across: an element at x 300, y 0 scores 300 and
        // beats one at x 0, y 100, which scores 400, but one at x 500, y 0 would lose to it.
        const RectF r = FocusNavigator::ScreenRectOf(*c);
        // Reading order: rows first.
        const float score = r.y * 4.0f + r.x;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

}  // namespace

FocusNavigator* FocusNavigator::Current() { return g_current; }

// m_claims dates from the navigator's last Update, so a caller that asks earlier in a frame gets
// the previous frame's answer.
bool FocusNavigator::ClaimsKeys() { return g_current && g_current->isActiveAndEnabled() && g_current->m_claims; }

RectF FocusNavigator::ScreenRectOf(Component& target) { return RectTransform::Of(target.gameObject()).screenRect(); }

// A null scope gives an empty list. Uncovered casts a ray for each live element, so this is too
// costly to call freely. An element found both under the scope and under an alsoInside part is
// listed twice, which the searches here tolerate because they keep the first best one.
std::vector<Component*> FocusNavigator::Candidates(const FocusScope* scope) {
    std::vector<Component*> found;
    if (!scope) return found;
    Collect(scope->gameObject(), found);
    for (const Ref<GameObject>& part : scope->alsoInside)
        if (part && part->activeInHierarchy()) Collect(*part, found);
    std::vector<Component*> open;
    for (Component* c : found)
        if (c->isActiveAndEnabled() && Uncovered(*c)) open.push_back(c);
    return open;
}

Component* FocusNavigator::Nearest(const std::vector<Component*>& candidates, const RectF& from,
                                   FocusDirection direction) {
    const Vector2 origin = Centre(from);
    Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Component* c : candidates) {
        const Vector2 d = Centre(ScreenRectOf(*c)) - origin;
        float along = 0.0f, across = 0.0f;
        switch (direction) {
            // Rectangles have y growing downwards, so Up negates it; `along` is then positive for
            // whatever lies the chosen way.
            case FocusDirection::Up: along = -d.y, across = d.x; break;
            case FocusDirection::Down: along = d.y, across = d.x; break;
            case FocusDirection::Left: along = -d.x, across = d.y; break;
            case FocusDirection::Right: along = d.x, across = d.y; break;
        }
        // Within about 63 degrees of the direction; sideways distance counts double, so the element
        // straight ahead beats a nearer one off to the side.
        if (along <= 1.0f || std::abs(across) > 2.0f * along) continue;
        // An element 100 ahead and 30 aside scores 160 and loses to one 120 straight ahead, which
        // scores 120. The element the move starts from has `along` 0 and was already skipped
        // above.
        const float score = along + 2.0f * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

void FocusNavigator::Awake() { g_current = this; }

void FocusNavigator::OnDestroy() {
    // Another navigator may have taken the place since; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

// Marks the focus as chosen so that firstSelected does not take it back. The next Update still
// replaces a target that is not among the candidates, and the ring's visibility is left as it was.
void FocusNavigator::Focus(Component* target) {
    m_focused = target;
    m_chosen = true;
}

void FocusNavigator::Update() {
    g_current = this;
    for (const Touch& t : Input::rawTouches())
        if (t.fingerId != DesktopGestureKeys::kFingerId && t.phase == TouchPhase::Began) m_visible = false;

    FocusScope* scope = FocusScope::Current();
    const std::vector<Component*> candidates = Candidates(scope);
    if (scope != m_scope.get()) {
        // Must come before m_focused is overwritten below, while it still names the element of the
        // scope being left.
        if (FocusScope* old = m_scope.get()) old->lastFocus = m_focused;
        m_scope = scope;
        // Coming back to where the player left it counts as their choice.
        m_chosen = scope && Contains(candidates, scope->lastFocus.get());
        m_focused = Opening(scope, candidates);
    } else if (!Contains(candidates, m_focused.get())) {
        // The focused button went away (slid off, hidden, locked): the scope's first choice if it is
        // there, else the button nearest to where the ring was.
        m_focused = nullptr;
        if (scope && Contains(candidates, scope->firstSelected.get())) m_focused = scope->firstSelected;
        float best = std::numeric_limits<float>::max();
        // The lost element can no longer be measured, so distances start from the rectangle saved
        // last. With the ring last centred at y 300, a button straight above at y 200 wins over
        // one straight below at y 450. The empty list skips the search when nothing was focused
        // before or firstSelected was already taken.
        for (Component* c : m_hadFocus && !m_focused ? candidates : std::vector<Component*>{}) {
            const float d = Vector2::Distance(Centre(ScreenRectOf(*c)), Centre(m_lastRect));
            if (d < best) {
                best = d;
                m_focused = c;
            }
        }
        // Reached when there was no earlier focus to measure from, such as a scope whose first
        // elements have only now become pressable.
        if (!m_focused) m_focused = Opening(scope, candidates);
    } else if (!m_chosen && scope && m_focused.get() != scope->firstSelected.get() &&
               Contains(candidates, scope->firstSelected.get())) {
        // The page's own first choice unlocked after its neighbours (a panel still sliding in).
        m_focused = scope->firstSelected;
    }
    // Set before the return for holdsKeys, so a scope that holds the keys itself still keeps them
    // claimed.
    m_claims = !candidates.empty();
    m_hadFocus = m_focused.get() != nullptr;
    // Measured each frame because the element may be moving, for instance with a sliding panel.
    if (m_hadFocus) m_lastRect = ScreenRectOf(*m_focused);
    if (!scope || (scope->holdsKeys && scope->holdsKeys())) return;

    static constexpr struct {
        KeyCode key;
        FocusDirection direction;
    } kMoves[] = {{KeyCode::Up, FocusDirection::Up},
                  {KeyCode::Down, FocusDirection::Down},
                  {KeyCode::Left, FocusDirection::Left},
                  {KeyCode::Right, FocusDirection::Right}};
    // In a text field Space is a space; Enter still presses.
    const bool press = Input::RawKeyDown(KeyCode::Return) || (Input::RawKeyDown(KeyCode::Space) && !Input::textEntry());
    bool anyKey = press;
    for (const auto& move : kMoves) anyKey = anyKey || Input::RawKeyDown(move.key);
    const int page = (Input::RawKeyDown(KeyCode::PageDown) ? 1 : 0) - (Input::RawKeyDown(KeyCode::PageUp) ? 1 : 0);
    // Runs before the check for a hidden ring, so paging works at once and does not bring the ring
    // back.
    if (page != 0 && scope->onPage) scope->onPage(page);

    // The first key after the mouse only brings the ring back where it was.
    if (anyKey && !m_visible && m_focused) {
        m_visible = true;
        return;
    }
    // With nothing focused there is no ring to bring back, so the key goes straight on and Move
    // can report it to onEdge.
    if (anyKey) m_visible = true;
    // Each move starts from where the one before ended, so Up and Right in one frame make two
    // steps.
    for (const auto& move : kMoves)
        if (Input::RawKeyDown(move.key)) Move(move.direction, candidates);
    // Reads the focus again after the moves: an arrow and Enter in the same frame press the
    // element just reached.
    if (press)
        if (FocusTarget* target = TargetOf(m_focused.get())) target->FocusPress();
}

// Tries three things in order: the element's own sideways step, the nearest element that way, then
// the scope's onEdge.
void FocusNavigator::Move(FocusDirection direction, const std::vector<Component*>& candidates) {
    FocusScope* scope = m_scope.get();
    Component* from = m_focused.get();
    if (!from) {
        if (scope && scope->onEdge) scope->onEdge(direction);
        return;
    }
    const bool sideways = direction == FocusDirection::Left || direction == FocusDirection::Right;
    // A target that returns true from FocusStep has used the key itself, -1 for left and 1 for
    // right, and keeps the focus.
    if (sideways)
        if (FocusTarget* target = TargetOf(from); target && target->FocusStep(direction == FocusDirection::Left ? -1 : 1))
            return;
    // In a scrolling list the elements scrolled out of its view count too: going to one scrolls it in.
    std::vector<Component*> reachable = candidates;
    // Adds what Candidates left out because no ray could reach it; these elements only have to be
    // active and enabled.
    if (ScrollRect* list = ScrollRect::Holding(from->gameObject())) {
        std::vector<Component*> inList;
        Collect(list->content->gameObject(), inList);
        for (Component* c : inList)
            if (c->isActiveAndEnabled() && !Contains(reachable, c)) reachable.push_back(c);
    }
    if (Component* next = Nearest(reachable, ScreenRectOf(*from), direction)) {
        m_focused = next;
        m_chosen = true;
        if (ScrollRect* list = ScrollRect::Holding(next->gameObject()))
            list->ScrollToShow(RectTransform::Of(next->gameObject()));
        // Measured after ScrollToShow, which can shift the element on the screen.
        m_lastRect = ScreenRectOf(*next);
        return;
    }
    if (scope && scope->onEdge) scope->onEdge(direction);
}

void FocusNavigator::LateUpdate() { PlaceRing(); }

// Builds the ring once, on first need. Without a Canvas on this object it returns nullptr, and
// PlaceRing asks again next frame.
GameObject* FocusNavigator::MakeRing() {
    if (m_ring) return m_ring.get();
    if (!GetComponent<Canvas>()) return nullptr;
    GameObject& ring = gameObject().CreateChild("FocusRing");
    RectTransform& rt = RectTransform::Of(ring);
    // Anchors and pivot at the bottom-left corner let PlaceRing give the position as a plain
    // offset from the canvas's own corner.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    // Bottom, top, left, right edges, each stretched along its side.
    const struct {
        Vector2 min, max, pivot;
        bool horizontal;
    } kEdges[] = {{{0, 0}, {1, 0}, {0.5f, 0}, true},
                  {{0, 1}, {1, 1}, {0.5f, 1}, true},
                  {{0, 0}, {0, 1}, {0, 0.5f}, false},
                  {{1, 0}, {1, 1}, {1, 0.5f}, false}};
    for (const auto& edge : kEdges) {
        GameObject& side = ring.CreateChild("Edge");
        RectTransform& e = RectTransform::Of(side);
        e.SetAnchors(edge.min, edge.max);
        e.SetPivot(edge.pivot);
        e.SetAnchoredPosition({0, 0});
        // Zero along the stretched side means the full length of the ring, so the edges follow its
        // size without being touched again. thickness and ringColor are read only here; changing
        // them later does not alter a ring already built.
        e.SetSizeDelta(edge.horizontal ? Vector2{0, thickness} : Vector2{thickness, 0});
        Image& image = side.AddComponent<Image>();
        image.color = ringColor;
        // The ring must not catch presses or the rays that Uncovered casts.
        image.raycastTarget = false;
    }
    m_ring = &ring;
    return &ring;
}

void FocusNavigator::PlaceRing() {
    GameObject* ring = MakeRing();
    if (!ring) return;
    Component* target = m_focused.get();
    const bool show = m_visible && target && m_scope;
    if (ring->activeSelf() != show) ring->SetActive(show);
    if (!show) return;
    const Canvas* canvas = GetComponent<Canvas>();
    const float scale = canvas ? canvas->effectiveScaleFactor() : 1.0f;
    const RectF r = ScreenRectOf(*target);
    const float screenHeight = static_cast<float>(Screen::height());
    RectTransform& rt = RectTransform::Of(*ring);
    // Turns screen pixels into canvas units and a top edge into a bottom one. With height 1080,
    // scale 2, margin 6 and a rectangle at 100, 200 sized 300 by 80, the position is (94 / 2, 794
    // / 2), or 47, 397, and the size is 156 by 46.
    rt.SetAnchoredPosition({(r.x - margin) / scale, (screenHeight - r.yMax() - margin) / scale});
    rt.SetSizeDelta({(r.w + 2 * margin) / scale, (r.h + 2 * margin) / scale});
}

}  // namespace tw
