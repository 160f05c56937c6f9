/*
 * Fades a glow by the time left on a countdown. Show refills the countdown, Update runs it down
 * and Apply turns the share left into alpha and scale; Start applies a share of 0, so the glow
 * begins invisible.
 */
#include "run/PickupCue.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ReduceMotion.h"

namespace tw {

void PickupCue::Start() { Apply(); }

void PickupCue::Update() {
    if (m_remaining <= 0.0f) return;
    m_remaining = std::max(0.0f, m_remaining - Time::deltaTime());
    Apply();
}

void PickupCue::Show() {
    m_remaining = seconds;
    Apply();
}

void PickupCue::Apply() {
    const float share = seconds > 0.0f ? std::clamp(m_remaining / seconds, 0.0f, 1.0f) : 0.0f;
    if (auto* image = GetComponent<Image>()) image->color.a = peakAlpha * share;
    // Half way through, the default alpha is 0.45 and the scale 1.3.
    const float scale = ReduceMotion::On() ? 1.0f : 1.0f + swell * (1.0f - share);
    transform().localScale = {scale, scale, 1.0f};
}

}  // namespace tw
