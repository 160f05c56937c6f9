#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/RandomStream.h"

namespace tw {

/// The kinds of match. The numbers are stored (replays, preferences): never renumber them.
enum class MatchMode : int { Classic = 0, Rush = 1, Daily = 2 };

/// "classic", "rush" or "daily": the names of the command line, the log, replays and boards.
std::string_view ModeName(MatchMode mode);
std::optional<MatchMode> ParseMode(std::string_view name);

/// What a match is played with, fixed when it starts: everything the match reads at its start that
/// can change its course, so that a replay holds all of it.
struct MatchSetup {
    MatchMode mode = MatchMode::Classic;
    /// The seed of the match's own generator (the staircase, its pickups and everything that decides a score).
    uint32_t seed = 0;
    /// The day of a daily climb, "YYYY-MM-DD" (UTC); empty for the other modes.
    std::string date;

    bool operator==(const MatchSetup&) const = default;

    /// The setup the next match starts with: the menu, the command line or a replay set it before the
    /// Game scene loads. A classic or rush setup whose seed is 0 gets a fresh seed when the match starts.
    static MatchSetup& Next();
    /// The setup of the match being played (what Next() was when it started).
    static MatchSetup& Current();

    /// The start of a match: Current() becomes Next(), a classic or rush seed of 0 is drawn fresh from
    /// the shared Random, a daily climb takes today's UTC date when it has none and its date's seed,
    /// and MatchRandom() is seeded. Next() is left as it is, so a retry plays the same mode again.
    static const MatchSetup& Begin() { return Begin(Next()); }
    /// The same for a match that plays `setup` in place of Next() (the tutorial's classic one).
    static const MatchSetup& Begin(MatchSetup setup);
};

/// The seed every player's daily climb of `date` ("YYYY-MM-DD") shares.
uint32_t DailySeed(std::string_view date);

/// The match's own generator: drawn from only by what decides the stairs and the score, seeded from
/// MatchSetup::Current() as the match starts. Decorations and effects keep to the shared Random, so
/// frame timing and looks can never change the staircase.
RandomStream& MatchRandom();

}  // namespace tw
