/*
 * Turns a score into Rush difficulty: the capped drain factor, the weight of special moves and the
 * phrase tier, computed from the tuning fields alone.
 */
#include "run/RushTuning.h"

#include <algorithm>

namespace tw {

// With the default fields the cap is reached at 1260 points: 0.8 + 1260 / 700 = 2.6.
float RushTuning::Drain(int score) const {
    return std::min(drainStart + static_cast<float>(score) * drainPerPoint, drainMax);
}

float RushTuning::SpecialWeight(int score) const {
    if (specialFullAt <= 0) return specialStart + specialGrowth;
    const float grown = std::min(1.0f, static_cast<float>(score) / static_cast<float>(specialFullAt));
    return specialStart + specialGrowth * grown;
}

const PhraseTier* RushTuning::TierAt(int score) const {
    const PhraseTier* found = tiers.empty() ? nullptr : &tiers.front();
    for (const PhraseTier& tier : tiers)
        if (tier.fromScore <= score) found = &tier;
    return found;
}

}  // namespace tw
