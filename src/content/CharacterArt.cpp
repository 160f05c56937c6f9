/*
 * Draws the characters, their sticker cards and the shape symbols from distance shapes. Build
 * turns a character's data and a Pose into a Figure, a list of layers in figure units; the order
 * of the calls in Build is the drawing order, back to front. Frame and Sticker each map that list
 * onto a canvas with an affine transform, using Silhouette for the light border beneath the figure
 * and Render for the figure itself. StickerBackground, Behind and ShapePicture paint directly in
 * pixels. Nothing is kept between calls, so the pictures depend on the arguments alone.
 */
#include "content/CharacterArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/ColorTools.h"
#include "content/Noise.h"
#include "content/Painter.h"
#include "content/Sdf.h"
#include "engine/Assert.h"

namespace tw {
namespace {

using namespace ColorTools;

constexpr float kPi = 3.14159265358979f;
constexpr float kInk = 3.4f;  // outline width in figure units (about 100 units across a body)
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kPupil = Color::Hex(0x2A2136);
constexpr Color kGold = Color::Hex(0xFFC63A);
constexpr Color kCream = Color::Hex(0xFBF5E6);
constexpr Color kMouth = Color::Hex(0x7A1F33);
constexpr Color kTongue = Color::Hex(0xFF7A93);

// ---------------------------------------------------------------------------------------------
// A figure is a list of layers in its own units; it is placed on a canvas by one affine map, so the
// same drawing serves the large sticker and the small frames.

struct Layer {
    Sdf shape;
    Paint paint;
    // Colour of the outline; it has no effect while inkWidth is 0.
    Color ink;
    // How far the shape is grown for the outline, in figure units. The outline lies outside the
    // shape and so adds to the figure's size.
    float inkWidth = 0.0f;
    bool atop = false;  // shading painted onto what is drawn, not a new part
    // Width of the blurred edge in figure units. A value above 0 also takes the layer out of the
    // silhouette.
    float softness = 0.0f;
    float opacity = 1.0f;
};

// Carries a paint from figure units to canvas pixels along with its shape. For a linear paint both
// ends are points and are mapped. For a radial one `to.x` holds the radius, a length, so it is
// only multiplied by the scale; mapping it as a point would add the translation to it.
Paint MapPaint(const Paint& p, const Affine2& m, float scale) {
    Paint out = p;
    if (p.kind == Paint::Kind::solid) return out;
    out.from = m.Apply(p.from);
    out.to = p.kind == Paint::Kind::linear ? m.Apply(p.to) : Vector2{p.to.x * scale, 0};
    return out;
}

class Figure {
public:
    // Adds an outlined piece. The values are listed in the order of Layer's fields, so a new field
    // in Layer must go at its end or be added to these three lists as well.
    void Part(const Sdf& s, const Paint& p, Color ink, float inkWidth = kInk) {
        m_layers.push_back({s, p, ink, inkWidth});
    }
    // Adds a piece without an outline. Its parameters run opacity, then softness, while Layer
    // holds them the other way round; the list below swaps them.
    void Detail(const Sdf& s, const Paint& p, float opacity = 1.0f, float softness = 0.0f) {
        m_layers.push_back({s, p, {}, 0.0f, false, softness, opacity});
    }
    // Adds shading that colours only what is already painted, so it has to be added after the
    // parts it should fall on.
    void Atop(const Sdf& s, const Paint& p, float opacity = 1.0f, float softness = 0.0f) {
        m_layers.push_back({s, p, {}, 0.0f, true, softness, opacity});
    }

    /// Everything the figure covers, grown by each part's outline, in canvas pixels.
    Sdf Silhouette(const Affine2& m) const {
        std::vector<Sdf> parts;
        // Only solid layers count. Glows, blushes and other soft or translucent layers are left
        // out, otherwise the sticker's white border would bulge around the glow of an antenna or a
        // halo.
        for (const Layer& l : m_layers)
            if (!l.atop && l.softness == 0.0f && l.opacity >= 1.0f)
                parts.push_back(l.shape.Grown(l.inkWidth).Transformed(m));
        // Largest first: once the body has given a small distance, the union can pass over most of
        // the small parts by their boxes alone.
        std::stable_sort(parts.begin(), parts.end(), [](const Sdf& a, const Sdf& b) {
            return a.bounds.w * a.bounds.h > b.bounds.w * b.bounds.h;
        });
        return Sdf::Union(parts);
    }

