#pragma once
#include <algorithm>

#include "engine/Vector2.h"

namespace tw {

/// A rectangle of floats: x, y of one corner, w, h the size. Screen rectangles use the top-left
/// corner with y down; world rectangles say so where they are used.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr RectF() = default;
    constexpr RectF(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {w, h}; }
    constexpr Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool empty() const { return w <= 0.0f || h <= 0.0f; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const RectF&) const = default;

    /// The overlap of two rectangles; empty (w or h of 0) when they do not overlap.
    static constexpr RectF Intersect(const RectF& a, const RectF& b) {
        const float left = std::max(a.x, b.x);
        const float top = std::max(a.y, b.y);
        const float right = std::min(a.xMax(), b.xMax());
        const float bottom = std::min(a.yMax(), b.yMax());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
};

}  // namespace tw
