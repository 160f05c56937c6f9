/*
 * Draws the interface's pictures in code: a shape is described as an Sdf, painted in layers onto a
 * Painter of the requested size, and handed back as a named Bitmap. The methods keep no state
 * between calls, so a picture depends only on its arguments and the constants here. Paint order
 * matters throughout, because later layers cover earlier ones: shadow first, then dark outline,
 * body, and last the white highlights. Both kinds of button share one layering routine, and icons
 * get their outline from a single table of glyph shapes. The three time bar pictures are drawn
 * separately but share the same inset numbers, so they line up when made at the same size.
 */
#include "content/UiArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/ColorTools.h"
#include "content/Painter.h"
#include "content/Sdf.h"
#include "engine/Assert.h"

namespace tw {
namespace {

using namespace ColorTools;

constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};
// Translucent violet rather than black. The buttons, panel, time bar frame and banner share it;
// icon glyphs use a darker one of their own.
constexpr Color kShadow{0.08f, 0.05f, 0.2f, 0.35f};

// A raised, glossy shape: shadow, dark lip, body with gradient, top highlight, thin white rim.
void Raised(Painter& p, const Sdf& shape, Color tone, float lip) {
    const RectF b = shape.bounds;
    p.DropShadow(shape, {0, lip + 3}, 6, kShadow);
    // The whole shape moved down, not just a strip: the layers above hide all but its lower edge.
    // With a lip of 9 and the outline grown by 2, about 7 pixels stay visible.
    p.Fill(shape.Translated({0, lip}), Shade(tone, 0.35f));
    p.Fill(shape.Grown(2.0f), Ink(tone));
    p.Fill(shape, Paint::Vertical(b.y, b.yMax(), Tint(tone, 0.22f), Shade(tone, 0.08f)));
    // The gloss stays 5 pixels inside the edge and covers the top 48% of the height. Its gradient
    // ends at 50%, so it is still faintly white where it stops, which gives the gloss a visible
    // lower edge.
    const Sdf gloss =
        Sdf::Intersect(shape.Grown(-5), Sdf::RoundRect({b.x, b.y, b.w, b.h * 0.48f}, b.h * 0.25f));
    p.Fill(gloss, Paint::Vertical(b.y, b.y + b.h * 0.5f, WithAlpha(kWhite, 0.45f), WithAlpha(kWhite, 0.08f)));
    p.Stroke(shape.Grown(-2.5f), 1.6f, WithAlpha(kWhite, 0.35f));
}

// Builds an icon's silhouette around centre `c`, in design units of `u` pixels with y pointing
// down. Points go through V; rectangles are given in pixels, so they add `c` and multiply by `u`
// themselves. A size left without `u` would look right only at the default icon size, where `u` is
// 1.
Sdf Glyph(Icon icon, Vector2 c, float u) {
    auto V = [&](float x, float y) { return c + Vector2{x * u, y * u}; };
    switch (icon) {
        case Icon::pause:
            return Sdf::Union(Sdf::RoundRect({c.x - 20 * u, c.y - 26 * u, 14 * u, 52 * u}, 5 * u),
                              Sdf::RoundRect({c.x + 6 * u, c.y - 26 * u, 14 * u, 52 * u}, 5 * u));
        case Icon::play:
            // Reaches 28 units to the right but only 18 to the left, which puts the triangle's
            // centre of mass (x about -2.7) near the middle of the icon.
            return Sdf::RoundPolygon({V(-18, -28), V(28, 0), V(-18, 28)}, 6 * u);
        case Icon::home: {
            const Sdf roof = Sdf::RoundPolygon({V(-32, -2), V(0, -30), V(32, -2)}, 4 * u);
            const Sdf house = Sdf::RoundRect({c.x - 22 * u, c.y - 8 * u, 44 * u, 36 * u}, 5 * u);
            // The door runs to y = 32 while the house ends at 28, so the cut opens at the bottom
            // and the door's rounded lower corners fall outside the wall.
            const Sdf door = Sdf::RoundRect({c.x - 7 * u, c.y + 8 * u, 14 * u, 24 * u}, 4 * u);
            return Sdf::Subtract(Sdf::Union(roof, house), door);
        }
        case Icon::album: {
            const Sdf book = Sdf::RoundRect({c.x - 26 * u, c.y - 30 * u, 52 * u, 60 * u}, 7 * u);
            // As tall as the book and square-cornered, so the cut goes right through and leaves a
            // separate 6-unit strip as the book's back.
            const Sdf spine = Sdf::RoundRect({c.x - 20 * u, c.y - 30 * u, 4 * u, 60 * u}, 0);
            return Sdf::Subtract(book, Sdf::Union(spine, Sdf::RoundStar(V(4, -2), 14 * u, 6 * u, 1.5f * u)));
        }
        case Icon::share: {
            const Vector2 a = V(18, -20), b = V(-18, 0), d = V(18, 20);
            return Sdf::Union({Sdf::Circle(a, 10 * u), Sdf::Circle(b, 10 * u), Sdf::Circle(d, 10 * u),
                               Sdf::Capsule(a, b, 4 * u), Sdf::Capsule(b, d, 4 * u)});
        }
        case Icon::settings: {
            std::vector<Sdf> teeth{Sdf::Circle(c, 24 * u)};
            for (int i = 0; i < 8; ++i) {
                // The tooth below is built around the origin, so it must be rotated first and then
                // moved to `c`. The other order would swing the teeth around the canvas corner.
                // Eight steps of 45 degrees close the circle.
                const Affine2 m = Affine2::Translate(c) * Affine2::Rotate(i * 45.0f);
                // Spans 17 to 33 units from the centre, so its inner 7 units sink into the disc of
                // radius 24 and no gap shows between them.
                teeth.push_back(Sdf::RoundRect({-7 * u, -33 * u, 14 * u, 16 * u}, 3 * u).Transformed(m));
            }
            return Sdf::Subtract(Sdf::Union(teeth), Sdf::Circle(c, 10 * u));
        }
        case Icon::soundOn:
        case Icon::soundOff: {
            const Sdf speaker =
                Sdf::Union(Sdf::RoundRect({c.x - 30 * u, c.y - 11 * u, 16 * u, 22 * u}, 3 * u),
                           Sdf::RoundPolygon({V(-20, -11), V(-2, -26), V(-2, 26), V(-20, 11)}, 3 * u));
            if (icon == Icon::soundOff)
                return Sdf::Union({speaker, Sdf::Capsule(V(10, -12), V(30, 12), 4.5f * u),
                                   Sdf::Capsule(V(10, 12), V(30, -12), 4.5f * u)});
            // The angles are a start and a sweep: -45 with 90 runs from -45 to 45, which keeps the
            // waves level with the speaker.
            return Sdf::Union({speaker, Sdf::Arc(V(0, 0), 14 * u, -45, 90, 6 * u),
                               Sdf::Arc(V(0, 0), 27 * u, -50, 100, 6 * u)});
        }
        case Icon::musicOn:
        case Icon::musicOff: {
            const Sdf note = Sdf::Union(
                {Sdf::Ellipse(V(-16, 20), {11 * u, 8.5f * u}), Sdf::Ellipse(V(18, 12), {11 * u, 8.5f * u}),
                 Sdf::RoundRect({c.x - 9 * u, c.y - 28 * u, 6 * u, 48 * u}, 2 * u),
                 Sdf::RoundRect({c.x + 25 * u, c.y - 36 * u, 6 * u, 48 * u}, 2 * u),
                 Sdf::RoundPolygon({V(-9, -28), V(31, -36), V(31, -24), V(-9, -16)}, 2 * u)});
            if (icon == Icon::musicOff) {
                const Sdf slash = Sdf::Capsule(V(-30, -34), V(34, 34), 4.5f * u);
                // The glyph is one flat silhouette, so a slash merely added would melt into the
                // note. Cutting a slash grown by 5 units first leaves a clear gap on both sides of
                // it.
                return Sdf::Union(Sdf::Subtract(note, slash.Grown(5 * u)), slash);
            }
            return note;
        }
        case Icon::arrowLeft:
            return Sdf::Polyline({V(12, -26), V(-14, 0), V(12, 26)}, 8 * u);
        case Icon::arrowRight:
            return Sdf::Polyline({V(-12, -26), V(14, 0), V(-12, 26)}, 8 * u);
        case Icon::close:
            return Sdf::Union(Sdf::Capsule(V(-22, -22), V(22, 22), 7.5f * u),
                              Sdf::Capsule(V(-22, 22), V(22, -22), 7.5f * u));
        case Icon::star:
            return Sdf::RoundStar(V(0, 3), 34 * u, 15 * u, 3 * u);
        case Icon::lock: {
            const Sdf body = Sdf::RoundRect({c.x - 26 * u, c.y - 6 * u, 52 * u, 38 * u}, 8 * u);
            // Starts at 180 degrees and sweeps 180, which is the upper half of the circle because
            // y points down.
            const Sdf shackle = Sdf::Arc(V(0, -8), 16 * u, 180, 180, 8 * u);
            // The legs carry the arc's ends from y = -8 to -2, past the body's top at -6, so
            // shackle and body join without a seam.
            const Sdf legs = Sdf::Union(Sdf::Capsule(V(-16, -8), V(-16, -2), 4 * u),
                                        Sdf::Capsule(V(16, -8), V(16, -2), 4 * u));
            const Sdf hole = Sdf::Union(Sdf::Circle(V(0, 8), 6 * u),
                                        Sdf::RoundPolygon({V(-3, 8), V(3, 8), V(4, 22), V(-4, 22)}, 1 * u));
            // The keyhole is subtracted last, so that it cuts through everything already joined.
            return Sdf::Subtract(Sdf::Union({body, shackle, legs}), hole);
        }
    }
    // Reached only by a value without a case above; a circle of radius 0 stands in for a glyph.
    return Sdf::Circle(c, 0);
}

}  // namespace

