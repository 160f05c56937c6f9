#include "scenes/TutorialScene.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "frontend/SceneLoader.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/LoadingScene.h"
#include "scenes/TutorialGuide.h"

namespace tw {

void BuildTutorialScene(Scene& scene) {
    using namespace game_scene;
    const MatchWorld world = BuildMatchWorld(scene, MatchKind::Tutorial);

    // The guide shows the pause button at the end of its last lesson; until then it neither shows nor
    // answers.
    GameObject* icon = nullptr;
    if (GameObject* pause = world.pauseButton) {
        if (auto* button = pause->GetComponent<Button>()) button->interactable = false;
        icon = pause->FindChild("Icon");
        pause->SetActive(false);
    }
    BuildTutorialGuide(scene, {world.canvas, world.pauseButton, icon});
    // The back key pauses the guide: the menus then cover its messages and its finger.
    if (GameObject* canvas = world.canvas)
        for (const char* menu :
             {"ReadyCue", "GuidePauseShade", "FadeBackground", "PausePanel", "GameOverPanel", "MenuButtons"})
            if (GameObject* panel = canvas->FindChild(menu)) panel->SetAsLastSibling();

    // The sticker curtain, over the guide too.
    BuildSceneTransition(scene, SceneLoader::instance && SceneLoader::instance->IsLoadingScene());
}

}  // namespace tw
