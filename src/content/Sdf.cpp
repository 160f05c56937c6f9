/*
 * Describes shapes as functions that give a point's signed distance to the outline, negative
 * inside, paired with a box that encloses the shape. Primitives build such a pair from geometry;
 * operators wrap the functions of their inputs in a new one, so a finished shape is a chain of
 * nested calls run again for each point. Functions are captured by value, so a result does not
 * depend on the lifetime of its inputs. Painter looks at pixels in and near the box, so an
 * operation that enlarges a shape has to enlarge its box too.
 */
#include "content/Sdf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tw {
namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vector2 v) { return std::sqrt(Dot(v, v)); }

RectF Grow(RectF r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

RectF Enclose(RectF a, RectF b) {
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.xMax(), b.xMax()) - left, std::max(a.yMax(), b.yMax()) - top};
}

RectF BoundsOf(const std::vector<Vector2>& points) {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (Vector2 p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The shoelace sum. Its sign gives the winding: (0,0), (1,0), (1,1), (0,1) yields +1, the reversed
// order -1.
float SignedArea(const std::vector<Vector2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    return area * 0.5f;
}

}  // namespace

Affine2 Affine2::Rotate(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// The product applies `f` first and this transform second, so the translation of `f` is turned and
// scaled as well.
Affine2 Affine2::operator*(const Affine2& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    // A flattened transform has no inverse; 0 here yields a matrix of zeros instead of infinities.
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Sdf Sdf::Circle(Vector2 center, float radius) {
    return {{center.x - radius, center.y - radius, 2 * radius, 2 * radius},
            [=](Vector2 p) { return Length(p - center) - radius; }};
}

Sdf Sdf::Ellipse(Vector2 center, Vector2 radii) {
    if (std::abs(radii.x - radii.y) < 1e-3f) return Circle(center, radii.x);
    return {{center.x - radii.x, center.y - radii.y, 2 * radii.x, 2 * radii.y}, [=](Vector2 p) {
                // A close approximation that stays smooth at the centre.
                const Vector2 q = p - center;
                // k0 is 1 on the outline, so the result is 0 there. With equal radii r the formula
                // reduces to the exact |q| - r.
                const float k0 = Length({q.x / radii.x, q.y / radii.y});
                const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
                // At the centre both terms vanish and the division would be 0 / 0; the nearest
                // outline is the smaller radius away.
                if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
                return k0 * (k0 - 1.0f) / k1;
            }};
}

Sdf Sdf::RoundRect(RectF rect, float radius) {
    const Vector2 c = rect.center();
    const Vector2 half{rect.w * 0.5f, rect.h * 0.5f};
    const float r = std::min({radius, half.x, half.y});
    return {rect, [=](Vector2 p) {
                // Measures against the rectangle shrunk by r and takes r off again at the end.
                // With half size 10 by 5 and r 2, a point 12 right of the centre gives qx 4, qy -3
                // and a distance of 4 - 2 = 2.
                const float qx = std::abs(p.x - c.x) - half.x + r;
                const float qy = std::abs(p.y - c.y) - half.y + r;
                const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            }};
}

Sdf Sdf::Polygon(std::vector<Vector2> points) {
    const RectF bounds = BoundsOf(points);
    return {bounds, [pts = std::move(points)](Vector2 p) {
                float d = Dot(p - pts[0], p - pts[0]);
                float s = 1.0f;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Vector2 e = pts[j] - pts[i];
                    const Vector2 w = p - pts[i];
                    const Vector2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
                    d = std::min(d, Dot(b, b));
                    const bool c0 = p.y >= pts[i].y, c1 = p.y<pts[j].y, c2 = e.x * w.y> e.y * w.x;
                    // The sign flips for an edge crossed by a horizontal ray from p, so an odd
                    // number of crossings means inside. Testing >= at one end and < at the other
                    // counts a shared corner once.
                    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
                }
                return s * std::sqrt(d);
            }};
}

Sdf Sdf::RoundPolygon(std::vector<Vector2> points, float radius) {
    // Move every edge inwards by the radius, then grow the smaller polygon back: its corners come
    // out as arcs while the straight edges stay in place.
    const float orientation = SignedArea(points) > 0 ? 1.0f : -1.0f;
    const std::size_t n = points.size();
    std::vector<Vector2> inset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
        // Turning the edge direction by a quarter points inside for a positive area; `orientation`
        // flips it for the other winding.
        auto inward = [&](Vector2 from, Vector2 to) {
            Vector2 e = to - from;
            e = e / std::max(Length(e), 1e-6f);
            return Vector2{-e.y, e.x} * orientation;
        };
        const Vector2 n0 = inward(prev, cur), n1 = inward(cur, next);
        const Vector2 bis = n0 + n1;
        // Moving both edges in by the radius shifts the corner along the bisector by radius /
        // cosHalf: 1.41 times the radius at a right angle. The floor of 0.2 limits the shift to 5
        // times the radius on sharp spikes.
        const float cosHalf = std::max(Dot(bis / std::max(Length(bis), 1e-6f), n0), 0.2f);
        inset[i] = cur + bis / std::max(Length(bis), 1e-6f) * (radius / cosHalf);
    }
    return Polygon(std::move(inset)).Grown(radius);
}

// 0 degrees points to +x and 90 to +y, so with y downwards -90 is straight up.
Vector2 Polar(float degrees, float radius) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    return {std::cos(r) * radius, std::sin(r) * radius};
}

