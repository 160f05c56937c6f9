/*
 * Scrolls a row of tiles with the camera and reuses them as a ring. Start caches the tiles and
 * their spacing; each Update shifts the whole layer first, then compares the camera with the
 * rightmost tile, so the check uses this frame's positions. leftIndex and rightIndex mark the two
 * ends of the row and move together whenever a tile changes sides.
 */
#include "run/ParallaxEffect.h"

#include "engine/Assert.h"
#include "engine/Camera.h"
#include "frontend/ReduceMotion.h"

namespace tw {

void ParallaxEffect::Start() {
    GameObject& self = gameObject();
    const int count = self.childCount();
    TW_ASSERT(count >= 3, "ParallaxEffect needs at least three tiles as children");
    // This local x equals one tile's width when the child just before it sits at local x 0; with
    // three tiles that is child 2, next to child 1.
    backgroundSize = self.GetChild(count / 2 + 1).transform().localPosition.x;
    Camera* camera = Camera::main();
    target = camera ? &camera->gameObject() : nullptr;
    layers.clear();
    for (int i = 0; i < count; ++i) layers.emplace_back(&self.GetChild(i));
    leftIndex = 0;
    rightIndex = count - 1;
}

void ParallaxEffect::Update() {
    if (!target) return;
    const Vector3 camera = target->transform().position();
    Transform& t = transform();
    Vector3 position = t.position();
    position.y = camera.y;
    // With reduced motion the layer travels with the camera: it holds still on the screen.
    position.x += (camera.x - lastTargetX) * (ReduceMotion::On() ? 1.0f : parallaxSpeed);
    t.SetPosition(position);
    lastTargetX = camera.x;
    const Ref<GameObject>& right = layers[static_cast<std::size_t>(rightIndex)];
    // With the rightmost tile at x 40 and a viewzone of 10, recycling starts once the camera
    // passes 30, one tile per frame.
    if (right && camera.x > right->transform().position().x - viewzone) ScrollRight();
}

float ParallaxEffect::TargetY(const Transform& fallback) const {
    return target ? target->transform().position().y : fallback.position().y;
}

void ParallaxEffect::ScrollRight() {
    const Ref<GameObject>& left = layers[static_cast<std::size_t>(leftIndex)];
    const Ref<GameObject>& right = layers[static_cast<std::size_t>(rightIndex)];
    if (!left || !right) return;
    Transform& tile = left->transform();
    tile.SetPosition({right->transform().position().x + backgroundSize, TargetY(tile), 0.0f});
    // The moved tile is the new right end and its neighbour the new left end: with three tiles, 0
    // and 2 become 1 and 0.
    rightIndex = leftIndex;
    ++leftIndex;
    if (leftIndex == static_cast<int>(layers.size())) leftIndex = 0;
}

void ParallaxEffect::ScrollLeft() {
    const Ref<GameObject>& left = layers[static_cast<std::size_t>(leftIndex)];
    const Ref<GameObject>& right = layers[static_cast<std::size_t>(rightIndex)];
    if (!left || !right) return;
    Transform& tile = right->transform();
    tile.SetPosition({left->transform().position().x - backgroundSize, TargetY(tile), 0.0f});
    leftIndex = rightIndex;
    --rightIndex;
    if (rightIndex < 0) rightIndex = static_cast<int>(layers.size()) - 1;
}

}  // namespace tw
