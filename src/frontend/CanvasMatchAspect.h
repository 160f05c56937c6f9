#pragma once
#include "engine/CanvasScaler.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

namespace tw {

/// Keeps the interface inside narrow screens: scales with the width below a width-over-height of 0.56
/// (narrower than 9:16), with the height otherwise.
class CanvasMatchAspect : public Component {
public:
    static constexpr float kNarrowAspect = 0.56f;

    Ref<CanvasScaler> canvasScaler;

    void Start() override;
    void Update() override;

private:
    Ref<RectTransform> m_rect;
};

}  // namespace tw