Color UiArt::Tone(ButtonColor color) {
    switch (color) {
        case ButtonColor::blue:
            return Color::Hex(0x3FA2F7);
        case ButtonColor::green:
            return Color::Hex(0x46C96B);
        case ButtonColor::orange:
            return Color::Hex(0xFF9F2E);
        case ButtonColor::pink:
            return Color::Hex(0xFF5C8D);
        case ButtonColor::purple:
            return Color::Hex(0x9B6BFF);
        case ButtonColor::grey:
            return Color::Hex(0xA3A8B8);
    }
    // A value outside the enum falls back to the same colour as blue.
    return Color::Hex(0x3FA2F7);
}

Bitmap UiArt::Button(ButtonColor color, int width, int height) {
    Painter p(width, height);
    const float lip = height * 0.07f;
    // At 320 by 128 the lip is about 9, so the body spans y 6 to 105, the lip ends at 114 and the
    // shifted shadow at 117, leaving 11 pixels for its softness. The 8-pixel side margin plus the
    // 40-pixel radius makes 48, which is kCornerSize.
    const Sdf shape =
        Sdf::RoundRect({8, 6, width - 16.0f, height - 20.0f - lip}, std::min(40.0f, (height - 20.0f) * 0.5f));
    Raised(p, shape, Tone(color), lip);
    // The name carries the colour but not the size, so buttons of one colour in two sizes share a
    // name.
    return p.ToBitmap("Button_" + std::string(Name(color)));
}

