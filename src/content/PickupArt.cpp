/*
 * Draws the pickups from signed-distance shapes, each on its own canvas, painted back to front, so
 * the order of the fills decides what covers what. Draw picks the drawing function for a pickup;
 * the clock, coin and sack then pass through WithRim, which works on the finished pixels, while
 * the flag is returned as drawn. GoldCoin is shared by the coin and the sack. Width, Height and
 * Name repeat the canvas sizes and bitmap names written in the drawing functions, so the two must
 * change together.
 */
#include "content/PickupArt.h"

#include <algorithm>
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
constexpr Color kGold = Color::Hex(0xFFC83A);
constexpr Color kShadow{0.08f, 0.05f, 0.18f, 0.3f};
/// The light rim round a pickup, in pixels of its 128-pixel art.
constexpr float kRimRadius = 5.0f;

// Every measure scales with r, so one routine serves radius 44 as well as 11. Only the ink ring
// has a floor: at r 44 it is 5.7 pixels wide, but at r 11 the 1.4 pixels it would get are raised
// to 3. Callers must leave room for that ring outside r.
void GoldCoin(Painter& p, Vector2 c, float r) {
    const Sdf disc = Sdf::Circle(c, r);
    // A bold ink ring: the coin is small on screen, and its edge must still read against a sand step.
    p.Fill(disc.Grown(std::max(3.0f, r * 0.13f)), Ink(kGold));
    p.Fill(disc,
           Paint::Linear(c + Vector2{-r, -r}, c + Vector2{r, r}, Tint(kGold, 0.45f), Shade(kGold, 0.2f)));
    p.Fill(Sdf::Circle(c, r * 0.78f).Shell(r * 0.07f), WithAlpha(Shade(kGold, 0.35f), 0.7f));
    // The gradient runs against the disc's, light at the lower right instead of the upper left,
    // which makes the inner face look sunk below the raised edge.
    p.Fill(Sdf::Circle(c, r * 0.78f),
           Paint::Linear(c + Vector2{r, r}, c + Vector2{-r, -r}, Tint(kGold, 0.35f), Shade(kGold, 0.1f)));
    const Sdf star = Sdf::RoundStar(c + Vector2{0, r * 0.04f}, r * 0.46f, r * 0.2f, r * 0.04f);
    p.Fill(star.Translated({r * 0.04f, r * 0.05f}), WithAlpha(Shade(kGold, 0.45f), 0.8f));
    p.Fill(star, Paint::Vertical(c.y - r * 0.5f, c.y + r * 0.5f, Tint(kGold, 0.7f), Tint(kGold, 0.2f)));
    // A diagonal glint. Cutting the band with the disc keeps the white off the ink ring, which
    // PaintAtop would otherwise lighten too, as it is already drawn.
    p.PaintAtop(
        Sdf::Intersect(disc, Sdf::Capsule(c + Vector2{-r, r * 0.2f}, c + Vector2{r * 0.2f, -r}, r * 0.16f)),
        kWhite, 0.45f, 1);
}

