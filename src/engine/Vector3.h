/*
 * Provides a float triple with the same constexpr arithmetic as Vector2, plus conversions to and
 * from it. Angles and scales get no special treatment: all operations work on plain components.
 */
#pragma once
#include <cmath>

#include "engine/Vector2.h"

namespace tw {

/// A 3D vector: positions, Euler angles in degrees, scales.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // z stays 0 through its member initializer. Being explicit, it keeps a Vector2 from turning
    // into a Vector3 unnoticed.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison, so values that went through a matrix and back may differ slightly from the
    // originals.
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // t is not clamped, and Euler angles don't take the short way round: 350 to 10 at t = 0.5
    // gives 180, not 0.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Component-wise product (scales).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace tw
