/*
 * Paints the pictures of a theme in code: the step blocks, the overhead obstacle, four background
 * layers and the floating decorations. A public call picks a drawing function, which builds shapes
 * as signed distance fields, paints them from back to front on a Painter and hands over a Bitmap,
 * and Named then puts the level name in front of its name. Colours come from the theme's palette
 * and scatter comes from seeds hashed from the level name, so the functions share no mutable state
 * and can be called in any order. Decoration adds one more pass, which pulls the finished pixels
 * towards the theme's haze.
 */
#include "content/ThemeArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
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
constexpr Color kWhite{1, 1, 1, 1};

// Turns an angle and a length into an offset. The y axis points down in these pictures, so angles
// grow clockwise on screen and -90 points straight up: Polar(-90, 7) is about {0, -7}, which puts
// a flower's first petal on top.
Vector2 Polar(float degrees, float radius) {
    const float r = degrees * kPi / 180.0f;
    return {std::cos(r) * radius, std::sin(r) * radius};
}

// Eight corners that alternate between tips at distance r on the axes and notches at a quarter of
// r on both coordinates. For r = 4 the tips lie 4 px out and the notches at one pixel by one
// pixel, which gives the thin sparkle shape. A larger factor than 0.25 fattens the star towards a
// diamond.
Sdf Star4(Vector2 c, float r) {
    return Sdf::Polygon({c + Vector2{0, -r}, c + Vector2{r * 0.25f, -r * 0.25f}, c + Vector2{r, 0},
                         c + Vector2{r * 0.25f, r * 0.25f}, c + Vector2{0, r},
                         c + Vector2{-r * 0.25f, r * 0.25f}, c + Vector2{-r, 0},
                         c + Vector2{-r * 0.25f, -r * 0.25f}});
}

/// A landscape edge: everything below the curve top(x) is inside. The distance is divided by the
/// slope so that edges stay one pixel soft on steep flanks too.
Sdf Ground(float width, float height, std::function<float(float)> top) {
    // The field owns its copy of the curve, but a curve that captured locals by reference still
    // points at them. The callers below do that with their width and height, so such a field must
    // not outlive the function that made it.
    return {{0, 0, width, height}, [top = std::move(top)](Vector2 p) {
                // The curve runs three times for each sample, here and twice for the slope, so an
                // expensive curve costs threefold.
                const float y = top(p.x);
                const float slope = (top(p.x + 0.5f) - top(p.x - 0.5f));
                // Negative means inside, as in the other fields: a point lower on the screen has
                // the larger y. On a flank that falls 3 px per pixel the divisor is the root of
                // 10, about 3.16, so a point 3.16 px straight above the curve counts as one pixel
                // away.
                return (y - p.y) / std::sqrt(1.0f + slope * slope);
            }};
}

/// A sine that repeats exactly `cycles` times across `width`, so a layer tiles.
float Wave(float x, float width, int cycles, float phase) {
    // The cycle count is an integer because only whole cycles give the same value at x = 0 and x =
    // width; a fractional count would leave a jump where two tiles meet. With 2 cycles over 360 px
    // the curve repeats every 180 px. The phase moves the curve sideways without breaking this.
    return std::sin(2 * kPi * cycles * x / width + phase);
}

// Copies of a shape at x - width and x + width, so anything near an edge of a tile continues on the
// next tile.
Sdf Wrapped(const Sdf& s, float width) {
    // Covers shapes that stick out by less than one tile on either side. A circle centred at x =
    // -5 on a 180 px tile shows its cut-off part through the copy at 175. Each sample costs three
    // evaluations of the shape, which is why a crowded union is worth baking afterwards.
    return Sdf::Union({s, s.Translated({-width, 0}), s.Translated({width, 0})});
}

// Blends from a to b and then lets the paint dissolve: at 82% of the way the alpha is 0.9 and at
// the bottom it is 0. A block painted with this has no lower edge. Both the block and its outline
// must use the same top and bottom, or one would show on after the other is gone.
Paint FadeDown(float top, float bottom, Color a, Color b) {
    return Paint::Linear(
        {0, top}, {0, bottom},
        {{0.0f, a}, {0.55f, Mix(a, b, 0.6f)}, {0.82f, WithAlpha(b, 0.9f)}, {1.0f, WithAlpha(b, 0.0f)}});
}

// Gives each use its own random sequence through the salt, while the level name keeps themes
// apart. Two uses with the same salt would place their items in step with each other, so take an
// unused number for a new detail. Renaming a level reshuffles the scatter in its pictures.
std::uint32_t SeedOf(const ThemeData& t, std::uint32_t salt) {
    return Noise::Hash(Noise::SeedOf(t.LevelName.c_str()), salt);
}

// ---------------------------------------------------------------------------------------------
// Steps.

