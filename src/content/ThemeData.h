#pragma once
#include <string>
#include <vector>

#include "engine/Color.h"

namespace tw {

enum class SkyStyle { day, sunset, dusk, night };
enum class SkylineStyle { hills, mesas, peaks, domes };
enum class SurfaceStyle { grass, sand, snow, moss };
enum class ObstacleStyle { log, slab, icicles, lantern };
enum class DecorationKind {
    cloud,
    bush,
    flower,
    tree,
    cactus,
    rock,
    crystal,
    pine,
    lantern,
    mushroom,
    balloon,
    kite
};

/// One decoration of a level theme: what to draw and how the track may place it.
struct DecorationData {
    DecorationKind kind = DecorationKind::cloud;
    float minRotRange = 0.0f;
    float maxRotRange = 0.0f;
    int stepSize = 1;  ///< 1 fits between two holes .. 3 needs floor on both sides
};

/// The colours of a level theme, from the sky down to the steps.
struct ThemePalette {
    Color skyTop, skyBottom, glow;  ///< glow: the sun, moon or haze near the horizon
    Color far, mid, near;           ///< the three parallax layers, back to front
    Color surface, surfaceLight;    ///< the walking surface of a step (grass, sand, snow, moss)
    Color body, bodyDark;           ///< the step's block under the surface
    Color accent;                   ///< small details: flowers, gems, lights
    Color obstacle;
};

/// One visual theme of a match as the game data describes it (level_themes.json).
struct ThemeData {
    std::string LevelName;
    SkyStyle sky = SkyStyle::day;
    SkylineStyle skyline = SkylineStyle::hills;
    SurfaceStyle surface = SurfaceStyle::grass;
    ObstacleStyle obstacle = ObstacleStyle::log;
    ThemePalette palette;
    std::vector<DecorationData> backgroundObjects;
};

}  // namespace tw
