#include "run/FloatingText.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "frontend/ReduceMotion.h"

namespace tw {

void FloatingText::Awake() {
    if (!t) t = Ref<Text>(GetComponent<Text>());
    tr = &transform();
}

void FloatingText::startMovement() {
    // showing blocks a second run, which would move the same label twice per frame.
    if (!showing) StartRoutine("movement", movement());
}

Routine FloatingText::movement() {
    showing = true;
    tr->localPosition.z = 0.0f;
    if (t) t->color.a = 0.0f;
    int risen = 0;
    // With reduced motion the label only fades in and out, in place.
    const bool still = ReduceMotion::On();
    auto rise = [this, &risen, still] {
        if (still) return;
        tr->localPosition.y += kRisePerFrame;
        ++risen;
    };

    while (t && t->color.a < 1.0f) {
        t->color.a = std::min(1.0f, t->color.a + kAlphaStep);
        rise();
        co_await NextFrame{};
    }
    for (int frame = 0; frame < kHoldFrames; ++frame) {
        rise();
        co_await NextFrame{};
    }
    while (t && t->color.a > 0.0f) {
        t->color.a = std::max(0.0f, t->color.a - kAlphaStep);
        rise();
        co_await NextFrame{};
    }

    // Whole units only: an odd number of half-unit rises leaves the label half a unit higher.
    tr->localPosition.y -= static_cast<float>(risen / 2);
    showing = false;
}

}  // namespace tw
