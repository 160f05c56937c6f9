#pragma once

namespace tw {

class Scene;

/// Builds the scene "Tutorial": the match world and interface of the "Game" scene with the tutorial
/// copies of the match components (no continue offer), the pause button hidden until the guide
/// introduces it, and the guide itself (messages, finger, skip control) on top.
void BuildTutorialScene(Scene& scene);

}  // namespace tw
