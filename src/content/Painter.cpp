/*
 * Draws shapes into a float canvas by turning signed distances into pixel coverage. Plain, soft
 * and atop fills end in Blend, which walks the area in blocks and mixes the paint into m_rgba;
 * outlines, strokes and drop shadows are built from those fills. Texture, Blur and Composite work
 * on the pixels directly. Calls take effect at once and in order, so whatever should lie behind,
 * such as a shadow, has to be drawn first, and PaintAtop needs something already painted beneath
 * it.
 */
#include "content/Painter.h"

#include <algorithm>
#include <cmath>

#include "content/Noise.h"
#include "engine/Assert.h"

namespace tw {
namespace {

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Crisp coverage: one pixel of ramp centred on the outline.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Spreads the ramp over `softness` pixels on both sides of the outline: with softness 4, a
// distance of -4 gives 1, 0 gives 0.5 and 4 gives 0. Small values fall back to the crisp ramp,
// which also keeps a softness of 0 from dividing by zero.
float SoftCoverage(float distance, float softness) {
    if (softness <= 0.5f) return Coverage(distance);
    return Smooth(std::clamp(0.5f - distance / (2.0f * softness), 0.0f, 1.0f));
}

// Averages one row or column in place with a sliding window, so the cost per pixel does not grow
// with the radius. `stride` is the number of floats from one pixel to the next. Results go to
// `scratch` first, because the window still has to subtract original values that lie behind it.
void BoxBlurLine(float* data, int count, int stride, int radius, std::vector<float>& scratch) {
    scratch.resize(static_cast<std::size_t>(count) * 4);
    const float inv = 1.0f / static_cast<float>(2 * radius + 1);
    for (int ch = 0; ch < 4; ++ch) {
        float sum = 0.0f;
        auto at = [&](int i) {
            return data[static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride + ch];
        };
        // Outside the canvas counts as transparent so edges fade out instead of smearing.
        auto safe = [&](int i) { return (i < 0 || i >= count) ? 0.0f : at(i); };
        for (int i = -radius; i <= radius; ++i) sum += safe(i);
        for (int i = 0; i < count; ++i) {
            // Dividing by the full width even near the ends is what makes them fade: 3, 0, 0 with
            // radius 1 becomes 1, 1, 0.
            scratch[static_cast<std::size_t>(i) * 4 + ch] = sum * inv;
            sum += safe(i + radius + 1) - safe(i - radius);
        }
    }
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < 4; ++ch)
            data[static_cast<std::ptrdiff_t>(i) * stride + ch] =
                scratch[static_cast<std::size_t>(i) * 4 + ch];
}

}  // namespace

Painter::Painter(int width, int height) : m_width(width), m_height(height) {
    TW_ASSERT(width > 0 && height > 0, "Painter made with an empty size");
    m_rgba.assign(static_cast<std::size_t>(width) * height * 4, 0.0f);
}

