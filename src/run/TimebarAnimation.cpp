#include "run/TimebarAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/ReduceMotion.h"

namespace tw {

void TimebarAnimation::Update() {
    if (ReduceMotion::On()) return;  // the stripes hold still
    float& x = transform().localPosition.x;
    x += speed * Time::deltaTime();
    if (x > maxOffset)
        x -= maxOffset;
    else if (x < -maxOffset)
        x += maxOffset;
}

}  // namespace tw
