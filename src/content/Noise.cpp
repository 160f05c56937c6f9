/*
 * Builds smooth, repeatable noise out of integer hashing. Fractal sums octaves of Value, Value
 * blends the four lattice corners around a point, and Unit turns the hash of a corner into a
 * fraction. No state is kept, so a result depends on the arguments alone.
 */
#include "content/Noise.h"

#include <cmath>

namespace tw::Noise {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and cannot round up to 1.
    return static_cast<float>(Hash(a, b, c) >> 8) / static_cast<float>(1u << 24);
}

float Value(float x, float y, std::uint32_t seed, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    auto wrap = [period](std::int32_t i) {
        if (period <= 0) return static_cast<std::uint32_t>(i);
        // The second modulo lifts negative remainders: with period 4, i = -1 gives -1, then 3.
        return static_cast<std::uint32_t>(((i % period) + period) % period);
    };
    const auto cx = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
    const std::uint32_t ix0 = wrap(cx), ix1 = wrap(cx + 1);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float v00 = Unit(ix0, iy, seed), v10 = Unit(ix1, iy, seed);
    const float v01 = Unit(ix0, iy + 1, seed), v11 = Unit(ix1, iy + 1, seed);
    const float top = v00 + (v10 - v00) * sx, bottom = v01 + (v11 - v01) * sx;
    return top + (bottom - top) * sy;
}

float Fractal(float x, float y, std::uint32_t seed, int octaves, int period) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += Value(x, y, seed + static_cast<std::uint32_t>(i) * 101u, period) * amplitude;
        total += amplitude;
        // Doubling exactly keeps a repeating pattern repeating at every octave.
        x = period > 0 ? x * 2.0f : x * 2.03f + 17.0f;
        y = y * 2.03f + 31.0f;
        period *= 2;
        amplitude *= 0.5f;
    }
    // The weights of 4 octaves add up to 0.9375; dividing by them brings the sum back to the full
    // range.
    return sum / total;
}

std::uint32_t SeedOf(const char* text) {
    std::uint32_t h = 2166136261u;
    for (const char* p = text; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

}  // namespace tw::Noise
