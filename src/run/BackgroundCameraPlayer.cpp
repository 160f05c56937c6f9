/*
 * Adds speed times frame time to x, so the drift ignores frame rate.
 */
#include "run/BackgroundCameraPlayer.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace tw {

void BackgroundCameraPlayer::LateUpdate() {
    Transform& t = transform();
    t.SetPosition(t.position() + Vector3(speed * Time::deltaTime(), 0.0f, 0.0f));
}

}  // namespace tw
