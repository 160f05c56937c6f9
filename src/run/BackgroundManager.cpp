/*
 * Collects its child layers, then dresses them with the skin the match manager holds; without that
 * manager the layers are left untouched.
 */
#include "run/BackgroundManager.h"

#include "engine/GameObject.h"
#include "run/GameManager.h"
#include "run/LevelSkinDraw.h"

namespace tw {

void BackgroundManager::Start() {
    GameObject& self = gameObject();
    Ref<GameObject>* layers[] = {&_statickBackground, &_background3, &_background2, &_background1};
    // Fewer than four children leave the later layers null: with two, just _statickBackground and
    // _background3 are set.
    for (int i = 0; i < 4 && i < self.childCount(); ++i) *layers[i] = Ref<GameObject>(self.GetChild(i));
    ApplyBackgrounds();
}

void BackgroundManager::ApplyBackgrounds() {
    GameObject* holder = Find("GameManager");
    if (!holder || !holder->GetComponent<GameManager>() || !GameManager::instance) return;
    ApplyLevelBackgrounds(GameManager::instance->_levelSkin, _statickBackground.get(), _background3.get(),
                          _background2.get(), _background1.get());
}

}  // namespace tw
