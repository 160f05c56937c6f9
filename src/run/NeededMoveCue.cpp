/*
 * Shows an arrow over a step and animates its pop in. Show places and turns the symbol and sets
 * the age to 0, and Update then scales it by that age; a negative age means nothing has been shown
 * yet.
 */
#include "run/NeededMoveCue.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/ReduceMotion.h"

namespace tw {

void NeededMoveCue::Awake() {
    if (symbol) symbol->SetActive(false);
}

float NeededMoveCue::TurnFor(MoveCode move) {
    if (move == kMoveJump) return 90.0f;
    if (move == kMoveCrouch) return -90.0f;
    return 0.0f;
}

void NeededMoveCue::Show(MoveCode move, Vector3 stepPosition) {
    if (!symbol || (move != kMoveWalk && move != kMoveJump && move != kMoveCrouch)) return;
    transform().SetPosition(stepPosition + offset);
    symbol->transform().localEulerAngles = {0.0f, 0.0f, TurnFor(move)};
    symbol->SetActive(true);
    m_age = 0.0f;
    Update();
}

void NeededMoveCue::Update() {
    if (!symbol || m_age < 0.0f) return;
    m_age += Time::unscaledDeltaTime();
    const float t = ReduceMotion::On() ? 1.0f : std::clamp(m_age / std::max(popSeconds, 1e-3f), 0.0f, 1.0f);
    // Grows a little past its size, then settles.
    const float scale = t < 0.7f ? t / 0.7f * 1.15f : 1.15f - (t - 0.7f) / 0.3f * 0.15f;
    // With popSeconds at 0.25 the scale peaks at 1.15 after 0.175 seconds and settles at 1.
    symbol->transform().localScale = {scale, scale, 1.0f};
}

}  // namespace tw
