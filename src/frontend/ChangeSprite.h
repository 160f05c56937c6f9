#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace tw {

/// A slideshow on the interface image of its object: after `firstTime` seconds, and then every `time`
/// seconds of game time, the next of `sprites` (wrapping round) is shown.
class ChangeSprite : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> sprites;
    Ref<Image> sr;
    /// The sprite shown; the scene data's value is the first one.
    int i = 0;
    /// Seconds between changes.
    float time = 1.0f;
    /// Seconds before the first change.
    float firstTime = 1.0f;
    /// Called after each change; the scene builder points it at the menu background manager's
    /// ApplyBackgrounds so the level backgrounds follow the new picture.
    std::function<void()> onChanged;

    void Awake() override;
    void Start() override;

    void changeSprite();

private:
    void Show();
};

}  // namespace tw
