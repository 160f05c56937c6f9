#pragma once
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace tw {

/// Starts the interface image on its object sharp: its blur material value is set to 0 when its scene
/// starts.
class BlurController : public Component {
public:
    /// The material value it set.
    float mat = 0.0f;
    Ref<Image> rend;

    void Start() override;
};

}  // namespace tw
