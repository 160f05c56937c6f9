/*
 * Ties scene names to the functions that build them and names the one a launch opens. Only the
 * functions are handed over here; no scene is built yet.
 */
#include "scenes/SceneList.h"

#include "engine/SceneRegistry.h"
#include "scenes/AlbumSceneData.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PacksScene.h"
#include "scenes/PersistentObjects.h"
#include "scenes/ShopScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/TutorialScene.h"

namespace tw {

void RegisterScenes() {
    // These names are what scene changes ask for, as the shop does with "MainMenu", so renaming
    // one means changing its callers and StartSceneName too.
    SceneRegistry::Register("Loading", BuildLoadingScene);
    SceneRegistry::Register("MainMenu", BuildMainMenuScene);
    SceneRegistry::Register("Game", BuildGameScene);
    SceneRegistry::Register("Tutorial", BuildTutorialScene);
    SceneRegistry::Register("Shop", BuildShopScene);
    SceneRegistry::Register("Packs", BuildPacksScene);
    SceneRegistry::Register("Album", BuildAlbumScene);
    SceneRegistry::Register("Showcase", BuildShowcaseScene);
}

// A launch meets the loading screen, which leads on to the main menu.
std::string StartSceneName() { return "Loading"; }

}  // namespace tw
