#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::board {

/// Days since 1970-01-01 of a "YYYY-MM-DD" calendar date; no value for anything else.
std::optional<int64_t> DayNumber(std::string_view date);

/// True while `date` is today or yesterday somewhere on Earth (local times from UTC-12 to UTC+14) at
/// `now` (unix seconds): the days a daily climb of that date is taken.
bool DailyOpen(std::string_view date, int64_t now);

/// "classic", "rush" or "daily-YYYY-MM-DD" for a mode and a date; no value for an unknown mode or a daily
/// climb without a valid date.
std::optional<std::string> BoardName(std::string_view mode, std::string_view date);

/// True for the names BoardName gives.
bool IsBoardName(std::string_view board);

}  // namespace tw::board
