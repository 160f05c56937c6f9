#pragma once
#include <cstdint>
#include <limits>

namespace tw {

/// `value + amount`, held at the ends of the int range instead of wrapping: a balance or a counter
/// near the limit stays at the limit rather than turning negative and being saved that way.
template <typename Int>
constexpr Int SaturatingAdd(Int value, std::int64_t amount) {
    constexpr std::int64_t kLow = std::numeric_limits<Int>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<Int>::max();
    const std::int64_t base = value;
    if (amount > 0 && base > kHigh - amount) return static_cast<Int>(kHigh);
    if (amount < 0 && base < kLow - amount) return static_cast<Int>(kLow);
    return static_cast<Int>(base + amount);
}

/// Adds `amount` to `counter` in place, saturating.
template <typename Int>
constexpr void AddTo(Int& counter, std::int64_t amount) {
    counter = SaturatingAdd(counter, amount);
}

}  // namespace tw
