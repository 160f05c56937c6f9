#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "run/BackgroundObject.h"

namespace tw {

/// One visual theme of a match: the background layers, the floor-step sprites and the decorations.
struct LevelSkin {
    using SpritePtr = std::shared_ptr<const Sprite>;

    /// The last theme used is remembered by this name.
    std::string LevelName;
    std::vector<SpritePtr> StaticBackground;
    std::vector<SpritePtr> Background3;
    std::vector<SpritePtr> Background2;
    std::vector<SpritePtr> Background1;
    /// Floor step with floor on both sides.
    SpritePtr StepStep;
    /// Floor step followed by a hole.
    SpritePtr StepFall;
    /// Floor step that follows a hole.
    SpritePtr FallStep;
    /// Floor step with a hole on each side.
    SpritePtr FallFall;
    /// Opening-floor step.
    SpritePtr Plain;
    /// Overhead obstacle of a crouch step.
    SpritePtr UpObstacle;
    std::vector<BackgroundObject> backgroundObjects;
};

}  // namespace tw
