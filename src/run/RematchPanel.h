#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class Button;
class Image;

/// The continue offer's countdown: its bar fills over `maxTime` seconds, then the offer declines
/// itself through the match manager.
class RematchPanel : public Component {
public:
    Ref<Image> adTimeBar;
    float maxTime = 10.0f;
    float time = 0.0f;
    bool active = true;
    Ref<Button> yes;
    Ref<Button> no;

    /// A panel shown anew starts its countdown from 0.
    void OnEnable() override;
    void Update() override;
    void disable() { active = false; }
};

}  // namespace tw
