/*
 * Computes interface rectangles from anchors, pivot and size, and keeps each Transform's local x,
 * y in step with them. Sizes are worked out on demand by recursing up through the parents, while
 * positions are stored and must be synced. Setters therefore run SyncChain first, which takes in
 * outside moves under the old values, then change a field and call Refresh to place this element
 * and those below. The world and screen queries sync the chain before they read a matrix.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace tw {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpEach(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

Canvas* RectTransform::OwnRootCanvas() const {
    Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

// Looks at the direct parent only: under a plain object without a RectTransform, an element is
// laid out against a zero-sized rectangle.
RectTransform* RectTransform::ParentElement() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

RectF RectTransform::rect() const {
    // A root canvas ignores its anchors and size fields and is centred on its origin, which also
    // ends the recursion through parentRect.
    if (const Canvas* canvas = OwnRootCanvas()) {
        const Vector2 size = canvas->size();
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    const RectF parent = parentRect();
    // With anchors 0 to 1, a parent 200 wide and a sizeDelta of -20, the width is 180; a pivot of
    // 0.5 then puts the left edge at -90.
    const Vector2 size = Mul(parent.size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

RectF RectTransform::parentRect() const {
    const RectTransform* parent = ParentElement();
    return parent ? parent->rect() : RectF{};
}

Vector2 RectTransform::AnchorReference() const {
    const RectF parent = parentRect();
    // For a parent spanning -100 to 100, anchors 0 to 1 and a pivot of 0.25, the reference x is
    // -100 + 200 * 0.25 = -50.
    return parent.position() + Mul(parent.size(), LerpEach(m_anchorMin, m_anchorMax, m_pivot));
}

void RectTransform::SyncPosition() {
    if (Canvas* canvas = OwnRootCanvas()) {
        canvas->PlaceOverScreen();
        return;
    }
    Transform& t = transform();
    const Vector2 reference = AnchorReference();
    const Vector2 local = t.localPosition.xy();
    // The first sync, or a move made on the Transform itself: that position is the one to keep.
    if (!m_synced || !(local == m_written)) m_anchoredPosition = local - reference;
    m_synced = true;
    m_written = reference + m_anchoredPosition;
    t.localPosition.x = m_written.x;
    t.localPosition.y = m_written.y;
}

// Gathered from this object upwards and synced in reverse, so a root canvas is placed before its
// elements. Objects without a RectTransform are skipped but do not stop the walk.
void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* element = o->GetComponent<RectTransform>()) chain.push_back(element);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncPosition();
}

void RectTransform::Refresh() {
    SyncPosition();
    RefreshBelow(gameObject());
}

void RectTransform::RefreshBelow(GameObject& object) {
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        // A hidden branch is neither drawn nor hit; whatever reads it syncs its own chain first.
        if (!child.activeSelf()) continue;
        // Refresh comes back here for the element's own children; a plain object is only passed
        // through, so elements deeper down are still reached.
        if (auto* element = child.GetComponent<RectTransform>())
            element->Refresh();
        else
            RefreshBelow(child);
    }
}

Vector2 RectTransform::anchoredPosition() {
    SyncChain();
    return m_anchoredPosition;
}

Vector2 RectTransform::offsetMin() { return anchoredPosition() - Mul(m_sizeDelta, m_pivot); }

Vector2 RectTransform::offsetMax() { return anchoredPosition() + Mul(m_sizeDelta, Vector2{1, 1} - m_pivot); }

void RectTransform::SetAnchorMin(Vector2 value) { SetAnchors(value, m_anchorMax); }

void RectTransform::SetAnchorMax(Vector2 value) { SetAnchors(m_anchorMin, value); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncChain();
    m_anchorMin = min;
    m_anchorMax = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 value) {
    // The anchored position is kept, so the rectangle itself shifts: with both anchors equal,
    // going from pivot 0.5 to 0 moves it right by half its width.
    SyncChain();
    m_pivot = value;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    SyncChain();
    m_sizeDelta = value;
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    SyncChain();
    m_anchoredPosition = value;
    Refresh();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // offsetMin() also syncs the chain. Example: anchored 10, sizeDelta 100 and pivot 0.5 give
    // offsets -40 and 60. Setting -20 makes offset 20, sizeDelta 80 and anchored 20, so the upper
    // offset stays 20 + 40 = 60.
    const Vector2 offset = value - offsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += Mul(offset, Vector2{1, 1} - m_pivot);
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += Mul(offset, m_pivot);
    Refresh();
}

void RectTransform::SetSize(Vector2 size) {
    const RectF parent = parentRect();
    // Solves the size formula in rect() for sizeDelta.
    SetSizeDelta(size - Mul(parent.size(), m_anchorMax - m_anchorMin));
}

std::array<Vector3, 4> RectTransform::LocalRectToWorld(const RectF& local) {
    SyncChain();
    const Matrix4 world = transform().localToWorldMatrix();
    return {world.MultiplyPoint({local.x, local.y, 0.0f}), world.MultiplyPoint({local.x, local.yMax(), 0.0f}),
            world.MultiplyPoint({local.xMax(), local.yMax(), 0.0f}),
            world.MultiplyPoint({local.xMax(), local.y, 0.0f})};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() { return LocalRectToWorld(rect()); }

RectF RectTransform::screenRect() {
    const auto corners = GetWorldCorners();
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    // Rotation or a negative scale can make any corner the outermost one, so all four are
    // compared.
    for (const Vector3& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    // World y grows upwards from the screen's bottom edge; screen rectangles grow downwards from the top.
    return {left, static_cast<float>(Screen::height()) - top, right - left, top - bottom};
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 point) {
    SyncChain();
    return transform().InverseTransformPoint(Vector3(point)).xy();
}

bool RectTransform::ContainsScreenPoint(Vector2 point) {
    SyncChain();
    const Matrix4 world = transform().localToWorldMatrix();
    // Scaled to nothing (a tween starting from zero): nothing to touch, and no inverse to take.
    const float area = world.m[0][0] * world.m[1][1] - world.m[0][1] * world.m[1][0];
    // The determinant is negative for a mirrored element, hence the absolute value.
    if (std::abs(area) < 1e-9f) return false;
    const Vector2 local = world.InverseAffine().MultiplyPoint(Vector3(point)).xy();
    const RectF r = rect();
    // Both far edges count as inside, unlike in RectF::Contains.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace tw