Bitmap UiArt::RoundButton(ButtonColor color, int size) {
    Painter p(size, size);
    const float lip = size * 0.05f;
    const float r = size * 0.5f - 10.0f;
    // The circle is raised and shrunk to make room for the lip and shadow. At size 144 it has
    // radius 58.4 around y = 65.4, so it spans 7 to 123.8 and the lip ends at 131.
    Raised(p, Sdf::Circle({size * 0.5f, size * 0.5f - lip * 0.5f - 3}, r - lip * 0.5f), Tone(color), lip);
    return p.ToBitmap("RoundButton_" + std::string(Name(color)));
}

Bitmap UiArt::Panel(int width, int height) {
    Painter p(width, height);
    const Sdf outer = Sdf::RoundRect({10, 8, width - 20.0f, height - 22.0f}, 40);
    const Color cream = Color::Hex(0xFFF7EA);
    const Color rim = Color::Hex(0x7E63D8);
    p.DropShadow(outer, {0, 8}, 8, kShadow);
    p.Fill(outer.Grown(2), Ink(rim));
    p.Fill(outer, Paint::Vertical(8, height - 14.0f, Tint(rim, 0.2f), Shade(rim, 0.1f)));
    // Leaves a rim 14 pixels wide at the top and sides and 16 at the bottom. The gradients here
    // repeat the rectangles' top and bottom edges as numbers (8 and height - 14, 22 and height -
    // 30), so change them together.
    const Sdf inner = Sdf::RoundRect({24, 22, width - 48.0f, height - 52.0f}, 28);
    p.Fill(inner.Grown(1.5f), WithAlpha(Shade(rim, 0.4f), 0.7f));
    p.Fill(inner, Paint::Vertical(22, height - 30.0f, kWhite, cream));
    // A soft inner shadow under the rim so the panel looks inset.
    p.PaintAtop(Sdf::Subtract(inner, inner.Translated({0, 6})), Shade(cream, 0.25f), 0.5f, 3);
    p.Stroke(outer.Grown(-3), 1.6f, WithAlpha(kWhite, 0.4f));
    return p.ToBitmap("Panel");
}

