#pragma once

namespace tw {

class GameObject;
class Scene;

/// The "Loading" scene: the long-lived objects, the scene loader (long-lived too) with its loading
/// overlay, the loading screen and the scene's curtain.
void BuildLoadingScene(Scene& scene);

/// The curtain object "SceneTransition" that every scene but the album carries, on its own root
/// canvas above the scene's interface. With `opensCovered` (a scene entered through the loader) the
/// scene opens behind the sticker wall, which then clears; otherwise the curtain starts out of sight.
GameObject& BuildSceneTransition(Scene& scene, bool opensCovered = true);

}  // namespace tw
