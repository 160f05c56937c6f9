#pragma once

namespace tw {

class Scene;

/// The "MainMenu" scene: the menu background, the home, settings, missions, statistics and credits
/// pages with their "Canvas" state machine, the modal panels, the MenuManager that drives them, the
/// menu's MissionManager and the scene's curtain.
void BuildMainMenuScene(Scene& scene);

}  // namespace tw
