/*
 * Moves the strip's local x each frame, wrapping at most once per update.
 */
#include "run/TimebarAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace tw {

void TimebarAnimation::Update() {
    float& x = transform().localPosition.x;
    x += speed * Time::deltaTime();
    // Subtracting keeps the overshoot: with maxOffset 10, 10.5 becomes 0.5.
    if (x > maxOffset)
        x -= maxOffset;
    else if (x < -maxOffset)
        x += maxOffset;
}

}  // namespace tw