template <typename CoverageFn>
void Painter::Blend(const RectF& area, const Paint& paint, float opacity, bool atop, const Sdf& shape,
                    float softness, bool solidInside, CoverageFn coverage) {
    constexpr int kBlock = 8;
    // Half the block's diagonal, with room for distance fields that are not exact (ellipses,
    // smooth unions, squashed shapes).
    const float reach = kBlock * 0.7071f * 1.5f + 1.0f + softness;
    // The box is widened by a pixel, since the crisp ramp reaches half a pixel past the outline,
    // and cut to the canvas so that the row pointers stay inside m_rgba.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y)) - 1);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(area.xMax())) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(area.yMax())) + 1);
    const bool solid = paint.kind == Paint::Kind::solid;
    for (int by = y0; by < y1; by += kBlock) {
        for (int bx = x0; bx < x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
            const float centre = shape({(bx + ex) * 0.5f, (by + ey) * 0.5f});
            if (centre > reach) continue;
            const bool full = solidInside && centre < -reach;
            for (int y = by; y < ey; ++y) {
                float* row = &m_rgba[(static_cast<std::size_t>(y) * m_width) * 4];
                for (int x = bx; x < ex; ++x) {
                    const Vector2 p{x + 0.5f, y + 0.5f};
                    const float cov = full ? 1.0f : coverage(p);
                    if (cov <= 0.0f) continue;
                    const Color c = solid ? paint.color : paint.At(p);
                    float* px = row + static_cast<std::size_t>(x) * 4;
                    float a = c.a * cov * opacity;
                    if (atop) {
                        // Paint only where something is, and leave the alpha as it was.
                        const float da = px[3];
                        if (da <= 0.0f) continue;
                        // Colours are premultiplied, so the target is the paint times the alpha
                        // already there: alpha 0.5, value 0.2, paint 1 and strength 0.5 give 0.2 +
                        // (0.5 - 0.2) * 0.5 = 0.35.
                        px[0] += (c.r * da - px[0]) * a;
                        px[1] += (c.g * da - px[1]) * a;
                        px[2] += (c.b * da - px[2]) * a;
                        continue;
                    }
                    // An opacity above 1 would otherwise make `keep` negative.
                    a = std::min(a, 1.0f);
                    const float keep = 1.0f - a;
                    px[0] = c.r * a + px[0] * keep;
                    px[1] = c.g * a + px[1] * keep;
                    px[2] = c.b * a + px[2] * keep;
                    px[3] = a + px[3] * keep;
                }
            }
        }
    }
}

void Painter::Fill(const Sdf& shape, const Paint& paint, float opacity) {
    Blend(shape.bounds, paint, opacity, false, shape, 0.0f, true,
          [&](Vector2 p) { return Coverage(shape(p)); });
}

void Painter::FillSoft(const Sdf& shape, const Paint& paint, float softness, float opacity) {
    const RectF b = shape.bounds;
    // The soft ramp reaches `softness` pixels beyond the outline, so the area must grow with it or
    // the glow would be cut off.
    const RectF area{b.x - softness, b.y - softness, b.w + 2 * softness, b.h + 2 * softness};
    Blend(area, paint, opacity, false, shape, softness, true,
          [&](Vector2 p) { return SoftCoverage(shape(p), softness); });
}

void Painter::Stroke(const Sdf& shape, float width, const Paint& paint, float opacity) {
    // Shell centres the line on the outline, half its width on either side.
    Fill(shape.Shell(width), paint, opacity);
}

void Painter::FillOutlined(const Sdf& shape, const Paint& fill, Color ink, float width) {
    // The ink covers the whole grown shape and the fill then hides its middle, so a translucent
    // fill lets ink show through.
    Fill(shape.Grown(width), ink);
    Fill(shape, fill);
}

void Painter::DropShadow(const Sdf& shape, Vector2 offset, float blur, Color color) {
    FillSoft(shape.Translated(offset), color, blur);
}

void Painter::Texture(const Sdf& clip, Color light, Color dark, float featureSize, float amount,
                      std::uint32_t seed, int tileWidth) {
    int period = 0;
    if (tileWidth > 0) {
        // Rounds to a whole number of features per tile and stretches them to fit: 100 pixels with
        // size 30 give 3 features of 33.3 pixels. Without that the pattern would break at the
        // seam.
        period = std::max(1, static_cast<int>(std::lround(tileWidth / std::max(featureSize, 0.5f))));
        featureSize = static_cast<float>(tileWidth) / period;
    }
    const float inv = 1.0f / std::max(featureSize, 0.5f);
    // One noise sample per pixel decides both ways: above the middle lightens, below darkens.
    // The paint is chosen per pixel, so the blend is written out here rather than through Blend.
    const RectF b = clip.bounds;
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x)) - 1),
              y0 = std::max(0, static_cast<int>(std::floor(b.y)) - 1);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(b.xMax())) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(b.yMax())) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float* px = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
            const float da = px[3];
            if (da <= 0.0f) continue;
            const Vector2 p{x + 0.5f, y + 0.5f};
            const float cov = Coverage(clip(p));
            if (cov <= 0.0f) continue;
            const float n = Noise::Fractal(p.x * inv, p.y * inv, seed, 3, period) - 0.5f;
            const Color& c = n > 0 ? light : dark;
            // The noise offset lies within 0.5 of zero, so doubling it spans 0 to 1: noise 0.75
            // with amount 0.4 gives a strength of 0.2 before coverage and alpha.
            const float a = cov * std::min(1.0f, std::abs(n) * 2.0f * amount) * c.a;
            px[0] += (c.r * da - px[0]) * a;
            px[1] += (c.g * da - px[1]) * a;
            px[2] += (c.b * da - px[2]) * a;
        }
    }
}

