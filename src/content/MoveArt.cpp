/*
 * Paints a move's symbol on a fresh square canvas, back to front: shadow, outlined white plate,
 * then the sign. The same enum value picks the sign's colour, its shape and, through Name, the
 * label of the finished bitmap. No state is kept between calls.
 */
#include "content/MoveArt.h"

#include <string>

#include "content/ColorTools.h"
#include "content/Painter.h"
#include "content/Sdf.h"

namespace tw {

Bitmap MoveArt::Symbol(MoveSymbol move) {
    using namespace ColorTools;
    constexpr float n = kSize;
    const Vector2 c{n * 0.5f, n * 0.5f};
    const Color ink = Color::Hex(0x3A3355);
    const Color sign = move == MoveSymbol::walk ? Color::Hex(0x2E9E5B)
                       : move == MoveSymbol::jump ? Color::Hex(0x2F7FD8)
                                                  : Color::Hex(0xE0762E);
    Painter p(kSize, kSize);
    const Sdf plate = Sdf::Circle(c, n * 0.42f);
    p.DropShadow(plate, {0, 4}, 5, Color(0.08f, 0.05f, 0.18f, 0.35f));
    p.FillOutlined(plate, Color::white(), ink, 5);
    switch (move) {
        case MoveSymbol::walk:
            // A finger's tap: a dot in a ring.
            p.Fill(Sdf::Circle(c, 13), sign);
            p.Fill(Sdf::Circle(c, 30).Shell(4.5f), sign);
            break;
        case MoveSymbol::jump:
        case MoveSymbol::crouch: {
            // Canvas y grows downwards, so -1 points the arrow up. For a jump the centre is y 64:
            // the tip lies at 30, the head's base at 62, and the shaft's axis runs from 60 to 96,
            // starting inside the head so the union has no gap.
            const float dir = move == MoveSymbol::jump ? -1.0f : 1.0f;
            const Vector2 tip{c.x, c.y + dir * 34};
            const Sdf head = Sdf::RoundPolygon({tip, {c.x - 28, c.y + dir * 2}, {c.x + 28, c.y + dir * 2}}, 4);
            const Sdf shaft = Sdf::Capsule({c.x, c.y + dir * 4}, {c.x, c.y - dir * 32}, 10);
            p.Fill(Sdf::Union(head, shaft), sign);
            break;
        }
    }
    return p.ToBitmap(std::string("Move_") + std::string(Name(move)));
}

std::string_view MoveArt::Name(MoveSymbol move) {
    switch (move) {
        case MoveSymbol::walk:
            return "walk";
        case MoveSymbol::jump:
            return "jump";
        case MoveSymbol::crouch:
            return "crouch";
    }
    // Reached only by a value outside the enum.
    return {};
}

}  // namespace tw
