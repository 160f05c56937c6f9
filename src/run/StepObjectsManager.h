#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/BackgroundObject.h"

namespace tw {

/// The scene's one holder of the decorations the track generator draws from.
class StepObjectsManager : public Component {
public:
    static inline Ref<StepObjectsManager> instance;

    std::vector<BackgroundObject> backgroundObjects;

    /// The first live one becomes `instance`; a later copy destroys its own object.
    void Awake() override;

    void setObjects(std::vector<BackgroundObject> bo) { backgroundObjects = std::move(bo); }
    /// Of the decorations whose stepSize is at most `room`, in array order, one at a uniform random
    /// index; nullptr when none fits.
    const BackgroundObject* getRandomBO(int room) const;
};

}  // namespace tw
