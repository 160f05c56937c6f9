#pragma once

namespace tw {

class Scene;

/// Builds the match scene "Game": the match manager, the staircase generator with its step and pickup
/// templates, the camera, the themed background, the player figure with its two state machines, the
/// touch reader, and the interface (score, record, coins, time bar, banners, pause and game-over menus,
/// and the continue offer) on the "Canvas" whose state machine moves the panels on and off the screen.
void BuildGameScene(Scene& scene);

}  // namespace tw
