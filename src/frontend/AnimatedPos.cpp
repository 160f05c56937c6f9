#include "frontend/AnimatedPos.h"
#include "frontend/RealtimeProgress.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace tw {

namespace {
Vector3 Blend(Vector3 from, Vector3 to, float factor) { return from + (to - from) * factor; }
}  // namespace

void AnimatedPos::Start() {
    const Transform& t = transform();
    if (offset) {
        endPos = t.localPosition + startPos;
        endScale = t.localScale + startScale;
        endRot = t.localEulerAngles + startRot;
    }
    startPos = t.localPosition;
    startScale = t.localScale;
    startRot = t.localEulerAngles;
}

void AnimatedPos::StartAnimation() { StartRoutine("Animate", Animate()); }

Routine AnimatedPos::Animate() {
    Transform& t = transform();
    t.localPosition = startPos;
    t.localScale = startScale;
    t.localEulerAngles = startRot;
    co_await WaitRealtime{delay};

    RealtimeProgress clock(effectTime);
    do {
        const float progress = clock.Advance();

        t.localScale = Blend(startScale, endScale, scaleCurve.Evaluate(progress));
        t.localPosition = Blend(startPos, endPos, posCurve.Evaluate(progress));
        t.localEulerAngles = Blend(startRot, endRot, rotCurve.Evaluate(progress));
        co_await NextFrame{};
    } while (!clock.done());

    FinishAnimation();
    co_await NextFrame{};
}

void AnimatedPos::FinishAnimation() {
    Transform& t = transform();
    t.localPosition = endPos;
    t.localScale = endScale;
    t.localEulerAngles = endRot;
    if (revertVarsWhenFinished) {
        std::swap(startPos, endPos);
        std::swap(startScale, endScale);
        std::swap(startRot, endRot);
    }
}

void AnimatedPos::ExternalSetup(Vector3 initialPos, Vector3 initialScale, Vector3 finalPos, Vector3 finalScale) {
    (void)initialScale;
    (void)finalScale;
    startPos = initialPos;
    endPos = finalPos;
    transform().localPosition = initialPos;
}

}  // namespace tw
