#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace tw {

class SpriteRenderer;

/// Dresses the player figure in the played character: the animation sets the base set's frames,
/// and after every update this swaps each for the character's frame with the same two-character
/// key ("_3"), or the death pose "_6". Sits on the figure's sprite object.
class ReskinAnimator : public Component {
public:
    static constexpr const char* kDeathFrame = "_6";
    /// Out of 100: draws at or below this keep the selection and only look like Random Randy.
    static constexpr int kRandomRandyLook = 4;

    /// The name of the sprite the animation showed last.
    std::string spriteName;
    /// Code name of the character worn in this match.
    std::string selectedCharacter;
    Ref<SpriteRenderer> spriteRenderer;
    /// Set by the match when the player dies, cleared when a match is continued.
    bool death = false;
    bool clamped = false;
    /// The frame key held while clamped.
    std::string frame;
    /// Scene data kept for the scenes that set it; nothing reads it.
    bool alwaysRandom = false;
    /// Every in-game frame of `selectedCharacter`.
    std::vector<std::shared_ptr<const Sprite>> subSprites;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    /// Toggles holding the current frame (pause and resume of the match).
    void clamp();
    void setDeath(bool value) { death = value; }

private:
    std::shared_ptr<const Sprite> FindSprite(const std::string& name) const;
};

}  // namespace tw