Bitmap DrawStep(const ThemeData& t, bool holeLeft, bool holeRight, const char* name) {
    // Paints one step tile in layers: block, surface style inside it, cap with its drips, then
    // small things standing on top. The seeds don't depend on the hole flags, so the variants of
    // one theme share the same pebbles, drips and tufts, and differ only where a cliff cuts or
    // removes them. The name goes straight to the bitmap.
    const int W = ThemeArt::kStepWidth, H = ThemeArt::kStepHeight;
    const float S = ThemeArt::kStepSurfaceY;
    const ThemePalette& pal = t.palette;
    const float fw = static_cast<float>(W);
    Painter p(W, H);

    // The block: straight where it meets a neighbour (and past the edge so nothing shows there),
    // a rounded cliff where a hole follows.
    const float l0 = holeLeft ? 10.0f : -40.0f, l1 = holeLeft ? 50.0f : -40.0f;
    // The index 0 corners are at the top and the index 1 corners at the bottom. With a hole the
    // top corner stands 10 px in from the tile edge and the bottom one 50 px in, so the cliff
    // leans back by 40 px. Without a hole both lie 40 px outside, which also keeps the rounded
    // corners and the outline of that side out of the picture.
    const float r0 = holeRight ? fw - 10.0f : fw + 40.0f, r1 = holeRight ? fw - 50.0f : fw + 40.0f;
    // Sampled once: the block's outline is read by every layer below.
    const Sdf body =
        Sdf::RoundPolygon({{l0, S + 4}, {r0, S + 4}, {r1, H + 40.0f}, {l1, H + 40.0f}}, 16).Baked(W, H, 26);
    const Color ink = Ink(pal.body);
    // Outlines are made by painting a grown copy in the ink colour first and the shape itself over
    // it, which leaves a 3 px rim here. The same pair of fills comes back throughout the drawing
    // functions, and swapping the two would cover the shape with ink.
    p.Fill(body.Grown(3), FadeDown(S, H, ink, ink));
    p.Fill(body, FadeDown(S, H, pal.body, pal.bodyDark));
    // The tile width goes in as the last argument for the pictures that repeat sideways, here and
    // in the two hill layers. The obstacle and the decorations stand alone and leave it out.
    p.Texture(body, Tint(pal.body, 0.18f), Shade(pal.body, 0.25f), 16, 0.55f, SeedOf(t, 1), W);

    const std::uint32_t seed = SeedOf(t, 2);
    std::vector<Sdf> marks;
    // Snow and moss share one body pattern and differ only later, in the cap and in the details on
    // it.
    switch (t.surface) {
        case SurfaceStyle::grass: {
            // Pebbles in the soil.
            for (int i = 0; i < 9; ++i) {
                // Each pebble gets a random place within its own ninth of the width, which spreads
                // them without bare stretches. With a random value of 0.5 the first one sits at
                // one eighteenth of the width. The second and third random values, told apart by
                // their last argument, set depth and size independently.
                const Vector2 c{fw * (i + Noise::Unit(seed, i)) / 9.0f,
                                S + 40 + 70 * Noise::Unit(seed, i, 1)};
                const float r = 4 + 4 * Noise::Unit(seed, i, 2);
                marks.push_back(Sdf::Ellipse(c, {r * 1.4f, r}));
            }
            // The pebbles are wrapped so that one lying across the tile edge continues on the
            // other side, and cut 6 px inside the block so that none touches its outline. Nine
            // ellipses in three copies make 27 evaluations a sample, so the result is baked before
            // it is read twice below.
            const Sdf pebbles = Sdf::Intersect(body.Grown(-6), Wrapped(Sdf::Union(marks), fw).Baked(W, H, 4));
            p.Fill(pebbles.Grown(1.5f), WithAlpha(Shade(pal.bodyDark, 0.3f), 0.7f));
            p.Fill(pebbles,
                   Paint::Vertical(S + 30, H, Tint(pal.body, 0.3f), Mix(pal.body, pal.bodyDark, 0.5f)));
            break;
        }
        case SurfaceStyle::sand: {
            // Strata of the sandstone.
            for (int band = 0; band < 4; ++band) {
                // The centre lines lie 34, 60, 86 and 112 px below the surface.
                const float y = S + 34 + band * 26.0f;
                // The bounds reach 12 px above and below the centre line and must contain the
                // whole band. The two waves add up to 4.5 px at most and the thicker bands have a
                // half thickness of 4.5 px, so 9 px are used and 3 remain for the soft edge. Raise
                // the bounds together with either number.
                const Sdf strata{{-10, y - 12, fw + 20, 24}, [=](Vector2 q) {
                                     // Whole cycle counts of 2, 3 and 5 let the layers run on
                                     // unbroken into the next tile, while the phase taken from the
                                     // band number keeps neighbouring layers from being parallel.
                                     const float wave = 3.0f * Wave(q.x, fw, 2 + band % 2, band * 1.7f) +
                                                        1.5f * Wave(q.x, fw, 5, band);
                                     // Distance from the wavy centre line minus half the
                                     // thickness, so it is negative within the band. Even bands
                                     // come out 9 px thick and light, odd ones 5 px thick and
                                     // dark.
                                     return std::abs(q.y - y - wave) - (band % 2 == 0 ? 4.5f : 2.5f);
                                 }};
                p.Fill(Sdf::Intersect(body.Grown(-3), strata),
                       WithAlpha(band % 2 == 0 ? Tint(pal.body, 0.25f) : pal.bodyDark, 0.55f));
            }
            break;
        }
        case SurfaceStyle::snow:
        case SurfaceStyle::moss: {
            // Stone blocks, offset every row; the joints repeat across the tile.
            for (int row = 0; row < 4; ++row) {
                // Rows follow each other every 30 px and a stone is 24 px high, set 3 px into its
                // cell, which leaves 6 px joints in both directions.
                const float y = S + 14 + row * 30.0f;
                const int count = 4;
                // Runs one stone past both ends because odd rows are shifted by half a stone. In
                // such a row the stone for i = -1 covers the first eighth of the tile and the one
                // for i = 3 the last eighth, so the two halves meet across the seam as one stone.
                for (int i = -1; i <= count; ++i) {
                    const float x = (i + (row % 2) * 0.5f) * fw / count;
                    marks.push_back(Sdf::RoundRect({x + 3, y + 3, fw / count - 6, 24}, 6));
                }
            }
            const Sdf stones = Sdf::Intersect(body.Grown(-2), Sdf::Union(marks)).Baked(W, H, 4);
            // Joints are everything in the block that is not stone, so they need no shape of their
            // own. The strengths of 0.55 and 0.35 are partial on purpose: the block's gradient and
            // texture still show through both.
            p.PaintAtop(Sdf::Subtract(body, stones), WithAlpha(Shade(pal.bodyDark, 0.35f), 1.0f), 0.55f);
            p.PaintAtop(stones, Paint::Vertical(S, H, Tint(pal.body, 0.12f), pal.bodyDark), 0.35f);
            break;
        }
    }
    // Darker towards the cliff ends.
    p.PaintAtop(Sdf::Subtract(body, body.Grown(-14)), Shade(pal.bodyDark, 0.3f), 0.35f, 8);

    // The surface cap with its drips, scallops or strands.
    const float cl = holeLeft ? 2.0f : -30.0f, cr = holeRight ? fw - 2.0f : fw + 30.0f;
    // A height of 22 with a radius of 11 gives fully round ends. On a side with a neighbour the
    // end lies 30 px outside the tile and the cap appears to run on; beside a hole it stops 2 px
    // from the edge, so it overhangs the block's corner by 8 px.
    const Sdf cap = Sdf::RoundRect({cl, S, cr - cl, 22}, 11);
    // The cap is the first member of the list, so cap and drips become one shape with one outline
    // and no ink line between them.
    std::vector<Sdf> drips{cap};
    const int slots = 16;
    const std::uint32_t dseed = SeedOf(t, 3);
    std::vector<Vector2> strandTips;
    for (int k = 0; k < slots; ++k) {
        // Slot centres start half a slot in from the edge. The last slot of one tile and the first
        // of the next are therefore a full slot apart, and the rhythm of the drips continues
        // across the seam.
        const float x = (k + 0.5f) * fw / slots;
        // Keeps drips 10 px away from the cap's round ends beside a hole. Towards a neighbour the
        // ends lie outside the tile, so the test skips nothing there.
        if (x < cl + 10 || x > cr - 10) continue;
        // One random number per slot decides both whether an extra hangs there and how big it is,
        // so a snow slot just past 0.45 gets a short icicle and one near 1 a long one.
        const float u = Noise::Unit(dseed, static_cast<std::uint32_t>(k));
        switch (t.surface) {
            case SurfaceStyle::grass:
                drips.push_back(Sdf::Circle({x, S + 18}, 7 + 4 * u));
                break;
            case SurfaceStyle::sand:
                drips.push_back(Sdf::Ellipse({x, S + 19}, {10, 4 + 3 * u}));
                break;
            case SurfaceStyle::snow:
                drips.push_back(Sdf::Circle({x, S + 18}, 6 + 2 * u));
                // The icicle starts at the centre of its round drip, so the two always join. Its
                // end lies at S + 22 + 16u: about 29 px below the surface line for u = 0.45 and
                // close to 38 for u near 1.
                if (u > 0.45f) drips.push_back(Sdf::Capsule({x, S + 18}, {x, S + 22 + 16 * u}, 4 + 1.5f * u));
                break;
            case SurfaceStyle::moss:
                drips.push_back(Sdf::Circle({x, S + 18}, 6 + 3 * u));
                if (u > 0.35f) {
                    // The tip hangs 26 + 22u px below the surface line and swings sideways by at
                    // most 1.5 px, so strands look loose but nearly vertical. It is remembered
                    // because its light is painted only after the surface, which would otherwise
                    // cover it.
                    const Vector2 tip{x + 3 * (u - 0.5f), S + 26 + 22 * u};
                    drips.push_back(Sdf::Capsule({x, S + 18}, tip, 2.4f));
                    strandTips.push_back(tip);
                }
                break;
        }
    }
    // Baked once, since the outline, the fill and the shading below all read this union of up to
    // some thirty shapes.
    const Sdf surface = Sdf::Union(drips).Baked(W, H, 6);
    p.Fill(surface.Grown(3), Ink(pal.surface));
    p.Fill(surface, Paint::Vertical(S, S + 34, pal.surfaceLight, pal.surface));
    // Darkens only what lies more than 14 px below the surface line, that is the lower part of the
    // cap and the drips. The rectangle is wider than the tile, so its own sides never show.
    p.PaintAtop(Sdf::Intersect(surface, Sdf::RoundRect({-50, S + 14, fw + 100, 40}, 0)),
                Shade(pal.surface, 0.25f), 0.35f, 3);
    // A thin light strip 3 px below the top edge, drawn from the cap alone so that it stays
    // straight whatever the drips do. It begins 12 px inside the cap's ends, clear of their
    // rounding.
    p.Fill(Sdf::Intersect(cap.Grown(-3), Sdf::RoundRect({cl + 12, S + 3, cr - cl - 24, 3.5f}, 1.75f)),
           WithAlpha(kWhite, 0.45f));
    // The list is empty except for moss, so other surfaces skip this loop.
    for (const Vector2 tip : strandTips) {
        p.FillSoft(Sdf::Circle(tip, 5), WithAlpha(pal.accent, 0.6f), 4);
        p.Fill(Sdf::Circle(tip, 2.4f), Tint(pal.accent, 0.4f));
    }

    // Details standing on the surface.
    const std::uint32_t tseed = SeedOf(t, 4);
    for (int k = 0; k < 12; ++k) {
        // Each detail may move by up to 0.3 of a slot either way, so two neighbours stay at least
        // 0.4 of a slot apart and the row doesn't look ruled.
        const float x = (k + 0.5f + 0.6f * (Noise::Unit(tseed, k) - 0.5f)) * fw / 12;
        // Keep whole details inside the tile, so that neighbouring blocks meet cleanly.
        if (x < std::max(cl, 0.0f) + 16 || x > std::min(cr, fw) - 16) continue;
        const float u = Noise::Unit(tseed, k, 1);
        switch (t.surface) {
            case SurfaceStyle::grass: {
                const float h = 7 + 6 * u;
                // Two narrow triangles leaning apart, the right one 0.8 as high as the left. Their
                // feet go 4 px below the surface line, so the tuft grows out of the cap instead of
                // standing on its edge. Joined in a union, they share a single outline.
                const Sdf blade =
                    Sdf::Union(Sdf::RoundPolygon({{x - 6, S + 4}, {x - 1, S + 4}, {x - 5, S - h}}, 1),
                               Sdf::RoundPolygon({{x - 1, S + 4}, {x + 5, S + 4}, {x + 4, S - h * 0.8f}}, 1));
                p.Fill(blade.Grown(2), Ink(pal.surface));
                p.Fill(blade, Paint::Vertical(S - h, S + 4, pal.surfaceLight, pal.surface));
                // Only the tallest tufts, with u above 0.7, get a flower. It stands 8 px to the
                // right so that the blades don't hide it; the five petals are 72 degrees apart and
                // the yellow centre comes last, over their inner ends.
                if (u > 0.7f) {
                    const Vector2 c{x + 8, S - 8};
                    p.Fill(Sdf::Capsule({x + 8, S + 2}, c, 1.2f), Shade(pal.surface, 0.3f));
                    for (int i = 0; i < 5; ++i)
                        p.Fill(Sdf::Circle(c + Polar(i * 72.0f, 3.2f), 2.6f), Tint(pal.accent, 0.1f));
                    p.Fill(Sdf::Circle(c, 2), Color::Hex(0xFFE066));
                }
                break;
            }
            case SurfaceStyle::sand:
                if (u > 0.5f) {
                    const Sdf pebble = Sdf::Ellipse({x, S + 1}, {4 + 3 * u, 3 + 2 * u});
                    p.Fill(pebble.Grown(1.5f), Ink(pal.body));
                    p.Fill(pebble, Paint::Vertical(S - 4, S + 4, Tint(pal.body, 0.3f), pal.body));
                }
                break;
            case SurfaceStyle::snow:
                // These sparkles lie within the snow cap, 8 to 14 px below the surface line,
                // unlike the other details, which rise above it.
                if (u > 0.55f) p.Fill(Star4({x, S + 8 + 6 * u}, 4 + 2 * u), WithAlpha(kWhite, 0.9f));
                break;
            case SurfaceStyle::moss:
                if (u > 0.6f) {
                    const Sdf stem = Sdf::RoundRect({x - 1.5f, S - 7, 3, 9}, 1.5f);
                    // Cuts an ellipse with a rectangle that ends at the ellipse's centre line,
                    // which leaves the upper half as a flat-bottomed mushroom cap. A radius of 0
                    // makes RoundRect a plain clipping box, an idiom used again further down.
                    const Sdf capShape = Sdf::Intersect(Sdf::Ellipse({x, S - 7}, {6, 5}),
                                                        Sdf::RoundRect({x - 8, S - 14, 16, 7}, 0));
                    p.FillSoft(Sdf::Circle({x, S - 8}, 7), WithAlpha(pal.accent, 0.5f), 5);
                    p.Fill(stem, Tint(pal.surfaceLight, 0.5f));
                    p.Fill(capShape.Grown(1.2f), Ink(pal.accent));
                    p.Fill(capShape, Paint::Vertical(S - 12, S - 7, Tint(pal.accent, 0.4f), pal.accent));
                }
                break;
        }
    }
    return p.ToBitmap(name);
}

// ---------------------------------------------------------------------------------------------
// The overhead obstacle.