Bitmap UiArt::IconGlyph(Icon icon, int size, Color color) {
    Painter p(size, size);
    // The glyph shapes are designed for 96 pixels: at size 48, `u` is 0.5 and the shape, shadow
    // offset and softness all halve.
    const float u = size / 96.0f;
    const Sdf glyph = Glyph(icon, {size * 0.5f, size * 0.5f}, u);
    p.DropShadow(glyph, {0, 3 * u}, 3 * u, Color(0.05f, 0.03f, 0.15f, 0.35f));
    p.Fill(glyph,
           Paint::Vertical(size * 0.15f, size * 0.85f, color, Mix(color, Color::Hex(0xD9DEEA), 0.35f)));
    return p.ToBitmap("Icon_" + std::string(Name(icon)));
}

Bitmap UiArt::TimeBarFrame(int width, int height) {
    Painter p(width, height);
    const float r = (height - 12) * 0.5f;
    const Sdf outer = Sdf::RoundRect({4, 4, width - 8.0f, height - 10.0f}, r);
    p.DropShadow(outer, {0, 4}, 4, kShadow);
    p.Fill(outer.Grown(2), Color::Hex(0x2B2150));
    p.Fill(outer, Paint::Vertical(4, height - 6.0f, Color::Hex(0x6A55C8), Color::Hex(0x4A3A99)));
    // The same rectangle as the bar in TimeBarFill, and the same top and height as the stripes.
    // Move one and the others must follow, or the fill no longer sits in its well.
    const Sdf well = Sdf::RoundRect({12, 11, width - 24.0f, height - 24.0f}, r - 7);
    p.Fill(well, Paint::Vertical(11, height - 13.0f, Color::Hex(0x1D1640), Color::Hex(0x342A6E)));
    p.Stroke(outer.Grown(-2), 1.5f, WithAlpha(kWhite, 0.35f));
    return p.ToBitmap("TimeBarFrame");
}

Bitmap UiArt::TimeBarFill(int width, int height) {
    Painter p(width, height);
    const float r = (height - 24) * 0.5f;
    const Sdf bar = Sdf::RoundRect({12, 11, width - 24.0f, height - 24.0f}, r);
    // Red at the empty end to green at the full end: the bar's colour says how much time is left.
    p.Fill(bar, Paint::Linear(
                    {12, 0}, {width - 12.0f, 0},
                    {{0, Color::Hex(0xFF5A5F)}, {0.35f, Color::Hex(0xFFC83A)}, {1, Color::Hex(0x5BE37D)}}));
    // The rectangle runs past the bar's lower edge on purpose; the intersection trims it to the
    // bar's rounded outline.
    p.PaintAtop(Sdf::Intersect(bar, Sdf::RoundRect({12, height * 0.55f, width - 24.0f, height * 0.5f}, 0)),
                Color(0, 0, 0, 1), 0.15f, 2);
    p.Fill(Sdf::Intersect(bar.Grown(-3), Sdf::RoundRect({20, 14, width - 40.0f, 6}, 3)),
           WithAlpha(kWhite, 0.5f));
    return p.ToBitmap("TimeBarFill");
}

Bitmap UiArt::TimeBarStripes(int width, int height) {
    Painter p(width, height);
    const float period = static_cast<float>(kTimeBarStripePeriod);
    // Unlike the fill, it has no side margins or round ends, so copies can meet edge to edge. The
    // pattern continues across the joint only when the width is a multiple of the period: 512 is
    // 16 periods of 32.
    const Sdf bar = Sdf::RoundRect({0, 11, static_cast<float>(width), height - 24.0f}, 0);
    const Sdf stripes{bar.bounds, [period](Vector2 q) {
                          // fmod keeps the sign of its first argument, so the added 100 periods
                          // keep `t` from going negative for points slightly off the canvas,
                          // without shifting the pattern.
                          const float t = std::fmod(q.x + q.y + period * 100.0f, period);
                          // Negative inside a stripe. With a period of 32 that is `t` between 8.96
                          // and 23.04, so stripes cover 44% of the strip. Moving one pixel
                          // straight across a stripe changes x + y by 1.414; the factor 0.7071
                          // turns that back into pixels.
                          return (std::abs(t - period * 0.5f) - period * 0.22f) * 0.7071f;
                      }};
    p.Fill(Sdf::Intersect(bar, stripes), WithAlpha(kWhite, 0.22f));
    return p.ToBitmap("TimeBarStripes");
}

