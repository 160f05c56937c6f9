/*
 * Draws the white motif of one badge from distance shapes on a transparent square of 96 pixels. A
 * switch on the index picks the drawing, and its coordinates are offsets from the centre c, so a
 * motif stays centred if the canvas size changes. Within a motif the order of the fills matters:
 * white areas come first and ink details go over them, since a later fill covers an earlier one.
 * The painter is then turned into a bitmap whose name carries the index.
 */
#include "content/BadgeArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/Painter.h"
#include "content/Sdf.h"

namespace tw {

// The index is not checked beforehand: the switch's default takes whatever has no motif, and the
// name still carries the raw number, so index 20 gives a star named Badge_20.
Bitmap BadgeArt::Motif(int index) {
    constexpr float n = kSize;
    const Vector2 c{n * 0.5f, n * 0.5f};
    const Color white = Color::white();
    // The holes and details are cut with a soft ink, so the motif reads on every badge colour.
    const Color ink{0.1f, 0.06f, 0.22f, 0.55f};
    Painter p(kSize, kSize);
    // Three chevrons pointing up (dir 1) or down (-1); y grows downwards.
    auto chevrons = [&](float dir) {
        // With dir 1 the stroke ends lie at y 70, 50 and 30 and each tip 18 higher; with dir -1
        // the ends lie at 26, 46 and 66 and each tip 18 lower. The one sign thus mirrors the whole
        // stack about the centre row.
        for (int i = 0; i < 3; ++i) {
            const float y = c.y + dir * (22 - i * 20.0f);
            p.Fill(Sdf::Polyline({{c.x - 26, y}, {c.x, y - dir * 18}, {c.x + 26, y}}, 5.5f), white);
        }
    };
    switch (index) {
        case 0: {  // the lesson learnt: an open book
            // The two pages are one outline mirrored by the sign of side; both share the edge at
            // c.x, which the ink spine then covers.
            for (float side : {-1.0f, 1.0f})
                p.Fill(Sdf::RoundPolygon({{c.x, c.y - 18}, {c.x + side * 36, c.y - 26}, {c.x + side * 36, c.y + 22},
                                          {c.x, c.y + 28}},
                                         3),
                       white);
            p.Fill(Sdf::Capsule({c.x, c.y - 18}, {c.x, c.y + 28}, 1.6f), ink);
            // Three lines of writing on each page, 11 pixels apart. Their outer ends sit 4 pixels
            // higher than the inner ones, to follow the slope of the page.
            for (float side : {-1.0f, 1.0f})
                for (int l = 0; l < 3; ++l)
                    p.Fill(Sdf::Capsule({c.x + side * 8, c.y - 8 + l * 11.0f},
                                        {c.x + side * 28, c.y - 12 + l * 11.0f}, 1.4f),
                           ink);
            break;
        }
        case 1:  // jumps in a row: arrows up
            chevrons(1);
            break;
        case 2:  // ducks in a row: arrows down
            chevrons(-1);
            break;
        case 3: {  // a matter of time: an hourglass
            p.Fill(Sdf::RoundRect({c.x - 28, c.y - 36, 56, 8}, 3), white);
            p.Fill(Sdf::RoundRect({c.x - 28, c.y + 28, 56, 8}, 3), white);
            // The two halves share a 6 pixel edge on the centre row, which makes the neck. Shell
            // keeps only the outline of the glass, so the sand below needs a fill of its own.
            const Sdf glass = Sdf::Union(Sdf::Polygon({{c.x - 22, c.y - 28}, {c.x + 22, c.y - 28}, {c.x + 3, c.y}, {c.x - 3, c.y}}),
                                         Sdf::Polygon({{c.x - 3, c.y}, {c.x + 3, c.y}, {c.x + 22, c.y + 28}, {c.x - 22, c.y + 28}}));
            p.Fill(glass.Shell(2.5f), white);
            p.Fill(Sdf::Polygon({{c.x - 16, c.y + 26}, {c.x + 16, c.y + 26}, {c.x, c.y + 10}}), white);
            break;
        }
        case 4: {  // a nice long jump: a long arc, a figure at its end
            // Angles run clockwise on the canvas because y grows downwards, so a sweep of 140 from
            // 200 passes through 270, the top, and ends at the right, next to the figure's circle.
            p.Fill(Sdf::Arc({c.x, c.y + 26}, 34, 200, 140, 4.0f), white);
            p.Fill(Sdf::Circle({c.x + 30, c.y + 10}, 8), white);
            p.Fill(Sdf::RoundRect({c.x - 40, c.y + 26, 80, 7}, 3), white);
            break;
        }
        case 5: {  // rich kid: a stack of coins
            for (int i = 0; i < 4; ++i) {
                // Coins are 12 high and placed 14 apart, which leaves a gap of 2 pixels between
                // them. Odd coins shift 4 to the right, so the stack looks uneven; the ink line
                // follows the same shift.
                const Sdf coin = Sdf::RoundRect({c.x - 26 + (i % 2) * 4.0f, c.y + 22 - i * 14.0f, 52, 12}, 6);
                p.Fill(coin, white);
                p.Fill(Sdf::Capsule({c.x - 16 + (i % 2) * 4.0f, c.y + 28 - i * 14.0f},
                                    {c.x + 16 + (i % 2) * 4.0f, c.y + 28 - i * 14.0f}, 1.2f),
                       ink);
            }
            break;
        }
        case 6:  // what came first: an egg
            // The wide lower ellipse and the narrower upper one are blended, which gives the egg
            // its pointed end without a visible seam.
            p.Fill(Sdf::SmoothUnion(Sdf::Ellipse({c.x, c.y + 8}, {26, 28}), Sdf::Ellipse({c.x, c.y - 10}, {19, 26}), 10),
                   white);
            p.Fill(Sdf::Ellipse({c.x - 9, c.y - 12}, {5, 8}), ink);
            break;
        case 7: {  // pranked: a grin with a wink
            const Sdf face = Sdf::Circle(c, 34);
            p.Fill(face, white);
            p.Fill(Sdf::Circle({c.x - 12, c.y - 8}, 5), ink);
            p.Fill(Sdf::Capsule({c.x + 6, c.y - 8}, {c.x + 18, c.y - 8}, 2.2f), ink);
            p.Fill(Sdf::Arc({c.x, c.y + 2}, 18, 20, 140, 3.0f), ink);
            break;
        }
        case 8: {  // eureka: a light bulb
            p.Fill(Sdf::SmoothUnion(Sdf::Circle({c.x, c.y - 8}, 24), Sdf::RoundRect({c.x - 12, c.y + 8, 24, 18}, 4), 8),
                   white);
            p.Fill(Sdf::RoundRect({c.x - 11, c.y + 28, 22, 5}, 2), white);
            p.Fill(Sdf::RoundRect({c.x - 8, c.y + 35, 16, 5}, 2), white);
            p.Fill(Sdf::Polyline({{c.x - 8, c.y + 4}, {c.x - 4, c.y - 10}, {c.x, c.y}, {c.x + 4, c.y - 10}, {c.x + 8, c.y + 4}},
                                 1.8f),
                   ink);
            for (float a : {-150.0f, -90.0f, -30.0f}) {
                // Angle -90 points straight up. The rays start 31 pixels from the bulb's centre, 7
                // outside its radius of 24, so they stand clear of the glass.
                const Vector2 d{std::cos(a * 3.14159265f / 180.0f), std::sin(a * 3.14159265f / 180.0f)};
                p.Fill(Sdf::Capsule(Vector2{c.x, c.y - 8} + d * 31.0f, Vector2{c.x, c.y - 8} + d * 40.0f, 2.5f), white);
            }
            break;
        }
        case 9: {  // 20% cooler: sunglasses
            for (float side : {-1.0f, 1.0f})
                p.Fill(Sdf::RoundPolygon({{c.x + side * 4, c.y - 10}, {c.x + side * 38, c.y - 12},
                                          {c.x + side * 32, c.y + 12}, {c.x + side * 10, c.y + 12}},
                                         5),
                       white);
            p.Fill(Sdf::Capsule({c.x - 6, c.y - 9}, {c.x + 6, c.y - 9}, 3), white);
            for (float side : {-1.0f, 1.0f})
                p.Fill(Sdf::Capsule({c.x + side * 12, c.y - 4}, {c.x + side * 20, c.y + 4}, 1.8f), ink);
            break;
        }
        case 10: {  // you'll float too: a balloon on its string
            p.Fill(Sdf::Ellipse({c.x, c.y - 10}, {24, 28}), white);
            p.Fill(Sdf::Polygon({{c.x - 5, c.y + 20}, {c.x + 5, c.y + 20}, {c.x, c.y + 14}}), white);
            p.Fill(Sdf::Polyline({{c.x, c.y + 20}, {c.x - 5, c.y + 30}, {c.x + 4, c.y + 38}}, 1.6f), white);
            p.Fill(Sdf::Ellipse({c.x - 9, c.y - 20}, {4, 7}), ink);
            break;
        }
        case 11: {  // almost a collector: two sticker cards, one filled
            p.Fill(Sdf::RoundRect({c.x - 34, c.y - 26, 34, 46}, 5).Shell(2.5f), white);
            p.Fill(Sdf::RoundRect({c.x + 0, c.y - 20, 34, 46}, 5), white);
            p.Fill(Sdf::RoundStar({c.x + 17, c.y + 2}, 12, 5, 1), ink);
            break;
        }
        case 12: {  // everyone is here: three heads together
            for (int i = -1; i <= 1; ++i) {
                // The middle person stands 8 pixels higher than the two at the sides, so the three
                // read as a group.
                const float x = c.x + i * 24.0f, y = c.y + (i == 0 ? -6.0f : 2.0f);
                p.Fill(Sdf::Circle({x, y - 10}, 11), white);
                p.Fill(Sdf::Ellipse({x, y + 20}, {15, 12}), white);
            }
            break;
        }
        case 13: {  // who are you: a question mark
            // The hook starts at the left, goes over the top and ends at 70 degrees, low on the
            // right, where the short stem takes over.
            p.Fill(Sdf::Arc({c.x, c.y - 14}, 16, 180, 250, 7.0f), white);
            p.Fill(Sdf::Capsule({c.x + 2, c.y + 2}, {c.x, c.y + 12}, 3.5f), white);
            p.Fill(Sdf::Circle({c.x, c.y + 26}, 5), white);
            break;
        }
        case 14: {  // feeling like a kid: a toy block
            p.Fill(Sdf::RoundRect({c.x - 28, c.y - 28, 56, 56}, 8), white);
            p.Fill(Sdf::RoundRect({c.x - 20, c.y - 20, 40, 40}, 5).Shell(1.6f), ink);
            p.Fill(Sdf::Polyline({{c.x - 10, c.y + 12}, {c.x, c.y - 12}, {c.x + 10, c.y + 12}}, 3.0f), ink);
            p.Fill(Sdf::Capsule({c.x - 6, c.y + 4}, {c.x + 6, c.y + 4}, 2.4f), ink);
            break;
        }
        default:
            p.Fill(Sdf::RoundStar(c, 34, 15, 2), white);
            break;
    }
    return p.ToBitmap("Badge_" + std::to_string(index));
}

}  // namespace tw
