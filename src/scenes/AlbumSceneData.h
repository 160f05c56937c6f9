#pragma once

namespace tw {

class Scene;

/// The "Album" scene: the kept album root ("AlbumScene") with its camera, the album manager and its
/// templates (page, slot, the three pop-ups), the page manager with its touch reader, the arrows, the
/// pop-up's shape symbol, the page overlay and the album's own curtain ("AlbumSceneTransition"). Once
/// the album is kept, a later load builds only a root that hands over to it.
void BuildAlbumScene(Scene& scene);

}  // namespace tw
