#pragma once
#include <functional>
#include <vector>

#include "engine/RectF.h"
#include "engine/Vector2.h"

namespace tw {

/// A 2D affine map p' = (a x + c y + tx, b x + d y + ty): places a shape drawn in its own units.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Clockwise on screen (y points down), in degrees.
    static Affine2 Rotate(float degrees);
    /// This map applied after `first`.
    Affine2 operator*(const Affine2& first) const;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 Inverse() const;
};

/// The point at `radius` in the direction `degrees` (clockwise on screen from the x axis).
Vector2 Polar(float degrees, float radius);

/// A shape as a signed distance field in pixels (negative inside) together with the box it covers.
/// Coverage comes from the distance, so every edge is anti-aliased and outlines, glows and soft
/// shadows are one offset away.
struct Sdf {
    RectF bounds;
    std::function<float(Vector2)> distance;

    float operator()(Vector2 p) const { return distance(p); }

    static Sdf Circle(Vector2 center, float radius);
    static Sdf Ellipse(Vector2 center, Vector2 radii);
    static Sdf RoundRect(RectF rect, float radius);
    /// Any simple polygon, exact distance.
    static Sdf Polygon(std::vector<Vector2> points);
    /// A polygon with its corners rounded by `radius` (the outline stays where the points say).
    static Sdf RoundPolygon(std::vector<Vector2> points, float radius);
    static Sdf Star(Vector2 center, float outerRadius, float innerRadius, int points, float degrees = 0.0f);
    /// A five-pointed star, point up, as one polygon with rounded corners.
    static Sdf RoundStar(Vector2 center, float outerRadius, float innerRadius, float round);
    static Sdf Capsule(Vector2 from, Vector2 to, float radius);
    /// A thick circular arc from `startDegrees` sweeping `sweepDegrees` clockwise, round caps.
    static Sdf Arc(Vector2 center, float radius, float startDegrees, float sweepDegrees, float thickness);
    /// A smooth stroke through the points (a chain of capsules).
    static Sdf Polyline(const std::vector<Vector2>& points, float radius);

    /// The same shape sampled once on a grid over a canvas of that size, `spacing` pixels apart,
    /// and read back by interpolation: close within `band` pixels of the outline, rough further
    /// out. For a complex shape that several fills reuse; a smooth outline can take a coarser grid.
    Sdf Baked(int width, int height, float band, int spacing = 1) const;

    Sdf Translated(Vector2 offset) const;
    Sdf Transformed(const Affine2& localToPixels) const;
    /// Grows (positive) or shrinks (negative) the shape by `amount` pixels.
    Sdf Grown(float amount) const;
    /// The band of `width` pixels centred on the outline.
    Sdf Shell(float width) const;

    static Sdf Union(const Sdf& a, const Sdf& b);
    /// A union blended over `k` pixels, for soft joins (cheeks, feet into a body).
    static Sdf SmoothUnion(const Sdf& a, const Sdf& b, float k);
    static Sdf Intersect(const Sdf& a, const Sdf& b);
    static Sdf Subtract(const Sdf& a, const Sdf& cut);
    static Sdf Union(const std::vector<Sdf>& shapes);
};

}  // namespace tw
