#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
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

TEST_F(InputWorld, AGestureFollowsTheFingerThatBeganItAndNoOther) {
    RecordOnly();
    constexpr int kMouse = 0, kTouch = 1, kKeys = 90;  // the desktop keys' synthetic finger is 90
    struct Case {
        const char* what;
        int first, second;
        Vector2 firstTo;   // the first finger goes down at (540, 960) and lifts here
        Vector2 secondAt;  // the second goes down here while the first is down...
        Vector2 secondTo;  // ...and lifts here, after the first
        MoveCode expected;
    };
    const Case cases[] = {
        {"tap, then a tap", kMouse, kTouch, {540, 960}, {300, 500}, {300, 500}, kMoveWalk},
        {"tap, then a long drag up", kMouse, kTouch, {540, 960}, {300, 500}, {300, 1500}, kMoveWalk},
        {"swipe up, then a tap", kTouch, kMouse, {540, 1300}, {300, 500}, {300, 500}, kMoveJump},
        {"swipe down, then a swipe up", kTouch, 2, {540, 600}, {300, 500}, {300, 1400}, kMoveCrouch},
        {"mouse tap, then a key swipe", kMouse, kKeys, {540, 960}, {540, 768}, {540, 1152}, kMoveWalk},
        {"key swipe, then a mouse tap", kKeys, kMouse, {540, 1152}, {200, 1700}, {200, 1700}, kMoveJump},
    };
    for (const Case& c : cases) {
        player->keyPressed = 0;
        TouchDown({540, 960}, c.first);
        Step();
        TouchDown(c.secondAt, c.second);
        Step();
        TouchMove(c.firstTo, c.first);
        TouchMove(Vector2::Lerp(c.secondAt, c.secondTo, 0.5f), c.second);
        Step();
        TouchUp(c.firstTo, c.first);
        Step();
        EXPECT_EQ(player->keyPressed, c.expected) << c.what << ": the first finger's gesture";
        player->keyPressed = 0;
        TouchMove(c.secondTo, c.second);
        Step();
        TouchUp(c.secondTo, c.second);
        Step();
        EXPECT_EQ(player->keyPressed, 0) << c.what << ": the second finger is no gesture at all";
    }
    // The reader is free again: the next finger counts.
    Swipe({540, 1200}, {540, 800}, 3, kTouch);
    EXPECT_EQ(player->keyPressed, kMoveCrouch);
}

TEST_F(InputWorld, APressOnAButtonIsTheButtonsAndNeverAMove) {
    RecordOnly();
    // Made after the touch reader, so it updates after it: the button must still see the press first.
    GameObject& canvas = ActiveScene().Create("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    GameObject& object = canvas.CreateChild("SkipButton");
    RectTransform::Of(object).SetSizeDelta({300, 150});
    RectTransform::Of(object).SetAnchoredPosition({300, -800});  // bottom right, at (840, 160) on the screen
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick.push_back([&clicks] { ++clicks; });
    Step();

    Tap({840, 160});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(player->keyPressed, 0) << "the click also walked";
    Swipe({840, 160}, {840, 600}, 3);
    EXPECT_EQ(player->keyPressed, 0) << "a swipe that began on the button jumped";

    // A finger on the playfield while another holds the button is a gesture of its own.
    TouchDown({840, 160}, 0);
    Step();
    Tap({540, 960}, 1);
    EXPECT_EQ(player->keyPressed, kMoveWalk);
    TouchUp({840, 160}, 0);
    Step();
    EXPECT_EQ(clicks, 2);

    // A dimmed button does not answer, and lets the press through to the game.
    player->keyPressed = 0;
    button.interactable = false;
    Tap({840, 160});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(player->keyPressed, kMoveWalk);
}

}  // namespace
}  // namespace tw::test