Bitmap DrawClock() {
    const float n = 128;
    // The centre sits below the middle to make room for the hammer: its knob reaches 60 pixels
    // above c with its ink, to about y 9, and the rim added later needs 5 more.
    const Vector2 c{n * 0.5f, n * 0.54f};
    const Color red = Color::Hex(0xFF5A5F);
    Painter p(128, 128);
    const Sdf body = Sdf::Circle(c, 40);
    p.DropShadow(body.Grown(3), {0, 5}, 6, kShadow);
    // Legs, bells and the hammer behind the body.
    for (float side : {-1.0f, 1.0f}) {
        const Sdf leg = Sdf::Capsule(c + Vector2{side * 22, 30}, c + Vector2{side * 32, 46}, 4.5f);
        p.FillOutlined(leg, Shade(red, 0.3f), Ink(red), 3);
        const Vector2 bell = c + Polar(side < 0 ? -130.0f : -50.0f, 40);
        // The overlap of the two circles is a lens, curved away from the body. Measured from c
        // through the bell, the first circle ends at 40 + 17 = 57 and the second begins at 76 - 26
        // = 50, so the dome lies between 50 and 57, clear of the body's radius of 40.
        const Sdf dome = Sdf::Intersect(Sdf::Circle(bell, 17), Sdf::Circle(bell + (bell - c) * 0.9f, 26));
        p.FillOutlined(dome, Paint::Vertical(bell.y - 17, bell.y + 8, Tint(kGold, 0.4f), Shade(kGold, 0.15f)),
                       Ink(kGold), 3);
    }
    p.FillOutlined(Sdf::Capsule(c + Vector2{0, -40}, c + Vector2{0, -50}, 3.5f), Shade(kGold, 0.2f),
                   Ink(kGold), 3);
    p.FillOutlined(Sdf::Circle(c + Vector2{0, -52}, 5), kGold, Ink(kGold), 3);
    p.FillOutlined(
        body, Paint::Linear(c + Vector2{-40, -40}, c + Vector2{40, 40}, Tint(red, 0.25f), Shade(red, 0.2f)),
        Ink(red), 3.5f);
    const Sdf face = Sdf::Circle(c, 31);
    p.Fill(face.Grown(2), Shade(red, 0.35f));
    p.Fill(face, Paint::Radial(c + Vector2{-8, -10}, 40, kWhite, Color::Hex(0xE6EAF4)));
    for (int i = 0; i < 12; ++i) {
        // Every third mark, at the quarter hours, is longer and thicker. All start at radius 27
        // and run inwards, to 21 for the long ones and 24 for the rest.
        const float len = i % 3 == 0 ? 6.0f : 3.0f;
        const Vector2 a = c + Polar(i * 30.0f, 27), b = c + Polar(i * 30.0f, 27 - len);
        p.Fill(Sdf::Capsule(a, b, i % 3 == 0 ? 1.8f : 1.1f), Color::Hex(0x4A3D5E));
    }
    const Color hand = Color::Hex(0x2A2136);
    p.Fill(Sdf::Capsule(c, c + Polar(-150, 15), 3), hand);
    p.Fill(Sdf::Capsule(c, c + Polar(-40, 22), 2.4f), hand);
    p.Fill(Sdf::Circle(c, 4), red);
    p.Fill(Sdf::Circle(c, 1.6f), kWhite);
    p.PaintAtop(Sdf::Intersect(body, Sdf::Ellipse(c + Vector2{-16, -24}, {14, 8})), kWhite, 0.35f, 2);
    return p.ToBitmap("Clock");
}

Bitmap DrawCoin() {
    Painter p(128, 128);
    const Vector2 c{64, 62};
    p.DropShadow(Sdf::Circle(c, 47), {0, 5}, 6, kShadow);
    GoldCoin(p, c, 44);
    // A four-pointed sparkle around c + (30, -34): its tips lie 10 pixels out along the axes, its
    // notches 3 pixels out in both x and y.
    p.Fill(Sdf::Polygon({c + Vector2{30, -44}, c + Vector2{33, -37}, c + Vector2{40, -34},
                         c + Vector2{33, -31}, c + Vector2{30, -24}, c + Vector2{27, -31},
                         c + Vector2{20, -34}, c + Vector2{27, -37}}),
           kWhite);
    return p.ToBitmap("Coin");
}

Bitmap DrawCoinSack() {
    Painter p(128, 128);
    const Color cloth = Color::Hex(0xC48A52);
    const Vector2 c{64, 78};
    // The smooth union blends the round belly into the tapered neck, so ink, texture, folds and
    // highlight all follow one outline with no seam.
    const Sdf sack = Sdf::SmoothUnion(
        Sdf::Ellipse(c + Vector2{0, 6}, {44, 38}),
        Sdf::RoundPolygon(
            {{c.x - 16, c.y - 40}, {c.x + 16, c.y - 40}, {c.x + 26, c.y - 6}, {c.x - 26, c.y - 6}}, 6),
        12);
    const Sdf top = Sdf::RoundPolygon(
        {{c.x - 24, c.y - 58}, {c.x + 24, c.y - 58}, {c.x + 12, c.y - 40}, {c.x - 12, c.y - 40}}, 5);
    p.DropShadow(sack.Grown(3), {0, 5}, 6, kShadow);
    // Coins peeking out of the mouth of the sack.
    GoldCoin(p, c + Vector2{-9, -60}, 11);
    // Both small coins must come before the top cloth, which is painted over their lower parts.
    GoldCoin(p, c + Vector2{10, -63}, 11);
    p.FillOutlined(top, Paint::Vertical(c.y - 58, c.y - 40, Tint(cloth, 0.2f), Shade(cloth, 0.15f)),
                   Ink(cloth), 3);
    p.FillOutlined(
        sack,
        Paint::Linear(c + Vector2{-40, -40}, c + Vector2{40, 40}, Tint(cloth, 0.25f), Shade(cloth, 0.25f)),
        Ink(cloth), 3.5f);
    // The fixed seed gives the same weave on every run. It goes on before the folds, rope and
    // badge, so none of them is mottled.
    p.Texture(sack, Tint(cloth, 0.15f), Shade(cloth, 0.2f), 4, 0.4f, 77);
    // Four fold lines, with arc centres 20 pixels apart from -30 to 30 around the middle; the
    // intersection trims whatever would leave the sack.
    for (int i = 0; i < 4; ++i)
        p.Fill(Sdf::Intersect(sack, Sdf::Arc(c + Vector2{-30.0f + i * 20, -34}, 30, 60, 60, 1.5f)),
               WithAlpha(Shade(cloth, 0.35f), 0.5f));
    const Sdf rope = Sdf::RoundRect({c.x - 17, c.y - 44, 34, 9}, 4.5f);
    p.FillOutlined(rope, Paint::Vertical(c.y - 44, c.y - 35, Color::Hex(0xF0D08A), Color::Hex(0xB88A3E)),
                   Ink(Color::Hex(0xB88A3E)), 2.5f);
    p.FillOutlined(Sdf::Capsule(c + Vector2{12, -38}, c + Vector2{22, -24}, 2.6f), Color::Hex(0xD9B064),
                   Ink(Color::Hex(0xB88A3E)), 2);
    // The coin badge on the front.
    GoldCoin(p, c + Vector2{0, 10}, 20);
    p.PaintAtop(Sdf::Intersect(sack, Sdf::Ellipse(c + Vector2{-22, -8}, {10, 16})), kWhite, 0.25f, 3);
    return p.ToBitmap("CoinSack");
}