Bitmap DrawObstacle(const ThemeData& t) {
    // Two heights rule this picture: the hazard hangs down to about the bottom line, and its posts
    // reach on to the ground line. The log, the slab and its spikes, and the icicles are placed or
    // limited by the bottom line, so their lowest points follow that constant.
    const int W = ThemeArt::kObstacleWidth, H = ThemeArt::kObstacleHeight;
    const float fw = static_cast<float>(W);
    const float bottom = ThemeArt::kObstacleBottomY;
    const float ground = ThemeArt::kObstacleGroundY;
    const ThemePalette& pal = t.palette;
    const Color o = pal.obstacle;
    Painter p(W, H);

    // The obstacle stands on its own step: its shadow lies on that step's surface, and two posts carry
    // it from there, set in from the step's ends so that a gap parts it from the next step's block.
    p.FillSoft(Sdf::Ellipse({fw * 0.5f, ground + 3}, {fw * 0.4f, 7}), Color(0, 0, 0, 0.34f), 6);
    // Draws a mirrored pair of posts, with inset as the distance of each post's centre from its
    // picture edge and half as half its thickness. Each style calls it before drawing its
    // crossbar, so the bar covers the posts. The wood reaches 2 px below the ground line, level
    // with the foot, which hides the joint.
    auto posts = [&](float inset, float top, float half, Color wood, Color ink) {
        for (const float x : {inset, fw - inset}) {
            p.FillSoft(Sdf::Ellipse({x, ground + 2}, {half + 8, 4}), Color(0, 0, 0, 0.3f), 3);
            const Sdf post = Sdf::RoundRect({x - half, top, 2 * half, ground - top + 2}, half * 0.6f);
            p.Fill(post.Grown(2.5f), ink);
            // A sideways gradient, light on the left and dark on the right, makes the flat post
            // look round. Only the x values of the two end points matter.
            p.Fill(post, Paint::Linear({x - half, 0}, {x + half, 0}, Tint(wood, 0.25f), Shade(wood, 0.3f)));
            // A foot where it is planted.
            const Sdf foot = Sdf::RoundRect({x - half - 4, ground - 7, 2 * half + 8, 9}, 3);
            p.Fill(foot.Grown(2), ink);
            p.Fill(foot, Shade(wood, 0.15f));
        }
    };
    switch (t.obstacle) {
        case ObstacleStyle::log: {
            const Color wood = Color::Hex(0x9C6B3C);
            // The log's radius is 21, so a centre 22 px above the bottom line puts its underside
            // one pixel above that line.
            const float cy = bottom - 22;
            posts(42, cy - 30, 7, wood, Ink(wood));
            // The posts end at cy - 30; these dark points carry them on to cy - 44, above the
            // log's top at cy - 21.
            for (const float x : {42.0f, fw - 42.0f})
                p.Fill(Sdf::RoundPolygon({{x - 8, cy - 29}, {x + 8, cy - 29}, {x, cy - 44}}, 2).Grown(1.5f),
                       Ink(wood));
            const Sdf log = Sdf::Capsule({36, cy}, {fw - 36, cy}, 21);
            p.DropShadow(log, {0, 5}, 5, Color(0, 0, 0, 0.25f));
            p.Fill(log.Grown(3), Ink(o));
            p.Fill(log, Paint::Vertical(cy - 21, cy + 21, Tint(o, 0.25f), Shade(o, 0.25f)));
            p.Texture(log, Tint(o, 0.2f), Shade(o, 0.35f), 7, 0.6f, SeedOf(t, 10));
            // Six grain lines between cy - 14 and cy + 13.5. Start and length use different salts
            // so that they vary independently, and the intersection trims any line that runs past
            // the log's round end.
            for (int i = 0; i < 6; ++i) {
                const float y = cy - 14 + i * 5.5f;
                const float x0 = 30 + 30 * Noise::Unit(SeedOf(t, 11), i),
                            x1 = x0 + 60 + 80 * Noise::Unit(SeedOf(t, 12), i);
                p.Fill(Sdf::Intersect(log, Sdf::Capsule({x0, y}, {x1, y}, 1.2f)),
                       WithAlpha(Shade(o, 0.45f), 0.7f));
            }
            // The sawn face covers the log's right end, so it must be painted after the bark and
            // the grain.
            const Sdf end = Sdf::Ellipse({fw - 38, cy}, {11, 20});
            p.Fill(end.Grown(2.5f), Ink(o));
            p.Fill(end, Color::Hex(0xE9C48A));
            // Makes three rings, at radii 5, 10 and 15. The factor 0.55 is the face's own
            // proportion of 11 to 20, so the rings keep its foreshortened shape.
            for (float r = 5; r < 18; r += 5)
                p.Fill(Sdf::Ellipse({fw - 38, cy}, {r * 0.55f, r}).Shell(1.4f),
                       WithAlpha(Color::Hex(0xA8793F), 0.8f));
            // Rope lashed round the log where the posts hold it.
            for (const float x : {42.0f, fw - 42.0f})
                for (const float dy : {-10.0f, 0.0f, 10.0f}) {
                    // One turn of rope: a short bar that drops 6 px over its 22 px length, which
                    // reads as wound round the log. Each turn gets its outline before the next is
                    // drawn, so the three stay distinct. The x positions must match the inset
                    // given to the posts.
                    const Sdf turn = Sdf::Capsule({x - 11, cy + dy - 3}, {x + 11, cy + dy + 3}, 2.6f);
                    p.Fill(turn.Grown(1.4f), Ink(Color::Hex(0xB08A55)));
                    p.Fill(turn, Color::Hex(0xD9B77E));
                }
            break;
        }
        case ObstacleStyle::slab: {
            const Color stone = Mix(o, Color::Hex(0xB9AEA2), 0.4f);
            // The posts start 70 px above the bottom line and the slab 62 px above it, so their
            // heads and the little caps on them show over the slab's top edge.
            posts(34, bottom - 70, 10, stone, Ink(o));
            for (const float x : {34.0f, fw - 34.0f}) {
                const Sdf cap = Sdf::RoundRect({x - 15, bottom - 74, 30, 10}, 3);
                p.Fill(cap.Grown(2.5f), Ink(o));
                p.Fill(cap, Tint(stone, 0.2f));
            }
            std::vector<Sdf> spikes;
            for (int i = 0; i < 8; ++i) {
                // Spikes stand 21 px apart with 16 px wide feet, from x = 54 to x = 201. These are
                // fixed pixels and not fractions of the width, so a new obstacle width needs new
                // numbers here.
                const float x = 54 + i * 21.0f;
                spikes.push_back(
                    Sdf::RoundPolygon({{x - 8, bottom - 30}, {x + 8, bottom - 30}, {x, bottom - 1}}, 1.5f));
            }
            // The spikes' feet lie at 30 px above the bottom line, while the slab painted later
            // reaches down to 26 px above it. The 4 px overlap hides the feet and their outline,
            // and the tips end one pixel above the bottom line.
            const Sdf teeth = Sdf::Union(spikes);
            p.Fill(teeth.Grown(2.5f), Ink(Color::Hex(0x8E8E9E)));
            p.Fill(teeth,
                   Paint::Linear({0, bottom - 30}, {0, bottom}, Color::Hex(0xEDEDF5), Color::Hex(0x9A9AAE)));
            const Sdf slab = Sdf::RoundRect({16, bottom - 62, fw - 32, 36}, 9);
            p.DropShadow(slab, {0, 4}, 5, Color(0, 0, 0, 0.25f));
            p.Fill(slab.Grown(3), Ink(o));
            p.Fill(slab, Paint::Vertical(bottom - 62, bottom - 26, Tint(o, 0.25f), Shade(o, 0.2f)));
            p.Texture(slab, Tint(o, 0.25f), Shade(o, 0.3f), 9, 0.6f, SeedOf(t, 13));
            p.Fill(Sdf::Intersect(slab.Grown(-3), Sdf::RoundRect({26, bottom - 59, fw - 52, 4}, 2)),
                   WithAlpha(kWhite, 0.35f));
            p.Fill(Sdf::Polyline(
                       {{90, bottom - 58}, {98, bottom - 46}, {92, bottom - 36}, {101, bottom - 30}}, 1.2f),
                   WithAlpha(Shade(o, 0.5f), 0.7f));
            break;
        }
        case ObstacleStyle::icicles: {
            posts(28, 30, 7, Color::Hex(0x8A6A55), Ink(Color::Hex(0x8A6A55)));
            std::vector<Sdf> ice;
            for (int i = 0; i < 11; ++i) {
                const float x = 38 + i * 18.0f;
                // Icicle lengths vary from 14 to 38 px below the bar's lower edge at y = 56. The
                // limit on the next line keeps a long one from passing the bottom line, whatever
                // the random value.
                const float len = 14 + 24 * Noise::Unit(SeedOf(t, 14), i);
                const float tip = std::min(bottom, 56 + len);
                ice.push_back(Sdf::RoundPolygon({{x - 7, 50}, {x + 7, 50}, {x + 1, tip}}, 1.5f));
            }
            // The roots start at y = 50, behind the bar that is painted afterwards and reaches to
            // 56, so the ice seems to grow out from under it.
            const Sdf icicles = Sdf::Union(ice);
            p.Fill(icicles.Grown(2.5f), Ink(o));
            p.Fill(icicles, Paint::Vertical(50, bottom, Tint(o, 0.4f), WithAlpha(Tint(o, 0.1f), 0.85f)));
            for (int i = 0; i < 11; ++i) {
                // The glints sit 2 px left of the icicles' centres, on the side lit elsewhere in
                // these pictures. Change the spacing of 18 here and in the loop above together.
                const float x = 36 + i * 18.0f;
                p.Fill(Sdf::Intersect(icicles, Sdf::Capsule({x, 54}, {x, 70}, 1.4f)), WithAlpha(kWhite, 0.7f));
            }
            const Sdf bar = Sdf::RoundRect({16, 28, fw - 32, 28}, 13);
            p.DropShadow(bar, {0, 4}, 5, Color(0, 0, 0, 0.2f));
            p.Fill(bar.Grown(3), Ink(o));
            p.Fill(bar, Paint::Vertical(28, 56, Tint(o, 0.5f), o));
            // Snow is cut from the bar grown by 2 px, so it follows the round ends and also covers
            // most of the 3 px ink rim along the top.
            const Sdf snowTop = Sdf::Intersect(
                bar.Grown(2),
                Sdf::Union(Sdf::RoundRect({0, 0, fw, 38}, 0), Wrapped(Sdf::Circle({30, 38}, 6), 0)));
            p.Fill(snowTop, Paint::Vertical(24, 40, kWhite, pal.surfaceLight));
            // Five frost stars, 48 px apart from x = 30 to x = 222, also at fixed pixel positions.
            for (int i = 0; i < 5; ++i) p.Fill(Star4({30.0f + i * 48, 42}, 4), WithAlpha(kWhite, 0.9f));
            break;
        }
        case ObstacleStyle::lantern: {
            posts(26, 10, 6, o, Ink(o));
            const Sdf beam = Sdf::RoundRect({14, 14, fw - 28, 20}, 8);
            p.Fill(beam.Grown(3), Ink(o));
            p.Fill(beam, Paint::Vertical(14, 34, Tint(o, 0.3f), Shade(o, 0.2f)));
            p.Texture(beam, Tint(o, 0.2f), Shade(o, 0.3f), 6, 0.5f, SeedOf(t, 15));
            // Tall paper lanterns with ribs, caps and a tassel, lit in the theme's glow colour: nothing
            // like the round gold of a coin.
            const Color paper = Color::Hex(0xFF6F91);
            for (const float x : {78.0f, fw - 78.0f}) {
                // The paper body runs from top + 4 to low - 4, and the two caps drawn later take
                // the 6 px at each end. They overlap the paper by 2 px, so no gap shows between
                // them.
                const float top = 40, low = bottom - 6;
                const float cy = (top + low) * 0.5f;
                p.Fill(Sdf::Capsule({x, 30}, {x, top}, 1.3f), Ink(o));
                // The glow is painted before the lantern and so appears around it, not over it.
                p.FillSoft(Sdf::Ellipse({x, cy}, {26, 34}), WithAlpha(pal.glow, 0.35f), 12);
                const Sdf lantern = Sdf::RoundRect({x - 15, top + 4, 30, low - top - 8}, 12);
                p.Fill(lantern.Grown(2.5f), Ink(paper));
                p.Fill(lantern, Paint::Radial({x - 3, cy - 6}, 30, Tint(paper, 0.55f), Shade(paper, 0.1f)));
                // Ribs every 9 px, starting 14 px below the top and stopping 8 px short of the low
                // end, which keeps them clear of both caps. The bars are wider than the paper and
                // are trimmed to its rounded sides.
                for (float dy = top + 14; dy < low - 8; dy += 9)
                    p.Fill(Sdf::Intersect(lantern, Sdf::Capsule({x - 16, dy}, {x + 16, dy}, 0.9f)),
                           WithAlpha(Shade(paper, 0.35f), 0.6f));
                for (const float y : {top, low - 6}) {
                    const Sdf cap = Sdf::RoundRect({x - 10, y, 20, 6}, 2);
                    p.Fill(cap.Grown(1.5f), Ink(o));
                    p.Fill(cap, Color::Hex(0x3C2A4F));
                }
                p.Fill(Sdf::Capsule({x, low}, {x, low + 8}, 1.6f), Shade(paper, 0.2f));
            }
            break;
        }
    }
    return p.ToBitmap("UpObstacle");
}

