#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

/// The root of the album, built once at start-up and kept for the whole run. A later load of the
/// album scene brings a fresh root that hands over to the kept one: the kept album is shown and
/// refreshed with the stickers unlocked since, and the fresh root goes away.
class AlbumScene : public Component {
public:
    /// The kept album root.
    static Ref<AlbumScene> instance;

    void Awake() override;
};

}  // namespace tw
