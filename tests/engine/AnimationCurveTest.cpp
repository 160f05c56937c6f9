/*
 * Checks that a curve built from keyframes gives the right value at a given time and keeps its
 * keys in order. A table of named points runs through one parameterised test, which compares
 * Evaluate with values worked out by hand. A separate test covers inserting, replacing and sorting
 * keys, and equality between curves.
 */
#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"

namespace tw {
namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and free of
// spaces or punctuation.
struct CurvePoint {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveValues : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurveValues, EvaluateAsHermiteSegmentsClampedAtTheEnds) {
    const CurvePoint& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
}

// A key at 0.5 with value 1.2 and flat tangents: the curve overshoots 1 before settling on it.
const AnimationCurve kOvershoot({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 1.2f, 0.0f, 0.0f},
                                 Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});

// The scaled line runs from 10 at time 2 to 0 at time 4, so time 3.5 is three quarters along and
// gives 2.5. The second overshoot segment has flat tangents, so its middle is the mean of 1.2 and
// 1.0.
INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, CurveValues,
    ::testing::Values(
        CurvePoint{"LinearStart", AnimationCurve::Linear(), 0.0f, 0.0f},
        CurvePoint{"LinearQuarter", AnimationCurve::Linear(), 0.25f, 0.25f},
        CurvePoint{"LinearEnd", AnimationCurve::Linear(), 1.0f, 1.0f},
        CurvePoint{"LinearScaledRange", AnimationCurve::Linear(2.0f, 10.0f, 4.0f, 0.0f), 3.5f, 2.5f},
        CurvePoint{"ClampedBefore", AnimationCurve::Linear(), -3.0f, 0.0f},
        CurvePoint{"ClampedAfter", AnimationCurve::Linear(), 7.0f, 1.0f},
        // 3s^2 - 2s^3 at s = 0.25.
        CurvePoint{"EaseInOutQuarter", AnimationCurve::EaseInOut(), 0.25f, 0.15625f},
        CurvePoint{"EaseInOutHalf", AnimationCurve::EaseInOut(), 0.5f, 0.5f},
        CurvePoint{"EaseInOutThreeQuarters", AnimationCurve::EaseInOut(), 0.75f, 0.84375f},
        CurvePoint{"Constant", AnimationCurve::Constant(0.7f), 0.3f, 0.7f},
        CurvePoint{"EmptyIsZero", AnimationCurve(), 0.5f, 0.0f},
        CurvePoint{"SingleKeyEverywhere", AnimationCurve({Keyframe{0.5f, 3.0f, 0.0f, 0.0f}}), 9.0f, 3.0f},
        // h00*0 + h10*dt*2 + h01*1 + h11*dt*0 at s = 0.5: 0.125*2 + 0.5.
        CurvePoint{"OwnTangents",
                   AnimationCurve({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}}), 0.5f,
                   0.75f},
        CurvePoint{"Overshoots", kOvershoot, 0.5f, 1.2f},
        CurvePoint{"SecondSegment", kOvershoot, 0.75f, 1.1f},
        CurvePoint{"StepHoldsEarlierKey",
                   AnimationCurve({Keyframe{0.0f, 0.0f, 0.0f, AnimationCurve::kStepTangent},
                                   Keyframe{1.0f, 1.0f, 0.0f, 0.0f}}),
                   0.99f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurve, KeysStaySortedAndAKeyAtTheSameTimeIsReplaced) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 0);
    // AddKey returns the index after sorting: time 0 goes in front of time 1 and gets index 0,
    // then 0.5 lands between them at 1. Adding 0.5 again returns the same index and replaces the
    // value, so the length stays 3.
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 2.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 3.0f), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);

    // The keys arrive in reverse order with slopes of 1, and equality with Linear shows that the
    // constructor sorts them too.
    const AnimationCurve unsorted({Keyframe{1.0f, 1.0f, 1.0f, 1.0f}, Keyframe{0.0f, 0.0f, 1.0f, 1.0f}});
    EXPECT_EQ(unsorted, AnimationCurve::Linear());
    EXPECT_NEAR(unsorted.Evaluate(0.4f), 0.4f, 1e-6f);
    EXPECT_NE(AnimationCurve::Linear(), AnimationCurve::EaseInOut());
}

}  // namespace
}  // namespace tw
