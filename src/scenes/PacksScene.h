#pragma once
#include "content/ArtCache.h"

namespace tw {

class Scene;

/// The "Packs" scene: the sticker shop with its buy button, the closed pack cut open along the cut bar,
/// the revealed sticker with its glow and the panel to play with it, open the album, share or go back.
void BuildPacksScene(Scene& scene);

/// The warm light behind a revealed sticker, `size` pixels square (the shop's purchase shows it too).
ArtCache::Picture RevealGlowArt(int size);

}  // namespace tw
