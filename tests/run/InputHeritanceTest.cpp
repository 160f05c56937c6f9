/*
 * Feeds simulated touches to an InputHeritance component and checks which of its virtual handlers
 * runs. GestureLog overrides the handlers to record each call, and the fixture attaches it to a
 * fresh scene on a 1080 x 1920 screen. A test plays a touch over several frames, then compares the
 * recorded gestures or the measurements left in the component.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "run/InputHeritance.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class GestureLog : public InputHeritance {
public:
    // Keeps the order and number of calls, so a touch reported twice fails the comparison too.
    std::vector<Gesture> seen;
    void Tap() override { seen.push_back(Gesture::Tap); }
    void SwipeUp() override { seen.push_back(Gesture::SwipeUp); }
    void SwipeDown() override { seen.push_back(Gesture::SwipeDown); }
    void SwipeLeft() override { seen.push_back(Gesture::SwipeLeft); }
    void SwipeRight() override { seen.push_back(Gesture::SwipeRight); }
};

class InputHeritanceWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Must precede the Step below, which derives the minimum swipe distance from the width.
        Screen::SetSize(1080, 1920);
        log = &SceneManager::GetActiveScene().Create("Input").AddComponent<GestureLog>();
        log->maxTime = 0.3f;
        Step();  // Start: minSwipeDist from the screen width
    }
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        TestWorld::TearDown();
    }
    GestureLog* log = nullptr;
};

// One twentieth of the width: 1080 / 20 = 54.
TEST_F(InputHeritanceWorld, MinimumTravelFollowsTheScreenWidth) { EXPECT_EQ(log->minSwipeDist, 54.0f); }

struct Drag {
    const char* what;
    Vector2 from;
    Vector2 to;
    int moveFrames;  // the touch lasts moveFrames + 1 frames of 1/60 s
    std::vector<Gesture> expected;
};

TEST_F(InputHeritanceWorld, HandsEachTouchToItsHandler) {
    // Travel must exceed 54 px, so exactly 54 is still a tap. Touches longer than maxTime are taps
    // however far they move: 31 frames are about 0.52 s against 0.3 s. Swipes starting within 1920
    // / 40 = 48 px of the top or bottom edge give nothing, not even a tap.
    const Drag drags[] = {
        {"still touch", {540, 960}, {540, 960}, 0, {Gesture::Tap}},
        {"quick swipe up", {540, 700}, {540, 1100}, 4, {Gesture::SwipeUp}},
        {"quick swipe down", {540, 1100}, {520, 700}, 4, {Gesture::SwipeDown}},
        {"short flick right", {500, 960}, {570, 970}, 2, {Gesture::SwipeRight}},
        {"short flick left", {570, 960}, {500, 950}, 2, {Gesture::SwipeLeft}},
        {"swipe from the bottom fortieth", {540, 30}, {540, 900}, 4, {}},
        {"swipe from the top fortieth", {540, 1900}, {540, 1000}, 4, {}},
        {"long press", {540, 960}, {545, 962}, 90, {Gesture::Tap}},
        {"long vertical drag", {540, 600}, {540, 1400}, 30, {Gesture::Tap}},
        {"54 px on a 1080-wide screen", {540, 960}, {540, 1014}, 2, {Gesture::Tap}},
        {"56 px on a 1080-wide screen", {540, 960}, {540, 1016}, 2, {Gesture::SwipeUp}},
    };
    for (const Drag& d : drags) {
        log->seen.clear();
        Swipe(d.from, d.to, d.moveFrames);
        Step();
        EXPECT_EQ(log->seen, d.expected) << d.what;
    }
}

TEST_F(InputHeritanceWorld, RecordsTheTouchItRead) {
    Swipe({540, 700}, {600, 1100}, 4);
    EXPECT_EQ(log->startPos.y, 700.0f);
    EXPECT_EQ(log->endPos.x, 600.0f);
    // The straight-line length, from 60 across and 400 up.
    EXPECT_NEAR(log->swipeDistance, 404.47f, 0.01f);
    EXPECT_NEAR(log->swipeTime, 5.0f / 60.0f, 1e-4f);
}

TEST_F(InputHeritanceWorld, IgnoresASecondFinger) {
    TouchDown({540, 960}, 0);
    Step();
    // The first finger is still down here, so this swipe must leave no trace.
    Swipe({540, 600}, {540, 1400}, 3, 1);  // a quick swipe up by the second finger
    EXPECT_TRUE(log->seen.empty());
    TouchUp({540, 960}, 0);
    Step(2);
    EXPECT_EQ(log->seen, std::vector<Gesture>{Gesture::Tap});
}

}  // namespace
}  // namespace tw::test
