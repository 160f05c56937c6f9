#pragma once
#include <string_view>

#include "content/ThemeData.h"
#include "engine/Bitmap.h"

namespace tw {

/// The sprites a level theme gives the track.
enum class StepSprite { StepStep, StepFall, FallStep, FallFall, Plain, UpObstacle };
/// The four background layers, back to front.
enum class BackgroundLayer { StaticBackground, Background3, Background2, Background1 };

/// Draws a level theme: the floor steps, the overhead obstacle, the background layers and the
/// decorations, all from the theme's palette and styles.
///
/// Steps are blocks whose walking surface is the row kStepSurfaceY; the sides next to a hole are
/// rounded cliff ends, the others are straight so neighbouring blocks (and the flat opening floor,
/// Plain, which tiles) meet cleanly. The block fades out towards its bottom, so the staircase seems
/// to float. The overhead obstacle stands on posts on its own step, from the row kObstacleGroundY up.
/// The three parallax layers tile along x: their left and right edges match.
class ThemeArt {
public:
    static constexpr int kStepWidth = 256;
    static constexpr int kStepHeight = 160;
    static constexpr int kStepSurfaceY = 26;
    static constexpr int kObstacleWidth = 256;
    static constexpr int kObstacleHeight = 242;
    /// Row of the obstacle sprite where its lowest solid part ends (spikes, icicles and lanterns
    /// included): what a crouching player must pass under.
    static constexpr int kObstacleBottomY = 96;
    /// Row where the obstacle's posts stand and its shadow falls: its step's walking surface.
    static constexpr int kObstacleGroundY = 234;
    static constexpr int kDecorationSize = 128;
    /// How far (per cent) a decoration's colours go toward the theme's haze, behind the play.
    static constexpr int kDecorationHaze = 55;
    /// The most a decoration's colour may stand out of the haze (a luminance ratio): under the 3:1 asked
    /// of what a player must read.
    static constexpr float kDecorationContrast = 2.5f;

    static Bitmap Step(const ThemeData& theme, StepSprite sprite);
    static Bitmap Layer(const ThemeData& theme, BackgroundLayer layer);
    static Bitmap Decoration(const ThemeData& theme, DecorationKind kind);

    /// Width and height of a layer's picture.
    static int LayerWidth(BackgroundLayer layer);
    static int LayerHeight(BackgroundLayer layer);

    static std::string_view Name(StepSprite sprite);
    static std::string_view Name(BackgroundLayer layer);
    static std::string_view Name(DecorationKind kind);
};

}  // namespace tw
