#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Mask.h"
#include "engine/Time.h"

namespace tw {
namespace {

struct Pointer {
    PointerEventData data;
    Ref<Component> press;
    Ref<Component> drag;
    /// The press handler took the finger: the game's readers leave it be.
    bool taken = false;
};

std::vector<Pointer> g_pointers;
// Fingers lifted this frame whose press was taken: a reader sees their end in this same frame.
std::vector<int> g_takenLifted;
// The frame (of which engine) last processed. A new engine restarts its frame count, so a count
// that differs from the last one always means a frame not yet processed.
const Engine* g_lastEngine = nullptr;
int g_lastFrame = -1;

// Adds hits in pre-order: an object's own graphics, then its children in sibling order. A mask
// clips only what lies below it, so graphics on the mask's own object are still tested when the
// point is outside the mask. Once a branch is clipped, it stays clipped all the way down.
void CollectHits(GameObject& object, Vector2 point, bool clippedOut, std::vector<Graphic*>& hits) {
    if (!clippedOut)
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->enabled() && graphic->raycastTarget && graphic->Raycast(point))
                hits.push_back(graphic);
    const Mask* mask = object.GetComponent<Mask>();
    const bool childrenOut = clippedOut || (mask && mask->enabled() && !mask->ContainsScreenPoint(point));
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if (child.activeSelf()) CollectHits(child, point, childrenOut, hits);
    }
}

/// The nearest live component at or above `from` that takes events of kind H.
template <class H>
Component* FindHandler(GameObject* from) {
    // A disabled handler does not block the search: the walk goes on to later components and then
    // to the parents. A null start gives nullptr.
    for (GameObject* o = from; o; o = o->parent()) {
        for (int i = 0; i < o->componentCount(); ++i) {
            Component& c = o->GetComponentAt(i);
            if (c.isActiveAndEnabled() && dynamic_cast<H*>(&c)) return &c;
        }
    }
    return nullptr;
}

/// The handler behind a stored Ref, when it still exists and takes part.
template <class H>
H* Live(const Ref<Component>& ref) {
    // The handler interfaces do not derive from Component, so the cast goes across to the other
    // base of the same object.
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

GameObject* HitObject(Vector2 point) {
    Graphic* hit = EventSystem::Raycast(point);
    return hit ? &hit->gameObject() : nullptr;
}

Pointer Press(const Touch& touch) {
    Pointer p;
    p.data.fingerId = touch.fingerId;
    p.data.position = touch.position;
    p.data.pressPosition = touch.position;
    p.data.eligibleForClick = true;
    GameObject* hit = HitObject(touch.position);
    p.data.pressedObject = hit;
    p.press = FindHandler<PointerPressHandler>(hit);
    p.drag = FindHandler<PointerDragHandler>(hit);
    if (auto* handler = Live<PointerPressHandler>(p.press)) {
        p.taken = handler->TakesPress();
        handler->OnPointerDown(p.data);
    }
    return p;
}

void Move(Pointer& p, Vector2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    // A finger that rests sends nothing, so OnDrag is called only for real movement.
    if (p.data.delta == Vector2{}) return;
    auto* drag = Live<PointerDragHandler>(p.drag);
    if (!drag) return;
    if (!p.data.dragging) {
        // Measured from where the finger came down, not from the last event, so slow drags add up.
        // Three moves of 4 pixels along a line give 4, 8 and 12: the third passes the threshold of
        // 10 and begins the drag, with a delta of just 4.
        const float moved = Vector2::Distance(position, p.data.pressPosition);
        if (!drag->dragsAtOnce() && moved < EventSystem::kDragThreshold) return;
        p.data.dragging = true;
        // Another component took the finger over: the pressed one lets go and will not be clicked.
        if (p.press.get() != p.drag.get()) {
            if (auto* press = Live<PointerPressHandler>(p.press)) press->OnPointerUp(p.data);
            p.data.eligibleForClick = false;
            p.press.reset();
        }
        drag->OnBeginDrag(p.data);
    }
    // Looked up again because OnBeginDrag may have disabled or destroyed the handler. The movement
    // that begins a drag is also its first OnDrag.
    if (auto* again = Live<PointerDragHandler>(p.drag)) again->OnDrag(p.data);
}

void Release(Pointer& p, bool mayClick) {
    if (auto* press = Live<PointerPressHandler>(p.press)) {
        // The order is up, click, end of drag. The click needs the topmost graphic under the
        // finger now to lead to the same press handler, and that handler to be still live after
        // OnPointerUp.
        press->OnPointerUp(p.data);
        if (mayClick && p.data.eligibleForClick &&
            FindHandler<PointerPressHandler>(HitObject(p.data.position)) == p.press.get())
            if (auto* stillThere = Live<PointerPressHandler>(p.press)) stillThere->OnPointerClick(p.data);
    }
    if (p.data.dragging)
        if (auto* drag = Live<PointerDragHandler>(p.drag)) drag->OnEndDrag(p.data);
}

}  // namespace

