/*
 * Checks how touches become player moves in a full match built with its input component. The
 * fixture sizes the screen, builds the match and starts it; touches count only once the start
 * delay is over. RecordOnly waits for that and then takes control from the player, so a test can
 * read keyPressed as the plain result of a touch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "run/MatchFixture.h"

namespace tw::test {
namespace {

class InputWorld : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        Screen::SetSize(1080, 1920);
        MatchOptions options;
        options.input = true;
        BuildMatch(options);
        player->travelTime = 0.2f;
        StartMatch();
    }
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        MatchWorld::TearDown();
    }
    /// From here on moves are only recorded: the player has no control to act on them.
    void RecordOnly() {
        // The wait comes first, since touches are ignored until the delay has passed.
        StepSeconds(input->animTime);
        player->ControlActive = false;
    }
};

TEST_F(InputWorld, TakesTouchesOnlyAfterTheStartDelay) {
    EXPECT_EQ(input->minSwipeDist, 54.0f) << "a 1080-pixel-wide screen";
    Tap({540, 960});
    // Stops short of the one-second delay; the 0.25 s further down crosses it.
    StepSeconds(0.8f);
    EXPECT_FALSE(input->inputEnabled);
    Tap({540, 960});
    EXPECT_EQ(player->keyPressed, 0) << "touches during the first second are ignored";
    EXPECT_EQ(player->nSteps, 1);

    StepSeconds(0.25f);
    ASSERT_TRUE(input->inputEnabled);
    Tap({540, 960});
    // The move starts in the frame that reads the end of the touch.
    EXPECT_TRUE(player->moving);
    EXPECT_EQ(player->startTime, Time::time());
    EXPECT_TRUE(gameManager->GameStarted);
    EXPECT_EQ(gameManager->score, 1);
}

TEST_F(InputWorld, TurnsTheFirstTouchIntoAMove) {
    RecordOnly();
    struct Drag {
        const char* what;
        Vector2 from;
        Vector2 to;
        int moveFrames;  // the touch lasts moveFrames + 1 frames
        MoveCode expected;
    };
    // Unlike up and down, a sideways flick gives no move. The edge strips are 1920 / 40 = 48 px
    // high, so starts at y = 40 and y = 1880 both fall inside them.
    const Drag drags[] = {
        {"tap", {540, 960}, {540, 960}, 0, kMoveWalk},
        {"quick swipe up", {540, 700}, {560, 1100}, 4, kMoveJump},
        {"quick swipe down", {540, 1100}, {520, 700}, 4, kMoveCrouch},
        {"horizontal flick", {400, 960}, {700, 990}, 3, 0},
        {"swipe from the bottom fortieth", {540, 40}, {540, 900}, 4, 0},
        {"swipe from the top fortieth", {540, 1880}, {540, 1000}, 4, 0},
        {"long press", {540, 960}, {546, 963}, 90, kMoveWalk},
        {"slow vertical drag", {540, 600}, {540, 1400}, 30, kMoveWalk},
        {"54 px up", {540, 960}, {540, 1014}, 2, kMoveWalk},
        {"56 px up", {540, 960}, {540, 1016}, 2, kMoveJump},
    };
    for (const Drag& d : drags) {
        // Cleared each time, or a touch that gives no move would show the previous code.
        player->keyPressed = 0;
        Swipe(d.from, d.to, d.moveFrames);
        EXPECT_EQ(player->keyPressed, d.expected) << d.what;
    }
}

TEST_F(InputWorld, IgnoresASecondFinger) {
    RecordOnly();
    TouchDown({540, 960}, 0);
    Step();
    // Long and quick enough for a jump, had the first finger made it.
    Swipe({300, 700}, {300, 1200}, 3, 1);
    EXPECT_EQ(player->keyPressed, 0);
    TouchUp({540, 960}, 0);
    Step();
    EXPECT_EQ(player->keyPressed, kMoveWalk);
}

}  // namespace
}  // namespace tw::test
