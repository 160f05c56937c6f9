#pragma once

namespace tw {

class Scene;

/// The "Shop" scene: the coin balance, every character still locked for sale at one price (its sticker
/// dark until bought, its name, its price greyed while the coins do not reach it), the question before
/// a purchase, and the way back to the main menu (its button and the back key) through the scene
/// loader; and the curtain every scene carries.
void BuildShopScene(Scene& scene);

}  // namespace tw
