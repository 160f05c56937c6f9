#include "scenes/SceneList.h"

#include "engine/SceneRegistry.h"
#include "scenes/PersistentObjects.h"
#include "scenes/ShowcaseScene.h"

namespace tw {

void RegisterScenes() {
    SceneRegistry::Register("Loading", [](Scene& scene) { BuildPersistentObjects(scene); });
    SceneRegistry::Register("Showcase", BuildShowcaseScene);
}

// The loading scene does not lead on to a menu yet, so a launch shows the showcase of what is built.
std::string StartSceneName() { return "Showcase"; }

}  // namespace tw
