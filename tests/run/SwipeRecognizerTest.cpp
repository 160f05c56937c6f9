/*
 * Checks how a finished touch is turned into a tap, a swipe or nothing. Recognize gets the first
 * and last touch points with their times; the start must lie inside a vertical band, and travel,
 * duration and direction then decide the gesture. Both limits that depend on the screen, the
 * smallest travel and the band, are worked out in whole pixels.
 */
#include <gtest/gtest.h>

#include "run/SwipeRecognizer.h"

namespace tw::test {
namespace {

// A 1080 x 1920 screen: the band is 48 < y < 1872, a swipe travels more than 54 px in under 0.3 s.
constexpr SwipeRecognizer kPhone{0.3f, 54.0f, 1920};

struct Case {
    const char* what;
    Vector3 from;
    Vector3 to;
    float seconds;
    Gesture expected;
};

TEST(SwipeRecognizer, AnswersTheGestureOfATouch) {
    // Only the starting point is tested against the band, so a swipe may end outside it. A touch
    // that is too slow or too short counts as a tap, however far or long it went otherwise. All
    // limits are exclusive: 0.3 s is too slow, 54 px too short, and equal width and height give no
    // direction.
    const Case cases[] = {
        {"tap in the middle", {540, 960}, {540, 960}, 0.05f, Gesture::Tap},
        {"began on the band's lower bound", {540, 48}, {540, 48}, 0.05f, Gesture::None},
        {"began just inside the lower bound", {540, 49}, {540, 49}, 0.05f, Gesture::Tap},
        {"began on the band's upper bound", {540, 1872}, {540, 1872}, 0.05f, Gesture::None},
        {"began just inside the upper bound", {540, 1871}, {540, 1871}, 0.05f, Gesture::Tap},
        {"quick swipe up from the bottom fortieth", {540, 20}, {540, 900}, 0.1f, Gesture::None},
        {"quick swipe ending in the top fortieth", {540, 1500}, {540, 1910}, 0.1f, Gesture::SwipeUp},
        {"long press that barely moved", {540, 960}, {550, 965}, 2.0f, Gesture::Tap},
        {"long vertical drag lasting maxTime", {540, 600}, {540, 1400}, 0.3f, Gesture::Tap},
        {"vertical drag just under maxTime", {540, 600}, {540, 1400}, 0.29f, Gesture::SwipeUp},
        {"quick swipe down", {540, 1400}, {560, 600}, 0.1f, Gesture::SwipeDown},
        {"short flick to the right", {500, 960}, {560, 965}, 0.1f, Gesture::SwipeRight},
        {"short flick to the left", {560, 960}, {500, 955}, 0.1f, Gesture::SwipeLeft},
        {"travel of exactly minSwipeDist", {540, 960}, {540, 1014}, 0.1f, Gesture::Tap},
        {"travel just over minSwipeDist", {540, 960}, {540, 1014.5f}, 0.1f, Gesture::SwipeUp},
        {"diagonal, as wide as tall", {500, 900}, {600, 1000}, 0.1f, Gesture::None},
    };
    // The touch begins at time 0, so the end time is also its duration.
    for (const Case& c : cases)
        EXPECT_EQ(kPhone.Recognize({c.from, 0.0f}, {c.to, c.seconds}), c.expected) << c.what;
}

TEST(SwipeRecognizer, MinimumTravelIsATwentiethOfTheWidthInWholePixels) {
    EXPECT_EQ(SwipeRecognizer::MinSwipeDistFor(1080), 54.0f);
    // 1079 / 20 is 53.95, and the fraction is dropped, not rounded.
    EXPECT_EQ(SwipeRecognizer::MinSwipeDistFor(1079), 53.0f);
    EXPECT_EQ(SwipeRecognizer::MinSwipeDistFor(540), 27.0f);
}

TEST(SwipeRecognizer, BandBoundsUseIntegerDivision) {
    // 1000 / 40 = 25 and 1000 * 39 / 40 = 975; 999 gives 24 and 974.
    EXPECT_FALSE(SwipeRecognizer::InBand(25.0f, 1000));
    EXPECT_TRUE(SwipeRecognizer::InBand(25.5f, 1000));
    // With real division the bound would be 24.975 and 24.5 would fall outside.
    EXPECT_TRUE(SwipeRecognizer::InBand(24.5f, 999));
    EXPECT_TRUE(SwipeRecognizer::InBand(974.5f, 1000));
    // 999 * 39 / 40 is 974.025, cut to 974, so the same y that fits a height of 1000 is just too
    // high here.
    EXPECT_FALSE(SwipeRecognizer::InBand(974.5f, 999));
}

}  // namespace
}  // namespace tw::test
