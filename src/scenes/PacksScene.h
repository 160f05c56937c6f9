#pragma once

namespace tw {

class Scene;

/// The "Packs" scene: the sticker shop with its buy button, the closed pack cut open along the cut bar,
/// the revealed sticker with its glow and the panel to play with it, open the album, share or go back.
void BuildPacksScene(Scene& scene);

}  // namespace tw
