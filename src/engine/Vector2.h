/*
 * Provides a small float pair with constexpr arithmetic, passed by value. The compound operators
 * are built on the binary ones, so the component math is written once.
 */
#pragma once
#include <cmath>

namespace tw {

/// A 2D vector: touch positions in pixels, sizes, 2D offsets.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of both components, with no tolerance for rounding.
    constexpr bool operator==(const Vector2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing lengths without the square root; compare it with a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace tw
