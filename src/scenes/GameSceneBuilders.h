#pragma once
// The pieces of the match scenes ("Game" and "Tutorial"), one builder per file: the track templates
// (GameTrack.cpp), the interface (GameHud.cpp) and the rest of the world (GameScene.cpp). Both scenes
// build from these; they differ only in the kind of the match components, chosen by MatchKind.

#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "run/RushTuning.h"

namespace tw {

class GameManager;
class Scene;
class StepManager;

namespace game_scene {

/// Which copies of the match components a match scene carries: the match's own, or the guided first
/// play's (which also leaves out the continue offer).
enum class MatchKind { Game, Tutorial };

/// Adds `Match` to `object`, or its tutorial copy `Tutorial` when the scene is the tutorial.
template <class Match, class Tutorial>
Match& AddKind(GameObject& object, MatchKind kind) {
    static_assert(std::is_base_of_v<Match, Tutorial>, "the tutorial copy derives from the match component");
    if (kind == MatchKind::Tutorial) return object.AddComponent<Tutorial>();
    return object.AddComponent<Match>();
}

// ---------------------------------------------------------------------------------------------------
// The world, in world units. A floor step's art is 1.6 x 1 unit (run/LevelSkins.h) with its pivot on
// the walking surface, and the figure's frames (drawn larger by the player builder) have their pivot
// at its feet, so a step's position is where the figure stands.

/// One step to the right, the width of a step's art: the floor reads as one continuous staircase.
inline constexpr float kDistance = 1.6f;
/// One step up: a little less than a block's height, so that each step's edge shows under the next.
inline constexpr float kHeight = 0.9f;
/// The figure stands in the middle of its step.
inline constexpr float kStepCenterDistance = 0.0f;

/// Half the height of the view: 16 units from top to bottom, the height of the themes' static
/// background, so that it fills a 9:16 screen as drawn (120 pixels a unit on a 1920-pixel screen), and
/// four steps ahead are in view even on the narrowest (18:9) phone.
inline constexpr float kViewHalfHeight = 8.0f;
/// The camera aims 0.8 right of the step ahead and one step height below it: the figure stands on
/// the view's middle line, left of the middle, with the climb ahead rising into the upper right
/// under the score.
inline constexpr float kCameraHorizontalOffset = 0.8f;
inline constexpr float kCameraVerticalOffset = -kHeight;
/// Share of the way to its aim the camera covers per second: it settles about a third of a second
/// after a move.
inline constexpr float kCameraSpeed = 6.0f;

// Sorting orders, back to front.
inline constexpr int kOrderSky = -100;
inline constexpr int kOrderFarLayer = -90;
inline constexpr int kOrderMiddleLayer = -80;
inline constexpr int kOrderNearLayer = -70;
inline constexpr int kOrderDecoration = -20;
inline constexpr int kOrderStep = 0;
inline constexpr int kOrderObstacle = 2;
inline constexpr int kOrderFlag = 4;
inline constexpr int kOrderPickup = 6;
inline constexpr int kOrderPlayer = 10;

/// Fills the generator's table, tuning and templates (their pickups of `kind`).
void SetUpTrack(StepManager& generator, MatchKind kind);
/// The tuning of a Rush match and a daily climb: the time bar's drain, the growing weights, the phrase
/// tiers, the marks of height, the landings and the bands of themes.
RushTuning RushRules();

/// What the world builder hands on to a scene that adds to it.
struct MatchWorld {
    GameManager* match;
    GameObject* canvas;
    GameObject* pauseButton;
};

/// Builds the root "Canvas" with the HUD, its menus and its state machine; the menus' buttons call
/// `match`. The pause button is the "PauseButton" object on the canvas.
GameObject& BuildHud(Scene& scene, const Ref<GameManager>& match, MatchKind kind);

/// The whole match world with components of `kind`: the match manager, the track, the camera, the
/// background, the player, the interface and the touch reader. The sticker curtain is left to the
/// caller, to go over whatever it adds.
MatchWorld BuildMatchWorld(Scene& scene, MatchKind kind);

}  // namespace game_scene
}  // namespace tw
