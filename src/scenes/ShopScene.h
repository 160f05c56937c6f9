#pragma once

namespace tw {

class Scene;

/// The "Shop" scene: the coin balance, a note that nothing is on sale in this version, and the way
/// back to the main menu (its button and the back key) through the scene loader; and the curtain every
/// scene carries.
void BuildShopScene(Scene& scene);

}  // namespace tw
