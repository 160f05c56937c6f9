#pragma once
#include "engine/Component.h"

namespace tw {

/// Gives its Image the width that keeps the sprite's aspect ratio at the element's current height, once
/// when its scene starts and again when the screen changes shape (size delta (width, 0), so the element
/// should stretch vertically).
class ImageResizer : public Component {
public:
    void Start() override;
    void OnScreenResized() override { Start(); }
};

}  // namespace tw