// ---------------------------------------------------------------------------------------------
// Background layers.

// The sun and moon hang below the top fifth of the sky, at a side: the top holds the menu's title and
// the match's score, which must not stand on their glow.
Bitmap DrawSky(const ThemeData& t) {
    // The picture is built from the back: gradient, then stars where the sky has them, then sun or
    // moon, then clouds, streaks or the ribbon of light in front. The numbers below are for the
    // 180 by 320 px of this layer, where a sun at 0.8 and 0.3 stands at {144, 96}.
    const int W = ThemeArt::LayerWidth(BackgroundLayer::StaticBackground),
              H = ThemeArt::LayerHeight(BackgroundLayer::StaticBackground);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const ThemePalette& pal = t.palette;
    Painter p(W, H);
    const Sdf all = Sdf::RoundRect({0, 0, fw, fh}, 0);
    p.Fill(all, Paint::Linear(
                    {0, 0}, {0, fh},
                    {{0, pal.skyTop}, {0.65f, Mix(pal.skyTop, pal.skyBottom, 0.7f)}, {1, pal.skyBottom}}));
    const std::uint32_t seed = SeedOf(t, 20);
    // Scatters stars from the top down to maxY. The third random value picks the kind: above 0.85
    // a four-pointed star with a soft halo, otherwise a dot whose size and brightness rise
    // together, from radius 0.5 at 40% brightness. The alpha argument dims the whole group for the
    // lighter dusk sky.
    auto stars = [&](int count, float maxY, float alpha) {
        for (int i = 0; i < count; ++i) {
            const Vector2 c{fw * Noise::Unit(seed, i), maxY * Noise::Unit(seed, i, 1)};
            const float u = Noise::Unit(seed, i, 2);
            if (u > 0.85f) {
                p.FillSoft(Sdf::Circle(c, 3), WithAlpha(kWhite, 0.35f * alpha), 2);
                p.Fill(Star4(c, 3.5f), WithAlpha(kWhite, alpha));
            } else {
                p.Fill(Sdf::Circle(c, 0.5f + 0.7f * u), WithAlpha(kWhite, alpha * (0.4f + 0.6f * u)));
            }
        }
    };
    // A cloud of three circles on a rounded bar that gives it a flat base. All offsets are
    // multiplied by s, so one shape serves for each distance: at s = 1.1 the bar is about 53 px
    // wide, at 0.6 about 29. The day sky makes the lower clouds smaller and fainter, as if further
    // off.
    auto cloud = [&](Vector2 c, float s, float alpha) {
        const Sdf puff = Sdf::Union({Sdf::Circle(c + Vector2{-14, 2} * s, 10 * s),
                                     Sdf::Circle(c + Vector2{0, -4} * s, 14 * s),
                                     Sdf::Circle(c + Vector2{15, 1} * s, 11 * s),
                                     Sdf::RoundRect({c.x - 24 * s, c.y, 48 * s, 11 * s}, 5.5f * s)});
        p.FillSoft(puff,
                   Paint::Vertical(c.y - 18 * s, c.y + 11 * s, WithAlpha(kWhite, alpha),
                                   WithAlpha(Mix(kWhite, pal.skyTop, 0.3f), alpha)),
                   1.5f);
    };
    switch (t.sky) {
        case SkyStyle::day: {
            const Vector2 sun{fw * 0.8f, fh * 0.3f};
            p.FillSoft(Sdf::Circle(sun, 40), WithAlpha(pal.glow, 0.35f), 30);
            p.Fill(Sdf::Circle(sun, 20), Paint::Radial(sun, 20, kWhite, pal.glow));
            cloud({fw * 0.25f, fh * 0.22f}, 1.1f, 0.9f);
            cloud({fw * 0.8f, fh * 0.42f}, 0.8f, 0.75f);
            cloud({fw * 0.35f, fh * 0.58f}, 0.6f, 0.6f);
            break;
        }
        case SkyStyle::sunset: {
            const Vector2 sun{fw * 0.5f, fh * 0.56f};
            p.FillSoft(Sdf::Circle(sun, 70), WithAlpha(pal.glow, 0.45f), 50);
            p.Fill(Sdf::Circle(sun, 34), Paint::Vertical(sun.y - 34, sun.y + 34, Tint(pal.glow, 0.6f),
                                                         Mix(pal.glow, pal.skyTop, 0.4f)));
            for (int i = 0; i < 5; ++i) {
                const float y = fh * (0.2f + i * 0.11f);
                const float x = fw * Noise::Unit(seed, i, 5);
                // A streak is 80 px long on a 180 px picture and starts at a random place, so it
                // often crosses the edge and has to be wrapped. The streaks are painted after the
                // sun and pass in front of it, and they get thicker towards the horizon.
                const Sdf streak = Wrapped(Sdf::Capsule({x - 40, y}, {x + 40, y}, 3 + i * 0.6f), fw);
                p.FillSoft(streak, WithAlpha(Mix(pal.glow, pal.skyTop, 0.3f), 0.45f), 2);
            }
            break;
        }
        case SkyStyle::dusk: {
            stars(40, fh * 0.5f, 0.7f);
            const Vector2 moon{fw * 0.2f, fh * 0.31f};
            p.FillSoft(Sdf::Circle(moon, 30), WithAlpha(pal.glow, 0.3f), 24);
            // The crescent is the moon's disc minus a smaller disc moved up and to the right. The
            // move is about 9.4 px, and with the radius of 14 it reaches 23.4 px from the moon's
            // centre, past the rim at 17. That is what opens the disc; a shorter move or a smaller
            // radius could leave a hole in a closed ring.
            p.Fill(Sdf::Subtract(Sdf::Circle(moon, 17), Sdf::Circle(moon + Vector2{8, -5}, 14)),
                   Paint::Radial(moon, 17, kWhite, pal.glow));
            cloud({fw * 0.7f, fh * 0.5f}, 0.9f, 0.35f);
            break;
        }
        case SkyStyle::night: {
            stars(110, fh * 0.9f, 0.9f);
            const Vector2 moon{fw * 0.8f, fh * 0.3f};
            p.FillSoft(Sdf::Circle(moon, 42), WithAlpha(pal.glow, 0.25f), 34);
            const Sdf disc = Sdf::Circle(moon, 21);
            p.Fill(disc, Paint::Radial(moon + Vector2{-5, -5}, 26, kWhite, pal.glow));
            // Both spots are fully inside the disc: the larger lies 7.8 px off centre with a
            // radius of 5, well under 21. The intersection keeps that true if they are moved.
            p.Fill(Sdf::Intersect(disc, Sdf::Circle(moon + Vector2{6, 5}, 5)),
                   WithAlpha(Shade(pal.glow, 0.2f), 0.4f));
            p.Fill(Sdf::Intersect(disc, Sdf::Circle(moon + Vector2{-7, 7}, 3)),
                   WithAlpha(Shade(pal.glow, 0.2f), 0.35f));
            // A faint ribbon of light across the sky.
            const Sdf ribbon{all.bounds, [fw, fh](Vector2 q) {
                                 return std::abs(q.y - fh * 0.38f - 18 * Wave(q.x, fw, 1, 0.6f)) - 12.0f;
                             }};
            p.FillSoft(ribbon, WithAlpha(Mix(pal.mid, Color::Hex(0x7DF2C8), 0.6f), 0.16f), 12);
            break;
        }
    }
    return p.ToBitmap("StaticBackground");
}

// Gives the y of a mountain outline at x; a larger bracket means a higher point, since it is
// subtracted from the base. Each style must return the same value at x = 0 and x = W for the layer
// to tile, which is why cycle and peak counts are whole. DrawFar calls it for two ranges, told
// apart by base and phase.
float SkylineTop(SkylineStyle style, float x, float W, float base, float amp, float phase) {
    const float u = x / W;
    switch (style) {
        case SkylineStyle::hills:
            // With the waves at zero the hill stands at 0.55 of amp. For the rear range on a 240
            // px layer, base 148.8 and amp 120, that is y = 82.8.
            return base - amp * (0.55f + 0.3f * Wave(x, W, 2, phase) + 0.18f * Wave(x, W, 3, phase * 2) +
                                 0.08f * Wave(x, W, 7, phase));
        case SkylineStyle::mesas: {
            // Flat tops with steep flanks.
            const float s = Wave(x, W, 2, phase) + 0.45f * Wave(x, W, 3, phase * 1.7f);
            // Cuts the wave off to form the plateaus: from s = 0.233 upwards k is 1 and the top is
            // flat, below -0.1 it is 0 and the valley is flat. In between, the smooth step below
            // rounds the flank at both ends. Heights go from 0.3 to 1.0 of amp, with a ripple of 3
            // px so the flats aren't ruler straight.
            const float k = std::clamp((s + 0.1f) * 3.0f, 0.0f, 1.0f);
            return base - amp * (0.3f + 0.7f * k * k * (3 - 2 * k)) + 3.0f * Wave(x, W, 9, phase);
        }
        case SkylineStyle::peaks: {
            const int n = 3;
            // Across the width f grows by exactly 3, so its fractional part is the same at both
            // edges whatever the phase adds.
            const float f = u * n + phase * 0.1f;
            // A triangle wave: 0 where f is whole and 1 halfway between. For f = 1.25 the fraction
            // lies 0.25 from the middle, which gives 1 - 0.5 = 0.5. The second, smaller wave has
            // twice as many peaks and breaks up the straight flanks.
            const float tri = 1.0f - std::abs(f - std::floor(f) - 0.5f) * 2.0f;
            const float f2 = u * (n * 2) + phase * 0.37f;
            const float tri2 = 1.0f - std::abs(f2 - std::floor(f2) - 0.5f) * 2.0f;
            return base - amp * (0.2f + 0.65f * tri + 0.22f * tri2);
        }
        case SkylineStyle::domes: {
            const int n = 4;
            const float f = u * n + phase * 0.13f;
            // Runs from -1 to 1 across each of the four domes. With the fourth power below, the
            // top stays broad: at d = 0.5, halfway to the edge, the dome still has 0.94 of its
            // height, and it reaches 0 at d = 1.
            const float d = (f - std::floor(f) - 0.5f) * 2.0f;
            // Round tops with flanks that stay finite where two domes meet, so the edge keeps its width.
            const float dome = 1.0f - d * d * d * d;
            return base - amp * (0.25f + 0.7f * dome * (0.8f + 0.2f * Wave(x, W, 1, phase)));
        }
    }
    // Reached only for a style outside the four above; the range is then a flat line at the base.
    return base;
}

