/*
 * Moves a content rectangle inside a view rectangle by finger, by code or by its own speed.
 * UpdateBounds measures both in the view's local space, and CalculateOffset and the normalized
 * position work from those bounds, so they must be refreshed before either is used. Drag events
 * place the content from where the drag began, while LateUpdate measures its speed, lets it coast
 * or spring back after release, and tells the listeners when the normalized position has changed.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace tw {
namespace {
// Returns a reference, so one loop over axes 0 and 1 can write x and y; At serves temporaries and
// const vectors, which cannot bind here.
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The pull past an end shrinks the further it goes, so the content never leaves the view entirely.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // A pull of 100 in a view of 500 gives 1 - 1/1.11, about 0.099, so the content goes about 49.5
    // past its end. However long the pull, the result stays below viewSize.
    const float pull = 1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f);
    return pull * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` (the common engines' SmoothDamp without a speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {  // overshot: land on the target
        output = target;
        velocity = 0.0f;
    }
    return output;
}
// The smallest box around `of` in the view's local space.
void ExtentIn(RectTransform& view, RectTransform& of, Vector2& min, Vector2& max) {
    const auto corners = of.GetWorldCorners();
    // Seeded from a real corner, not from zero, which would stretch the box to the view's origin.
    min = max = view.ScreenPointToLocal(corners[0].xy());
    for (const Vector3& corner : corners) {
        const Vector2 p = view.ScreenPointToLocal(corner.xy());
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}
}  // namespace

RectTransform* ScrollRect::ViewRect() { return viewport ? viewport.get() : &RectTransform::Of(gameObject()); }

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    const RectF r = view->rect();
    m_view = {r.position(), r.position() + r.size()};
    if (!content) {
        // Without content nothing is hidden, so the normalized position comes out as zero.
        m_content = m_view;
        return;
    }
    Vector2 min, max;
    ExtentIn(*view, *content, min, max);
    Vector2 size = max - min;
    Vector2 centre = (min + max) * 0.5f;
    const Vector2 viewSize = m_view.size();
    const Vector2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = At(viewSize, a) - Along(size, a);
        if (excess > 0.0f) {
            // Shifting the centre keeps the pivot's point in place while the box grows. With pivot
            // y 1, height 200 and a view of 500, the centre drops by 150 and the top edge stays
            // where it was.
            Along(centre, a) -= excess * (At(pivot, a) - 0.5f);
            Along(size, a) = At(viewSize, a);
        }
    }
    m_content = {centre - size * 0.5f, centre + size * 0.5f};
}

// Works on the bounds of the last UpdateBounds, shifted by `delta`, without moving anything. As
// the content box is never smaller than the view, a gap can open at only one end of an axis. Gaps
// within 0.001 count as none.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = m_content.min + delta;
    const Vector2 max = m_content.max + delta;
    if (horizontal) {
        const float minOffset = m_view.min.x - min.x;
        const float maxOffset = m_view.max.x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = m_view.min.y - min.y;
        const float maxOffset = m_view.max.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Needs `content` to be set, which the callers check. The bounds are measured again after a move,
// so a following CalculateOffset sees the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 result;
    for (int a = 0; a < 2; ++a) {
        const float contentSize = Along(m_content.max, a) - Along(m_content.min, a);
        const float viewSize = Along(m_view.max, a) - Along(m_view.min, a);
        const float hidden = contentSize - viewSize;
        // Nothing to scroll, and no division by a hidden length near zero: the answer is just
        // which side of the view's edge the content starts on.
        if (hidden <= 0.001f)
            Along(result, a) = Along(m_view.min, a) > Along(m_content.min, a) ? 1.0f : 0.0f;
        else
            Along(result, a) = (Along(m_view.min, a) - Along(m_content.min, a)) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

// The inverse of normalizedPosition: with a view from 0 to 500 and content 1000 long, 0.6 puts the
// content's start at -300. The value is not clamped, so one outside 0 to 1 places the content past
// an end.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    const float hidden = (Along(m_content.max, axis) - Along(m_content.min, axis)) -
                         (Along(m_view.max, axis) - Along(m_view.min, axis));
    const float contentMin = Along(m_view.min, axis) - value * hidden;
    const float move = contentMin - Along(m_content.min, axis);
    if (std::abs(move) <= 0.01f) return;
    // Code may scroll an axis that fingers may not.
    Vector2 position = content->anchoredPosition();
    Along(position, axis) += move;
    content->SetAnchoredPosition(position);
    // Otherwise leftover coasting would carry the content away from the position just set.
    Along(m_velocity, axis) = 0.0f;
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // During a drag the finger alone places the content; coasting and springing wait for the
    // release.
    if (dt > 0.0f && !m_dragging && (!(offset == Vector2{}) || !(m_velocity == Vector2{}))) {
        const Vector2 start = content->anchoredPosition();
        Vector2 position = start;
        for (int a = 0; a < 2; ++a) {
            float& speed = Along(m_velocity, a);
            const float pastEnd = At(offset, a);
            // The spring starts from the current coasting speed, so a flick runs on smoothly past
            // the end before it turns back.
            if (movementType == MovementType::Elastic && pastEnd != 0.0f) {
                Along(position, a) =
                    SmoothDamp(Along(position, a), Along(position, a) + pastEnd, speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of the frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                speed *= std::pow(decelerationRate, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                Along(position, a) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        // The bounds still describe `start`, so the step is passed as a delta and cut back to the
        // end it would cross.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - start);
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = content->anchoredPosition();
    if (m_dragging && inertia && dt > 0.0f) {
        const Vector2 measured = (now - m_previousPosition) / dt;
        // Blends in a share of this frame's speed, 0.2 at a dt of 0.02, so one uneven frame before
        // release does not decide the coasting speed.
        m_velocity = Vector2::Lerp(m_velocity, measured, std::min(1.0f, dt * 10.0f));
    }
    // Kept up to date outside drags too, so the first measurement of a drag covers one frame only.
    m_previousPosition = now;
    const Vector2 normalized = normalizedPosition();
    if (normalized == m_lastNotified) return;
    m_lastNotified = normalized;
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners)
        if (listener) listener(normalized);
}

void ScrollRect::ScrollToShow(RectTransform& element) {
    if (!content) return;
    UpdateBounds();
    RectTransform* view = ViewRect();
    Vector2 min, max;
    ExtentIn(*view, element, min, max);
    Vector2 move;
    const bool scrolls[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!scrolls[a]) continue;
        const float viewMin = At(m_view.min, a), viewMax = At(m_view.max, a);
        // Too large to fit: y is aligned at the top, x at the left. Otherwise only the edge that
        // sticks out counts: an element from 450 to 600 in a view from 0 to 500 moves by -100.
        if (At(max, a) - At(min, a) > viewMax - viewMin)
            Along(move, a) = a == 1 ? viewMax - At(max, a) : viewMin - At(min, a);
        else if (At(max, a) > viewMax)
            Along(move, a) = viewMax - At(max, a);
        else if (At(min, a) < viewMin)
            Along(move, a) = viewMin - At(min, a);
    }
    if (move == Vector2{}) return;
    m_velocity = {};
    SetContentAnchoredPosition(content->anchoredPosition() + move);
}

void ScrollRect::ScrollBy(Vector2 delta) {
    if (!content) return;
    UpdateBounds();
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    m_velocity = {};
    // Not past either end, whatever the movement type allows a finger.
    const MovementType kept = movementType;
    // CalculateOffset reports no limit for Unrestricted, hence the switch around the call. With 30
    // left to scroll and a delta of 50, `stop` is -20 and the content moves 30.
    movementType = MovementType::Clamped;
    const Vector2 stop = CalculateOffset(delta);
    movementType = kept;
    SetContentAnchoredPosition(content->anchoredPosition() + delta + stop);
}

// The search starts at the parent, so a ScrollRect on `object` itself does not count. The inner
// walk requires the content to be `object` or one of its ancestors; something inside the view's
// object but beside the content is passed over and the search goes on upward.
ScrollRect* ScrollRect::Holding(GameObject& object) {
    for (GameObject* o = object.parent(); o; o = o->parent()) {
        ScrollRect* list = o->GetComponent<ScrollRect>();
        if (!list || !list->isActiveAndEnabled() || !list->content) continue;
        for (GameObject* up = &object; up && up != o; up = up->parent())
            if (up == &list->content->gameObject()) return list;
    }
    return nullptr;
}

void ScrollRect::OnDisable() {
    // Later OnDrag calls are then ignored until a new drag begins.
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (!content || !isActiveAndEnabled()) return;
    UpdateBounds();
    // From where the finger came down, so the content stays under it once the drag threshold is passed.
    m_pointerStart = ViewRect()->ScreenPointToLocal(event.pressPosition);
    m_contentStart = content->anchoredPosition();
    m_velocity = {};
    m_dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!m_dragging || !content) return;
    UpdateBounds();
    const Vector2 pointerDelta = ViewRect()->ScreenPointToLocal(event.position) - m_pointerStart;
    // Always counted from the start of the drag, so the rubber resistance is not applied again on
    // top of the previous event's result.
    Vector2 position = m_contentStart + pointerDelta;
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // `offset` has just put the content exactly at its end; this lets it back out by the
        // softened part of the pull.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_view.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_view.size().y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left as measured, for LateUpdate to coast on.
void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

}  // namespace tw
