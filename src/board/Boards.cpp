/*
 * Turns calendar dates into day numbers and decides from them which board names are valid and
 * which daily dates are open. DayNumber is the base: BoardName and IsBoardName use it to refuse
 * malformed or impossible dates, and DailyOpen compares its result with the current day at both
 * ends of the world's time zones. No state is kept and no clock is read; the caller passes the
 * time.
 */
#include "board/Boards.h"

#include <chrono>

namespace tw::board {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kWestmost = -12 * 3600;
constexpr int64_t kEastmost = 14 * 3600;

// Rounds down, where C++ division rounds toward zero: -1 over 86400 gives -1, not 0, so times
// before 1970 fall on the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<int64_t> DayNumber(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    auto digits = [&](size_t from, size_t count) -> std::optional<int> {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (date[i] < '0' || date[i] > '9') return std::nullopt;
            value = value * 10 + (date[i] - '0');
        }
        return value;
    };
    auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (!y || !m || !d) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(*y), std::chrono::month(unsigned(*m)),
                                    std::chrono::day(unsigned(*d))};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days(ymd).time_since_epoch().count();
}

bool DailyOpen(std::string_view date, int64_t now) {
    auto day = DayNumber(date);
    if (!day) return false;
    int64_t earliestToday = FloorDiv(now + kWestmost, kDay);
    int64_t latestToday = FloorDiv(now + kEastmost, kDay);
    // A date opens 14 hours before its UTC midnight and closes 60 hours after it, 74 hours in all.
    return *day >= earliestToday - 1 && *day <= latestToday;
}

std::optional<std::string> BoardName(std::string_view mode, std::string_view date) {
    if (mode == "classic" || mode == "rush") {
        if (!date.empty()) return std::nullopt;
        return std::string(mode);
    }
    if (mode == "daily" && DayNumber(date)) return "daily-" + std::string(date);
    return std::nullopt;
}

bool IsBoardName(std::string_view board) {
    if (board == "classic" || board == "rush") return true;
    return board.starts_with("daily-") && DayNumber(board.substr(6)).has_value();
}

}  // namespace tw::board
