#pragma once
#include "engine/Component.h"

namespace tw {

/// Caps the frame rate at 60 when its scene starts.
class FPSInitializer : public Component {
public:
    static constexpr int kTargetFrameRate = 60;

    void Start() override;
};

}  // namespace tw
