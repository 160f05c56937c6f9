#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace tw::test {
namespace {

TEST(FramePacer, CapFollowsTheDisplayWithVsyncAndIsSixtyWithout) {
    struct Case {
        bool vsync;
        int refresh;
        int target;
        int expected;
    };
    const Case cases[] = {
        {false, 144, 60, 60},  // no vsync: the display's rate does not matter
        {false, 0, 0, 60},     // the game set no rate
        {false, 60, 30, 30},   // a lower wish holds
        {false, 60, 240, 60},  // never above 60 without vsync
        {true, 60, 60, 67},    // vsync paces; the cap sits just above it
        {true, 144, 60, 159},
        {true, 0, 60, 67},     // a display that reports no rate counts as 60
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::RateFor(c.vsync, c.refresh, c.target), c.expected)
            << "vsync " << c.vsync << " refresh " << c.refresh << " target " << c.target;
}

TEST(FramePacer, FramesFallOnAGridSoShortSleepsAreMadeUpAndLateFramesDoNotBurst) {
    FramePacer pacer(50);  // 20 ms
    EXPECT_NEAR(pacer.FrameEnded(1.000), 0.020, 1e-9) << "the first frame took no time";
    // Woken 1 ms early (a sleep rounded down): the next wait is longer by that much.
    EXPECT_NEAR(pacer.FrameEnded(1.019 + 0.005), 0.016, 1e-9);
    // A frame of 50 ms: no wait, and the next frame gets a whole period from now, not a burst.
    EXPECT_EQ(pacer.FrameEnded(1.090), 0.0);
    EXPECT_NEAR(pacer.FrameEnded(1.092), 0.018, 1e-9);

    // An idle screen over a simulated second: frames of 1 ms each, sleeping as told, run at the rate.
    FramePacer idle(60);
    double now = 10.0;
    int frames = 0;
    while (now < 11.0) {
        now += 0.001;
        now += idle.FrameEnded(now);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);

    pacer.SetRate(0);
    EXPECT_NEAR(pacer.period(), 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace tw::test
