#include "run/TimebarAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/ReduceMotion.h"
#include "run/GameManager.h"

namespace tw {

void TimebarAnimation::Update() {
    if (ReduceMotion::On()) return;  // the stripes hold still
    float& x = transform().localPosition.x;
    // The stripes run as fast as the bar drains.
    const float factor = GameManager::instance ? GameManager::instance->DrainFactor() : 1.0f;
    x += speed * factor * Time::deltaTime();
    if (x > maxOffset)
        x -= maxOffset;
    else if (x < -maxOffset)
        x += maxOffset;
}

}  // namespace tw
