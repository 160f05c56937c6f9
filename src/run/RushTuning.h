#pragma once
#include <string>
#include <vector>

#include "run/MoveCode.h"

namespace tw {

/// A short run of moves the Rush staircase lays in one go, so that a player reads a rhythm: "w u w",
/// "d d d", ... ('w' walk, 'u' jump, 'd' crouch, '?' one move drawn by the growing weights).
struct MovePhrase {
    std::string moves;
    float weight = 1.0f;
};

/// The phrases of the Rush staircase from the floor step `fromScore` on (until the next tier).
struct PhraseTier {
    int fromScore = 0;
    std::vector<MovePhrase> phrases;
};

/// The tuning by which a Rush match (and the daily climb) differs from the classic one: the scene data
/// fills it, the match manager and the generator use it when the match's mode is not classic.
struct RushTuning {
    /// The time bar's drain factor: start + score x perPoint, at most max.
    float drainStart = 0.8f;
    float drainPerPoint = 1.0f / 700.0f;
    float drainMax = 2.6f;
    /// Weights of a '?' move: walk stays; jump and crouch each specialStart, growing by specialGrowth
    /// over the first specialFullAt points.
    float walkWeight = 60.0f;
    float specialStart = 8.0f;
    float specialGrowth = 28.0f;
    int specialFullAt = 300;
    /// A chime and a floating height every chimeEvery points, a landing (a walk carrying a clock)
    /// every landingEvery floor steps, the next level theme every themeEvery.
    int chimeEvery = 25;
    int landingEvery = 50;
    int themeEvery = 100;
    /// In rising fromScore order; the first tier starts at 0.
    std::vector<PhraseTier> tiers;

    float Drain(int score) const;
    /// The jump (and the crouch) weight of a '?' move at `score`.
    float SpecialWeight(int score) const;
    /// The tier that holds at `score` (the first when none is set from below).
    const PhraseTier* TierAt(int score) const;
    /// Whether floor step number `floorStep` (1 the start step, so the score it stands for plus one) is
    /// a landing.
    bool IsLanding(int floorStep) const {
        return landingEvery > 0 && floorStep > 1 && (floorStep - 1) % landingEvery == 0;
    }
};

}  // namespace tw
