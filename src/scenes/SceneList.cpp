#include "scenes/SceneList.h"

#include "engine/SceneRegistry.h"
#include "scenes/PersistentObjects.h"

namespace tw {

void RegisterScenes() {
    SceneRegistry::Register("Loading", [](Scene& scene) { BuildPersistentObjects(scene); });
}

}  // namespace tw
