/*
 * Works out the colour of a flat or gradient fill at one point. The factories pack either a line
 * or a centre and radius into the same two vectors. At turns a point into a position along the
 * gradient, and Sample blends the two stops around that position.
 */
#include "content/Paint.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {
Color Sample(const std::vector<std::pair<float, Color>>& stops, float t) {
    // Points before the first stop take its colour. The list must hold at least one stop, in
    // rising order of position.
    if (t <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            const float local = span > 0 ? (t - stops[i - 1].first) / span : 1.0f;
            return Color::Lerp(stops[i - 1].second, stops[i].second, local);
        }
    }
    return stops.back().second;
}
}  // namespace

Paint Paint::Linear(Vector2 from, Vector2 to, Color first, Color last) {
    return Linear(from, to, {{0.0f, first}, {1.0f, last}});
}

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<std::pair<float, Color>> stops) {
    Paint p(stops.front().second);
    p.kind = Kind::linear;
    p.from = from;
    p.to = to;
    p.stops = std::move(stops);
    return p;
}

Paint Paint::Radial(Vector2 center, float radius, Color inner, Color outer) {
    return Radial(center, radius, {{0.0f, inner}, {1.0f, outer}});
}

Paint Paint::Radial(Vector2 center, float radius, std::vector<std::pair<float, Color>> stops) {
    Paint p(stops.front().second);
    p.kind = Kind::radial;
    p.from = center;
    p.to = {radius, 0};
    p.stops = std::move(stops);
    return p;
}

Color Paint::At(Vector2 p) const {
    switch (kind) {
        case Kind::solid:
            return color;
        case Kind::linear: {
            const Vector2 axis = to - from;
            const float len2 = axis.sqrMagnitude();
            // Projects the point onto the axis: from (0, 0) to (0, 10), y = 5 gives 50 / 100 =
            // 0.5. Equal ends would divide by zero, so they give 0.
            const float t = len2 > 0 ? ((p.x - from.x) * axis.x + (p.y - from.y) * axis.y) / len2 : 0.0f;
            return Sample(stops, t);
        }
        case Kind::radial:
            return Sample(stops, to.x > 0 ? Vector2::Distance(p, from) / to.x : 0.0f);
    }
    return color;
}

}  // namespace tw
