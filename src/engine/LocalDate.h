#pragma once
#include <functional>

namespace tw {

/// A calendar date of the device's local time zone.
struct LocalDate {
    int year = 1970;
    /// 1 to 12.
    int month = 1;
    /// The day of the month, 1 to 31.
    int day = 1;

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

/// Where the game reads today's date: the device clock, unless a test has put its own clock in.
namespace SystemClock {

using DateSource = std::function<LocalDate()>;

/// Today's local date from the current source.
LocalDate Today();
/// Replaces the device clock (tests); an empty source puts the device clock back.
void SetDateSource(DateSource source);
/// Shorthand for a source that always answers `date`.
void SetToday(LocalDate date);
/// The device's own local date, whatever source is set.
LocalDate DeviceToday();

}  // namespace SystemClock
}  // namespace tw
