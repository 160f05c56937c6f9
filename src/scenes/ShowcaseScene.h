#pragma once

namespace tw {

class Scene;

/// Builds the developer scene "Showcase": a level theme's world (sky, parallax layers, a short staircase
/// with pickups, the high-score flag and a character) under an interface that shows the roster's
/// stickers, every widget, one running tween of each kind and text from small to large.
void BuildShowcaseScene(Scene& scene);

}  // namespace tw
