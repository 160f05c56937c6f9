/*
 * A plain four-channel value type whose arithmetic leaves results unclamped; Byte is where a
 * channel is limited to 0..1.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace tw {

/// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB and an alpha 0..1.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        // Bits above the low 24 are masked away: 0xFF8000 gives r = 1, g = 128/255 (about 0.502)
        // and b = 0.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // t is not clamped, so values outside 0..1 extrapolate past x or y.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    /// A channel as a byte, clamped.
    static constexpr std::uint8_t Byte(float channel) {
        // Adding 0.5 turns truncation into rounding: 0.5 becomes 127.5, then 128.
        return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace tw