    void Render(Painter& painter, const Affine2& m) const {
        // The square root of the determinant is the mean scale when x and y are squashed
        // differently. In frame 4 the factors are 0.6 * 1.16 and 0.6 * 0.62, which gives about
        // 0.51. Blur widths and radial radii have one number for both directions, so they need
        // such a mean.
        const float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        for (const Layer& l : m_layers) {
            const Sdf shape = l.shape.Transformed(m);
            const Paint paint = MapPaint(l.paint, m, scale);
            if (l.atop) {
                painter.PaintAtop(shape, paint, l.opacity, l.softness * scale);
                continue;
            }
            // The outline is the grown shape filled with ink; the shape painted next covers its
            // middle and leaves a band of inkWidth. Growing comes before the transform, so the
            // band shrinks with the figure: 3.4 units become about 2 pixels at scale 0.6.
            if (l.inkWidth > 0.0f) painter.Fill(l.shape.Grown(l.inkWidth).Transformed(m), l.ink);
            if (l.softness > 0.0f)
                painter.FillSoft(shape, paint, l.softness * scale, l.opacity);
            else
                painter.Fill(shape, paint, l.opacity);
        }
    }

private:
    std::vector<Layer> m_layers;
};

// ---------------------------------------------------------------------------------------------
// Poses of the seven frames (and the sticker's own).

enum class EyeMode { open, blink, squint, dead };
// With `usual` the character's own mouth style is drawn; the other two override it.
enum class MouthMode { usual, open, dead };

struct Pose {
    // A positive lean turns the figure clockwise, towards the right side of the canvas.
    float lean = 0.0f;  // degrees about the feet, forward is positive
    // Factors on the drawing scale, applied from the ground up, so a squashed figure keeps its
    // feet where they were.
    float squashX = 1.0f, squashY = 1.0f;
    // A rise other than 0 also tells Frame that the figure is in the air: it then gets no contact
    // shadow and is not set down on the foot row.
    float rise = 0.0f;  // the whole figure lifted, in units
    // Forward is added to a foot's x and lift is taken off its y, in figure units; L is the foot
    // on the left of the picture.
    float footForwardL = 0.0f, footForwardR = 0.0f;
    float footLiftL = 0.0f, footLiftR = 0.0f;
    // Multiplies the distance of the feet from the centre line, before the forward shift is added.
    float footSpread = 1.0f;
    float armL = 35.0f, armR = 35.0f;  // degrees below the horizontal
    EyeMode eyes = EyeMode::open;
    MouthMode mouth = MouthMode::usual;
    // Shift of the pupils, multiplied by the face scale; positive y looks down.
    Vector2 look{0.0f, 0.0f};
    bool dizzy = false;
};

// Starts from the neutral pose and changes only what the frame needs, so a field not named in a
// case keeps its default from Pose.
Pose PoseFor(int frame) {
    Pose p;
    switch (frame) {
        case 0:
            p.look = {2.0f, 0.0f};
            break;
        case 1:
            // The two factors nearly cancel out, 1.04 * 0.96 = 0.998, so the figure seems to
            // breathe rather than to grow. Frame 3 does the same the other way round with 0.92 *
            // 1.08.
            p.squashX = 1.04f;
            p.squashY = 0.96f;
            p.eyes = EyeMode::blink;
            p.armL = p.armR = 42.0f;
            break;
        case 2:
            p.lean = 8.0f;
            p.footForwardR = 9.0f;
            p.footLiftR = 8.0f;
            p.footForwardL = -6.0f;
            p.armL = 10.0f;
            p.armR = 38.0f;
            p.look = {3.0f, 0.0f};
            break;
        case 3:
            p.squashX = 0.92f;
            p.squashY = 1.08f;
            // This becomes 6 pixels on the canvas, at Frame's scale of 0.6.
            p.rise = 10.0f;
            p.footLiftL = p.footLiftR = 7.0f;
            p.footSpread = 0.75f;
            // Negative angles raise the arms above the horizontal.
            p.armL = p.armR = -45.0f;
            p.mouth = MouthMode::open;
            p.look = {2.0f, -2.0f};
            break;
        case 4:
            // Flat enough that every character, ears and hats included, passes under an obstacle.
            p.squashX = 1.16f;
            p.squashY = 0.62f;
            p.footSpread = 1.25f;
            p.armL = p.armR = 5.0f;
            p.eyes = EyeMode::squint;
            break;
        case 5:
            p.squashX = 1.12f;
            p.squashY = 0.64f;
            p.lean = 10.0f;
            p.footForwardR = 10.0f;
            p.footLiftR = 5.0f;
            p.footForwardL = -6.0f;
            p.armL = 0.0f;
            p.armR = 25.0f;
            p.eyes = EyeMode::squint;
            break;
        case 6:
            p.lean = -24.0f;
            p.rise = 6.0f;
            p.footLiftL = 10.0f;
            p.footLiftR = 3.0f;
            p.footForwardL = 8.0f;
            p.footForwardR = -4.0f;
            p.armL = -70.0f;
            p.armR = -50.0f;
            p.eyes = EyeMode::dead;
            p.mouth = MouthMode::dead;
            p.dizzy = true;
            break;
        default:
            // Another index is a mistake of the caller. Should control get past the assert, the
            // neutral pose is returned.
            TW_ASSERT(false, "frame index outside 0..6");
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Bodies.

struct Body {
    // The outline in figure units, around an origin near its middle, with y growing downwards.
    // HalfWidthAt relies on it being symmetric about x = 0.
    Sdf shape;
    // The values of top, bottom and footY here are only starting values; MakeBody replaces all
    // three once the shape is known.
    float top = -48.0f;    // highest point on the centre line
    float bottom = 48.0f;  // lowest point on the centre line
    float footY = 50.0f;   // where the feet's centres sit
    float footX = 20.0f;   // half the distance between the feet
    // Centre of the face; the eyes, cheeks, mouth and beak are placed relative to it, and patterns
    // use it to keep clear of the face.
    Vector2 face{0.0f, 2.0f};
    float faceScale = 1.0f;
    // Height of the shoulders, for arms and wings alike.
    float armY = 12.0f;
    bool arms = true;
    // Wings take the place of the arms, even while `arms` is true.
    bool wings = false;
};

float ScanTop(const Sdf& s, float x) {
    // Walks down the column in steps of half a unit until the distance turns negative, which means
    // inside. The result is therefore up to half a unit below the true edge: with an edge at -47
    // the walk starts at -49 and returns -46.5. A column that misses the shape gives the top of
    // its bounds.
    for (float y = s.bounds.y - 2; y < s.bounds.yMax(); y += 0.5f)
        if (s({x, y}) < 0) return y;
    return s.bounds.y;
}

float ScanBottom(const Sdf& s, float x) {
    // The same walk from below, so the result lies up to half a unit above the true edge, and a
    // miss gives the bottom of the bounds.
    for (float y = s.bounds.yMax() + 2; y > s.bounds.y; y -= 0.5f)
        if (s({x, y}) < 0) return y;
    return s.bounds.yMax();
}

// Half the width of the shape on the row y.
float HalfWidthAt(const Sdf& s, float y) {
    // Comes in from the right edge and stops at the first point inside, so only the right half is
    // measured and the left is taken to match. A row that misses the shape gives 0.
    for (float x = s.bounds.xMax() + 2; x > 0; x -= 0.5f)
        if (s({x, y}) < 0) return x;
    return 0.0f;
}

Sdf Egg(Vector2 radii) {
    // An ellipse that widens towards the bottom.
    const Sdf base = Sdf::Ellipse({0, 0}, radii);
    // The bounds are widened by 1.15 because the stretch below reaches 1.14: for a radius of 43
    // the box goes out to 49.5, while the shape stays within 49.1. Bounds that were too tight
    // would cut the egg off at its sides.
    return {base.bounds.w > 0 ? RectF{-radii.x * 1.15f, -radii.y, radii.x * 2.3f, radii.y * 2} : base.bounds,
            [base, radii](Vector2 p) {
                // The width factor runs from 0.86 at the top to 1.14 at the bottom. Dividing x by
                // it before asking the ellipse makes the shape wider where the factor is above 1.
                const float k = 1.0f + 0.14f * std::clamp(p.y / radii.y, -1.0f, 1.0f);
                // Where the factor is below 1 the division stretches distances, so the result is
                // scaled back by it. Otherwise the distance would come out too large near the top,
                // and an outline grown from it too thin.
                return base({p.x / k, p.y}) * std::min(1.0f, k);
            }};
}

// Sets the shape and the places where other parts attach. The character's own shape matters only
// for the tall, wide and standard styles; the other styles bring their own outline. A case names
// only what differs from the defaults in Body.
Body MakeBody(const CharacterData& c) {
    Body b;
    const BodyStyle style = c.look.body;
    switch (style) {
        case BodyStyle::egg:
            b.shape = Egg({43, 54});
            b.face = {0, 10};
            b.armY = 18;
            break;
        case BodyStyle::balloon:
            // The small triangle is the balloon's knot. It reaches to about y 52, below the
            // ellipse's 44, so the feet hang from the knot and not from the round part.
            b.shape = Sdf::Union(Sdf::Ellipse({0, -6}, {48, 50}),
                                 Sdf::RoundPolygon({{0, 36}, {9, 52}, {-9, 52}}, 2.5f));
            b.face = {0, -4};
            b.armY = 6;
            b.footX = 16;
            break;
        case BodyStyle::mystery: {
            // A puff of soft bumps around a round middle.
            Sdf puff = Sdf::Circle({0, 2}, 40);
            // Eight bumps, 45 degrees apart, the first one straight up. Each reaches 36 + 17 = 53
            // units from the middle, past the round core of 40, and the smooth union fills the
            // creases between them.
            for (int i = 0; i < 8; ++i)
                puff =
                    Sdf::SmoothUnion(puff, Sdf::Circle(Vector2{0, 2} + Polar(i * 45.0f - 90.0f, 36), 17), 10);
            b.shape = puff;
            b.face = {0, 6};
            b.armY = 16;
            break;
        }
        case BodyStyle::bird:
            b.shape = Sdf::Ellipse({0, 0}, {48, 45});
            b.face = {0, -2};
            b.wings = true;
            break;
        case BodyStyle::star: {
            std::vector<Vector2> pts;
            // Ten corners, 36 degrees apart, starting at the top: even ones are tips at radius 64,
            // odd ones notches at radius 32.
            for (int i = 0; i < 10; ++i)
                pts.push_back(Vector2{0, 6} + Polar(-90.0f + 36.0f * i, i % 2 == 0 ? 64.0f : 32.0f));
            b.shape = Sdf::RoundPolygon(pts, 8.0f);
            b.face = {0, 8};
            b.faceScale = 0.82f;
            b.arms = false;
            b.footX = 30;
            break;
        }
        case BodyStyle::tall:
            if (c.shape == Shape::square)
                b.shape = Sdf::RoundRect({-40, -55, 80, 110}, 26);
            else if (c.shape == Shape::triangle)
                b.shape = Sdf::RoundPolygon({{0, -74}, {50, 46}, {-50, 46}}, 15);
            else
                b.shape = Sdf::Ellipse({0, 0}, {41, 55});
            // A triangle is narrow at the top, so its face sits lower and is drawn smaller to stay
            // inside the outline.
            b.face = {0, c.shape == Shape::triangle ? 18.0f : 2.0f};
            b.faceScale = c.shape == Shape::triangle ? 0.85f : 0.92f;
            b.armY = c.shape == Shape::triangle ? 26.0f : 12.0f;
            break;
        case BodyStyle::wide:
            if (c.shape == Shape::square)
                b.shape = Sdf::RoundRect({-58, -40, 116, 80}, 26);
            else if (c.shape == Shape::triangle)
                b.shape = Sdf::RoundPolygon({{0, -50}, {66, 42}, {-66, 42}}, 18);
            else
                b.shape = Sdf::Ellipse({0, 0}, {58, 42});
            b.face = {0, c.shape == Shape::triangle ? 12.0f : 2.0f};
            b.armY = c.shape == Shape::triangle ? 22.0f : 10.0f;
            b.footX = 26;
            break;
        case BodyStyle::standard:
            if (c.shape == Shape::square) {
                b.shape = Sdf::RoundRect({-47, -46, 94, 92}, 24);
            } else if (c.shape == Shape::triangle) {
                b.shape = Sdf::RoundPolygon({{0, -64}, {58, 44}, {-58, 44}}, 16);
                b.face = {0, 14};
                b.faceScale = 0.88f;
                b.armY = 24;
            } else {
                b.shape = Sdf::Ellipse({0, 0}, {50, 47});
            }
            break;
    }
    // Measured from the finished shape rather than written per style, so hats, feet and shading
    // follow when a shape above is changed.
    b.top = ScanTop(b.shape, 0);
    b.bottom = ScanBottom(b.shape, 0);
    // The feet hang one unit under the centre line's lowest point. A star has a notch there, at
    // about y 38, well above its two lower tips near y 58, so its feet get a fixed height instead.
    b.footY = style == BodyStyle::star ? 50.0f : b.bottom + 1.0f;
    return b;
}

// ---------------------------------------------------------------------------------------------
// The character's palette, derived from its three colours.

struct Palette {
    Color primary, light, dark, ink, shadow, secondary, accent, feet, blush;
};

// Derives the shades from the character's colours alone, so the sticker and the frames of one
// character match.
Palette MakePalette(const CharacterData& c) {
    Palette p;
    p.primary = c.primary;
    p.light = Tint(c.primary, 0.28f);
    p.dark = Shade(c.primary, 0.22f);
    p.ink = Ink(c.primary);
    // Shadows lean towards violet instead of going muddy.
    p.shadow = Mix(Shade(c.primary, 0.55f), Color::Hex(0x4B3B8F), 0.4f);
    p.secondary = c.secondary;
    p.accent = c.accent;
    p.feet = Shade(c.secondary, 0.12f);
    // The cheeks take a quarter of the body colour, so the pink suits a green or blue body too,
    // and stay translucent.
    p.blush = WithAlpha(Mix(Color::Hex(0xFF5D8F), c.primary, 0.25f), 0.45f);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Faces.

void Eye(Figure& f, const Palette& pal, Vector2 at, float s, EyeStyle style, const Pose& pose, bool left) {
    // Draws one eye centred on `at`, with s as the face scale. The pose has the first word:
    // crossed, blinking and squinting eyes return early, and only an open eye, or the blink of a
    // happy one, reaches the character's own style.
    const Vector2 look = pose.look * s;
    switch (pose.eyes) {
        case EyeMode::dead: {
            const float r = 6.5f * s;
            f.Detail(Sdf::Capsule(at + Vector2{-r, -r}, at + Vector2{r, r}, 2.0f * s), pal.ink);
            f.Detail(Sdf::Capsule(at + Vector2{-r, r}, at + Vector2{r, -r}, 2.0f * s), pal.ink);
            return;
        }
        case EyeMode::blink:
            // Happy eyes are closed arcs already, so a blink leaves them as they are.
            if (style != EyeStyle::happy) {
                f.Detail(Sdf::Arc(at + Vector2{0, -3 * s}, 7.5f * s, 30, 120, 3.2f * s), pal.ink);
                return;
            }
            break;
        case EyeMode::squint: {
            // Determined ">" "<" eyes.
            const float dir = left ? 1.0f : -1.0f;
            // With dir 1 the corner of the polyline points right, which gives ">" for the left
            // eye; dir -1 mirrors it, so both point to the nose.
            f.Detail(Sdf::Polyline({at + Vector2{-5 * s * dir, -5 * s}, at + Vector2{5 * s * dir, 0},
                                    at + Vector2{-5 * s * dir, 5 * s}},
                                   1.8f * s),
                     pal.ink);
            return;
        }
        case EyeMode::open:
            break;
    }
    switch (style) {
        case EyeStyle::happy:
            f.Detail(Sdf::Arc(at + Vector2{0, 3 * s}, 7.0f * s, 200, 140, 3.4f * s), pal.ink);
            return;
        case EyeStyle::dots:
            // Small eyes follow only half of the look, since a full shift would seem too large on
            // them.
            f.Detail(Sdf::Ellipse(at + look * 0.5f, {4.6f * s, 6.0f * s}), kPupil);
            f.Detail(Sdf::Circle(at + look * 0.5f + Vector2{1.6f * s, -2.2f * s}, 1.5f * s), kWhite);
            return;
        case EyeStyle::round:
        case EyeStyle::big:
        case EyeStyle::one:
        case EyeStyle::sleepy: {
            // Size of the eye against the round one: the single eye is 1.75 times as large, 14.9
            // by 17.5 units in radius at face scale 1.
            const float k = style == EyeStyle::big ? 1.3f : style == EyeStyle::one ? 1.75f : 1.0f;
            const Vector2 r{8.5f * k * s, 10.0f * k * s};
            const Sdf white = Sdf::Ellipse(at, r);
            f.Part(white, Paint::Vertical(at.y - r.y, at.y + r.y, kWhite, Color::Hex(0xE3E7F2)), pal.ink,
                   1.8f * s);
            const Vector2 pc = at + look + Vector2{0.5f * s, 1.5f * k * s};
            // The pupil is clipped to the white. Looking ahead by 3 units, a round eye's pupil
            // reaches 3 + 0.5 + 5.6 = 9.1 units, past the white's radius of 8.5.
            f.Detail(Sdf::Intersect(Sdf::Circle(pc, 5.6f * k * s), white),
                     Paint::Radial(pc + Vector2{0, 2 * s}, 6 * k * s, Color::Hex(0x4A3D5E), kPupil));
            f.Detail(Sdf::Circle(pc + Vector2{2.0f * k * s, -2.4f * k * s}, 2.0f * k * s), kWhite);
            if (style == EyeStyle::big)
                f.Detail(Sdf::Circle(pc + Vector2{-2.2f * s, 2.6f * s}, 1.1f * s), kWhite, 0.85f);
            if (style == EyeStyle::sleepy) {
                // A heavy lid over the upper half.
                const Sdf lid = Sdf::Intersect(
                    white.Grown(0.6f * s),
                    Sdf::RoundRect({at.x - r.x - 2, at.y - r.y - 2, 2 * r.x + 4, r.y * 1.05f + 2}, 0));
                // The lid is slightly larger than the white, so no pale rim shows above it, and
                // its lower edge lies a twentieth of the eye's radius below the centre, where the
                // ink line drawn next covers it.
                f.Detail(lid, pal.dark);
                f.Detail(
                    Sdf::Intersect(white.Grown(1.2f * s), Sdf::Capsule(at + Vector2{-r.x - 2, 0},
                                                                       at + Vector2{r.x + 2, 0}, 1.4f * s)),
                    pal.ink);
            }
            return;
        }
    }
}

void Mouth(Figure& f, const Palette& pal, Vector2 at, float s, MouthStyle style, const Pose& pose) {
    MouthStyle m = style;
    // A pose with an open mouth replaces the character's style before the checks below, so it also
    // wins over the gritted teeth.
    if (pose.mouth == MouthMode::open) m = MouthStyle::open;
    if (pose.mouth == MouthMode::dead) {
        const Sdf hole = Sdf::Ellipse(at + Vector2{0, 2 * s}, {7.5f * s, 6.0f * s});
        f.Part(hole, kMouth, pal.ink, 2.0f * s);
        f.Part(Sdf::Ellipse(at + Vector2{3 * s, 8.5f * s}, {4.5f * s, 6.0f * s}), kTongue, pal.ink, 1.6f * s);
        return;
    }
    // A character whose own style is the open mouth keeps it while squinting; the other styles
    // change to teeth.
    if (pose.eyes == EyeMode::squint && m != MouthStyle::open) {
        // Gritted teeth while squeezing under an obstacle.
        const Sdf teeth = Sdf::RoundRect({at.x - 8 * s, at.y - 3 * s, 16 * s, 7 * s}, 3 * s);
        f.Part(teeth, kWhite, pal.ink, 1.8f * s);
        f.Detail(Sdf::Capsule(at + Vector2{-7 * s, 0.5f * s}, at + Vector2{7 * s, 0.5f * s}, 0.7f * s),
                 pal.ink, 0.8f);
        return;
    }
    switch (m) {
        case MouthStyle::smile:
            f.Detail(Sdf::Arc(at + Vector2{0, -5 * s}, 9.0f * s, 25, 130, 3.2f * s), pal.ink);
            return;
        case MouthStyle::smirk:
            // The arc runs from 20 to 115 degrees around a centre moved 2 to the right, so at
            // scale 1 it reaches 11.4 units to the right but only 2.2 to the left.
            f.Detail(Sdf::Arc(at + Vector2{2 * s, -7 * s}, 10.0f * s, 20, 95, 3.2f * s), pal.ink);
            return;
        case MouthStyle::grin: {
            // A circle cut by a rectangle with its top 2 units above `at` leaves a half moon. The
            // teeth and the tongue are intersected with it, so they cannot spill over the lips.
            const Sdf mouth =
                Sdf::Intersect(Sdf::Circle(at + Vector2{0, -3 * s}, 11 * s),
                               Sdf::RoundRect({at.x - 14 * s, at.y - 2 * s, 28 * s, 20 * s}, 0));
            f.Part(mouth, kMouth, pal.ink, 2.0f * s);
            f.Detail(
                Sdf::Intersect(mouth, Sdf::RoundRect({at.x - 14 * s, at.y - 3 * s, 28 * s, 4.5f * s}, 0)),
                kWhite);
            f.Detail(Sdf::Intersect(mouth, Sdf::Circle(at + Vector2{0, 10 * s}, 6 * s)), kTongue);
            return;
        }
        case MouthStyle::open: {
            const Sdf mouth = Sdf::Ellipse(at + Vector2{0, 1 * s}, {6.0f * s, 7.0f * s});
            f.Part(mouth, kMouth, pal.ink, 2.0f * s);
            f.Detail(Sdf::Intersect(mouth, Sdf::Circle(at + Vector2{0, 8 * s}, 4.5f * s)), kTongue);
            return;
        }
        case MouthStyle::tongue:
            // The tongue comes before the smile's arc, so the line of the lips runs over its root.
            f.Part(Sdf::RoundRect({at.x - 1 * s, at.y - 1 * s, 9 * s, 10 * s}, 4.5f * s), kTongue, pal.ink,
                   1.8f * s);
            f.Detail(Sdf::Capsule(at + Vector2{3.5f * s, 1 * s}, at + Vector2{3.5f * s, 5 * s}, 0.7f * s),
                     Shade(kTongue, 0.25f));
            f.Detail(Sdf::Arc(at + Vector2{0, -5 * s}, 9.0f * s, 25, 130, 3.2f * s), pal.ink);
            return;
        case MouthStyle::cat:
            // Two half circles side by side, each of radius 4.5, which meet at the centre and form
            // a flat "w".
            f.Detail(Sdf::Arc(at + Vector2{-4.5f * s, -1 * s}, 4.5f * s, 0, 180, 2.8f * s), pal.ink);
            f.Detail(Sdf::Arc(at + Vector2{4.5f * s, -1 * s}, 4.5f * s, 0, 180, 2.8f * s), pal.ink);
            return;
        case MouthStyle::fangs:
            f.Detail(Sdf::Arc(at + Vector2{0, -5 * s}, 9.0f * s, 25, 130, 3.2f * s), pal.ink);
            for (float side : {-1.0f, 1.0f}) {
                // The fangs hang from points just inside the ends of the smile; they are drawn
                // after it and so cover the line there.
                const Vector2 base = at + Vector2{side * 4.5f * s, 3.3f * s};
                f.Part(Sdf::RoundPolygon({base + Vector2{-2.4f * s, 0}, base + Vector2{2.4f * s, 0},
                                          base + Vector2{0, 5 * s}},
                                         0.6f * s),
                       kWhite, pal.ink, 1.2f * s);
            }
            return;
    }
}

// Draws the face from back to front: cheeks, freckles, eyes or sunglasses, glasses, beak, mouth.
// The positions are offsets from the body's face centre times the face scale, so a new feature
// should use the same scale to fit narrow bodies.
void Face(Figure& f, const CharacterData& c, const Palette& pal, const Body& body, const Pose& pose) {
    const float s = body.faceScale;
    const Vector2 center = body.face;
    const Vector2 eyeL = center + Vector2{-16 * s, -7 * s}, eyeR = center + Vector2{16 * s, -7 * s};
    // Sunglasses come off in the dead pose, so that the crossed eyes show. Ordinary glasses are
    // dropped for the same pose further down.
    const bool shades = c.look.accessory == Accessory::sunglasses && pose.eyes != EyeMode::dead;

    // Cheeks first so the eyes sit over them.
    if (pose.eyes != EyeMode::dead) {
        for (float side : {-1.0f, 1.0f})
            f.Detail(Sdf::Ellipse(center + Vector2{side * 27 * s, 6 * s}, {7.5f * s, 4.8f * s}), pal.blush,
                     1.0f, 1.5f);
    }
    if (c.look.pattern == Pattern::freckles) {
        // Three freckles a side, at 22, 26 and 30 units from the middle; the second one sits 3
        // units lower, so they do not form a row.
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                f.Detail(
                    Sdf::Circle(center + Vector2{side * (22 + i * 4.0f) * s, (2.0f + (i % 2) * 3.0f) * s},
                                1.3f * s),
                    Shade(pal.primary, 0.35f), 0.8f);
    }
    if (!shades) {
        if (c.look.eyes == EyeStyle::one) {
            // The single eye counts as a left one, so it squints as ">".
            Eye(f, pal, center + Vector2{0, -8 * s}, s, EyeStyle::one, pose, true);
        } else {
            Eye(f, pal, eyeL, s, c.look.eyes, pose, true);
            Eye(f, pal, eyeR, s, c.look.eyes, pose, false);
        }
    } else {
        // Sunglasses: two dark lenses with a bridge and a shine.
        const Color frame = Shade(c.accent, 0.55f);
        for (const Vector2 e : {eyeL, eyeR}) {
            const Sdf lens = Sdf::RoundRect({e.x - 12 * s, e.y - 7 * s, 24 * s, 15 * s}, 6 * s);
            f.Part(lens,
                   Paint::Vertical(e.y - 7 * s, e.y + 8 * s, Color::Hex(0x3A3350), Color::Hex(0x14121E)),
                   frame, 2.6f * s);
            // The shine is a slanting capsule clipped to the lens, so it ends at the frame.
            f.Detail(Sdf::Intersect(lens, Sdf::Capsule(e + Vector2{-8 * s, 6 * s}, e + Vector2{2 * s, -8 * s},
                                                       2.2f * s)),
                     kWhite, 0.55f);
        }
        // The bridge comes after both lenses because it overlaps their inner edges.
        f.Detail(Sdf::Capsule(eyeL + Vector2{11 * s, -3 * s}, eyeR + Vector2{-11 * s, -3 * s}, 2.0f * s),
                 frame);
    }
    if (c.look.accessory == Accessory::glasses && pose.eyes != EyeMode::dead) {
        const Color frame = Shade(c.accent, 0.3f);
        // Shell turns the circle into a ring, which leaves the eyes drawn before it visible
        // inside.
        f.Detail(Sdf::Circle(eyeL, 12.5f * s).Shell(2.6f * s), frame);
        f.Detail(Sdf::Circle(eyeR, 12.5f * s).Shell(2.6f * s), frame);
        f.Detail(Sdf::Arc(center + Vector2{0, -4 * s}, 4.5f * s, 200, 140, 2.4f * s), frame);
    }
    if (c.look.body == BodyStyle::bird) {
        // The beak sits between the eyes and covers the mouth.
        const Vector2 b = center + Vector2{0, 4 * s};
        f.Part(
            Sdf::RoundPolygon(
                {b + Vector2{-9 * s, -3 * s}, b + Vector2{9 * s, -3 * s}, b + Vector2{0, 10 * s}}, 2.5f * s),
            Paint::Vertical(b.y - 3 * s, b.y + 10 * s, Tint(c.accent, 0.2f), Shade(c.accent, 0.15f)), pal.ink,
            2.0f * s);
        f.Detail(Sdf::Capsule(b + Vector2{-6 * s, 0.5f * s}, b + Vector2{6 * s, 0.5f * s}, 0.6f * s),
                 Shade(c.accent, 0.4f), 0.7f);
        // A bird's usual mouth is hidden by its beak, so it is not drawn, and with it the gritted
        // teeth of a squint. The open and the dead mouth do go on, and are painted over the tip of
        // the beak.
        if (pose.mouth == MouthMode::usual) return;
    }
    Mouth(f, pal, center + Vector2{0, 13 * s}, s, c.look.mouth, pose);
}

// ---------------------------------------------------------------------------------------------
// Patterns, painted onto the body.

void PatternOn(Figure& f, const CharacterData& c, const Body& body) {
    const Sdf& shape = body.shape;
    // A little of the body colour is mixed in, so the pattern seems part of the skin and not a
    // sticker on it.
    const Color spot = Mix(c.secondary, c.primary, 0.15f);
    // Seeded by the code name, so a character's spots stay in place from frame to frame instead of
    // flickering.
    const std::uint32_t seed = Noise::SeedOf(c.codeName.c_str());
    switch (c.look.pattern) {
        case Pattern::none:
        // Freckles belong to the face and are drawn by Face.
        case Pattern::freckles:
            return;
        case Pattern::belly: {
            // The patch is sized from the room between the face centre and the bottom: its centre
            // is a fifth of that room above the bottom and it reaches up to 70 percent of it, so
            // it stops short of the face centre. The part that would hang out below is cut off by
            // the body.
            const float h = body.bottom - body.face.y;
            const float w = HalfWidthAt(shape, body.bottom - h * 0.35f) * 0.7f;
            f.Detail(Sdf::Intersect(shape, Sdf::Ellipse({0, body.bottom - h * 0.2f}, {w, h * 0.5f})),
                     Tint(c.secondary, 0.25f));
            return;
        }
        case Pattern::spots: {
            const Vector2 places[] = {{-30, -24}, {26, -30}, {-38, 10}, {36, 18},
                                      {-8, -38},  {12, 38},  {-22, 34}};
            for (int i = 0; i < 7; ++i) {
                // The offsets 0, 20 and 40 give the radius and the two shifts numbers of their
                // own. They stay apart as long as there are at most 20 places.
                const float r = 5.5f + 4.5f * Noise::Unit(seed, static_cast<std::uint32_t>(i));
                const Vector2 p = places[i] + Vector2{Noise::Unit(seed, i + 20u) * 6 - 3,
                                                      Noise::Unit(seed, i + 40u) * 6 - 3};
                // The shift can decide this: on an egg, with its face at y 10, the place {12, 38}
                // is 30.5 units away before it is moved, so a small move towards the face drops
                // that spot.
                if (Vector2::Distance(p, body.face) < 30) continue;  // keep the face clear
                f.Detail(Sdf::Intersect(shape, Sdf::Circle(p, r)), spot);
            }
            return;
        }
        case Pattern::stripes: {
            const Sdf faceArea =
                Sdf::Ellipse(body.face + Vector2{0, 2}, {38 * body.faceScale, 24 * body.faceScale});
            // A field of horizontal bands, 9 units high in every 22. At y 9 the remainder is 11,
            // the middle of a band, and the value is -4.5, inside; at y -2 it is 0 and the value
            // 6.5, outside. The 200 keeps the argument of fmod positive, as the remainder of a
            // negative number is negative.
            const Sdf stripes{shape.bounds, [](Vector2 p) {
                                  const float period = 22.0f;
                                  const float t = std::fmod(std::fmod(p.y + 200.0f, period) + period, period);
                                  return std::abs(t - period * 0.5f) - 4.5f;
                              }};
            // The face area is cut out with a margin of 3, so no stripe touches the eyes or the
            // mouth.
            f.Detail(Sdf::Subtract(Sdf::Intersect(shape, stripes), faceArea.Grown(3)), spot);
            return;
        }
        case Pattern::patch:
            // Lies around the eye on the right. Patterns are drawn before the face, so the eye
            // ends up on top of it.
            f.Detail(Sdf::Intersect(
                         shape, Sdf::Ellipse(body.face + Vector2{16 * body.faceScale, -8 * body.faceScale},
                                             {16, 14})),
                     spot);
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Accessories. Some sit behind the body (ears, tails), most in front.

struct Head {
    // Attachment points for accessories, measured from the body, so one drawing of a hat fits
    // bodies of different height and width.
    float top;    // y of the top of the head
    float width;  // half width a little below the top
};

// Draws the accessories, or their parts, that the body must overlap. It has to run before the body
// is added: the roots reach a few units below the top of the head and are hidden by the body.
void AccessoryBehind(Figure& f, const CharacterData& c, const Palette& pal, const Head& h) {
    const Color inner = Tint(Color::Hex(0xFF8FAB), 0.2f);
    switch (c.look.accessory) {
        case Accessory::bunnyEars:
            for (float side : {-1.0f, 1.0f}) {
                // Read from right to left: the ear is turned about its root at the origin, then
                // moved to its place on the head. The sign of side makes both ears lean outwards.
                const Affine2 tilt = Affine2::Translate({side * 14, h.top + 4}) * Affine2::Rotate(side * 12);
                f.Part(Sdf::Ellipse({0, -26}, {9.5f, 28}).Transformed(tilt), pal.primary, pal.ink);
                f.Detail(Sdf::Ellipse({0, -25}, {4.5f, 20}).Transformed(tilt), inner);
            }
            return;
        case Accessory::catEars:
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * h.width * 0.55f;
                // The tip is moved 4 units outwards from the middle of the base, so the ears point
                // away from each other.
                f.Part(Sdf::RoundPolygon(
                           {{x - 13, h.top + 10}, {x + 13, h.top + 10}, {x + side * 4, h.top - 17}}, 3),
                       pal.primary, pal.ink);
                f.Detail(
                    Sdf::RoundPolygon({{x - 6, h.top + 8}, {x + 6, h.top + 8}, {x + side * 3, h.top - 8}}, 2),
                    inner);
            }
            return;
        case Accessory::horns:
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * h.width * 0.5f;
                f.Part(Sdf::RoundPolygon(
                           {{x - 8, h.top + 8}, {x + 8, h.top + 8}, {x + side * 10, h.top - 16}}, 3),
                       Paint::Vertical(h.top - 16, h.top + 8, kCream, Shade(kCream, 0.15f)),
                       Ink(c.secondary));
            }
            return;
        case Accessory::scarf: {
            const float y = h.top;  // placed by the caller near the neck, see Build
            // The hanging end of the scarf. The caller passes a point 30 units above the body's
            // bottom as the top, so this end reaches 2 units below the body and shows there.
            f.Part(Sdf::RoundRect({14, y + 2, 13, 30}, 6),
                   Paint::Vertical(y, y + 32, c.accent, Shade(c.accent, 0.2f)), Ink(c.accent));
            return;
        }
        // The remaining accessories lie wholly in front and are left to AccessoryFront.
        default:
            return;
    }
}

// A zigzag of six corners around `at`, 32 units high at s = 1.
Sdf Bolt(Vector2 at, float s) {
    return Sdf::Polygon({at + Vector2{2, -16} * s, at + Vector2{-8, 2} * s, at + Vector2{-1, 2} * s,
                         at + Vector2{-4, 16} * s, at + Vector2{8, -3} * s, at + Vector2{1, -3} * s});
}

// Draws what lies over the body and the face. Heights are given from t, the top of the head, with
// negative offsets above it; within a case, later pieces cover earlier ones.
void AccessoryFront(Figure& f, const CharacterData& c, const Palette& pal, const Head& h, const Body& body) {
    const Color acc = c.accent;
    const Color accInk = Ink(acc);
    // One gradient for the whole accessory area, from 30 above the head's top to 8 below it, so
    // pieces sharing it shade as one object.
    const Paint accPaint = Paint::Vertical(h.top - 30, h.top + 8, Tint(acc, 0.2f), Shade(acc, 0.12f));
    const float t = h.top;
    switch (c.look.accessory) {
        // These are drawn elsewhere: glasses and sunglasses by Face, ears and horns by
        // AccessoryBehind, and the scarf partly there and partly in Build.
        case Accessory::none:
        case Accessory::sunglasses:
        case Accessory::glasses:
        case Accessory::bunnyEars:
        case Accessory::catEars:
        case Accessory::horns:
        case Accessory::scarf:
            return;
        case Accessory::cap: {
            // The rectangle ends at the ellipse's widest row, t + 12, so the upper half remains
            // with a flat lower edge.
            const Sdf dome = Sdf::Intersect(Sdf::Ellipse({-2, t + 12}, {h.width * 0.95f, 22}),
                                            Sdf::RoundRect({-80, t - 20, 160, 32}, 0));
            // The peak starts near the middle and ends 22 units past the head's half width on the
            // right, the side the figure runs towards. It is drawn first so that the dome covers
            // its inner end.
            f.Part(Sdf::RoundRect({-4, t + 5, h.width + 26, 9}, 4.5f), Shade(acc, 0.15f), accInk);
            f.Part(dome, accPaint, accInk);
            f.Detail(Sdf::Circle({-2, t - 9}, 3.5f), c.secondary);
            f.Detail(Sdf::Intersect(dome, Sdf::RoundRect({-60, t + 3, 120, 5}, 0)), c.secondary, 0.9f);
            return;
        }
        case Accessory::crown: {
            const float w = 24;
            const Sdf crown = Sdf::RoundPolygon({{-w, t + 6},
                                                 {w, t + 6},
                                                 {w + 3, t - 20},
                                                 {w * 0.5f, t - 8},
                                                 {0, t - 26},
                                                 {-w * 0.5f, t - 8},
                                                 {-w - 3, t - 20}},
                                                2.5f);
            f.Part(crown, Paint::Vertical(t - 26, t + 6, Tint(kGold, 0.3f), Shade(kGold, 0.2f)), Ink(kGold));
            f.Detail(Sdf::Circle({0, t - 3}, 4.2f), acc);
            f.Detail(Sdf::Circle({-14, t - 1}, 2.8f), c.secondary);
            f.Detail(Sdf::Circle({14, t - 1}, 2.8f), c.secondary);
            // The three balls sit one unit above the crown's points. The comparison with 0 is
            // exact because x comes straight from the list.
            for (float x : {-w - 3, 0.0f, w + 3})
                f.Detail(Sdf::Circle({x, x == 0 ? t - 27 : t - 21}, 3.2f), Tint(kGold, 0.5f));
            return;
        }
        case Accessory::bow: {
            const Vector2 k{h.width * 0.45f, t + 6};
            for (float side : {-1.0f, 1.0f})
                f.Part(Sdf::RoundPolygon({k, k + Vector2{side * 18, -12}, k + Vector2{side * 18, 12}}, 4),
                       accPaint, accInk);
            f.Part(Sdf::Circle(k, 6), Shade(acc, 0.1f), accInk);
            return;
        }
        case Accessory::partyHat: {
            const Affine2 tilt = Affine2::Translate({6, t + 8}) * Affine2::Rotate(12);
            const Sdf cone = Sdf::RoundPolygon({{-17, 0}, {17, 0}, {0, -44}}, 3).Transformed(tilt);
            f.Part(cone, accPaint, accInk);
            // The stripes are worked out in the hat's upright coordinates: the inverse transform
            // brings a point back, so the bands tilt with the cone. Each is 5.2 units wide in
            // every 14.
            const Sdf band{cone.bounds, [tilt](Vector2 p) {
                               const Vector2 q = tilt.Inverse().Apply(p);
                               return std::abs(std::fmod(-q.y + 400.0f, 14.0f) - 7.0f) - 2.6f;
                           }};
            f.Detail(Sdf::Intersect(cone, band), c.secondary);
            // The transform is applied to the centre only, just beyond the cone's tip, as a circle
            // needs no turning.
            f.Part(Sdf::Circle(tilt.Apply({0, -45}), 6.5f), kCream, accInk);
            return;
        }
        case Accessory::antenna: {
            const std::vector<Vector2> stalk{{0, t + 4}, {2, t - 10}, {6, t - 24}};
            f.Part(Sdf::Polyline(stalk, 2.2f), Shade(pal.primary, 0.3f), pal.ink, 2.2f);
            // The glow is soft and so stays out of the silhouette; the outlined bulb over it
            // counts.
            f.Detail(Sdf::Circle({6, t - 28}, 12), WithAlpha(acc, 0.35f), 1.0f, 5);
            f.Part(Sdf::Circle({6, t - 28}, 7), Paint::Radial({4, t - 31}, 8, Tint(acc, 0.6f), acc), accInk);
            return;
        }
        case Accessory::bolt: {
            f.Detail(Sdf::Circle({2, t - 14}, 20), WithAlpha(Color::Hex(0xFFF3A0), 0.45f), 1.0f, 8);
            f.Part(Bolt({2, t - 14}, 1.25f),
                   Paint::Vertical(t - 34, t + 6, Color::Hex(0xFFF7B0), Color::Hex(0xFFC21A)),
                   Color::Hex(0x6B3E00), 2.8f);
            f.Part(Bolt({-26, t - 2}, 0.6f), Color::Hex(0xFFE560), Color::Hex(0x6B3E00), 2.0f);
            f.Part(Bolt({28, t + 2}, 0.55f), Color::Hex(0xFFE560), Color::Hex(0x6B3E00), 2.0f);
            return;
        }
        case Accessory::headphones: {
            // The band's ends stop at 195 and 345 degrees. With a half width of 40 they lie about
            // 12 units above the arc's centre, level with the top of the ear pads, which are drawn
            // over them.
            f.Part(Sdf::Arc({0, t + 30}, h.width + 6, 195, 150, 7), Shade(acc, 0.2f), accInk, 2.6f);
            for (float side : {-1.0f, 1.0f})
                f.Part(Sdf::RoundRect({side * (h.width + 6) - 8, t + 18, 16, 26}, 7), accPaint, accInk);
            return;
        }
        case Accessory::leaf: {
            const Color green = Color::Hex(0x5DBB4B);
            f.Part(Sdf::Arc({8, t - 2}, 9, 180, 90, 3), Shade(green, 0.25f), Ink(green), 2.0f);
            const Affine2 l1 = Affine2::Translate({-1, t - 6}) * Affine2::Rotate(-35);
            const Affine2 l2 = Affine2::Translate({2, t - 10}) * Affine2::Rotate(30);
            // The ellipse spans x from -24 to 0, so the leaf's end is at the origin and the turn
            // swings it around the stalk. The second leaf does the same to the right.
            f.Part(Sdf::Ellipse({-12, 0}, {12, 6}).Transformed(l1),
                   Paint::Vertical(t - 20, t, Tint(green, 0.3f), green), Ink(green), 2.6f);
            f.Part(Sdf::Ellipse({13, 0}, {13, 6.5f}).Transformed(l2),
                   Paint::Vertical(t - 26, t, Tint(green, 0.3f), green), Ink(green), 2.6f);
            return;
        }
        case Accessory::beanie:
        case Accessory::propeller: {
            // Both caps share this dome, cut off at t + 14; the cuff from t + 8 to t + 17 covers
            // the cut edge.
            const Sdf cap = Sdf::Intersect(Sdf::Ellipse({0, t + 16}, {h.width * 0.98f, 30}),
                                           Sdf::RoundRect({-90, t - 30, 180, 44}, 0));
            f.Part(cap, accPaint, accInk);
            // Vertical ribs, 2.4 units wide in every 9. The 300 only keeps fmod's argument
            // positive across the cap.
            const Sdf ribs{cap.bounds,
                           [](Vector2 p) { return std::abs(std::fmod(p.x + 300.0f, 9.0f) - 4.5f) - 1.2f; }};
            f.Detail(Sdf::Intersect(cap, ribs), Shade(acc, 0.18f), 0.6f);
            f.Part(Sdf::RoundRect({-h.width * 0.98f, t + 8, h.width * 1.96f, 9}, 4.5f), c.secondary, accInk,
                   2.6f);
            if (c.look.accessory == Accessory::beanie) {
                f.Part(Sdf::Circle({0, t - 16}, 8), Tint(c.secondary, 0.3f), accInk);
            } else {
                f.Part(Sdf::Capsule({0, t - 14}, {0, t - 22}, 2), Shade(acc, 0.3f), accInk, 2.0f);
                f.Part(Sdf::Ellipse({-12, t - 24}, {12, 4}), c.secondary, accInk, 2.2f);
                f.Part(Sdf::Ellipse({12, t - 24}, {12, 4}), Tint(acc, 0.3f), accInk, 2.2f);
                f.Part(Sdf::Circle({0, t - 24}, 3.5f), kGold, accInk, 2.0f);
            }
            return;
        }
        case Accessory::topHat: {
            const Color hat = Color::Hex(0x2E2A3F);
            // The brim comes first, so that the tall part stands on it and hides its middle.
            f.Part(Sdf::RoundRect({-28, t - 2, 56, 9}, 4.5f), hat, Ink(hat));
            f.Part(Sdf::RoundRect({-19, t - 38, 38, 40}, 4),
                   Paint::Linear({-19, 0}, {19, 0}, Tint(hat, 0.18f), hat), Ink(hat));
            f.Detail(Sdf::RoundRect({-19, t - 10, 38, 8}, 0), acc);
            return;
        }
        case Accessory::bandana: {
            // The band is a strip of the body itself, grown by 1.5, so it follows the outline of
            // whatever body wears it.
            const Sdf band = Sdf::Intersect(body.shape.Grown(1.5f), Sdf::RoundRect({-90, t + 8, 180, 12}, 0));
            f.Part(band, accPaint, accInk, 2.6f);
            // The knot is on the middle row of the band, 2 units inside the body's edge there, so
            // it stays attached to narrow and wide heads alike.
            const Vector2 k{HalfWidthAt(body.shape, t + 14) - 2, t + 14};
            f.Part(Sdf::RoundPolygon({k, k + Vector2{16, -4}, k + Vector2{12, 10}}, 3), Shade(acc, 0.1f),
                   accInk, 2.6f);
            f.Part(Sdf::RoundPolygon({k, k + Vector2{18, 8}, k + Vector2{6, 16}}, 3), Shade(acc, 0.2f),
                   accInk, 2.6f);
            f.Part(Sdf::Circle(k, 4.5f), acc, accInk, 2.4f);
            return;
        }
        case Accessory::flower: {
            const Vector2 k{-h.width * 0.45f, t + 6};
            for (int i = 0; i < 5; ++i)
                f.Part(Sdf::Circle(k + Polar(i * 72.0f - 90.0f, 8.5f), 6.5f), Tint(acc, 0.25f), accInk, 2.2f);
            f.Part(Sdf::Circle(k, 5.5f), Paint::Radial(k, 6, Tint(kGold, 0.4f), kGold), Ink(kGold), 2.0f);
            return;
        }
        case Accessory::mohawk: {
            for (int i = -2; i <= 2; ++i) {
                const float x = i * 9.0f;
                // The spikes are 24 high in the middle, then 19 and 14 to either side.
                const float lift = 24 - std::abs(i) * 5.0f;
                // The top is scanned for each spike's own column, so the row follows the curve of
                // the head; the extra 6 sinks the roots into it.
                const float base = ScanTop(body.shape, x) + 6;
                f.Part(Sdf::RoundPolygon({{x - 7, base}, {x + 7, base}, {x + 4 + i, base - lift}}, 2),
                       Paint::Vertical(base - lift, base, Tint(acc, 0.3f), acc), accInk, 2.6f);
            }
            return;
        }
        case Accessory::jesterHat: {
            const Sdf band = Sdf::Intersect(body.shape.Grown(1.5f), Sdf::RoundRect({-90, t + 2, 180, 12}, 0));
            const Vector2 tips[] = {{-36, t - 20}, {0, t - 34}, {36, t - 20}};
            const Color colours[] = {acc, c.secondary, acc};
            for (int i = 0; i < 3; ++i) {
                // The three cones stand at -18, 0 and 18 and are 28 wide, so they overlap. The
                // band is drawn last to hide their lower edges.
                const float bx = (i - 1) * 18.0f;
                f.Part(Sdf::RoundPolygon({{bx - 14, t + 6}, {bx + 14, t + 6}, tips[i]}, 3),
                       Paint::Vertical(tips[i].y, t + 6, Tint(colours[i], 0.25f), Shade(colours[i], 0.1f)),
                       Ink(colours[i]), 2.8f);
            }
            for (const Vector2 tip : tips)
                f.Part(Sdf::Circle(tip, 5), Paint::Radial(tip + Vector2{-1, -1}, 5, Tint(kGold, 0.5f), kGold),
                       Ink(kGold), 2.2f);
            f.Part(band, Shade(c.secondary, 0.1f), Ink(c.secondary), 2.6f);
            return;
        }
        case Accessory::shell: {
            // The top of the egg shell, still on the head, with a jagged rim.
            const float w = h.width * 1.05f;
            std::vector<Vector2> pts{{-w, t + 10}};
            // Nine points from left to right, alternating between t + 18 and t + 8, make the
            // broken rim; the points added after it close the outline over the top from right to
            // left. The order matters, as the points are the polygon's outline.
            for (int i = 0; i <= 8; ++i)
                pts.push_back({-w + 2 * w * i / 8.0f, t + (i % 2 == 0 ? 18.0f : 8.0f)});
            pts.push_back({w, t + 10});
            pts.push_back({w * 0.7f, t - 8});
            pts.push_back({0, t - 14});
            pts.push_back({-w * 0.7f, t - 8});
            f.Part(Sdf::RoundPolygon(pts, 2.5f),
                   Paint::Vertical(t - 14, t + 18, kWhite, Shade(kCream, 0.08f)), Ink(kCream), 3.0f);
            f.Detail(Sdf::Circle({-w * 0.3f, t - 3}, 3), Shade(kCream, 0.12f), 0.8f);
            f.Detail(Sdf::Circle({w * 0.35f, t + 1}, 2.2f), Shade(kCream, 0.12f), 0.8f);
            return;
        }
        case Accessory::chefHat: {
            const Sdf puff = Sdf::Union({Sdf::Circle({-14, t - 18}, 13), Sdf::Circle({0, t - 26}, 15),
                                         Sdf::Circle({15, t - 18}, 13)});
            f.Part(puff, Paint::Vertical(t - 40, t - 5, kWhite, Shade(kCream, 0.1f)), Ink(kCream), 3.0f);
            // The band goes over the lower part of the three puffs and joins them into one hat.
            f.Part(Sdf::RoundRect({-20, t - 14, 40, 20}, 4),
                   Paint::Vertical(t - 14, t + 6, kWhite, Shade(kCream, 0.12f)), Ink(kCream), 3.0f);
            return;
        }
        case Accessory::halo:
            f.Detail(Sdf::Ellipse({0, t - 14}, {30, 9}).Shell(5), WithAlpha(Tint(kGold, 0.4f), 0.5f), 1.0f,
                     4);
            f.Part(Sdf::Ellipse({0, t - 14}, {27, 7.5f}).Shell(4.5f), Tint(kGold, 0.15f), Ink(kGold), 1.8f);
            return;
    }
}

// The question mark that curls over Random Randy.
void MysteryMark(Figure& f, const Palette& pal, float top) {
    const Color q = Color::Hex(0xFFFFFF);
    f.Part(Sdf::Union(Sdf::Arc({0, top - 24}, 11, 170, 250, 7),
                      Sdf::Capsule({7.5f, top - 16}, {0, top - 8}, 3.5f)),
           q, pal.ink, 3.0f);
    f.Part(Sdf::Circle({0, top + 2}, 4.6f), q, pal.ink, 3.0f);
}

// ---------------------------------------------------------------------------------------------

struct Built {
    Figure figure;
    Body body;
    float ground;     // y of the sole line in figure units
    // Held at the lifted position, so that Frame can work out which sole is lowest.
    Vector2 feet[2];  // centres of the left and right foot
};

// Assembles the whole figure for one pose. Lean, squash and rise are not used here, as Frame
// applies them through its transform; the pose only moves arms, feet, eyes and mouth. A new part
// must be added at the right point of the sequence, because there is no other depth order.
Built Build(const CharacterData& c, const Pose& pose) {
    Built out;
    Figure& f = out.figure;
    Body& body = out.body = MakeBody(c);
    const Palette pal = MakePalette(c);
    // The width is taken 14 units below the top, because at the very top of a round or pointed
    // body it would be close to 0.
    const Head head{body.top, HalfWidthAt(body.shape, body.top + 14)};
    // A foot is an ellipse 9 units high in radius, so this is the lower edge of a foot that is not
    // lifted.
    out.ground = body.footY + 9.0f;

    // Behind: ears and tail feathers, arms, feet.
    AccessoryBehind(f, c, pal,
                    c.look.accessory == Accessory::scarf ? Head{body.bottom - 30, head.width} : head);
    if (c.look.body == BodyStyle::bird) {
        // Three crest feathers fan out at -120, -92 and -64 degrees, where -90 is straight up.
        // Their roots lie 6 units inside the body, which is drawn later and hides them.
        for (int i = 0; i < 3; ++i) {
            const Affine2 crest =
                Affine2::Translate({-2 + i * 5.0f, body.top + 6}) * Affine2::Rotate(-120.0f + i * 28.0f);
            f.Part(Sdf::Ellipse({12, 0}, {12, 4.5f}).Transformed(crest), pal.primary, pal.ink, 3.0f);
        }
    }
    if (body.arms && !body.wings) {
        for (float side : {-1.0f, 1.0f}) {
            const float angle = side < 0 ? pose.armL : pose.armR;
            // The shoulder is 8 units inside the body's edge, so the arm has no gap at its joint.
            const Vector2 shoulder{side * (HalfWidthAt(body.shape, body.armY) - 8), body.armY};
            // The left arm's angle is mirrored about the vertical: 35 becomes 145, which points
            // down and to the left.
            const Vector2 dir = Polar(side < 0 ? 180.0f - angle : angle, 1.0f);
            f.Part(Sdf::Capsule(shoulder, shoulder + dir * 20.0f, 7.5f), Paint(pal.dark), pal.ink);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        const float forward = left ? pose.footForwardL : pose.footForwardR;
        const float lift = left ? pose.footLiftL : pose.footLiftR;
        // For a standard body at rest the foot's centre ends up 20 + 2 + 3 = 25 units from the
        // middle; the last 3 are added where the centre is used.
        const Vector2 at{side * body.footX * pose.footSpread + forward + side * 2, body.footY - lift};
        out.feet[left ? 0 : 1] = at + Vector2{side * 3, 0};
        f.Part(Sdf::Ellipse(at + Vector2{side * 3, 0}, {15, 9}),
               Paint::Vertical(at.y - 9, at.y + 9, Tint(pal.feet, 0.15f), Shade(pal.feet, 0.1f)),
               Ink(c.secondary));
    }

    // The body with its pattern and shading.
    const float h = body.bottom - body.top;
    Paint bodyPaint = Paint::Linear({0, body.top}, {0, body.bottom}, pal.light, pal.dark);
    if (c.look.body == BodyStyle::mystery) {
        const Color rainbow[] = {Color::Hex(0xFF6B8B), Color::Hex(0xFFB347), Color::Hex(0xFFE066),
                                 Color::Hex(0x7BD88F), Color::Hex(0x5EC8F2), Color::Hex(0xA78BFA)};
        // Six stops from 0 to 1 in steps of 0.2, laid diagonally across the body. Each colour
        // takes 15 percent of the character's own, so they stay in one family.
        std::vector<std::pair<float, Color>> stops;
        for (int i = 0; i < 6; ++i) stops.push_back({i / 5.0f, Mix(rainbow[i], c.primary, 0.15f)});
        bodyPaint = Paint::Linear({-50, -50}, {50, 50}, stops);
    }
    f.Part(body.shape, bodyPaint, pal.ink);
    PatternOn(f, c, body);
    // Soft core shadow low on the far side, a rim light up top.
    f.Atop(Sdf::Subtract(body.shape, Sdf::Ellipse({-10, body.top + h * 0.42f}, {h * 0.62f, h * 0.56f})),
           pal.shadow, 0.24f, 10.0f);
    if (body.wings) {
        for (float side : {-1.0f, 1.0f}) {
            const float angle = side < 0 ? pose.armL : pose.armR;
            const Vector2 shoulder{side * 38, body.armY - 4};
            // A wing turns by 60 percent of the arm angle plus 10 degrees, mirrored for the left
            // one: 35 gives 31. The poses' arm angles thus serve birds as well.
            const Affine2 m = Affine2::Translate(shoulder) *
                              Affine2::Rotate(side < 0 ? -angle * 0.6f - 10 : angle * 0.6f + 10);
            f.Part(Sdf::Ellipse({side * 10, 6}, {10, 17}).Transformed(m),
                   Paint::Vertical(shoulder.y - 12, shoulder.y + 24, pal.primary, pal.dark), pal.ink);
        }
        // The belly is cut to the body's outline, and lies over the body's pattern and shading.
        f.Detail(Sdf::Intersect(body.shape, Sdf::Ellipse({0, body.bottom - 14}, {30, 22})),
                 Tint(c.secondary, 0.3f));
    }

    if (c.look.accessory == Accessory::scarf) {
        const float y = body.bottom - 28;
        // Cut from the grown body, like the bandana, so it wraps any shape. It covers the upper
        // end of the tail that AccessoryBehind drew.
        const Sdf wrap = Sdf::Intersect(body.shape.Grown(2.0f), Sdf::RoundRect({-90, y - 6, 180, 13}, 0));
        f.Part(wrap, Paint::Vertical(y - 6, y + 7, Tint(c.accent, 0.2f), Shade(c.accent, 0.1f)),
               Ink(c.accent), 2.6f);
        const Sdf stripes{wrap.bounds,
                          [](Vector2 p) { return std::abs(std::fmod(p.x + 300.0f, 16.0f) - 8.0f) - 2.5f; }};
        f.Detail(Sdf::Intersect(wrap, stripes), c.secondary, 0.8f);
    }
    // The face comes before the front accessories, so a low hat may cover the brow; the gloss
    // follows last and shines over both.
    Face(f, c, pal, body, pose);
    AccessoryFront(f, c, pal, head, body);
    if (c.look.body == BodyStyle::mystery) MysteryMark(f, pal, body.top);

    // Gloss on the upper left, clipped to the body.
    const Vector2 gloss{-HalfWidthAt(body.shape, body.top + h * 0.3f) * 0.55f, body.top + h * 0.2f};
    // The body is shrunk by 4 so that the highlight keeps away from the outline. The ellipse is
    // turned about its own centre by moving it to the origin and back.
    f.Detail(Sdf::Intersect(body.shape.Grown(-4),
                            Sdf::Ellipse(gloss, {10, 6.5f})
                                .Transformed(Affine2::Translate(gloss) * Affine2::Rotate(-35) *
                                             Affine2::Translate(-gloss))),
             kWhite, 0.55f);
    f.Detail(Sdf::Intersect(body.shape.Grown(-4), Sdf::Circle(gloss + Vector2{12, -7}, 2.6f)), kWhite, 0.5f);

    if (pose.dizzy) {
        for (int i = 0; i < 3; ++i) {
            // The angles are 2.1 radians apart, about a third of a turn, on a flat ring 60 wide
            // and 16 high above the head.
            const Vector2 at =
                Vector2{0, body.top - 12} + Vector2{std::cos(i * 2.1f) * 30, std::sin(i * 2.1f) * 8};
            f.Part(Sdf::RoundStar(at, 9, 4, 1), kGold, Ink(kGold), 2.2f);
        }
    }
    return out;
}

Color CollectionColor(Collection collection) {
    switch (collection) {
        case Collection::orignal_collection:
            return Color::Hex(0xF6B93B);
        case Collection::first_expansion:
            return Color::Hex(0x4FB0E8);
        case Collection::second_expansion:
            return Color::Hex(0x8BD16B);
        case Collection::third_expansion:
            return Color::Hex(0xC58BF2);
    }
    // Reached only by a value outside the enumeration, which gets the first collection's colour.
    return Color::Hex(0xF6B93B);
}

}  // namespace

std::string CharacterArt::FrameName(const CharacterData& character, int frame) {
    return character.codeName + "_" + std::to_string(frame);
}

// Draws one animation frame: builds the figure, finds its transform, then paints shadow, rim and
// figure in that order, each over the one before. A frame index outside the range trips the
// assert.
Bitmap CharacterArt::Frame(const CharacterData& character, int frame) {
    TW_ASSERT(frame >= 0 && frame < kFrameCount, "character frame index outside 0..6");
    const Pose pose = PoseFor(frame);
    Built built = Build(character, pose);
    // One scale for every character and frame, so that all figures are the same size on the track.
    const float scale = 0.6f;
    const float pivotY = built.ground;
    // Read from right to left: the sole line moves to y = 0, then the figure is scaled, then
    // turned, and finally set on the foot row. Because the ground is the origin for scaling and
    // turning, a squash or a lean works about the feet. A rise of 10 units lifts the figure by 6
    // pixels.
    Affine2 m = Affine2::Translate({kFrameSize * 0.5f, kFrameFootY - pose.rise * scale}) *
                Affine2::Rotate(pose.lean) * Affine2::Scale(scale * pose.squashX, scale * pose.squashY) *
                Affine2::Translate({0, -pivotY});
    if (frame != kDeathFrame && pose.rise == 0.0f) {
        // A lean tips one foot below the ground; lift the figure so the lower sole rests on the foot row.
        float lowest = -1e9f;
        // The lowest sole has the largest y. The start value is far below any real one, so the
        // first foot replaces it.
        for (const Vector2 foot : built.feet) lowest = std::max(lowest, m.Apply(foot + Vector2{0, 9.0f}).y);
        // The shift is put in front, so it is in canvas pixels. It may go either way: in frame 2 a
        // standard body has one foot lifted and the other tipped up by the lean, the lower sole is
        // about 1.9 pixels above the row, and the figure moves down by that much.
        m = Affine2::Translate({0, kFrameFootY - lowest}) * m;
    }
    Painter painter(kFrameSize, kFrameSize);
    if (frame != kDeathFrame && pose.rise == 0.0f) {
        // A contact shadow under the feet keeps the figure planted on the step.
        painter.FillSoft(Sdf::Ellipse({kFrameSize * 0.5f, kFrameFootY - 1.0f}, {30.0f * pose.squashX, 4.0f}),
                         Color(0, 0, 0, 0.22f), 3.0f);
    }
    // A light rim outside the dark outline: on a dark backdrop the rim shows the figure's shape, on a
    // light one the outline does, so every character reads against every theme.
    Sdf rim = built.figure.Silhouette(m).Grown(kFrameRim);
    // Not under the soles of a figure that stands: it stands on the foot row.
    if (frame != kDeathFrame && pose.rise == 0.0f)
        rim = Sdf::Intersect(rim, Sdf::RoundRect({-10.0f, -10.0f, kFrameSize + 20.0f, kFrameFootY + 10.0f}, 0));
    // Painted before the figure, so only the band outside the ink outline stays visible.
    painter.Fill(rim.Baked(kFrameSize, kFrameSize, 8.0f, 2), Color(1, 1, 1, 0.92f));
    built.figure.Render(painter, m);
    return painter.ToBitmap(FrameName(character, frame));
}

// Draws the large picture: the figure is measured in its own units, scaled to fit, and laid over a
// white border with a shadow. Unlike the frames, each character gets its own scale, so stickers do
// not show relative size.
Bitmap CharacterArt::Sticker(const CharacterData& character) {
    Pose pose;
    pose.look = {1.5f, 0.5f};
    pose.armL = 30;
    pose.armR = -20;  // a wave
    Built built = Build(character, pose);
    // The identity transform leaves the silhouette in figure units, with the outlines included, so
    // its bounds are the size to fit.
    const Sdf local = built.figure.Silhouette(Affine2{});
    const RectF b = local.bounds;
    // Fit the figure with room for the white border and the shadow.
    const float room = kStickerSize - 2 * 21.0f;
    // The smaller of the two ratios fits both directions; the cap of 1.6 stops a small figure from
    // being blown up to fill the sticker.
    const float scale = std::min({room / b.w, room / b.h, 1.6f});
    // Four pixels above the middle, to leave space for the shadow, which falls 6 pixels down.
    const Vector2 center{kStickerSize * 0.5f, kStickerSize * 0.5f - 4};
    const Affine2 m =
        Affine2::Translate(center) * Affine2::Scale(scale, scale) * Affine2::Translate(-b.center());
    // The border is round everywhere (the figure grown by 9 pixels), so a grid two pixels apart holds it.
    const Sdf border = built.figure.Silhouette(m).Grown(9.0f).Baked(kStickerSize, kStickerSize, 16.0f, 2);

    Painter painter(kStickerSize, kStickerSize);
    painter.DropShadow(border, {0, 6}, 7.0f, Color(0.1f, 0.07f, 0.2f, 0.35f));
    painter.Fill(border, Paint::Vertical(0, kStickerSize, kWhite, Color::Hex(0xEEF0F7)));
    // The thin grey line runs one pixel inside the border's edge, which keeps the white sticker
    // visible on a white page.
    painter.Stroke(border.Grown(-1.0f), 1.2f, Color(0.55f, 0.58f, 0.7f, 0.35f));
    built.figure.Render(painter, m);
    // A sticker's sheen across the top.
    painter.PaintAtop(Sdf::Intersect(border, Sdf::Ellipse({center.x - 40, 40}, {150, 70})), Color(1, 1, 1, 1),
                      0.12f, 12.0f);
    return painter.ToBitmap(character.codeName);
}

// Draws the card behind a sticker. It depends on the collection only, so characters of one
// collection share the same pixels.
Bitmap CharacterArt::StickerBackground(Collection collection) {
    const int size = kStickerSize;
    const Color base = CollectionColor(collection);
    Painter painter(size, size);
    // The margin of 10 pixels around the card is room for its shadow.
    const Sdf card = Sdf::RoundRect({10, 10, size - 20.0f, size - 20.0f}, 34);
    painter.DropShadow(card, {0, 5}, 6, Color(0.1f, 0.08f, 0.2f, 0.3f));
    painter.Fill(
        card, Paint::Radial({size * 0.5f, size * 0.4f}, size * 0.75f, Tint(base, 0.72f), Tint(base, 0.35f)));
    // A quiet pattern that tells the collections apart even when the slot is empty.
    const std::uint32_t kind = static_cast<std::uint32_t>(collection);
    std::vector<Sdf> marks;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // Seven rows of seven marks, 33 pixels apart; odd rows start 16 further right, about
            // half a step, so the marks are staggered.
            const Vector2 p{28.0f + x * 33.0f + (y % 2) * 16.0f, 28.0f + y * 33.0f};
            switch (kind) {
                case 0:
                    marks.push_back(Sdf::Circle(p, 4.5f));
                    break;
                case 1:
                    marks.push_back(Sdf::RoundStar(p, 7, 3.2f, 0.8f));
                    break;
                case 2:
                    // The square is turned about its own centre by 45 degrees and becomes a
                    // diamond; without the two translations it would swing around the canvas
                    // corner.
                    marks.push_back(Sdf::RoundRect({p.x - 5, p.y - 5, 10, 10}, 3)
                                        .Transformed(Affine2::Translate(p) * Affine2::Rotate(45) *
                                                     Affine2::Translate(-p)));
                    break;
                default:
                    marks.push_back(Sdf::Arc(p, 6, 200, 140, 3));
                    break;
            }
        }
    // The marks near the edge are cut off 6 pixels inside the card.
    painter.Fill(Sdf::Intersect(card.Grown(-6), Sdf::Union(marks)), WithAlpha(kWhite, 0.45f));
    // The empty sticker place: a dashed ring.
    const Vector2 c{size * 0.5f, size * 0.5f};
    const Sdf ring = Sdf::Circle(c, 78).Shell(5);
    const Sdf dashes{ring.bounds, [c](Vector2 p) {
                         // The angle times the ring's radius is the length along the ring in
                         // pixels, so the dashes can be given in pixels: 10 drawn and 8 left open
                         // in every 18. The added 18000 is a multiple of 18, so it makes the value
                         // positive without moving the dashes.
                         const float a = std::atan2(p.y - c.y, p.x - c.x) * 78.0f;
                         return std::abs(std::fmod(a + 1000.0f * 18.0f, 18.0f) - 9.0f) - 5.0f;
                     }};
    painter.Fill(Sdf::Intersect(ring, dashes), WithAlpha(Shade(base, 0.2f), 0.45f));
    painter.Fill(Sdf::Circle(c, 72), WithAlpha(kWhite, 0.28f));
    painter.Stroke(card.Grown(-3), 3.0f, WithAlpha(kWhite, 0.8f));
    painter.Stroke(card, 2.0f, WithAlpha(Shade(base, 0.35f), 0.6f));
    // The collection's number is turned into one character, for example '2', which holds for
    // numbers up to 9.
    return painter.ToBitmap("StickerBackground_" + std::string(1, static_cast<char>('0' + kind)));
}

// Draws the light that shines behind a sticker: a soft glow, then rays, then sparkles on top. The
// glow's and the rays' colours fade to alpha 0 towards the outside, so no edge shows.
Bitmap CharacterArt::Behind(Collection collection) {
    const int size = kStickerSize;
    const Color base = CollectionColor(collection);
    const Vector2 c{size * 0.5f, size * 0.5f};
    Painter painter(size, size);
    painter.FillSoft(Sdf::Circle(c, 92),
                     Paint::Radial(c, 120,
                                   {{0, WithAlpha(kWhite, 0.95f)},
                                    {0.45f, WithAlpha(Tint(base, 0.5f), 0.8f)},
                                    {1, WithAlpha(base, 0)}}),
                     26);
    std::vector<Sdf> rays;
    for (int i = 0; i < 12; ++i) {
        const float a = i * 30.0f;
        // Each ray is a thin triangle, 14 degrees wide at radius 30 and pointed at radius 126,
        // just short of the 128 where its paint has faded out.
        rays.push_back(Sdf::Polygon({c + Polar(a - 7, 30), c + Polar(a, 126), c + Polar(a + 7, 30)}));
    }
    painter.Fill(Sdf::Union(rays), Paint::Radial(c, 128,
                                                 {{0, WithAlpha(kWhite, 0.9f)},
                                                  {0.6f, WithAlpha(Tint(base, 0.4f), 0.5f)},
                                                  {1, WithAlpha(base, 0.0f)}}));
    for (int i = 0; i < 9; ++i) {
        // The sparkles are 40 degrees apart, with a distance and size taken from noise with fixed
        // inputs, so they sit in the same places for each collection.
        const Vector2 p =
            c + Polar(i * 40.0f + 17.0f, 70.0f + 40.0f * Noise::Unit(static_cast<std::uint32_t>(i), 7));
        const float r = 6.0f + 5.0f * Noise::Unit(static_cast<std::uint32_t>(i), 9);
        painter.FillSoft(Sdf::Circle(p, r * 1.2f), WithAlpha(kWhite, 0.4f), 4);
        painter.Fill(Sdf::RoundStar(p, r, r * 0.38f, 0.6f), kWhite);
    }
    return painter.ToBitmap("Behind_" +
                            std::string(1, static_cast<char>('0' + static_cast<int>(collection))));
}

// Draws the symbol of a shape. The switch only chooses outline and colour; shadow, rim, fill and
// shine below are shared. A new shape must set both, as the steps below also read the outline's
// bounds.
Bitmap CharacterArt::ShapePicture(Shape shape) {
    const int size = kShapeSize;
    const Vector2 c{size * 0.5f, size * 0.5f};
    Sdf s;
    Color color;
    switch (shape) {
        case Shape::circle:
            s = Sdf::Circle(c, 42);
            color = Color::Hex(0xFF6B6B);
            break;
        case Shape::triangle:
            s = Sdf::RoundPolygon({{c.x, c.y - 46}, {c.x + 48, c.y + 38}, {c.x - 48, c.y + 38}}, 9);
            color = Color::Hex(0x4ECB71);
            break;
        case Shape::square:
            s = Sdf::RoundRect({c.x - 40, c.y - 40, 80, 80}, 14);
            color = Color::Hex(0x4FA8F0);
            break;
        case Shape::special:
            s = Sdf::RoundStar({c.x, c.y + 3}, 50, 22, 5);
            color = Color::Hex(0xFFC63A);
            break;
        case Shape::any:
            s = Sdf::Union(Sdf::Circle({c.x - 16, c.y - 14}, 22),
                           Sdf::RoundRect({c.x - 6, c.y - 4, 44, 44}, 9));
            color = Color::Hex(0xB48CF2);
            break;
    }
    Painter painter(size, size);
    painter.DropShadow(s.Grown(4), {0, 4}, 5, Color(0.1f, 0.08f, 0.2f, 0.35f));
    // The rim is the shape grown by 4 pixels in ink; the fill that follows leaves just that band
    // visible.
    painter.Fill(s.Grown(4), Ink(color));
    // The gradient runs from the shape's own top to its bottom, so a low and a tall symbol both
    // show the full range from light to dark.
    painter.Fill(s, Paint::Vertical(s.bounds.y, s.bounds.yMax(), Tint(color, 0.35f), Shade(color, 0.1f)));
    painter.PaintAtop(Sdf::Intersect(s.Grown(-5), Sdf::Ellipse({c.x - 14, s.bounds.y + 18}, {24, 12})),
                      kWhite, 0.5f, 3);
    return painter.ToBitmap(std::string("Shape_") + std::to_string(static_cast<int>(shape)));
}

}  // namespace tw