Bitmap UiArt::Banner(int width, int height) {
    Painter p(width, height);
    // A deep berry: white type and the gold flash of a banner's text both keep 3:1 on every part of it.
    const Color red = Color::Hex(0xA3124A);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The tails come first so that the ribbon, which starts 44 pixels in, covers their inner ends
    // at 70. `side` mirrors one outline: the fifth point lies 22 pixels inward of the outer edge,
    // at x = 30 on the left and w - 30 on the right, and cuts the notch.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? 8.0f : w - 8.0f;
        const float x1 = side < 0 ? 70.0f : w - 70.0f;
        const Sdf tail = Sdf::RoundPolygon(
            {{x0, h * 0.3f}, {x1, h * 0.3f}, {x1, h * 0.8f}, {x0, h * 0.8f}, {x0 - side * 22, h * 0.55f}}, 3);
        p.DropShadow(tail, {0, 4}, 4, kShadow);
        p.Fill(tail.Grown(2.5f), Ink(red));
        p.Fill(tail, Shade(red, 0.2f));
    }
    const Sdf ribbon{{40, 10, w - 80, h - 30}, [w, h](Vector2 q) {
                         // The ribbon bows a little, like cloth held at its ends.
                         const float u = (q.x - w * 0.5f) / (w * 0.5f);
                         // 8 pixels at the middle and 0 at the canvas edges. It is subtracted from
                         // both the top and bottom limits, so the ribbon arches upward and keeps
                         // its thickness of half the height.
                         const float bow = 8.0f * (1.0f - u * u);
                         const float dy = std::max(h * 0.16f - bow - q.y, q.y - (h * 0.66f - bow));
                         const float dx = std::abs(q.x - w * 0.5f) - (w * 0.5f - 44);
                         // The larger of the two distances is negative only where both are, that
                         // is, between the curved edges and between the straight ends.
                         return std::max(dx, dy) * 0.9f;
                     }};
    p.DropShadow(ribbon, {0, 5}, 5, kShadow);
    p.Fill(ribbon.Grown(3), Ink(red));
    p.Fill(ribbon, Paint::Vertical(h * 0.1f, h * 0.66f, Tint(red, 0.12f), Shade(red, 0.1f)));
    p.Fill(Sdf::Intersect(ribbon.Grown(-6), Sdf::RoundRect({0, 0, w, h * 0.3f}, 0)),
           WithAlpha(kWhite, 0.12f));
    p.Stroke(ribbon.Grown(-6), 2.0f, WithAlpha(kWhite, 0.45f));
    return p.ToBitmap("Banner");
}

// The text becomes part of the bitmap's name in IconGlyph, so changing it renames the picture. A
// value outside the enum gives an empty view.
std::string_view UiArt::Name(Icon icon) {
    switch (icon) {
        case Icon::pause:
            return "pause";
        case Icon::play:
            return "play";
        case Icon::home:
            return "home";
        case Icon::album:
            return "album";
        case Icon::share:
            return "share";
        case Icon::settings:
            return "settings";
        case Icon::soundOn:
            return "soundOn";
        case Icon::soundOff:
            return "soundOff";
        case Icon::musicOn:
            return "musicOn";
        case Icon::musicOff:
            return "musicOff";
        case Icon::arrowLeft:
            return "arrowLeft";
        case Icon::arrowRight:
            return "arrowRight";
        case Icon::close:
            return "close";
        case Icon::star:
            return "star";
        case Icon::lock:
            return "lock";
    }
    return {};
}

std::string_view UiArt::Name(ButtonColor color) {
    switch (color) {
        case ButtonColor::blue:
            return "blue";
        case ButtonColor::green:
            return "green";
        case ButtonColor::orange:
            return "orange";
        case ButtonColor::pink:
            return "pink";
        case ButtonColor::purple:
            return "purple";
        case ButtonColor::grey:
            return "grey";
    }
    return {};
}

}  // namespace tw
