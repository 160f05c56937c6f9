/*
 * Picks one skin and dresses four child layers with it. Awake claims the shared instance and draws
 * the skin; Start then collects the layers and applies it, so the draw has to come first. A copy
 * that loses the claim returns before drawing.
 */
#include "run/BackgroundBackgroundManager.h"

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "run/LevelSkinDraw.h"

namespace tw {

void BackgroundBackgroundManager::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
    setRandomLevelSkin();
}

void BackgroundBackgroundManager::Start() {
    GameObject& self = gameObject();
    TW_ASSERT(self.childCount() >= 4, "BackgroundBackgroundManager needs its four layers as children 0 to 3");
    _statickBackground = self.GetChild(0).GetComponent<SpriteRenderer>();
    TW_ASSERT(_statickBackground, "BackgroundBackgroundManager's child 0 has no sprite display");
    _background3 = &self.GetChild(1);
    _background2 = &self.GetChild(2);
    _background1 = &self.GetChild(3);
    ApplyBackgrounds();
}

void BackgroundBackgroundManager::setRandomLevelSkin() {
    if (LevelSkins.empty()) {
        // The themes come from the data file; without them the background keeps its own pictures.
        Log::Warning("BackgroundBackgroundManager has no level skins; the background is not themed");
        // levelSkin stays as it was, and Start still passes it on to ApplyLevelBackgrounds.
        return;
    }
    levelSkin = DrawLevelSkin(LevelSkins);
}

void BackgroundBackgroundManager::ApplyBackgrounds() {
    // The field holds the layer's sprite display, but the dressing call takes objects, so its
    // owner is passed, or null when unset.
    GameObject* staticLayer = _statickBackground ? &_statickBackground->gameObject() : nullptr;
    ApplyLevelBackgrounds(levelSkin, staticLayer, _background3.get(), _background2.get(), _background1.get());
}

}  // namespace tw
