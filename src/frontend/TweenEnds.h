#pragma once
#include <utility>

#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace tw {

/// The two poses (local position, scale and rotation) a transform tween moves between, as references
/// to the fields its component keeps them in, so that every such tween moves and lands the same way.
struct TweenEnds {
    Vector3& startPos;
    Vector3& endPos;
    Vector3& startScale;
    Vector3& endScale;
    Vector3& startRot;
    Vector3& endRot;

    static Vector3 Blend(Vector3 from, Vector3 to, float factor) { return from + (to - from) * factor; }

    void ApplyStart(Transform& t) const {
        t.localPosition = startPos;
        t.localScale = startScale;
        t.localEulerAngles = startRot;
    }
    /// The pose at the curves' values for position, scale and rotation.
    void ApplyAt(Transform& t, float pos, float scale, float rot) const {
        t.localScale = Blend(startScale, endScale, scale);
        t.localPosition = Blend(startPos, endPos, pos);
        t.localEulerAngles = Blend(startRot, endRot, rot);
    }
    /// Exactly the end pose; with `revert` the ends swap, so the next run plays the way back.
    void Land(Transform& t, bool revert) const {
        t.localPosition = endPos;
        t.localScale = endScale;
        t.localEulerAngles = endRot;
        if (!revert) return;
        std::swap(startPos, endPos);
        std::swap(startScale, endScale);
        std::swap(startRot, endRot);
    }
};

}  // namespace tw
