/*
 * Answers today's date through one replaceable, process-wide source, falling back to the device
 * clock while that source is empty.
 */
#include "engine/LocalDate.h"

#include <ctime>
#include <utility>

namespace tw::SystemClock {
namespace {

DateSource& Source() {
    static DateSource source;
    return source;
}

}  // namespace

LocalDate DeviceToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalDate Today() {
    const DateSource& source = Source();
    return source ? source() : DeviceToday();
}

void SetDateSource(DateSource source) { Source() = std::move(source); }

void SetToday(LocalDate date) {
    SetDateSource([date] { return date; });
}

}  // namespace tw::SystemClock