Bitmap DrawFar(const ThemeData& t) {
    const int W = ThemeArt::LayerWidth(BackgroundLayer::Background3),
              H = ThemeArt::LayerHeight(BackgroundLayer::Background3);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const ThemePalette& pal = t.palette;
    Painter p(W, H);
    // Two ranges, the one behind lost more in the haze.
    const Color back = Mix(pal.far, pal.skyBottom, 0.45f);
    // Domes only read as domes in front; behind them soft hills keep the outlines from crowding.
    const SkylineStyle backStyle = t.skyline == SkylineStyle::domes ? SkylineStyle::hills : t.skyline;
    // The rear range has the same height span but a base of 0.62 instead of 0.82 of the layer, so
    // it shows above the front one, and another phase keeps the two outlines from running
    // parallel. It is painted first and is then partly covered.
    const Sdf rangeBack =
        Ground(fw, fh, [&](float x) { return SkylineTop(backStyle, x, fw, fh * 0.62f, fh * 0.5f, 2.1f); });
    p.Fill(rangeBack, Paint::Vertical(fh * 0.1f, fh, back, Mix(back, pal.skyBottom, 0.5f)));
    const Sdf range =
        Ground(fw, fh, [&](float x) { return SkylineTop(t.skyline, x, fw, fh * 0.82f, fh * 0.5f, 0.4f); });
    p.Fill(range, Paint::Vertical(fh * 0.3f, fh, pal.far, Mix(pal.far, pal.skyBottom, 0.35f)));
    if (t.skyline == SkylineStyle::peaks) {
        // Snow above a ragged snow line.
        const Sdf snowline = Ground(fw, fh, [&](float x) {
            // The snow line moves up to 11 px around the middle of the layer. Ground makes
            // everything below it inside, so subtracting it from the range keeps only the summits.
            // The 9 and 17 cycles are whole, so the snow tiles with the mountains.
            return fh * 0.5f + 7 * Wave(x, fw, 9, 0.3f) + 4 * Wave(x, fw, 17, 1.1f);
        });
        p.Fill(Sdf::Subtract(range, snowline),
               Paint::Vertical(fh * 0.2f, fh * 0.55f, Tint(pal.far, 0.8f), Tint(pal.far, 0.55f)));
    }
    // A rim of light along the top edge.
    p.PaintAtop(Sdf::Subtract(range, range.Grown(-3)), Tint(pal.far, 0.35f), 0.6f);
    if (t.skyline == SkylineStyle::domes) {
        // Dim windows in the domes: unlit, so no point of light reads as a pickup far off.
        for (int i = 0; i < 10; ++i) {
            const float x = fw * (i + 0.5f) / 10;
            // Must repeat the arguments of the front range above. The windows are set 14 to 34 px
            // below this outline, and with other values they would slide off the domes or float
            // over them.
            const float top = SkylineTop(t.skyline, x, fw, fh * 0.82f, fh * 0.5f, 0.4f);
            const Vector2 c{x, top + 14 + 20 * Noise::Unit(SeedOf(t, 30), i)};
            p.Fill(Sdf::RoundRect({c.x - 2, c.y - 3, 4, 6}, 2), Mix(pal.far, pal.accent, 0.3f));
        }
    }
    return p.ToBitmap("Background3");
}

// Draws one background plant whose kind follows the skyline: round tree, cactus, fir or mushroom.
// base is the point where it meets the ground, with the drawing going up from it in negative y,
// and s scales all but a few corner radii. There are no ink outlines, so the plants stay behind
// the play area.
void Tree(Painter& p, const ThemeData& t, Vector2 base, float s, Color color) {
    const Color dark = Shade(color, 0.2f);
    switch (t.skyline) {
        case SkylineStyle::hills: {
            p.Fill(Sdf::RoundRect({base.x - 2 * s, base.y - 14 * s, 4 * s, 16 * s}, 1.5f * s), dark);
            const Sdf crown = Sdf::Union({Sdf::Circle(base + Vector2{0, -22} * s, 10 * s),
                                          Sdf::Circle(base + Vector2{-7, -15} * s, 7 * s),
                                          Sdf::Circle(base + Vector2{7, -16} * s, 7.5f * s)});
            p.Fill(crown, Paint::Vertical(base.y - 32 * s, base.y - 8 * s, Tint(color, 0.12f), color));
            break;
        }
        case SkylineStyle::mesas: {
            const Sdf cactus = Sdf::Union(
                {Sdf::Capsule(base, base + Vector2{0, -26} * s, 4 * s),
                 Sdf::Polyline(
                     {base + Vector2{0, -10} * s, base + Vector2{-9, -12} * s, base + Vector2{-9, -20} * s},
                     2.8f * s),
                 Sdf::Polyline(
                     {base + Vector2{0, -14} * s, base + Vector2{8, -16} * s, base + Vector2{8, -24} * s},
                     2.8f * s)});
            p.Fill(cactus, color);
            break;
        }
        case SkylineStyle::peaks: {
            p.Fill(Sdf::RoundRect({base.x - 1.5f * s, base.y - 6 * s, 3 * s, 8 * s}, 1), dark);
            for (int i = 0; i < 3; ++i) {
                // The three tiers start 6, 14 and 22 units above the base and narrow from 11 to 8
                // to 5 units of half width. Each is 14 high, so it overlaps the next by 6. The top
                // tier is lightened to separate it.
                const float y = base.y - (6 + i * 8) * s;
                const float w = (11 - i * 3) * s;
                p.Fill(Sdf::RoundPolygon({{base.x - w, y}, {base.x + w, y}, {base.x, y - 14 * s}}, 1),
                       i == 2 ? Tint(color, 0.1f) : color);
            }
            break;
        }
        case SkylineStyle::domes: {
            p.Fill(Sdf::RoundRect({base.x - 2.5f * s, base.y - 14 * s, 5 * s, 16 * s}, 2 * s),
                   Tint(color, 0.15f));
            const Sdf capShape =
                Sdf::Intersect(Sdf::Ellipse(base + Vector2{0, -14} * s, {13 * s, 11 * s}),
                               Sdf::RoundRect({base.x - 20 * s, base.y - 30 * s, 40 * s, 16 * s}, 0));
            // No glow: a glowing cap among the scenery reads as something to take.
            p.Fill(capShape, Paint::Vertical(base.y - 25 * s, base.y - 14 * s,
                                             Mix(color, t.palette.accent, 0.15f), color));
            break;
        }
    }
}

Bitmap DrawMid(const ThemeData& t) {
    const int W = ThemeArt::LayerWidth(BackgroundLayer::Background2),
              H = ThemeArt::LayerHeight(BackgroundLayer::Background2);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const ThemePalette& pal = t.palette;
    Painter p(W, H);
    // The ridge line, used both to plant the trees and to fill the hill. With whole cycles it
    // tiles, and on a 240 px layer it stays within about 42 px of y = 132.
    auto top = [&](float x) {
        return fh * 0.55f -
               fh * 0.16f *
                   (Wave(x, fw, 1, 1.0f) * 0.6f + Wave(x, fw, 2, 2.3f) * 0.4f + Wave(x, fw, 5, 0.7f) * 0.08f);
    };
    // Trees along the ridge, three per repeat of a short pattern so the tile edges match.
    const int trees = 9;
    for (int i = 0; i < trees; ++i) {
        // On the 360 px layer the trees stand 40 px apart, each moved by up to 5 px, so the first
        // is between x = 15 and x = 25.
        const float x = fw * (i + 0.5f) / trees + 10 * (Noise::Unit(SeedOf(t, 40), i) - 0.5f);
        const float s = 1.0f + 0.5f * Noise::Unit(SeedOf(t, 41), i);
        // The trees are painted before the hill and planted 4 px below the ridge line, so the hill
        // hides their feet even where the ground slopes.
        Tree(p, t, {x, top(x) + 4}, s, Shade(pal.mid, 0.08f));
    }
    // Ground measures the distance to its curve alone and not to the sides of the picture. The rim
    // taken from it below therefore follows the ridge only and leaves no bright line where two
    // tiles meet.
    const Sdf hill = Ground(fw, fh, top);
    p.Fill(hill, Paint::Vertical(fh * 0.35f, fh, pal.mid, Mix(pal.mid, pal.far, 0.4f)));
    p.PaintAtop(Sdf::Subtract(hill, hill.Grown(-3)), Tint(pal.mid, 0.3f), 0.7f);
    p.Texture(hill, Tint(pal.mid, 0.08f), Shade(pal.mid, 0.1f), 24, 0.5f, SeedOf(t, 42), W);
    return p.ToBitmap("Background2");
}

Bitmap DrawNear(const ThemeData& t) {
    const int W = ThemeArt::LayerWidth(BackgroundLayer::Background1),
              H = ThemeArt::LayerHeight(BackgroundLayer::Background1);
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const ThemePalette& pal = t.palette;
    Painter p(W, H);
    // Same role as in the layer behind, but flatter: on 200 px the line stays within 24 px of y =
    // 124, so the front of the scenery is calmer.
    auto top = [&](float x) {
        return fh * 0.62f - fh * 0.12f * (Wave(x, fw, 2, 0.4f) * 0.7f + Wave(x, fw, 3, 1.9f) * 0.3f);
    };
    // Bushes and rocks in front of the ridge.
    std::vector<Sdf> clumps;
    for (int i = 0; i < 7; ++i) {
        // Seven clumps about 51 px apart, each moved by up to 7 px, with radii from 12 to 22 px.
        const float x = fw * (i + 0.5f) / 7 + 14 * (Noise::Unit(SeedOf(t, 50), i) - 0.5f);
        const float r = 12 + 10 * Noise::Unit(SeedOf(t, 51), i);
        const float y = top(x) + 6;
        // Mesas and peaks get angular boulders, hills and domes get bushes of three circles. Both
        // kinds start a little below the ground line so that the ground can cover their lower
        // edge.
        if (t.skyline == SkylineStyle::mesas || t.skyline == SkylineStyle::peaks) {
            clumps.push_back(Sdf::RoundPolygon({{x - r * 1.3f, y + 6},
                                                {x - r * 0.6f, y - r * 0.9f},
                                                {x + r * 0.5f, y - r},
                                                {x + r * 1.3f, y + 6}},
                                               4));
        } else {
            clumps.push_back(
                Sdf::Union({Sdf::Circle({x - r * 0.7f, y}, r * 0.7f), Sdf::Circle({x, y - r * 0.35f}, r),
                            Sdf::Circle({x + r * 0.8f, y}, r * 0.65f)}));
        }
    }
    // A clump can cross the tile edge: a boulder of radius 22 at x = 18.7 reaches to -9.9, and its
    // wrapped copy supplies the missing part from x = 350.
    const Sdf bushes = Wrapped(Sdf::Union(clumps), fw);
    const Color bush = Mix(pal.near, pal.mid, 0.25f);
    p.Fill(bushes.Grown(2.0f), Mix(Ink(bush), bush, 0.45f));
    p.Fill(bushes, Paint::Vertical(fh * 0.3f, fh * 0.8f, Tint(bush, 0.15f), bush));
    // Subtracting the same shape moved right and down leaves a sliver on the upper left, a
    // highlight that follows every curve. Moving it the other way, as the cloud decoration does,
    // gives a shadow at the lower right.
    p.PaintAtop(Sdf::Subtract(bushes, bushes.Translated({3, 4})), Tint(bush, 0.35f), 0.6f, 1);
    const Sdf ground = Ground(fw, fh, top);
    // Painted after the bushes, so the ground and its outline cover their feet.
    p.Fill(ground.Grown(2.0f), Mix(Ink(pal.near), pal.near, 0.45f));
    p.Fill(ground, Paint::Vertical(fh * 0.45f, fh, Tint(pal.near, 0.1f), Shade(pal.near, 0.2f)));
    p.Texture(ground, Tint(pal.near, 0.1f), Shade(pal.near, 0.15f), 14, 0.5f, SeedOf(t, 52), W);
    p.PaintAtop(Sdf::Subtract(ground, ground.Translated({0, 5})), Tint(pal.near, 0.3f), 0.6f);
    return p.ToBitmap("Background1");
}