void Painter::PaintAtop(const Sdf& shape, const Paint& paint, float opacity, float softness) {
    const RectF b = shape.bounds;
    const RectF area{b.x - softness, b.y - softness, b.w + 2 * softness, b.h + 2 * softness};
    Blend(area, paint, opacity, true, shape, softness, true,
          [&](Vector2 p) { return SoftCoverage(shape(p), softness); });
}

void Painter::Blur(float radius) {
    // Three box passes of about a third of the radius each approach a Gaussian.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.73f)));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        // Blurring rows and then columns gives the same result as a square box at far less cost.
        for (int y = 0; y < m_height; ++y)
            BoxBlurLine(&m_rgba[static_cast<std::size_t>(y) * m_width * 4], m_width, 4, box, scratch);
        for (int x = 0; x < m_width; ++x)
            BoxBlurLine(&m_rgba[static_cast<std::size_t>(x) * 4], m_height, m_width * 4, box, scratch);
    }
}

void Painter::Composite(const Painter& layer, float opacity) {
    TW_ASSERT(layer.m_width == m_width && layer.m_height == m_height,
              "Composite of canvases of different sizes");
    for (std::size_t i = 0; i < m_rgba.size(); i += 4) {
        const float a = layer.m_rgba[i + 3] * opacity;
        if (a <= 0.0f) continue;
        const float keep = 1.0f - a;
        for (int ch = 0; ch < 3; ++ch)
            m_rgba[i + ch] = layer.m_rgba[i + ch] * opacity + m_rgba[i + ch] * keep;
        m_rgba[i + 3] = a + m_rgba[i + 3] * keep;
    }
}

void Painter::ShadowOf(const Painter& layer, Vector2 offset, float blur, Color color) {
    // Tints the layer's alpha into a canvas of its own, so that the blur does not touch what is
    // already here. The layer must have this canvas's size, because it is indexed with the same
    // width.
    Painter shadow(m_width, m_height);
    const int dx = static_cast<int>(std::lround(offset.x)), dy = static_cast<int>(std::lround(offset.y));
    for (int y = 0; y < m_height; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= m_height) continue;
        for (int x = 0; x < m_width; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= m_width) continue;
            const float a = layer.m_rgba[(static_cast<std::size_t>(sy) * m_width + sx) * 4 + 3] * color.a;
            float* px = &shadow.m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
            px[0] = color.r * a;
            px[1] = color.g * a;
            px[2] = color.b * a;
            px[3] = a;
        }
    }
    if (blur > 0.5f) shadow.Blur(blur);
    Composite(shadow);
}

Color Painter::Pixel(int x, int y) const {
    const float* px = &m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
    // An empty pixel has no colour to recover, and its alpha cannot be divided by. The position
    // must lie on the canvas.
    if (px[3] <= 0.0f) return Color::clear();
    return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

Bitmap Painter::ToBitmap(std::string name) const {
    Bitmap bitmap = Bitmap::Make(m_width, m_height, std::move(name));
    for (std::size_t i = 0; i < m_rgba.size(); i += 4) {
        const float a = std::clamp(m_rgba[i + 3], 0.0f, 1.0f);
        std::uint8_t* out = &bitmap.pixels[i];
        out[3] = Color::Byte(a);
        // Skips pixels whose alpha byte is 0, which also avoids dividing by zero; the division
        // below turns premultiplied colours into straight ones.
        if (out[3] == 0) continue;
        for (int ch = 0; ch < 3; ++ch) out[ch] = Color::Byte(m_rgba[i + ch] / a);
    }
    return bitmap;
}

}  // namespace tw