void EventSystem::Process() {
    const std::vector<Touch> touches = Input::rawTouches();
    g_takenLifted.clear();
    // Fingers that vanished without an end (a new engine, a lost stream) let go without a click.
    for (size_t i = 0; i < g_pointers.size();) {
        const int id = g_pointers[i].data.fingerId;
        if (std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; })) {
            ++i;
            continue;
        }
        Pointer lost = g_pointers[i];
        g_pointers.erase(g_pointers.begin() + static_cast<std::ptrdiff_t>(i));
        Release(lost, false);
    }

    for (const Touch& touch : touches) {
        auto it = std::find_if(g_pointers.begin(), g_pointers.end(),
                               [&](const Pointer& p) { return p.data.fingerId == touch.fingerId; });
        // Handlers run game code, which may press on: work on a copy, store it back after.
        Pointer pointer;
        bool known = it != g_pointers.end();
        if (known) {
            pointer = *it;
            g_pointers.erase(it);
        }
        switch (touch.phase) {
            case TouchPhase::Began:
                if (known) Release(pointer, false);
                g_pointers.push_back(Press(touch));
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!known) break;  // came down before the interface existed
                Move(pointer, touch.position);
                g_pointers.push_back(pointer);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!known) break;
                if (pointer.taken) g_takenLifted.push_back(pointer.data.fingerId);
                Move(pointer, touch.position);
                Release(pointer, touch.phase == TouchPhase::Ended);
                break;
        }
    }
}

void EventSystem::ProcessOncePerFrame() {
    const Engine* engine = &Engine::Current();
    const int frame = Time::frameCount();
    if (engine == g_lastEngine && frame == g_lastFrame) return;
    // Recorded before Process() runs, so a callback that calls this again in the same frame
    // returns at once.
    g_lastEngine = engine;
    g_lastFrame = frame;
    Process();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        canvas->Refresh();
        CollectHits(canvas->gameObject(), screenPoint, false, hits);
    }
    // For a panel with a button as its child, the walk gives panel, button; reversed, the button
    // comes first and is what Raycast() returns.
    std::reverse(hits.begin(), hits.end());  // drawn last is on top
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::PressTaken(int fingerId) {
    if (std::find(g_takenLifted.begin(), g_takenLifted.end(), fingerId) != g_takenLifted.end()) return true;
    return std::any_of(g_pointers.begin(), g_pointers.end(),
                       [&](const Pointer& p) { return p.data.fingerId == fingerId && p.taken; });
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    for (const Touch& touch : Input::rawTouches())
        if ((fingerId < 0 || touch.fingerId == fingerId) && Raycast(touch.position)) return true;
    return false;
}

void EventSystem::Reset() {
    g_pointers.clear();
    g_takenLifted.clear();
    g_lastEngine = nullptr;
    g_lastFrame = -1;
}

}  // namespace tw
