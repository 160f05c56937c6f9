/*
 * Turns calendar dates into day counts and "YYYY-MM-DD" text and back, and answers what today is.
 * Both notions of today consult one shared optional day first, so a date given to SetDay overrides
 * the UTC and the device day alike until nullopt clears it.
 */
#include "progression/PlayDay.h"

#include <cstdio>
#include <ctime>

namespace tw::PlayDay {
namespace {

std::optional<LocalDate>& SetOne() {
    static std::optional<LocalDate> day;
    return day;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

// Howard Hinnant's days-from-civil and its inverse: exact over the whole int range we use.
int Number(const LocalDate& date) {
    // The year is counted from March, so a leap day falls at its end. 1970-01-01 gives y 1969, era
    // 4, yoe 369, mp 10, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (date.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + date.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDate FromNumber(int days) {
    const int z = days + 719468;
    // Integer division rounds toward zero; the shift for negative values makes it round down, so
    // doe stays within 0..146096.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

std::optional<LocalDate> Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    // A field with a non-digit arrives as -1 and fails here. The month is checked before DaysIn,
    // which indexes its table with m - 1.
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return std::nullopt;
    return LocalDate{y, m, d};
}

std::string Text(const LocalDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

LocalDate UtcToday() {
    if (SetOne()) return *SetOne();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (!gmtime_r(&now, &utc)) return {};
    // tm_year counts from 1900 and tm_mon from 0.
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

LocalDate LocalToday() { return SetOne() ? *SetOne() : SystemClock::Today(); }

void SetDay(std::optional<LocalDate> day) { SetOne() = day; }

}  // namespace tw::PlayDay