Bitmap DrawScoreFlag() {
    const int W = 128, H = 192;
    Painter p(W, H);
    const Color flag = Color::Hex(0xFF4D6D);
    const float poleX = 34;
    // A stone footing so the flag stands on the step.
    const Sdf base = Sdf::RoundRect({poleX - 16, H - 16.0f, 32, 14}, 6);
    p.DropShadow(base, {0, 2}, 3, kShadow);
    p.FillOutlined(base, Paint::Vertical(H - 16.0f, H - 2.0f, Color::Hex(0xB8BCCB), Color::Hex(0x7C8196)),
                   Color::Hex(0x454A5E), 2.5f);
    // The pole ends at y 180, 4 pixels below the top of the footing at 176, so no gap shows
    // between them.
    const Sdf pole = Sdf::RoundRect({poleX - 4, 14, 8, H - 26.0f}, 4);
    p.FillOutlined(pole,
                   Paint::Linear({poleX - 4, 0}, {poleX + 4, 0}, Color::Hex(0xF1F2F7), Color::Hex(0x9CA1B5)),
                   Color::Hex(0x454A5E), 2.5f);
    p.FillOutlined(Sdf::Circle({poleX, 12}, 8), Paint::Radial({poleX - 3, 9}, 9, Tint(kGold, 0.6f), kGold),
                   Ink(kGold), 2.5f);
    // A waving cloth: its edges follow a sine.
    const float top = 24, height = 62, right = W - 8.0f;
    // A hand-written distance function, negative inside the cloth. Its rectangle leaves 10 pixels
    // above and below, enough for edges that the wave shifts by at most 7.
    const Sdf cloth{{poleX, top - 10, right - poleX, height + 20}, [=](Vector2 q) {
                        // u runs from 0 at the pole to 1 at the free edge. The clamp holds it
                        // there for points outside, where the outline's ink is still measured.
                        const float u = std::clamp((q.x - poleX) / (right - poleX), 0.0f, 1.0f);
                        // The last factor u lets the swing grow from nothing at the pole, so the
                        // cloth stays attached there.
                        const float wave = 7.0f * std::sin(u * 2 * kPi * 1.2f) * u;
                        // The edges also close in by 6 pixels each, so the cloth is 62 pixels high
                        // at the pole and 50 at the free end.
                        const float t0 = top + wave + u * 6, t1 = top + height + wave - u * 6;
                        const float dy = std::max(t0 - q.y, q.y - t1);
                        const float dx = std::max(poleX + 2 - q.x, q.x - right);
                        // The larger of the two gaps decides, so a point is inside only when it is
                        // within both. Where an edge slopes, the vertical gap is longer than the
                        // shortest distance to it; the factor brings the value closer to that
                        // distance.
                        return std::max(dy, dx) * 0.85f;
                    }};
    const Sdf rounded = cloth.Grown(0);
    p.Fill(rounded.Grown(3), Ink(flag));
    p.Fill(rounded, Paint::Linear({poleX, 0}, {right, 0},
                                  {{0, Tint(flag, 0.15f)},
                                   {0.4f, Shade(flag, 0.1f)},
                                   {0.7f, Tint(flag, 0.2f)},
                                   {1, Shade(flag, 0.15f)}}));
    const Vector2 sc{poleX + 44, top + height * 0.5f + 4};
    p.Fill(Sdf::RoundStar(sc + Vector2{1.5f, 2}, 17, 7.5f, 1.5f), WithAlpha(Shade(flag, 0.45f), 0.6f));
    p.Fill(Sdf::RoundStar(sc, 17, 7.5f, 1.5f), Paint::Vertical(sc.y - 17, sc.y + 14, kWhite, Color::Hex(0xFFE8A0)));
    p.PaintAtop(Sdf::Intersect(rounded, Sdf::RoundRect({poleX, top - 10, right - poleX, 18}, 0)), kWhite,
                0.15f, 4);
    return p.ToBitmap("ScoreFlag");
}

