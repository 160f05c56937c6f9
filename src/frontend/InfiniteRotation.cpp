#include "frontend/InfiniteRotation.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tw {

void InfiniteRotation::Update() {
    // About the axis pointing at the viewer: a positive turn is clockwise on screen, i.e. negative about +z.
    transform().localEulerAngles.z -= rotationSpeed;
}

}  // namespace tw
