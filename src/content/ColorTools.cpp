/*
 * Does colour arithmetic on RGBA values, either directly on the channels or by way of hue,
 * saturation and value. Ink combines both directions: it splits a colour with ToHsv, adjusts the
 * parts and rebuilds it with FromHsv, which accepts any finite hue. The functions share no state.
 */
#include "content/ColorTools.h"

#include <algorithm>
#include <cmath>

namespace tw::ColorTools {

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

Color Shade(Color c, float amount) {
    const float k = 1.0f - std::clamp(amount, 0.0f, 1.0f);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Tint(Color c, float amount) {
    const float k = std::clamp(amount, 0.0f, 1.0f);
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Color FromHsv(float hue, float s, float v, float alpha) {
    // The inner fmod keeps the sign, so 360 is added and the range cut again: -30 becomes 330,
    // then sector 5.5, giving i = 5 and f = 0.5.
    hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
    const int i = static_cast<int>(hue);
    const float f = hue - i;
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

void ToHsv(Color c, float& hue, float& saturation, float& value) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float delta = mx - mn;
    value = mx;
    saturation = mx > 0 ? delta / mx : 0.0f;
    if (delta <= 0) {
        hue = 0;
    } else if (mx == c.r) {
        // Adding 6 keeps the hue from going negative when blue exceeds green: (1, 0, 0.5) gives
        // 5.5, so 330 degrees.
        hue = 60.0f * std::fmod((c.g - c.b) / delta + 6.0f, 6.0f);
    } else if (mx == c.g) {
        hue = 60.0f * ((c.b - c.r) / delta + 2.0f);
    } else {
        hue = 60.0f * ((c.r - c.g) / delta + 4.0f);
    }
}

Color Ink(Color c) {
    float h, s, v;
    ToHsv(c, h, s, v);
    // Greys get a cool ink so that they do not turn muddy.
    if (s < 0.12f) return FromHsv(230.0f, 0.35f, 0.22f, c.a);
    // The hue may pass 360 here, which FromHsv wraps. A value of 1 is held to 0.32, and 0.2 is
    // raised from 0.076 to 0.12.
    return FromHsv(h + 4.0f, std::min(1.0f, s * 0.85f + 0.25f), std::clamp(v * 0.38f, 0.12f, 0.32f), c.a);
}

std::optional<Color> ParseHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (char ch : text.substr(1)) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (text.size() == 7) return Color::Hex(value);
    // Eight digits just fill the 32 bits: "#FF800080" splits into colour 0xFF8000 and alpha 128 /
    // 255.
    return Color::Hex(value >> 8, (value & 0xFF) / 255.0f);
}

}  // namespace tw::ColorTools