// ---------------------------------------------------------------------------------------------
// Decorations.

// A small floating island for decorations that need ground under them; returns the top row.
float Island(Painter& p, const ThemeData& t, float cx, float width, float top) {
    // width is half the island's width, measured from cx. The rock's lowest corners lie left of
    // the centre, so it tapers unevenly.
    const ThemePalette& pal = t.palette;
    const Sdf rock = Sdf::RoundPolygon({{cx - width, top + 2},
                                        {cx + width, top + 2},
                                        {cx + width * 0.3f, top + 30},
                                        {cx - width * 0.15f, top + 38}},
                                       6);
    p.Fill(rock.Grown(2.5f), Ink(pal.body));
    p.Fill(rock, Paint::Vertical(top, top + 38, pal.body, pal.bodyDark));
    p.Texture(rock, Tint(pal.body, 0.2f), Shade(pal.body, 0.25f), 6, 0.5f, SeedOf(t, 60));
    const Sdf cap = Sdf::RoundRect({cx - width - 3, top - 4, 2 * width + 6, 12}, 6);
    p.Fill(cap.Grown(2.5f), Ink(pal.surface));
    p.Fill(cap, Paint::Vertical(top - 4, top + 8, pal.surfaceLight, pal.surface));
    // The cap begins at top - 4, so the returned row is 2 px below its upper edge. Plants that
    // start there look rooted in the surface; they must be drawn after this call, or the cap would
    // cover them.
    return top - 2;
}

