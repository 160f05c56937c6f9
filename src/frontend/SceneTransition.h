#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class GameObject;
class Image;
class SceneLoader;

/// The curtain every scene but the album carries on its object named "SceneTransition" (the album's
/// is "AlbumSceneTransition"): one sticker image per child, a last child that is not a sticker, a
/// covering panel and a state machine whose covering animation calls SendFadeInEnded.
class SceneTransition : public Component {
public:
    /// The curtain's covering panel, shown while the curtain holds (scene data).
    Ref<GameObject> panel;
    /// The images of every child but the last, filled at creation.
    std::vector<Ref<Image>> stickerImages;
    /// Code name of the character drawn last.
    std::string tempSkinName;
    Ref<SceneLoader> sceneLoader;
    bool awakeDone = false;
    /// The character indices on the curtain.
    std::vector<int> index;

    void Awake() override;

    /// Called by the covering animation once the screen is covered.
    void SendFadeInEnded();
    void SetPanelActive(bool active);
    /// Puts the characters of `charactersIndex` on the stickers, in order; stickers beyond the list
    /// are hidden. `targetAlbum` has no effect.
    void SetTransitionStickers(const std::vector<int>& charactersIndex, bool targetAlbum);
};

}  // namespace tw