/// A light rim around the whole silhouette, under the art: with the dark ink just inside it, the edge of
/// a pickup stands out of a dark night as well as of bright snow.
Bitmap WithRim(Bitmap art, float radius) {
    // Coverage falls to zero at radius + 0.5, so the search window needs no more than this reach:
    // 6 pixels each way for a radius of 5.
    const int w = art.width, h = art.height, reach = static_cast<int>(std::ceil(radius)) + 1;
    // Alpha from which a pixel counts as part of the silhouette. The drop shadow, at most 0.3 or
    // about 77, stays below it and so gets no rim of its own.
    constexpr std::uint8_t kSolid = 160;
    std::vector<float> coverage(static_cast<std::size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With no solid pixel in the window this stays huge and the coverage clamps to 0.
            float nearest = 1e9f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h || art.At(sx, sy)[3] < kSolid) continue;
                    nearest = std::min(nearest, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
                }
            // For a radius of 5, a distance of 4 gives full coverage, 5 gives a half and 6 none,
            // which softens the outer edge. All coverage is gathered before any pixel changes;
            // otherwise fresh rim pixels would count as solid and the rim would spread.
            coverage[static_cast<std::size_t>(y) * w + x] = std::clamp(radius + 0.5f - nearest, 0.0f, 1.0f);
        }
    const Color rim = Color::Hex(0xFFF8E8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = art.At(x, y);
            const float under = coverage[static_cast<std::size_t>(y) * w + x];
            // Besides saving work, this keeps out the case where art and rim are both empty and
            // the division by out would be by zero.
            if (under <= 0.0f) continue;
            // The art over the rim, both straight alpha.
            const float a = p[3] / 255.0f;
            // Opaque art has a = 1, so out is 1 and its colour is unchanged; the rim shows only
            // through translucent or empty pixels.
            const float out = a + under * (1 - a);
            for (int ch = 0; ch < 3; ++ch) {
                const float rimCh = ch == 0 ? rim.r : ch == 1 ? rim.g : rim.b;
                p[ch] = Color::Byte((p[ch] / 255.0f * a + rimCh * under * (1 - a)) / out);
            }
            p[3] = Color::Byte(out);
        }
    return art;
}

}  // namespace

Bitmap PickupArt::Draw(Pickup pickup) {
    switch (pickup) {
        case Pickup::Clock:
            return WithRim(DrawClock(), kRimRadius);
        case Pickup::Coin:
            return WithRim(DrawCoin(), kRimRadius);
        case Pickup::CoinSack:
            return WithRim(DrawCoinSack(), kRimRadius);
        case Pickup::ScoreFlag:
            return DrawScoreFlag();
    }
    // Every enumerator returns above, so only a value cast from outside the enum arrives here.
    TW_ASSERT(false, "unknown pickup");
    return {};
}

int PickupArt::Width(Pickup) { return 128; }
// Callers can learn the size without drawing; it must match the canvas each drawing function
// creates.
int PickupArt::Height(Pickup pickup) { return pickup == Pickup::ScoreFlag ? 192 : 128; }

std::string_view PickupArt::Name(Pickup pickup) {
    switch (pickup) {
        case Pickup::Clock:
            return "Clock";
        case Pickup::Coin:
            return "Coin";
        case Pickup::CoinSack:
            return "CoinSack";
        case Pickup::ScoreFlag:
            return "ScoreFlag";
    }
    return {};
}

}  // namespace tw
