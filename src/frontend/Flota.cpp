/*
 * Snaps between fixed angles with timed waits and no steps between; with travelTime 1 the tilt
 * holds for 0.5 seconds.
 */
#include "frontend/Flota.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace tw {

Routine Flota::SlerpRotation() {
    startTime = Time::time();
    transform().localEulerAngles = {0.0f, 0.0f, -45.0f};
    co_await WaitSeconds{travelTime * 0.5f};
    transform().localEulerAngles = {0.0f, 0.0f, 0.0f};
    co_await WaitSeconds{travelTime * 0.5f};
    transform().localEulerAngles = Vector3::zero();
}

}  // namespace tw
