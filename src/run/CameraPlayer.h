#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class StepManager;
class Transform;

/// The camera on "Main Camera": eases towards the step ahead of the player, from the right and below.
class CameraPlayer : public Component {
public:
    /// The placement aimed at: the step after the current one.
    Ref<GameObject> target;
    /// Share of the way covered per second (scene data).
    float speed = 0.0f;
    Ref<StepManager> stepManager;
    float verticalOffset = -1.75f;
    float horizontalOffset = 1.36f;

    void Start() override;
    void LateUpdate() override;

    void setTarget();
};

}  // namespace tw
