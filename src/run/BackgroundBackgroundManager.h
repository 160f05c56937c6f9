#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "run/LevelSkin.h"

namespace tw {

/// The menu-side background: one persistent instance that draws its own level skin (never the one
/// the last match used) and dresses its four child layers with it.
class BackgroundBackgroundManager : public Component {
public:
    static inline Ref<BackgroundBackgroundManager> instance;

    /// The sprite display of child 0, whose children are the static layer's displays.
    Ref<SpriteRenderer> _statickBackground;
    Ref<GameObject> _background3;
    Ref<GameObject> _background2;
    Ref<GameObject> _background1;
    std::vector<LevelSkin> LevelSkins;
    LevelSkin levelSkin;

    /// The first live one becomes `instance` and survives scene changes; a later copy destroys its
    /// own object. The instance then draws its theme.
    void Awake() override;
    /// Takes children 0 to 3 as the layers and dresses them.
    void Start() override;

    void setRandomLevelSkin();
    void ApplyBackgrounds();
};

}  // namespace tw
