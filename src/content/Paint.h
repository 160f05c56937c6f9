#pragma once
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"

namespace tw {

/// What fills a shape: a flat colour, or a linear or radial gradient over colour stops (pixel space).
struct Paint {
    enum class Kind { solid, linear, radial };

    Kind kind = Kind::solid;
    Color color;
    Vector2 from;  ///< linear: where the first stop lies; radial: the centre
    Vector2 to;    ///< linear: where the last stop lies; radial: x is the radius
    std::vector<std::pair<float, Color>> stops;

    Paint(Color c = Color::white()) : color(c) {}  // NOLINT: a colour is the common paint
    static Paint Linear(Vector2 from, Vector2 to, Color first, Color last);
    static Paint Linear(Vector2 from, Vector2 to, std::vector<std::pair<float, Color>> stops);
    static Paint Vertical(float top, float bottom, Color first, Color last) {
        return Linear({0, top}, {0, bottom}, first, last);
    }
    static Paint Radial(Vector2 center, float radius, Color inner, Color outer);
    static Paint Radial(Vector2 center, float radius, std::vector<std::pair<float, Color>> stops);

    Color At(Vector2 p) const;
};

}  // namespace tw
