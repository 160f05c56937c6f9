#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace tw {

class GameObject;

/// The match's background: dresses its four child layers with the match manager's theme.
class BackgroundManager : public Component {
public:
    Ref<GameObject> _statickBackground;
    Ref<GameObject> _background3;
    Ref<GameObject> _background2;
    Ref<GameObject> _background1;

    void Start() override;
    void ApplyBackgrounds();
};

}  // namespace tw
