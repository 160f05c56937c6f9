#pragma once
// The pieces of the "Game" scene, one builder per file: the track templates (GameTrack.cpp), the
// interface (GameHud.cpp) and the rest of the world (GameScene.cpp). Not used outside the scene.

#include "engine/Ref.h"

namespace tw {

class GameObject;
class GameManager;
class Scene;
class StepManager;

namespace game_scene {

// ---------------------------------------------------------------------------------------------------
// The world, in world units. A floor step's art is 1.6 x 1 unit (run/LevelSkins.h) with its pivot on
// the walking surface, and the figure is 1 unit tall with its pivot at its feet, so a step's position
// is where the figure stands.

/// One step to the right, the width of a step's art: the floor reads as one continuous staircase.
inline constexpr float kDistance = 1.6f;
/// One step up: a little less than a block's height, so that each step's edge shows under the next.
inline constexpr float kHeight = 0.9f;
/// The figure stands in the middle of its step.
inline constexpr float kStepCenterDistance = 0.0f;

/// Half the height of the view: 16 units from top to bottom, the height of the themes' static
/// background, so that it fills a 9:16 screen as drawn. The figure is 120 pixels tall on a 1920-pixel
/// screen, and four steps ahead are in view even on the narrowest (18:9) phone.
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

/// Fills the generator's table, tuning and templates.
void SetUpTrack(StepManager& generator);

/// Builds the root "Canvas" with the HUD, its menus and its state machine; the menus' buttons call
/// `match`.
GameObject& BuildHud(Scene& scene, const Ref<GameManager>& match);

}  // namespace game_scene
}  // namespace tw
