#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace tw {

/// A layout check for short screens: lifts the name label and moves its own object by the screen's
/// shortfall from a 16:9 portrait ratio.
class PackAnchorTest : public Component {
public:
    float offsetSize = 5.0f;
    Ref<GameObject> nameText;
    Vector3 initialNamePosition;

    void Start() override;
    void Update() override;
};

}  // namespace tw
