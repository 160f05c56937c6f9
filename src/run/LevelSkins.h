#pragma once
#include <string>
#include <vector>

#include "run/LevelSkin.h"

namespace tw {

/// World scale of the track's art: a floor step (256 px) is 1.6 units wide and 1 unit tall.
inline constexpr float kStepPixelsPerUnit = 160.0f;
/// A decoration (128 px) is 1.6 units across, the width of a step.
inline constexpr float kDecorationPixelsPerUnit = 80.0f;
/// The static background (180 x 320 px) is 9 x 16 units, a portrait view; the parallax layers share
/// its scale.
inline constexpr float kLayerPixelsPerUnit = 20.0f;

/// Every level theme of assets/data/level_themes.json as a LevelSkin, in file order, with its
/// generated sprites. Empty, with `error` set (and logged by the reader), when the data is refused.
std::vector<LevelSkin> LoadLevelSkins(std::string* error);
/// The same from another file. The sprites' pictures are drawn when first shown (or drawn ahead once
/// their theme is chosen, DrawLevelSkinArtAhead), and kept only while a screen shows them.
std::vector<LevelSkin> LoadLevelSkins(const std::string& path, std::string* error);
/// Starts drawing, on the art workers, the pictures of `skin`, made by LoadLevelSkins; nothing for a
/// skin made elsewhere.
void DrawLevelSkinArtAhead(const LevelSkin& skin);

}  // namespace tw
