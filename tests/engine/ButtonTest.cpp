/*
 * Drives buttons with simulated touches, from the finger coming down through the raycast to the
 * onClick actions. InterfaceWorld supplies the canvas, the elements and the touch helpers, and
 * each test counts clicks through an int handed to MakeButton. Input is handled when Step runs a
 * frame, so a press and its release are put in separate frames where the state between them
 * matters. Two small components stand in for game code that reads touches or builds a canvas
 * during Update.
 */
#include <gtest/gtest.h>

#include "InterfaceWorld.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Text.h"

namespace tw::test {
namespace {

/// The game's own touch reader: counts fingers coming down, wherever they land.
class TouchCounter : public Component {
public:
    int began = 0;
    bool overInterface = false;
    void Update() override {
        for (const Touch& t : Input::touches()) {
            // Later phases of the same finger are skipped, so a tap lasting several frames counts
            // once, and overInterface keeps the answer for the latest finger to come down.
            if (t.phase != TouchPhase::Began) continue;
            ++began;
            overInterface = EventSystem::IsPointerOverGameObject(t.fingerId);
        }
    }
};

/// Builds a new canvas from its Update, once asked to.
class CanvasMaker : public Component {
public:
    bool makeNow = false;
    void Update() override {
        if (!makeNow) return;
        // Cleared first, so one request makes one canvas and not one per frame.
        makeNow = false;
        GameObject& popup = gameObject().scene()->Create("Popup");
        RectTransform::Of(popup);
        // The low order puts the new canvas beneath the button's, so it cannot take the release
        // itself.
        popup.AddComponent<Canvas>().sortingOrder = -10;
    }
};

class Buttons : public InterfaceWorld {
protected:
    // Middle of the 1080 by 1920 interface, where an element placed at {0, 0} has its centre.
    static constexpr Vector2 kCentre{540, 960};
};

TEST_F(Buttons, ATapClicksAndTheGameStillSeesTheTouch) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Play", {0, 0}, {200, 100}, clicks);
    auto& reader = scene().Create("InputManager").AddComponent<TouchCounter>();
    Step();

    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reader.began, 1);
    EXPECT_TRUE(reader.overInterface);

    // The button reaches 50 units above and below its centre, so 300 is well clear of it.
    Tap(kCentre + Vector2{0, 300});  // beside the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reader.began, 2);
    EXPECT_FALSE(reader.overInterface);
}

TEST_F(Buttons, OnlyAPressAndReleaseOnTheSameButtonClicks) {
    GameObject& canvas = MakeCanvas();
    int left = 0, right = 0;
    MakeButton(canvas, "Left", {-200, 0}, {200, 100}, left);
    MakeButton(canvas, "Right", {200, 0}, {200, 100}, right);
    Step();
    // The buttons span -300 to -100 and 100 to 300 from the centre, so neither touch point lies on
    // both.
    const Vector2 onLeft = kCentre + Vector2{-200, 0}, onRight = kCentre + Vector2{200, 0};

    TouchDown(onLeft);
    Step();
    TouchUp(onRight);
    Step();
    EXPECT_EQ(left + right, 0);

    // Sliding off and back before lifting still clicks: the release lands on the pressed button.
    TouchDown(onLeft);
    Step();
    TouchMove(onRight);
    Step();
    TouchUp(onLeft);
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
}

TEST_F(Buttons, NonInteractableButtonsAreDimmedAndIgnoreTaps) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& home = MakeButton(canvas, "Home", {0, 0}, {200, 100}, clicks);
    Image& image = *home.GetComponent<Image>();
    image.color = Color{1, 0.5f, 0, 1};
    home.interactable = false;
    Step();

    // The tint is multiplied in when the colour is asked for; image.color keeps its own value.
    EXPECT_EQ(image.drawColor(), image.color * home.colors.disabledColor);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    // Calling Click directly must obey interactable as well, not just the touch path.
    home.Click();
    EXPECT_EQ(clicks, 0);

    home.interactable = true;
    Step();
    EXPECT_EQ(image.drawColor(), image.color);  // the tint never overwrote the colour
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, PressedButtonsShowThePressedTint) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& retry = MakeButton(canvas, "Retry", {0, 0}, {200, 100}, clicks);
    Step();
    TouchDown(kCentre);
    Step();
    EXPECT_TRUE(retry.pressed());
    // The image is white, so multiplying by the tint gives the pressed colour itself.
    EXPECT_EQ(retry.GetComponent<Image>()->drawColor(), retry.colors.pressedColor);
    TouchUp(kCentre);
    Step();
    EXPECT_EQ(retry.GetComponent<Image>()->drawColor(), Color::white());
}

