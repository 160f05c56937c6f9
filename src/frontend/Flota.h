#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

/// A tilt-and-return routine for a floating object; nothing runs unless an owner starts SlerpRotation.
class Flota : public Component {
public:
    Ref<GameObject> startPos;
    float travelTime = 1.0f;
    /// Game time at which the last SlerpRotation began.
    float startTime = 0.0f;

    /// Tilts to -45 degrees about the depth axis for half of `travelTime`, back to 0 for the other half,
    /// then leaves the rotation at identity.
    Routine SlerpRotation();
};

}  // namespace tw
