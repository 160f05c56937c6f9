#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

/// Bends a strip of six bones along a cut: as `progress` runs from 0 to 6 the bend travels from
/// `bone_6` to `bone_1`, each bone starting one unit after the previous one.
class BoneCurve : public Component {
public:
    /// 0 to 6.
    float progress = 0.0f;
    /// Degrees of bend per unit of progress.
    float value = 0.0f;
    /// The largest bend, degrees.
    float maxValue = 0.0f;
    Ref<GameObject> bone_1;
    Ref<GameObject> bone_2;
    Ref<GameObject> bone_3;
    Ref<GameObject> bone_4;
    Ref<GameObject> bone_5;
    Ref<GameObject> bone_6;

    void Update() override;
    void SetProgress(float p) { progress = p; }
};

}  // namespace tw