// Paints one decoration in full palette colours on a square picture; the softening towards the
// haze happens afterwards in ThemeArt::Decoration. Most shapes are placed from the centre c in
// fixed pixels, so changing the decoration size moves them but doesn't scale them.
Bitmap DrawDecoration(const ThemeData& t, DecorationKind kind) {
    const int N = ThemeArt::kDecorationSize;
    const float n = static_cast<float>(N);
    const ThemePalette& pal = t.palette;
    Painter p(N, N);
    const Vector2 c{n * 0.5f, n * 0.5f};
    switch (kind) {
        case DecorationKind::cloud: {
            const Sdf puff = Sdf::Union(
                {Sdf::Circle({c.x - 26, c.y + 4}, 18), Sdf::Circle({c.x - 4, c.y - 10}, 26),
                 Sdf::Circle({c.x + 24, c.y}, 20), Sdf::RoundRect({c.x - 46, c.y + 2, 92, 22}, 11)});
            const Color tint = Mix(kWhite, pal.skyTop, 0.12f);
            p.Fill(puff.Grown(2.5f), WithAlpha(Mix(pal.skyTop, kWhite, 0.35f), 0.9f));
            p.Fill(puff, Paint::Vertical(c.y - 36, c.y + 24, kWhite, tint));
            // The cloud minus itself moved up and to the left leaves its lower right rim, which is
            // tinted as shade.
            p.PaintAtop(Sdf::Subtract(puff, puff.Translated({-4, -7})), Mix(pal.skyTop, kWhite, 0.55f), 0.6f,
                        3);
            break;
        }
        case DecorationKind::rock: {
            const Sdf rock = Sdf::RoundPolygon({{c.x - 40, c.y - 8},
                                                {c.x - 16, c.y - 30},
                                                {c.x + 22, c.y - 26},
                                                {c.x + 42, c.y - 2},
                                                {c.x + 16, c.y + 34},
                                                {c.x - 20, c.y + 26}},
                                               7);
            p.Fill(rock.Grown(3), Ink(pal.body));
            p.Fill(rock, Paint::Linear({c.x - 30, c.y - 30}, {c.x + 30, c.y + 30}, Tint(pal.body, 0.2f),
                                       pal.bodyDark));
            p.Texture(rock, Tint(pal.body, 0.2f), Shade(pal.body, 0.3f), 7, 0.6f, SeedOf(t, 61));
            // The first four corners repeat the rock's upper ones and the fifth dips towards the
            // middle, which lays a covering over the top of the rock. The intersection trims it to
            // the rounded corners, so keep the two corner lists in step.
            p.Fill(Sdf::Intersect(rock, Sdf::Polygon({{c.x - 40, c.y - 8},
                                                      {c.x - 16, c.y - 30},
                                                      {c.x + 22, c.y - 26},
                                                      {c.x + 42, c.y - 2},
                                                      {c.x, c.y - 6}})),
                   WithAlpha(Tint(pal.surface, 0.2f), 0.85f));
            p.Fill(Sdf::Polyline({{c.x - 6, c.y + 2}, {c.x + 2, c.y + 12}, {c.x - 2, c.y + 22}}, 1.3f),
                   WithAlpha(Ink(pal.body), 0.8f));
            for (int i = 0; i < 3; ++i) {
                // Three crumbs below the rock, shrinking from 4 to 2.8 px in radius, show that it
                // floats.
                const Sdf bit =
                    Sdf::Circle({c.x - 30 + i * 28.0f, c.y + 44 - (i % 2) * 6.0f}, 4.0f - i * 0.6f);
                p.Fill(bit.Grown(1.5f), Ink(pal.body));
                p.Fill(bit, pal.body);
            }
            break;
        }
        case DecorationKind::crystal: {
            const float base = n - 26;
            // Draws one crystal standing on base: w is half its width, h the height of its
            // shoulders, and lean the sideways shift of the upper part. The point rises 1.2w above
            // the shoulders, so the left shard, with w = 9 and h = 34, ends 44.8 px up.
            auto shard = [&](float x, float w, float h, float lean) {
                const Sdf s = Sdf::Polygon({{x - w, base},
                                            {x - w + lean, base - h},
                                            {x + lean * 0.5f, base - h - w * 1.2f},
                                            {x + w + lean, base - h},
                                            {x + w, base}});
                p.Fill(s.Grown(2.5f), Ink(pal.accent));
                p.Fill(s, Paint::Linear({x - w, 0}, {x + w, 0}, Tint(pal.accent, 0.55f),
                                        Shade(pal.accent, 0.15f)));
                // The left facet shares the crystal's outline as far as the point and then returns
                // down the inside. The lighter half and the edge between the two give the flat
                // shape its depth.
                p.Fill(Sdf::Intersect(s, Sdf::Polygon({{x - w, base},
                                                       {x - w + lean, base - h},
                                                       {x + lean * 0.5f, base - h - w * 1.2f},
                                                       {x + lean * 0.3f, base}})),
                       WithAlpha(kWhite, 0.3f));
            };
            shard(c.x - 24, 9, 34, -6);
            shard(c.x + 22, 10, 40, 6);
            // The tall crystal comes last of the three and stands in front. The rubble drawn next
            // covers the feet of all three.
            shard(c.x, 13, 62, 0);
            const Sdf rubble = Sdf::RoundRect({c.x - 44, base - 4, 88, 16}, 8);
            p.Fill(rubble.Grown(2.5f), Ink(pal.body));
            p.Fill(rubble, Paint::Vertical(base - 4, base + 12, pal.body, pal.bodyDark));
            break;
        }
        case DecorationKind::lantern: {
            // The cord starts at the upper edge of the picture, so the lantern seems to hang from
            // something above it.
            p.Fill(Sdf::Capsule({c.x, 0}, {c.x, c.y - 26}, 1.5f), Ink(pal.obstacle));
            const Sdf body = Sdf::Ellipse({c.x, c.y + 4}, {26, 30});
            p.Fill(Sdf::RoundRect({c.x - 12, c.y - 32, 24, 8}, 3).Grown(1.5f), Ink(pal.obstacle));
            p.Fill(body.Grown(3), Ink(pal.accent));
            p.Fill(body,
                   Paint::Radial({c.x - 6, c.y - 4}, 34, Tint(pal.accent, 0.8f), Shade(pal.accent, 0.1f)));
            // Ribs are thin rings cut to the body. For 14 the ring is centred 14.7 px to the side
            // with a half width of 14.6, so its visible lines bend with the paper; for 0 it is a
            // narrow ring 2 px to each side of the middle.
            for (float dx : {-14.0f, 0.0f, 14.0f})
                p.Fill(
                    Sdf::Intersect(
                        body,
                        Sdf::Ellipse({c.x + dx * 1.05f, c.y + 4}, {std::abs(dx) * 0.9f + 2, 30}).Shell(1.6f)),
                    WithAlpha(Shade(pal.accent, 0.35f), 0.45f));
            p.Fill(Sdf::RoundRect({c.x - 12, c.y - 32, 24, 8}, 3), Color::Hex(0x3C2A4F));
            p.Fill(Sdf::RoundRect({c.x - 12, c.y + 32, 24, 7}, 3), Color::Hex(0x3C2A4F));
            p.Fill(Sdf::Capsule({c.x, c.y + 38}, {c.x, c.y + 54}, 2.2f), Shade(pal.accent, 0.2f));
            break;
        }
        case DecorationKind::balloon: {
            const Vector2 b{c.x, c.y - 14};
            // The round top and the tapering skirt are one union, so the outline runs round both
            // without a line where they overlap.
            const Sdf env = Sdf::Union(
                Sdf::Circle(b, 34),
                Sdf::RoundPolygon(
                    {{b.x - 22, b.y + 22}, {b.x + 22, b.y + 22}, {b.x + 9, b.y + 44}, {b.x - 9, b.y + 44}},
                    4));
            p.Fill(env.Grown(3), Ink(pal.accent));
            p.Fill(env, Paint::Linear({b.x - 34, 0}, {b.x + 34, 0}, Tint(pal.accent, 0.35f),
                                      Shade(pal.accent, 0.15f)));
            for (float dx : {-17.0f, 17.0f})
                p.Fill(Sdf::Intersect(env, Sdf::Ellipse({b.x + dx * 0.9f, b.y}, {7, 40})),
                       WithAlpha(Tint(pal.surfaceLight, 0.4f), 0.85f));
            p.Fill(Sdf::Intersect(env, Sdf::Ellipse({b.x - 14, b.y - 16}, {8, 5})), WithAlpha(kWhite, 0.5f));
            // The ropes start at the skirt's lower edge and draw together from 8 to 6.4 px off
            // centre. They end one pixel inside the basket, which is drawn after them.
            for (float dx : {-8.0f, 8.0f})
                p.Fill(Sdf::Capsule({b.x + dx, b.y + 44}, {b.x + dx * 0.8f, b.y + 56}, 1.1f),
                       Ink(pal.obstacle));
            const Sdf basket = Sdf::RoundRect({b.x - 10, b.y + 55, 20, 14}, 3);
            p.Fill(basket.Grown(2), Ink(Color::Hex(0x9C6B3C)));
            p.Fill(basket, Paint::Vertical(b.y + 55, b.y + 69, Color::Hex(0xD9A066), Color::Hex(0xA8713F)));
            break;
        }
        case DecorationKind::kite: {
            const Vector2 k{c.x + 6, c.y - 16};
            const Sdf kite = Sdf::RoundPolygon(
                {{k.x, k.y - 36}, {k.x + 26, k.y - 4}, {k.x, k.y + 30}, {k.x - 26, k.y - 4}}, 3);
            // The tail is painted first because it starts at the kite's lowest corner, where the
            // kite must cover its end.
            p.Fill(
                Sdf::Polyline(
                    {{k.x, k.y + 30}, {k.x - 10, k.y + 44}, {k.x + 2, k.y + 56}, {k.x - 12, k.y + 70}}, 1.2f),
                Ink(pal.obstacle));
            for (int i = 0; i < 3; ++i) {
                // Places the bows at alternating sides to follow the tail's zigzag: 6, 11 and 4 px
                // left of the kite's centre, at 42, 55 and 68 px below it.
                const Vector2 bow{k.x - 6 - (i % 2) * 6.0f + i * 1.0f, k.y + 42 + i * 13.0f};
                const Sdf tie =
                    Sdf::Union(Sdf::RoundPolygon({bow, bow + Vector2{-8, -5}, bow + Vector2{-8, 5}}, 1),
                               Sdf::RoundPolygon({bow, bow + Vector2{8, -5}, bow + Vector2{8, 5}}, 1));
                p.Fill(tie.Grown(1.5f), Ink(pal.accent));
                p.Fill(tie, i % 2 == 0 ? pal.accent : pal.surfaceLight);
            }
            p.Fill(kite.Grown(3), Ink(pal.accent));
            // Each of the four triangles is larger than its quarter of the kite, so the outer edge
            // comes from the intersection and keeps its rounded corners. Opposite quarters share a
            // colour family, and the spars painted last cover the seams between them.
            p.Fill(Sdf::Intersect(kite, Sdf::Polygon({{k.x, k.y - 40}, {k.x + 30, k.y - 4}, {k.x, k.y - 4}})),
                   Tint(pal.accent, 0.3f));
            p.Fill(Sdf::Intersect(kite, Sdf::Polygon({{k.x, k.y - 40}, {k.x - 30, k.y - 4}, {k.x, k.y - 4}})),
                   pal.surfaceLight);
            p.Fill(Sdf::Intersect(kite, Sdf::Polygon({{k.x, k.y - 4}, {k.x + 30, k.y - 4}, {k.x, k.y + 34}})),
                   pal.surfaceLight);
            p.Fill(Sdf::Intersect(kite, Sdf::Polygon({{k.x, k.y - 4}, {k.x - 30, k.y - 4}, {k.x, k.y + 34}})),
                   Shade(pal.accent, 0.1f));
            p.Fill(Sdf::Union(Sdf::Capsule({k.x, k.y - 34}, {k.x, k.y + 28}, 1),
                              Sdf::Capsule({k.x - 24, k.y - 4}, {k.x + 24, k.y - 4}, 1)),
                   WithAlpha(Ink(pal.accent), 0.7f));
            break;
        }
        case DecorationKind::bush:
        case DecorationKind::flower:
        case DecorationKind::tree:
        case DecorationKind::cactus:
        case DecorationKind::pine:
        case DecorationKind::mushroom: {
            // Things that grow stand on a little floating island.
            const float ground =
                Island(p, t, c.x,
                       kind == DecorationKind::tree || kind == DecorationKind::pine ? 34.0f : 40.0f, n - 44);
            // The cactus keeps a fixed green, while the other plants that use this colour take on
            // the theme's.
            const Color green =
                kind == DecorationKind::cactus ? Color::Hex(0x5FAF5A) : Mix(pal.surface, pal.mid, 0.3f);
            if (kind == DecorationKind::bush) {
                const Sdf bush =
                    Sdf::Union({Sdf::Circle({c.x - 20, ground - 12}, 15), Sdf::Circle({c.x, ground - 22}, 20),
                                Sdf::Circle({c.x + 20, ground - 12}, 15),
                                Sdf::RoundRect({c.x - 34, ground - 14, 68, 14}, 6)});
                p.Fill(bush.Grown(2.5f), Ink(green));
                p.Fill(bush, Paint::Vertical(ground - 42, ground, Tint(green, 0.25f), Shade(green, 0.1f)));
                for (int i = 0; i < 4; ++i)
                    p.Fill(Sdf::Circle({c.x - 18 + i * 12.0f, ground - 18 - (i % 2) * 10.0f}, 3.2f),
                           pal.accent);
            } else if (kind == DecorationKind::flower) {
                for (int i = 0; i < 3; ++i) {
                    // Three stems 20 px apart. The middle one is 40 px high with petals in the
                    // full accent colour, the outer two are 26 px high, paler, and lean outwards
                    // by 4 px at the head.
                    const float x = c.x - 20 + i * 20.0f;
                    const float h = 26 + (i == 1 ? 14 : 0);
                    const Vector2 head{x + (i - 1) * 4.0f, ground - h};
                    p.Fill(Sdf::Polyline({{x, ground}, {x + (i - 1) * 2.0f, ground - h * 0.5f}, head}, 1.8f),
                           Shade(green, 0.15f));
                    p.Fill(Sdf::Ellipse({x + 5, ground - h * 0.4f}, {6, 3}), green);
                    const Color petal = i == 1 ? pal.accent : Mix(pal.accent, kWhite, 0.45f);
                    const Sdf petals = Sdf::Union(
                        {Sdf::Circle(head + Polar(-90, 7), 5.5f), Sdf::Circle(head + Polar(-18, 7), 5.5f),
                         Sdf::Circle(head + Polar(54, 7), 5.5f), Sdf::Circle(head + Polar(126, 7), 5.5f),
                         Sdf::Circle(head + Polar(198, 7), 5.5f)});
                    p.Fill(petals.Grown(2), Ink(pal.accent));
                    p.Fill(petals, petal);
                    p.Fill(Sdf::Circle(head, 4), Color::Hex(0xFFD23F));
                }
            } else if (kind == DecorationKind::tree) {
                const Color bark = Color::Hex(0x8A5A36);
                const Sdf trunk = Sdf::RoundPolygon({{c.x - 7, ground + 2},
                                                     {c.x + 7, ground + 2},
                                                     {c.x + 4, ground - 40},
                                                     {c.x - 4, ground - 40}},
                                                    2);
                p.Fill(trunk.Grown(2.5f), Ink(bark));
                p.Fill(trunk, Paint::Linear({c.x - 7, 0}, {c.x + 7, 0}, Tint(bark, 0.2f), Shade(bark, 0.2f)));
                const Sdf crown =
                    Sdf::Union({Sdf::Circle({c.x, ground - 56}, 24), Sdf::Circle({c.x - 20, ground - 42}, 17),
                                Sdf::Circle({c.x + 21, ground - 44}, 17)});
                p.Fill(crown.Grown(2.5f), Ink(green));
                p.Fill(crown,
                       Paint::Vertical(ground - 80, ground - 26, Tint(green, 0.25f), Shade(green, 0.12f)));
                // The same highlight as on the bushes of the near layer: the crown minus itself
                // moved right and down.
                p.PaintAtop(Sdf::Subtract(crown, crown.Translated({3, 5})), Tint(green, 0.4f), 0.6f, 1);
                for (int i = 0; i < 3; ++i)
                    p.Fill(Sdf::Circle({c.x - 12 + i * 13.0f, ground - 48 + (i % 2) * 9.0f}, 3.6f),
                           pal.accent);
            } else if (kind == DecorationKind::cactus) {
                // The arms start inside the trunk, 6 px from its centre line, so the union joins
                // them without a notch.
                const Sdf cactus = Sdf::Union(
                    {Sdf::Capsule({c.x, ground}, {c.x, ground - 62}, 11),
                     Sdf::Polyline({{c.x - 6, ground - 26}, {c.x - 24, ground - 28}, {c.x - 24, ground - 46}},
                                   6.5f),
                     Sdf::Polyline({{c.x + 6, ground - 34}, {c.x + 22, ground - 36}, {c.x + 22, ground - 52}},
                                   6.5f)});
                p.Fill(cactus.Grown(2.5f), Ink(green));
                p.Fill(cactus,
                       Paint::Linear({c.x - 26, 0}, {c.x + 26, 0}, Tint(green, 0.3f), Shade(green, 0.15f)));
                p.Fill(
                    Sdf::Intersect(cactus, Sdf::Capsule({c.x - 3, ground - 4}, {c.x - 3, ground - 64}, 1.4f)),
                    WithAlpha(Shade(green, 0.3f), 0.6f));
                // The trunk's round top ends at ground - 73, its 62 px plus the radius of 11, so
                // the flower's centre sits one pixel above it.
                const Vector2 bloom{c.x, ground - 74};
                for (int i = 0; i < 5; ++i)
                    p.Fill(Sdf::Circle(bloom + Polar(i * 72.0f - 90, 4.5f), 3.8f), pal.accent);
                p.Fill(Sdf::Circle(bloom, 2.6f), Color::Hex(0xFFE066));
            } else if (kind == DecorationKind::pine) {
                const Color pine = Mix(Color::Hex(0x2F7D5B), pal.mid, 0.3f);
                p.Fill(Sdf::RoundRect({c.x - 5, ground - 14, 10, 16}, 2), Color::Hex(0x7A4E33));
                for (int i = 0; i < 3; ++i) {
                    // The tiers start 20 px apart and are 30 px high, so each covers the upper 10
                    // px of the one below. The loop runs from the bottom up for that reason, and
                    // half widths shrink from 32 to 24 to 16.
                    const float y = ground - 10 - i * 20.0f;
                    const float w = 32 - i * 8.0f;
                    const Sdf tier = Sdf::RoundPolygon({{c.x - w, y}, {c.x + w, y}, {c.x, y - 30}}, 3);
                    p.Fill(tier.Grown(2.5f), Ink(pine));
                    p.Fill(tier, Paint::Vertical(y - 30, y, Tint(pine, 0.15f), Shade(pine, 0.1f)));
                    // The snow triangle reaches 4 px above the tier's point and is trimmed to it,
                    // so the snow meets the edges exactly. The small circle adds one hanging lump
                    // on the left of the snow's lower edge.
                    const Sdf snow = Sdf::Intersect(
                        tier,
                        Sdf::Union(
                            Sdf::RoundPolygon(
                                {{c.x - w * 0.55f, y - 12}, {c.x + w * 0.55f, y - 12}, {c.x, y - 34}}, 2),
                            Sdf::Circle({c.x - w * 0.3f, y - 12}, 4)));
                    p.Fill(snow, Paint::Vertical(y - 30, y - 10, kWhite, pal.surfaceLight));
                }
            } else {
                // This last branch serves the mushroom, the one kind of the group not tested
                // above. A new kind added to the group without its own branch would also be
                // painted as a mushroom.
                const Vector2 m{c.x, ground - 30};
                const Sdf stem = Sdf::RoundPolygon(
                    {{m.x - 9, ground + 2}, {m.x + 9, ground + 2}, {m.x + 6, m.y}, {m.x - 6, m.y}}, 3);
                p.Fill(stem.Grown(2.5f), Ink(pal.surfaceLight));
                p.Fill(stem, Paint::Linear({m.x - 9, 0}, {m.x + 9, 0}, kWhite, Tint(pal.surfaceLight, 0.2f)));
                const Sdf capShape = Sdf::Intersect(Sdf::Ellipse({m.x, m.y + 4}, {34, 30}),
                                                    Sdf::RoundRect({m.x - 40, m.y - 30, 80, 36}, 0));
                // The clipped ellipse would end in sharp corners at the sides; the bar along its
                // lower edge gives the cap a rounded rim.
                const Sdf capRound =
                    Sdf::Union(capShape, Sdf::Capsule({m.x - 30, m.y + 4}, {m.x + 30, m.y + 4}, 4));
                p.Fill(capRound.Grown(2.5f), Ink(pal.accent));
                p.Fill(capRound,
                       Paint::Vertical(m.y - 26, m.y + 8, Tint(pal.accent, 0.4f), Shade(pal.accent, 0.1f)));
                for (const Vector2 d : {Vector2{-14, -10}, Vector2{6, -18}, Vector2{18, -4}, Vector2{-2, -2}})
                    p.Fill(Sdf::Intersect(capRound, Sdf::Ellipse(m + d, {5, 4})), WithAlpha(kWhite, 0.85f));
            }
            break;
        }
    }
    // Takes the name from the public table, so a decoration's bitmap and its name can't drift
    // apart.
    return p.ToBitmap(std::string(ThemeArt::Name(kind)));
}

}  // namespace

