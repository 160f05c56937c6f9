/*
 * Settles the setup a match runs with and seeds the generator it draws from. Begin moves its own
 * copy of the chosen setup into Current, fixes the date and seed according to the mode, then seeds
 * the stream behind MatchRandom. It therefore has to run before the match draws its first number.
 */
#include "run/MatchSetup.h"

#include <array>
#include <utility>

#include "engine/Random.h"
#include "progression/PlayDay.h"

namespace tw {
namespace {

// Indexed by the enum's number in both directions, so the order must match MatchMode: "rush" at
// index 1 parses to MatchMode::Rush.
constexpr std::array<std::string_view, 3> kModeNames = {"classic", "rush", "daily"};

}  // namespace

std::string_view ModeName(MatchMode mode) {
    const auto index = static_cast<std::size_t>(mode);
    return index < kModeNames.size() ? kModeNames[index] : std::string_view("classic");
}

std::optional<MatchMode> ParseMode(std::string_view name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == name) return static_cast<MatchMode>(i);
    return std::nullopt;
}

MatchSetup& MatchSetup::Next() {
    static MatchSetup next;
    return next;
}

MatchSetup& MatchSetup::Current() {
    static MatchSetup current;
    return current;
}

const MatchSetup& MatchSetup::Begin(MatchSetup setup) {
    MatchSetup& current = Current();
    current = std::move(setup);
    if (current.mode == MatchMode::Daily) {
        if (current.date.empty()) current.date = PlayDay::Text(PlayDay::UtcToday());
        // A daily seed always comes from the date, so a seed handed in with a daily setup is
        // overwritten.
        current.seed = DailySeed(current.date);
    } else {
        current.date.clear();
        // Two draws for all 32 bits; 0 stays the mark of "none chosen".
        while (current.seed == 0)
            current.seed = static_cast<uint32_t>(Random::Range(0, 1 << 16)) << 16 |
                           static_cast<uint32_t>(Random::Range(0, 1 << 16));
    }
    MatchRandom().Seed(current.seed);
    return current;
}

uint32_t DailySeed(std::string_view date) {
    // FNV-1a over a fixed text: the same on every build and platform, unlike std::hash.
    uint32_t hash = 2166136261u;
    auto mix = [&hash](std::string_view text) {
        for (char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    };
    mix("tarnwhistle daily ");
    mix(date);
    // A hash of 0 becomes 1, because 0 means that no seed was chosen.
    return hash == 0 ? 1u : hash;
}

RandomStream& MatchRandom() {
    static RandomStream stream;
    return stream;
}

}  // namespace tw
