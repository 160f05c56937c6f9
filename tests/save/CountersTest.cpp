/*
 * Checks that adding to a 32-bit counter stops at the ends of its range instead of wrapping, both
 * when the sum is returned and when the counter is updated in place.
 */
#include "save/Counters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tw {
namespace {

TEST(Counters, SumsHoldAtTheEndsOfTheRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t value;
        std::int64_t amount;
        int32_t sum;
    };
    // The amounts are 64-bit, so 1 << 40 is a valid input; kMax - 2 plus 5 must give kMax.
    const Case cases[] = {
        {600, 50, 650},         {kMax - 2, 5, kMax},   {kMax, 1, kMax},         {kMax, kMax, kMax},
        {kMin + 1, -5, kMin},   {kMin, -1, kMin},      {10, -20, -10},          {kMax, -1, kMax - 1},
        {0, std::int64_t{1} << 40, kMax},               {0, -(std::int64_t{1} << 40), kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " + " + std::to_string(c.amount));
        EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.sum);
        int32_t counter = c.value;
        AddTo(counter, c.amount);
        EXPECT_EQ(counter, c.sum);
    }
}

}  // namespace
}  // namespace tw