// The drawing functions read their picture size from here and from LayerHeight, so it is set in
// one place. Many details are in fixed pixels or counts, such as nine trees or clumps of up to 22
// px, so a new size changes how crowded a layer looks. A value outside the enum gives 0.
int ThemeArt::LayerWidth(BackgroundLayer layer) {
    switch (layer) {
        case BackgroundLayer::StaticBackground:
            return 180;
        case BackgroundLayer::Background3:
            return 270;
        case BackgroundLayer::Background2:
        case BackgroundLayer::Background1:
            return 360;
    }
    return 0;
}

// Heights differ between layers just as widths do, so a layer's picture must be placed by its own
// pair of values.
int ThemeArt::LayerHeight(BackgroundLayer layer) {
    switch (layer) {
        case BackgroundLayer::StaticBackground:
            return 320;
        case BackgroundLayer::Background3:
        case BackgroundLayer::Background2:
            return 240;
        case BackgroundLayer::Background1:
            return 200;
    }
    return 0;
}

namespace {
// Pictures of different themes are told apart by name too: "Meadow_StepStep".
Bitmap Named(const ThemeData& theme, Bitmap bitmap) {
    // The bitmap comes in by value and is returned by value, so a temporary from a drawing
    // function is renamed and moved on without copying its pixels.
    bitmap.name = theme.LevelName + "_" + bitmap.name;
    return bitmap;
}
}  // namespace

// The two flags of DrawStep follow the two halves of the sprite's name: StepFall has a step on its
// left and a hole on its right. Plain has the same pixels as StepStep and differs in name only.
// Each call paints the picture afresh, so a caller that needs it again should keep the result.
Bitmap ThemeArt::Step(const ThemeData& theme, StepSprite sprite) {
    switch (sprite) {
        case StepSprite::StepStep:
            return Named(theme, DrawStep(theme, false, false, "StepStep"));
        case StepSprite::StepFall:
            return Named(theme, DrawStep(theme, false, true, "StepFall"));
        case StepSprite::FallStep:
            return Named(theme, DrawStep(theme, true, false, "FallStep"));
        case StepSprite::FallFall:
            return Named(theme, DrawStep(theme, true, true, "FallFall"));
        case StepSprite::Plain:
            return Named(theme, DrawStep(theme, false, false, "Plain"));
        case StepSprite::UpObstacle:
            return Named(theme, DrawObstacle(theme));
    }
    // The switch has no default, so a compiler can warn when a new sprite is added without a case.
    // A value from outside the enum ends here.
    TW_ASSERT(false, "unknown step sprite");
    return {};
}

// Picks the painter for a layer, from the sky at the back to the near ridge in front. The sky is
// the only one that fills its whole picture; the other three stay clear above their outlines so
// that the layers behind show through.
Bitmap ThemeArt::Layer(const ThemeData& theme, BackgroundLayer layer) {
    switch (layer) {
        case BackgroundLayer::StaticBackground:
            return Named(theme, DrawSky(theme));
        case BackgroundLayer::Background3:
            return Named(theme, DrawFar(theme));
        case BackgroundLayer::Background2:
            return Named(theme, DrawMid(theme));
        case BackgroundLayer::Background1:
            return Named(theme, DrawNear(theme));
    }
    TW_ASSERT(false, "unknown background layer");
    return {};
}

namespace {
/// WCAG's relative luminance of a colour.
float RelativeLuminance(Color c) {
    // Undoes the sRGB curve before weighing the channels, as light adds up linearly and the stored
    // values don't: a stored grey of 0.5 has a luminance of only about 0.21. The weights add up to
    // 1, so white gives 1 and black 0.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
}  // namespace

// Paints the decoration and then rewrites its pixels one by one, so the rule on contrast holds for
// gradients, textures and outlines alike and a new decoration needs no care of its own.
Bitmap ThemeArt::Decoration(const ThemeData& theme, DecorationKind kind) {
    Bitmap art = DrawDecoration(theme, kind);
    // Scenery recedes into the air between it and the player: every colour goes most of the way to the
    // theme's haze, and further where it would still stand out (a white cloud on a night sky), so no
    // decoration keeps a pickup's bright colour or a hazard's hard contrast.
    const ThemePalette& pal = theme.palette;
    const Color haze = Mix(pal.skyBottom, pal.far, 0.5f);
    // Computed once, outside the loop over the pixels, since the haze is the same for the whole
    // picture.
    const float hazeLight = RelativeLuminance(haze);
    auto contrast = [hazeLight](Color c) {
        const float l = RelativeLuminance(c);
        // The lighter value goes over the darker one, so the ratio is never below 1 whichever side
        // the pixel is on. White against a haze of luminance 0.2 gives 1.05 / 0.25 = 4.2.
        return (std::max(l, hazeLight) + 0.05f) / (std::min(l, hazeLight) + 0.05f);
    };
    // Walks the pixels in steps of four bytes. Only the first three are changed, so the fourth
    // keeps the shape and its soft edges. An empty picture skips the loop.
    for (std::size_t i = 0; i + 3 < art.pixels.size(); i += 4) {
        std::uint8_t* px = &art.pixels[i];
        const Color own(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f);
        float pull = kDecorationHaze / 100.0f;
        Color shown = Mix(own, haze, pull);
        // Each round halves what is left of the pixel's own colour: from a pull of 0.6 it goes to
        // 0.8, then 0.9. Eight rounds leave 1/256 of the starting share, practically the haze
        // itself, so the limit ends the loop without leaving a visible contrast.
        for (int k = 0; k < 8 && contrast(shown) > kDecorationContrast; ++k) {
            pull += (1.0f - pull) * 0.5f;
            // Mixes from the original colour and not from the last result, so pull stays the true
            // share of haze.
            shown = Mix(own, haze, pull);
        }
        px[0] = Color::Byte(shown.r);
        px[1] = Color::Byte(shown.g);
        px[2] = Color::Byte(shown.b);
    }
    // The picture is moved into Named, so art must not be used after this line.
    return Named(theme, std::move(art));
}

// Gives the bare name without the level name in front. The same words are written out by hand in
// Step and DrawObstacle, so change them together. The views point at string literals and stay
// valid for the whole run; an unknown value gives an empty view.
std::string_view ThemeArt::Name(StepSprite sprite) {
    switch (sprite) {
        case StepSprite::StepStep:
            return "StepStep";
        case StepSprite::StepFall:
            return "StepFall";
        case StepSprite::FallStep:
            return "FallStep";
        case StepSprite::FallFall:
            return "FallFall";
        case StepSprite::Plain:
            return "Plain";
        case StepSprite::UpObstacle:
            return "UpObstacle";
    }
    return {};
}

// These names are also repeated by hand in the ToBitmap calls of the four layer painters, and the
// two must agree for a picture to be found by its name.
std::string_view ThemeArt::Name(BackgroundLayer layer) {
    switch (layer) {
        case BackgroundLayer::StaticBackground:
            return "StaticBackground";
        case BackgroundLayer::Background3:
            return "Background3";
        case BackgroundLayer::Background2:
            return "Background2";
        case BackgroundLayer::Background1:
            return "Background1";
    }
    return {};
}

// DrawDecoration names its bitmap from this table, so a new kind needs an entry here as well as a
// case there. Without one the picture would be called by the level name and a bare underscore.
std::string_view ThemeArt::Name(DecorationKind kind) {
    switch (kind) {
        case DecorationKind::cloud:
            return "cloud";
        case DecorationKind::bush:
            return "bush";
        case DecorationKind::flower:
            return "flower";
        case DecorationKind::tree:
            return "tree";
        case DecorationKind::cactus:
            return "cactus";
        case DecorationKind::rock:
            return "rock";
        case DecorationKind::crystal:
            return "crystal";
        case DecorationKind::pine:
            return "pine";
        case DecorationKind::lantern:
            return "lantern";
        case DecorationKind::mushroom:
            return "mushroom";
        case DecorationKind::balloon:
            return "balloon";
        case DecorationKind::kite:
            return "kite";
    }
    return {};
}

}  // namespace tw
