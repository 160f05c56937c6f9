// tarnwhistle-icon ROSTER OUTDIR SIZE...: draws the desktop icon at build time with the game's own art
// code, the sticker of the character a new player starts with, so the icon always matches the game.
// Each size goes to OUTDIR/<size>x<size>/tarnwhistle.png, the hicolor theme's layout.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/CharacterArt.h"
#include "content/GameData.h"
#include "engine/Renderer.h"

namespace {

/// The picture resampled to size x size: each target pixel averages the source area it covers
/// (bilinear when enlarging), in premultiplied alpha so the transparent border leaves no dark fringe.
tw::Bitmap Resampled(const tw::Bitmap& source, int size) {
    tw::Bitmap out = tw::Bitmap::Make(size, size, source.name);
    const double scale = static_cast<double>(source.width) / size;
    const double footprint = std::max(1.0, scale);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double cx = (x + 0.5) * scale, cy = (y + 0.5) * scale;
            const double x0 = cx - footprint * 0.5, y0 = cy - footprint * 0.5;
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            for (int sy = static_cast<int>(std::floor(y0 - 0.5)); sy <= static_cast<int>(std::ceil(y0 + footprint)); ++sy) {
                for (int sx = static_cast<int>(std::floor(x0 - 0.5)); sx <= static_cast<int>(std::ceil(x0 + footprint)); ++sx) {
                    // Overlap of the source pixel [sx, sx+1) with the footprint, widened by half a pixel
                    // each side when enlarging so neighbours blend (a tent filter).
                    const double grow = scale < 1.0 ? 0.5 : 0.0;
                    const double wx = std::min<double>(sx + 1 + grow, x0 + footprint) - std::max<double>(sx - grow, x0);
                    const double wy = std::min<double>(sy + 1 + grow, y0 + footprint) - std::max<double>(sy - grow, y0);
                    if (wx <= 0 || wy <= 0) continue;
                    const int px = std::clamp(sx, 0, source.width - 1), py = std::clamp(sy, 0, source.height - 1);
                    const std::uint8_t* p = source.At(px, py);
                    const double w = wx * wy, a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a * w;
                    sum[3] += a * w;
                    weight += w;
                }
            }
            std::uint8_t* q = out.At(x, y);
            const double alpha = weight > 0 ? sum[3] / weight : 0;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<std::uint8_t>(sum[3] > 0 ? std::clamp(sum[c] / sum[3], 0.0, 255.0) + 0.5 : 0);
            q[3] = static_cast<std::uint8_t>(std::clamp(alpha * 255.0, 0.0, 255.0) + 0.5);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tarnwhistle-icon characters.json outdir size...\n");
        return 2;
    }
    tw::DataResult<tw::RosterData> roster = tw::GameData::LoadCharacters(argv[1]);
    if (!roster) {
        std::fprintf(stderr, "tarnwhistle-icon: %s\n", roster.error.c_str());
        return 1;
    }
    const tw::CharacterData* character = roster.value->Find(roster.value->initialCharacter);
    if (!character && !roster.value->characters.empty()) character = &roster.value->characters.front();
    if (!character) {
        std::fprintf(stderr, "tarnwhistle-icon: %s has no characters\n", argv[1]);
        return 1;
    }
    const tw::Bitmap sticker = tw::CharacterArt::Sticker(*character);
    bool saved = true;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "tarnwhistle-icon: '%s' is no icon size (16 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[2]) / (side + "x" + side);
        std::filesystem::create_directories(folder);
        const tw::Bitmap icon = size == sticker.width ? sticker : Resampled(sticker, size);
        saved = tw::Renderer::SavePng(icon, (folder / "tarnwhistle.png").string()) && saved;
    }
    SDL_Quit();
    return saved ? 0 : 1;
}
