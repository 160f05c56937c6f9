/*
 * Checks the shared generator behind Random by seeding it and then looking at the bounds, the
 * reachable values and the exact sequence of its draws. Seed resets state that all the calls
 * share, so a test that needs a particular draw must seed right before it. Integer ranges leave
 * out the maximum, while float ranges include both ends.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace tw {
namespace {

// Seeds found offline whose first raw 32-bit draw has its top 24 bits all set / all clear.
constexpr uint32_t kSeedTopDraw = 16536550;
constexpr uint32_t kSeedBottomDraw = 68341133;

TEST(Random, IntegerRangeExcludesTheMaximumAndReachesEveryOtherValue) {
    struct Case {
        int min;
        int maxExclusive;
    };
    for (Case c : {Case{0, 3}, Case{-5, -2}, Case{-1, 1}, Case{10, 11}}) {
        Random::Seed(7);
        std::set<int> seen;
        // At most three values are possible in these cases, so 500 draws reach them all with near
        // certainty, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 500; ++i) {
            int value = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.maxExclusive);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.maxExclusive - c.min)) << c.min << ".." << c.maxExclusive;
    }
}

TEST(Random, IntegerRangeSpanningEveryIntStaysInBounds) {
    Random::Seed(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows int; computing it needs an unsigned
        // or wider type.
        int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EqualOrReversedIntegerBoundsGiveTheMinimum) {
    Random::Seed(3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(5, 5), 5);
        // Reversed integer bounds are not swapped: the first argument is returned, here 9.
        EXPECT_EQ(Random::Range(9, 2), 9);
        EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothBounds) {
    Random::Seed(kSeedTopDraw);
    EXPECT_EQ(Random::Value(), 1.0f);
    // Seeded again because only the first draw after the seed has the wanted bits.
    Random::Seed(kSeedTopDraw);
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    Random::Seed(kSeedTopDraw);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f);

    Random::Seed(kSeedBottomDraw);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::Seed(kSeedBottomDraw);
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 2.0f);
}

TEST(Random, FloatRangeWithReversedOrEqualBoundsStaysBetweenThem) {
    Random::Seed(5);
    for (int i = 0; i < 1000; ++i) {
        float value = Random::Range(4.0f, -1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 4.0f);
        ASSERT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
        float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
}

TEST(Random, SameSeedGivesTheSameSequence) {
    auto draw = [] {
        // A double holds both the ints and the floats exactly, so the sequences can be compared
        // for equality.
        std::vector<double> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(Random::Range(0, 1000));
            values.push_back(Random::Range(-3.0f, 3.0f));
        }
        return values;
    };
    Random::Seed(1234);
    std::vector<double> first = draw();
    Random::Seed(1234);
    EXPECT_EQ(draw(), first);
    Random::Seed(1235);
    EXPECT_NE(draw(), first);
}

// Worked out by hand from std::mt19937's standard output for seed 2026 (942082305, 3292560774,
// 1773871898, 4128273336, 4194617421, 4135491917): any library must give these same numbers.
TEST(Random, SeededSequenceIsPinnedAcrossStandardLibraries) {
    Random::Seed(2026);
    // The first draw scaled to ten values is 942082305 * 10 / 2^32 = 2.19, which gives 2. Value
    // uses the top 24 bits: 1773871898 / 256 gives 6929187, divided by 2^24 - 1 so that 1.0 can be
    // reached.
    EXPECT_EQ(Random::Range(0, 10), 2);
    EXPECT_EQ(Random::Range(-100, 100), 53);
    EXPECT_EQ(Random::Value(), 6929187.0f / 16777215.0f);
    EXPECT_EQ(Random::Range(1.0f, 3.0f), 2.922377109527588f);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), 2047133772);
    EXPECT_EQ(Random::Range(0, 6), 5);
}

}  // namespace
}  // namespace tw
