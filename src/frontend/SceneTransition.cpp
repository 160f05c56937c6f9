#include "frontend/SceneTransition.h"

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SceneManager.h"
#include "frontend/SceneLoader.h"
#include "progression/Characters.h"

namespace tw {

void SceneTransition::Awake() {
    stickerImages.clear();
    // The last child is not a sticker.
    for (int i = 0; i + 1 < gameObject().childCount(); ++i)
        stickerImages.emplace_back(gameObject().GetChild(i).GetComponent<Image>());
    sceneLoader = SceneLoader::instance;
    awakeDone = true;
    // A scene brought in by a change shows its own curtain dressed like the one that covered the last.
    if (SceneManager::ActiveSceneName() != "Loading" && sceneLoader) sceneLoader->SetStoredAnim(false);
}

void SceneTransition::SendFadeInEnded() {
    if (!sceneLoader) sceneLoader = SceneLoader::instance;
    if (sceneLoader) sceneLoader->FadeInEnded();
}

void SceneTransition::SetPanelActive(bool active) {
    if (panel) panel->SetActive(active);
}

void SceneTransition::SetTransitionStickers(const std::vector<int>& charactersIndex, bool targetAlbum) {
    (void)targetAlbum;
    const std::string active = SceneManager::ActiveSceneName();
    GameObject* canvas = active == "MainMenu" ? Find("Canvas") : nullptr;
    if (canvas) {
        if (auto* menu = canvas->GetComponent<Animator>()) menu->SetTrigger("fast_home");
    } else if (active == "Album" && SceneLoader::album.setTitleText) {
        SceneLoader::album.setTitleText();
    }

    index = charactersIndex;
    const Characters* roster = Characters::instance.get();
    std::size_t shown = 0;
    for (std::size_t k = 0; roster && k < charactersIndex.size() && k < stickerImages.size(); ++k) {
        const int i = charactersIndex[k];
        if (i < 0 || i >= static_cast<int>(roster->CharactersInOrder.size())) continue;
        tempSkinName = roster->CharactersInOrder[static_cast<std::size_t>(i)];
        auto skin = roster->CharactersDatabase.find(tempSkinName);
        Image* sticker = stickerImages[k].get();
        if (!sticker || skin == roster->CharactersDatabase.end()) continue;
        sticker->sprite = skin->second->mainSprite;
        sticker->SetEnabled(true);
        shown = k + 1;
    }
    // A roster with fewer acceptable characters than stickers leaves the rest of the wall bare, not
    // showing the faces of an earlier change.
    for (std::size_t k = shown; k < stickerImages.size(); ++k)
        if (Image* sticker = stickerImages[k].get()) sticker->SetEnabled(false);
}

}  // namespace tw
