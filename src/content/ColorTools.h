#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Color.h"

namespace tw {

/// Colour arithmetic for the generated art: every shade of a picture is derived from a few
/// palette colours so that each picture stays coherent.
namespace ColorTools {

Color Mix(Color a, Color b, float t);
/// Towards black by `amount` (0..1), keeping alpha.
Color Shade(Color c, float amount);
/// Towards white by `amount` (0..1), keeping alpha.
Color Tint(Color c, float amount);
Color WithAlpha(Color c, float alpha);
/// Hue in degrees, saturation and value 0..1.
Color FromHsv(float hue, float saturation, float value, float alpha = 1.0f);
void ToHsv(Color c, float& hue, float& saturation, float& value);
/// The ink for a shape's outline: the same hue, darker and richer, never pure black.
Color Ink(Color c);
/// "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
std::optional<Color> ParseHex(std::string_view text);

}  // namespace ColorTools
}  // namespace tw
