#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/Paint.h"
#include "content/Sdf.h"
#include "engine/Bitmap.h"

namespace tw {

/// A Canvas2D-like drawing surface for the generated art. It keeps premultiplied float pixels while
/// drawing, so layered translucent strokes stay clean, and hands out a straight-alpha Bitmap at the
/// end. Every edge's coverage comes from a signed distance, so nothing is aliased.
class Painter {
public:
    Painter(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Fills the shape, composited "over" what is there.
    void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
    /// Fills with an edge blurred over `softness` pixels (glows, soft shadows, haze).
    void FillSoft(const Sdf& shape, const Paint& paint, float softness, float opacity = 1.0f);
    /// A line of `width` pixels along the outline.
    void Stroke(const Sdf& shape, float width, const Paint& paint, float opacity = 1.0f);
    /// An ink outline of `width` pixels outside the shape, then the fill.
    void FillOutlined(const Sdf& shape, const Paint& fill, Color ink, float width);
    /// A shadow of the shape, moved by `offset` and blurred over `blur` pixels.
    void DropShadow(const Sdf& shape, Vector2 offset, float blur, Color color);
    /// Mottles the inside of `clip` with fractal noise: lighter where it is high, darker where low.
    /// With `tileWidth` above 0 the mottling repeats every `tileWidth` pixels along x.
    void Texture(const Sdf& clip, Color light, Color dark, float featureSize, float amount,
                 std::uint32_t seed, int tileWidth = 0);
    /// Replaces only what is already drawn (keeps alpha): shading painted onto a finished shape.
    void PaintAtop(const Sdf& shape, const Paint& paint, float opacity = 1.0f, float softness = 0.0f);

    /// Gaussian-like blur of the whole canvas (three box passes).
    void Blur(float radius);
    /// Another canvas of the same size drawn over this one.
    void Composite(const Painter& layer, float opacity = 1.0f);
    /// The silhouette of `layer` as a blurred shadow, moved by `offset`.
    void ShadowOf(const Painter& layer, Vector2 offset, float blur, Color color);

    /// Straight-alpha colour of a pixel (for checks).
    Color Pixel(int x, int y) const;
    Bitmap ToBitmap(std::string name) const;

private:
    /// Composites `paint` with the coverage given per pixel, visiting 8-pixel blocks: a block whose
    /// centre lies more than its reach outside `shape` is skipped, one as far inside is covered
    /// fully when `solidInside` (plain fills), without asking for any pixel's coverage.
    template <typename Coverage>
    void Blend(const RectF& area, const Paint& paint, float opacity, bool atop, const Sdf& shape,
               float softness, bool solidInside, Coverage coverage);

    int m_width;
    int m_height;
    std::vector<float> m_rgba;  ///< premultiplied
};

}  // namespace tw
