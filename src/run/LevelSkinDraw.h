#pragma once
#include <vector>

#include "run/LevelSkin.h"

namespace tw {

class GameObject;

/// The preference that remembers the LevelName of the last theme drawn, shared by the match and the
/// menu background so that neither repeats the other.
inline constexpr const char* kBackgroundPrefKey = "Background";

/// Draws a theme of `skins` (which must not be empty) and stores its LevelName under "Background".
/// With no stored name any theme at a uniform index; otherwise uniform draws are repeated until the
/// LevelName differs from the stored one. When no theme differs (a single theme, or all of the stored
/// name) one uniform draw is taken as it is, instead of looping forever.
const LevelSkin& DrawLevelSkin(const std::vector<LevelSkin>& skins);

/// Dresses a background object's layers with `skin`: each sprite display i under `staticLayer` shows
/// StaticBackground[i]; in each of the other layers every group's display j shows the layer's j-th
/// sprite (Background3, Background2, Background1 in that order). A display beyond its array is switched
/// off. A null layer is skipped; a child without a sprite display is left alone.
void ApplyLevelBackgrounds(const LevelSkin& skin, GameObject* staticLayer, GameObject* background3,
                           GameObject* background2, GameObject* background1);

}  // namespace tw
