#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Bitmap.h"

namespace tw::test {

/// Lays pictures out in a grid on a neutral checkered ground and writes the sheet as a PNG into the
/// test output folder, so a person can look at the generated art. Returns the written path.
inline std::string WriteContactSheet(const std::string& fileName, const std::vector<const Bitmap*>& pictures,
                                     int columns, int cellWidth, int cellHeight) {
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    const int pad = 8;
    Bitmap sheet = Bitmap::Make(columns * (cellWidth + pad) + pad, rows * (cellHeight + pad) + pad, fileName);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            std::uint8_t* p = sheet.At(x, y);
            p[0] = p[1] = p[2] = light ? 214 : 196;
            p[3] = 255;
        }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Bitmap& pic = *pictures[i];
        const int ox = pad + static_cast<int>(i % columns) * (cellWidth + pad);
        const int oy = pad + static_cast<int>(i / columns) * (cellHeight + pad);
        // Large pictures are shrunk by whole steps, by averaging, so the sheet stays readable.
        const int step = std::max(
            {1, (pic.width + cellWidth - 1) / cellWidth, (pic.height + cellHeight - 1) / cellHeight});
        for (int y = 0; y < pic.height / step; ++y)
            for (int x = 0; x < pic.width / step; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int sy = 0; sy < step; ++sy)
                    for (int sx = 0; sx < step; ++sx) {
                        const std::uint8_t* s = pic.At(x * step + sx, y * step + sy);
                        const float a = s[3] / 255.0f;
                        for (int c = 0; c < 3; ++c) acc[c] += s[c] * a;
                        acc[3] += a;
                    }
                const float n = static_cast<float>(step * step);
                const float a = acc[3] / n;
                std::uint8_t* d = sheet.At(ox + x, oy + y);
                for (int c = 0; c < 3; ++c) {
                    const float src = acc[3] > 0 ? acc[c] / acc[3] : 0.0f;
                    d[c] = static_cast<std::uint8_t>(std::clamp(src * a + d[c] * (1 - a), 0.0f, 255.0f));
                }
            }
    }
    const std::filesystem::path folder = std::filesystem::current_path() / "test_output";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / fileName).string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(sheet.pixels.data(), sheet.width, sheet.height,
                                                              32, sheet.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return rc == 0 ? path : std::string{};
}

/// Draws `src` over `dst` with its top-left corner at (x, y), scaled by `scale` with bilinear
/// filtering ("over" compositing, straight alpha), for mock-ups of how the art sits together.
inline void Blit(Bitmap& dst, const Bitmap& src, float x, float y, float scale) {
    const int w = static_cast<int>(src.width * scale), h = static_cast<int>(src.height * scale);
    for (int py = 0; py < h; ++py) {
        const int dy = static_cast<int>(y) + py;
        if (dy < 0 || dy >= dst.height) continue;
        for (int px = 0; px < w; ++px) {
            const int dx = static_cast<int>(x) + px;
            if (dx < 0 || dx >= dst.width) continue;
            const float sx = std::clamp((px + 0.5f) / scale - 0.5f, 0.0f, src.width - 1.0f);
            const float sy = std::clamp((py + 0.5f) / scale - 0.5f, 0.0f, src.height - 1.0f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
            const float tx = sx - x0, ty = sy - y0;
            float c[4] = {0, 0, 0, 0};
            const std::uint8_t* q[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
            const float wts[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            for (int k = 0; k < 4; ++k) {
                const float a = q[k][3] / 255.0f * wts[k];
                for (int ch = 0; ch < 3; ++ch) c[ch] += q[k][ch] * a;
                c[3] += a;
            }
            if (c[3] <= 0) continue;
            std::uint8_t* d = dst.At(dx, dy);
            const float a = c[3], da = d[3] / 255.0f;
            const float outA = a + da * (1 - a);
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = static_cast<std::uint8_t>(
                    std::clamp((c[ch] + d[ch] * da * (1 - a)) / outA, 0.0f, 255.0f));
            d[3] = static_cast<std::uint8_t>(std::clamp(outA * 255.0f, 0.0f, 255.0f));
        }
    }
}

/// Writes one bitmap as a PNG into the test output folder; returns the path, empty on failure.
inline std::string WritePng(const std::string& fileName, const Bitmap& bitmap) {
    return WriteContactSheet(fileName, {&bitmap}, 1, bitmap.width, bitmap.height);
}

}  // namespace tw::test
