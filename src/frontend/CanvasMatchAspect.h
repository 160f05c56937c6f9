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

    /// The scaler's match for an area `width` x `height`: 0 (by the width) when narrow, 1 otherwise.
    static float MatchFor(float width, float height) { return width < kNarrowAspect * height ? 0.0f : 1.0f; }
    /// The match for the screen of the moment, for a canvas laid out before its first frame.
    static float ScreenMatch();

    Ref<CanvasScaler> canvasScaler;

    void Start() override;
    void Update() override;

private:
    Ref<RectTransform> m_rect;
};

}  // namespace tw
