#pragma once
#include <string>

#include "engine/LocalDate.h"

namespace tw {

struct ModeRecords;

/// The daily gift's rules: 50, 75, 100, 125, 150 and 200 coins for days 1 to 6 in a row, on day 7 a
/// pack whose sticker is new (250 coins once every character is unlocked), then the row starts again.
/// One missed day is forgiven once a row; a second gap, or two days missed, starts a new row. A day
/// already collected, or one before it (a clock set back), offers nothing.
namespace DailyGift {

inline constexpr int kDaysInRow = 7;
inline constexpr int kCoins[kDaysInRow - 1] = {50, 75, 100, 125, 150, 200};
inline constexpr int kCoinsInPlaceOfPack = 250;

struct Offer {
    bool available = false;
    /// 1 to 7: the day of the row this gift is.
    int day = 1;
    /// The row goes on through a forgiven day.
    bool usesGrace = false;
    /// Day 7: a pack (or its coins when nothing is locked).
    bool pack() const { return day == kDaysInRow; }
    int coins(bool anyLocked) const {
        return pack() ? (anyLocked ? 0 : kCoinsInPlaceOfPack) : kCoins[day - 1];
    }
};

/// What `today` offers after the row in `records`.
Offer OfferOn(const ModeRecords& records, const LocalDate& today);
/// The row once `offer` has been collected on `today`.
void Collect(ModeRecords& records, const Offer& offer, const LocalDate& today);

}  // namespace DailyGift
}  // namespace tw