TEST_F(Buttons, TheTopmostRaycastTargetTakesTheTouch) {
    struct Case {
        const char* what;
        int coverSortingOrder;  ///< of a second canvas holding the cover; 0 with no second canvas
        bool coverCatches;
        bool coverActive;
        int expectedClicks;
    };
    const Case cases[] = {
        {"a panel over the button blocks it", 0, true, true, 0},
        {"a panel that catches no touches lets it through", 0, false, true, 1},
        {"a hidden panel lets it through", 0, true, false, 1},
        {"a panel on a canvas drawn above blocks it", 3, true, true, 0},
        {"a panel on a canvas drawn below does not", -3, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& canvas = MakeCanvas();
        int clicks = 0;
        MakeButton(canvas, "Button", {0, 0}, {200, 100}, clicks);
        GameObject& coverParent =
            c.coverSortingOrder != 0 ? MakeCanvas("Other", c.coverSortingOrder) : canvas;
        // On the same canvas a later element lies above an earlier one, so this cover sits over
        // the button. It fills the screen and therefore always includes the tap point.
        Image& cover = MakeImage(coverParent, "Cover", {0, 0}, {1080, 1920}, Color{0, 0, 0, 0.5f});
        cover.raycastTarget = c.coverCatches;
        cover.gameObject().SetActive(c.coverActive);
        Step();
        Tap(kCentre);
        EXPECT_EQ(clicks, c.expectedClicks);
        Destroy(canvas);
        Destroy(coverParent);
        // The Step lets the destroyed canvases go before the next case builds its own; a cover
        // left behind could catch the next tap.
        Step();
    }
}

TEST_F(Buttons, ATouchOnALabelInsideTheButtonClicksIt) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& shop = MakeButton(canvas, "Shop", {0, 0}, {300, 120}, clicks);
    Text& label = MakeElement(shop.gameObject(), "Label", {0, 0}, {280, 100}).AddComponent<Text>();
    label.text = "SHOP";
    Step();
    // The ray hits the label and not the button, so the click has to be passed up to the parent
    // that has a Button.
    ASSERT_EQ(EventSystem::Raycast(kCentre), &label);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ACanvasMadeMidFrameDoesNotLoseThatFramesTouches) {
    auto& maker = scene().Create("Maker").AddComponent<CanvasMaker>();  // updates before the canvas
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Continue", {0, 0}, {200, 100}, clicks);
    Step();
    TouchDown(kCentre);
    Step();
    maker.makeNow = true;
    // The release and the new canvas fall in the same frame, with the maker updating first, so the
    // release must survive a change in the set of canvases.
    TouchUp(kCentre);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, ActionsMayChangeTheListWhileItRuns) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& album = MakeButton(canvas, "Album", {0, 0}, {200, 100}, clicks);
    // clear() destroys the copy of this lambda held in the list, yet the next line still uses its
    // captures. The button must therefore run the actions from a copy of the list.
    album.onClick.push_back([&album, &clicks] {
        album.onClick.clear();
        album.onClick.push_back([&clicks] { clicks += 10; });
    });
    Step();
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);  // the first run used the list as it was at the click
    Tap(kCentre);
    // The second tap runs only the replacement action, 1 + 10 = 11; the counter added by
    // MakeButton went with the clear.
    EXPECT_EQ(clicks, 11);
}

}  // namespace
}  // namespace tw::test
