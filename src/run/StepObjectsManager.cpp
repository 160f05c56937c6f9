/*
 * Keeps one shared table of decorations and draws from it at random among the entries that fit.
 */
#include "run/StepObjectsManager.h"

#include "engine/Random.h"
#include "engine/Singleton.h"

namespace tw {

void StepObjectsManager::Awake() { ClaimInstance(instance, *this, false); }

const BackgroundObject* StepObjectsManager::getRandomBO(int room) const {
    std::vector<const BackgroundObject*> fitting;
    for (const BackgroundObject& bo : backgroundObjects)
        if (bo.stepSize <= room) fitting.push_back(&bo);
    // Leaves before the draw, since an empty list has no valid index.
    if (fitting.empty()) return nullptr;
    return fitting[static_cast<std::size_t>(Random::Range(0, static_cast<int>(fitting.size())))];
}

}  // namespace tw
