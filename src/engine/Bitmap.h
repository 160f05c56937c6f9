#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace tw {

/// A picture in memory: RGBA bytes (straight alpha), rows top to bottom. Generated art is drawn into
/// bitmaps once; the renderer turns each into a texture once and caches it by `id`.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes: r, g, b, a
    /// Unique per bitmap content; the renderer's texture cache key. Set by Bitmap::Make.
    std::uint64_t id = 0;
    std::string name;

    /// A transparent bitmap of that size with a fresh id.
    static Bitmap Make(int width, int height, std::string name = {});

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Give the bitmap a fresh id after changing its pixels, so cached textures are rebuilt.
    void Touch();
};

}  // namespace tw