Sdf Sdf::RoundStar(Vector2 center, float outerRadius, float innerRadius, float round) {
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(center + Polar(-90.0f + 36.0f * i, i % 2 == 0 ? outerRadius : innerRadius));
    return RoundPolygon(points, round);
}

Sdf Sdf::Star(Vector2 center, float outerRadius, float innerRadius, int points, float degrees) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        const float a = (degrees - 90.0f + 180.0f * i / points) * kPi / 180.0f;
        pts.push_back(center + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return Polygon(std::move(pts));
}

Sdf Sdf::Capsule(Vector2 from, Vector2 to, float radius) {
    const RectF box = Grow(BoundsOf({from, to}), radius);
    return {box, [=](Vector2 p) {
                const Vector2 pa = p - from, ba = to - from;
                const float len = Dot(ba, ba);
                // Position along the segment, clamped so the ends come out round. Equal ends give
                // 0 and the shape becomes a circle.
                const float h = len > 0 ? std::clamp(Dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
                return Length(pa - ba * h) - radius;
            }};
}

Sdf Sdf::Arc(Vector2 center, float radius, float startDegrees, float sweepDegrees, float thickness) {
    const float half = thickness * 0.5f;
    const float a0 = startDegrees * kPi / 180.0f, a1 = (startDegrees + sweepDegrees) * kPi / 180.0f;
    const Vector2 e0 = center + Vector2{std::cos(a0), std::sin(a0)} * radius;
    const Vector2 e1 = center + Vector2{std::cos(a1), std::sin(a1)} * radius;
    return {Grow({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, half), [=](Vector2 p) {
                const Vector2 q = p - center;
                float rel = std::atan2(q.y, q.x) * 180.0f / kPi - startDegrees;
                // Brings the angle into 0 to 360: start 300 and a point at -30 give -330, then 30.
                // A sweep therefore has to be positive.
                rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
                if (rel <= sweepDegrees) return std::abs(Length(q) - radius) - half;
                return std::min(Length(p - e0), Length(p - e1)) - half;
            }};
}

// Fewer than two points give no parts and so a shape that covers nothing.
Sdf Sdf::Polyline(const std::vector<Vector2>& points, float radius) {
    std::vector<Sdf> parts;
    for (std::size_t i = 1; i < points.size(); ++i)
        parts.push_back(Capsule(points[i - 1], points[i], radius));
    return Union(parts);
}

// Replaces a costly shape by a table of its distances over 0 to width and 0 to height, read back
// by bilinear interpolation. `spacing` is the gap between samples in pixels, and `band` widens the
// zone around the outline that gets exact samples.
Sdf Sdf::Baked(int width, int height, float band, int spacing) const {
    const float gap = static_cast<float>(std::max(spacing, 1));
    const int gw = static_cast<int>(std::ceil(width / gap)) + 1,
              gh = static_cast<int>(std::ceil(height / gap)) + 1;
    auto grid = std::make_shared<std::vector<float>>(static_cast<std::size_t>(gw) * gh);
    auto at = [gap](int gx, int gy) { return Vector2{(gx + 0.5f) * gap, (gy + 0.5f) * gap}; };
    // Sample the corners of 8-sample cells first; the distance changes by at most one pixel per
    // pixel, so a cell whose corners are all far from the outline needs no exact samples inside.
    constexpr int kCell = 8;
    const float reach = band + kCell * gap * 1.5f;
    const int cellsX = (gw + kCell - 1) / kCell, cellsY = (gh + kCell - 1) / kCell;
    std::vector<float> corners(static_cast<std::size_t>(cellsX + 1) * (cellsY + 1));
    for (int cy = 0; cy <= cellsY; ++cy)
        for (int cx = 0; cx <= cellsX; ++cx)
            corners[static_cast<std::size_t>(cy) * (cellsX + 1) + cx] = distance(at(cx * kCell, cy * kCell));
    for (int cy = 0; cy < cellsY; ++cy)
        for (int cx = 0; cx < cellsX; ++cx) {
            const float* row0 = &corners[static_cast<std::size_t>(cy) * (cellsX + 1) + cx];
            const float* row1 = row0 + cellsX + 1;
            const float c00 = row0[0], c10 = row0[1], c01 = row1[0], c11 = row1[1];
            // Corners on different sides mean the outline passes through the cell, so they must
            // agree in sign as well as being far away.
            const bool far = std::min({std::abs(c00), std::abs(c10), std::abs(c01), std::abs(c11)}) > reach &&
                             ((c00 > 0) == (c11 > 0)) && ((c10 > 0) == (c01 > 0)) && ((c00 > 0) == (c10 > 0));
            for (int y = cy * kCell; y < std::min(gh, (cy + 1) * kCell); ++y)
                for (int x = cx * kCell; x < std::min(gw, (cx + 1) * kCell); ++x) {
                    float d;
                    if (far) {
                        const float tx = (x - cx * kCell) / static_cast<float>(kCell);
                        const float ty = (y - cy * kCell) / static_cast<float>(kCell);
                        d = (c00 * (1 - tx) + c10 * tx) * (1 - ty) + (c01 * (1 - tx) + c11 * tx) * ty;
                    } else {
                        d = distance(at(x, y));
                    }
                    (*grid)[static_cast<std::size_t>(y) * gw + x] = d;
                }
        }
    // The shared pointer keeps the table alive and lets copies of the shape use one table.
    return {bounds, [grid, gw, gh, gap](Vector2 p) {
                // Undoes `at`, where sample 0 lies half a step in; points off the table take the
                // value at its rim.
                const float fx = std::clamp(p.x / gap - 0.5f, 0.0f, gw - 1.0f);
                const float fy = std::clamp(p.y / gap - 0.5f, 0.0f, gh - 1.0f);
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                const int x1 = std::min(x0 + 1, gw - 1), y1 = std::min(y0 + 1, gh - 1);
                const float tx = fx - x0, ty = fy - y0;
                const float* g = grid->data();
                const float top = g[y0 * gw + x0] * (1 - tx) + g[y0 * gw + x1] * tx;
                const float bottom = g[y1 * gw + x0] * (1 - tx) + g[y1 * gw + x1] * tx;
                return top + (bottom - top) * ty;
            }};
}

Sdf Sdf::Translated(Vector2 offset) const {
    return {{bounds.x + offset.x, bounds.y + offset.y, bounds.w, bounds.h},
            [f = distance, offset](Vector2 p) { return f(p - offset); }};
}

Sdf Sdf::Transformed(const Affine2& m) const {
    const std::vector<Vector2> corners{m.Apply({bounds.x, bounds.y}), m.Apply({bounds.xMax(), bounds.y}),
                                       m.Apply({bounds.x, bounds.yMax()}),
                                       m.Apply({bounds.xMax(), bounds.yMax()})};
    const Affine2 inv = m.Inverse();
    // Distances measured before the transform are scaled by the square root of the area change:
    // exact for even scaling (2 by 2 gives 2), a compromise for 4 by 1, which also gives 2.
    const float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    return {BoundsOf(corners), [f = distance, inv, scale](Vector2 p) { return f(inv.Apply(p)) * scale; }};
}

Sdf Sdf::Grown(float amount) const {
    // A negative amount shrinks the shape but leaves the box, which is then merely larger than
    // needed.
    return {Grow(bounds, std::max(amount, 0.0f)),
            [f = distance, amount](Vector2 p) { return f(p) - amount; }};
}

Sdf Sdf::Shell(float width) const {
    const float half = width * 0.5f;
    // Dropping the sign measures from the outline on both sides: a circle of radius 10 with width
    // 4 becomes a ring from 8 to 12.
    return {Grow(bounds, half), [f = distance, half](Vector2 p) { return std::abs(f(p)) - half; }};
}

Sdf Sdf::Union(const Sdf& a, const Sdf& b) {
    return {Enclose(a.bounds, b.bounds),
            [fa = a.distance, fb = b.distance](Vector2 p) { return std::min(fa(p), fb(p)); }};
}

Sdf Sdf::SmoothUnion(const Sdf& a, const Sdf& b, float k) {
    // The blend lowers the distance by up to k / 4, reached where both inputs are equal (3 pixels
    // for k = 12), so the box grows by that. Beyond a difference of k it is a plain union.
    return {Grow(Enclose(a.bounds, b.bounds), k * 0.25f), [fa = a.distance, fb = b.distance, k](Vector2 p) {
                const float da = fa(p), db = fb(p);
                const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
                return db + (da - db) * h - k * h * (1.0f - h);
            }};
}

Sdf Sdf::Intersect(const Sdf& a, const Sdf& b) {
    return {RectF::Intersect(a.bounds, b.bounds),
            [fa = a.distance, fb = b.distance](Vector2 p) { return std::max(fa(p), fb(p)); }};
}

Sdf Sdf::Subtract(const Sdf& a, const Sdf& cut) {
    // Negating a distance swaps inside and outside. Cutting cannot enlarge `a`, so its box still
    // holds.
    return {a.bounds, [fa = a.distance, fb = cut.distance](Vector2 p) { return std::max(fa(p), -fb(p)); }};
}

Sdf Sdf::Union(const std::vector<Sdf>& shapes) {
    if (shapes.empty()) return {{}, [](Vector2) { return std::numeric_limits<float>::max(); }};
    RectF box = shapes.front().bounds;
    for (const Sdf& s : shapes) box = Enclose(box, s.bounds);
    std::vector<Sdf> copy = shapes;
    return {box, [parts = std::move(copy)](Vector2 p) {
                float d = std::numeric_limits<float>::max();
                for (const Sdf& s : parts) {
                    // A point far outside a part's box cannot be nearer to it than to the box.
                    const float dx = std::max({s.bounds.x - p.x, p.x - s.bounds.xMax(), 0.0f});
                    const float dy = std::max({s.bounds.y - p.y, p.y - s.bounds.yMax(), 0.0f});
                    // d starts so large that its square is infinite, so the first part is
                    // measured. Once d is 0 or less, parts whose box misses the point are skipped.
                    // This relies on the boxes enclosing their parts.
                    if ((dx > 0 || dy > 0) && (d <= 0 || dx * dx + dy * dy >= d * d)) continue;
                    d = std::min(d, s.distance(p));
                }
                return d;
            }};
}

}  // namespace tw
