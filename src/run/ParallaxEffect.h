#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace tw {

/// A scrolling layer of equal-width tiles (its children, side by side): it follows the camera's
/// height, moves by a share of the camera's horizontal travel and moves its leftmost tile past the
/// rightmost one when the camera comes near the right end.
class ParallaxEffect : public Component {
public:
    /// Share of the camera's horizontal travel the layer moves by.
    float parallaxSpeed = 0.0f;
    /// One tile's width: the local x of the child at index count / 2 + 1.
    float backgroundSize = 0.0f;
    /// The main camera's object, whose placement is followed.
    Ref<GameObject> target;
    /// The tiles, in child order.
    std::vector<Ref<GameObject>> layers;
    /// How close the camera may come to the rightmost tile before the leftmost is recycled.
    float viewzone = 10.0f;
    int leftIndex = 0;
    int rightIndex = 0;
    float lastTargetX = 0.0f;

    void Start() override;
    void Update() override;

    /// Moves the leftmost tile one tile right of the rightmost.
    void ScrollRight();
    /// Moves the rightmost tile one tile left of the leftmost.
    void ScrollLeft();

private:
    float TargetY(const Transform& fallback) const;
};

}  // namespace tw
