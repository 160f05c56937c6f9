#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/LocalDate.h"

namespace tw {

/// Calendar days for the daily climb and the daily gift: "YYYY-MM-DD" texts, day numbers to count
/// days in a row, and today's date (UTC for the climb, so every player shares it; the device's own
/// day for the gift), both replaced by `--date` for tests.
namespace PlayDay {

/// Days since 1970-01-01 of a proleptic Gregorian date.
int Number(const LocalDate& date);
LocalDate FromNumber(int days);
/// "YYYY-MM-DD"; nullopt for anything else, a month or day out of range included.
std::optional<LocalDate> Parse(std::string_view text);
std::string Text(const LocalDate& date);

/// Today in UTC, unless a day has been set.
LocalDate UtcToday();
/// The device's day (SystemClock), unless a day has been set.
LocalDate LocalToday();
/// Puts one day in place of both clocks (`--date`); nullopt gives the clocks back.
void SetDay(std::optional<LocalDate> day);

}  // namespace PlayDay
}  // namespace tw
