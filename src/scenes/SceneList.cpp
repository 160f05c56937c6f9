#include "scenes/SceneList.h"

#include "engine/SceneRegistry.h"
#include "scenes/GameScene.h"
#include "scenes/PersistentObjects.h"
#include "scenes/ShowcaseScene.h"

namespace tw {

void RegisterScenes() {
    SceneRegistry::Register("Loading", [](Scene& scene) { BuildPersistentObjects(scene); });
    SceneRegistry::Register("Game", BuildGameScene);
    SceneRegistry::Register("Showcase", BuildShowcaseScene);
}

// The loading scene does not lead on to a menu yet, so a launch goes straight into a match.
std::string StartSceneName() { return "Game"; }

}  // namespace tw
