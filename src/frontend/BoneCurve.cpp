/*
 * Works out all six bone angles afresh each frame from progress alone, so progress may jump or run
 * backwards.
 */
#include "frontend/BoneCurve.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tw {

namespace {
void Bend(const Ref<GameObject>& bone, float degrees) {
    if (bone) bone->transform().localEulerAngles = {0.0f, 0.0f, -degrees};
}
}  // namespace

void BoneCurve::Update() {
    const float p = progress;
    const float v = value;
    const float m = maxValue;
    // With v 60, m 90 and p 2.5, bone_6 is capped from 150 to 90, bone_5 gets 90, bone_4 gets 30
    // and the next two stay at 0.
    Bend(bone_6, std::min(m, v * p));
    Bend(bone_5, std::min(m, v * std::max(p - 1.0f, 0.0f)));
    Bend(bone_4, std::min(m, v * std::max(p - 2.0f, 0.0f)));
    Bend(bone_3, std::min(m, v * std::max(p - 3.0f, 0.0f)));
    Bend(bone_2, std::min(m, v * std::max(p - 4.0f, 0.0f)));
    // The first bone is folded back on itself at rest.
    Bend(bone_1, std::min(m, v * std::max(p - 5.0f, 0.0f) - 180.0f));
}

}  // namespace tw
