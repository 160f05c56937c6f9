#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "InterfaceWorld.h"
#include "engine/FocusNavigator.h"
#include "engine/FocusScope.h"
#include "engine/Input.h"
#include "engine/Mask.h"
#include "engine/Scrollbar.h"
#include "engine/Slider.h"

namespace tw::test {
namespace {

/// A page of five buttons in a cross, 400 units apart, on a 1080 x 1920 screen, a focus ring
/// over it, and click counters.
class FocusRing : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        canvas = &MakeCanvas("Canvas");
        scope = &canvas->AddComponent<FocusScope>();
        const struct {
            const char* name;
            Vector2 at;
        } kCross[] = {{"C", {0, 0}}, {"U", {0, 400}}, {"D", {0, -400}}, {"L", {-400, 0}}, {"R", {400, 0}}};
        for (const auto& b : kCross) buttons[b.name] = &MakeButton(*canvas, b.name, b.at, {200, 120}, clicks[b.name]);
        scope->firstSelected = buttons["C"];
        GameObject& ring = scene().Create("FocusNavigator");
        RectTransform::Of(ring);
        ring.AddComponent<Canvas>().sortingOrder = 50;
        navigator = &ring.AddComponent<FocusNavigator>();
        Step();
    }

    GameObject* Ring() const { return navigator->gameObject().FindChild("FocusRing"); }

    std::string Focused() const {
        Component* c = navigator->focused();
        return c ? c->gameObject().name() : "";
    }

    GameObject* canvas = nullptr;
    FocusScope* scope = nullptr;
    FocusNavigator* navigator = nullptr;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(FocusRing, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
    std::vector<FocusDirection> edges;
    scope->onEdge = [&](FocusDirection d) { edges.push_back(d); };
    ASSERT_EQ(Focused(), "C") << "the page opens on the button it names";
    const struct {
        KeyCode key;
        const char* to;
    } walk[] = {
        {KeyCode::Right, "R"}, {KeyCode::Right, "R"},  // nothing further right: the edge
        {KeyCode::Left, "C"},  {KeyCode::Left, "L"},   // C lies between, so L is not reached at once
        {KeyCode::Up, "U"},                            // 400 up and 400 across: still "up"
        {KeyCode::Down, "C"},                          // straight below beats L, as near but aside
        {KeyCode::Down, "D"},  {KeyCode::Up, "C"},
    };
    for (const auto& w : walk) {
        PressKey(w.key);
        EXPECT_EQ(Focused(), w.to) << "after key " << static_cast<int>(w.key);
    }
    EXPECT_EQ(edges, std::vector<FocusDirection>{FocusDirection::Right});
}

TEST_F(FocusRing, EnterAndSpacePressTheFocusedButtonAndTheRingSurroundsIt) {
    PressKey(KeyCode::Return);
    PressKey(KeyCode::Down);
    PressKey(KeyCode::Space);
    EXPECT_EQ(clicks["C"], 1);
    EXPECT_EQ(clicks["D"], 1);
    EXPECT_TRUE(FocusNavigator::ClaimsKeys());

    GameObject* ring = Ring();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->activeInHierarchy());
    const RectF around = RectTransform::Of(*ring).screenRect();
    const RectF button = RectTransform::Of(buttons["D"]->gameObject()).screenRect();
    EXPECT_LT(around.x, button.x);
    EXPECT_LT(around.y, button.y);
    EXPECT_GT(around.xMax(), button.xMax());
    EXPECT_GT(around.yMax(), button.yMax());
}

TEST_F(FocusRing, HiddenLockedCoveredAndClippedButtonsAreSkipped) {
    // Each way of putting R out of reach: Right from C must then find R2 beyond it.
    const struct {
        const char* how;
        std::function<void()> block;
    } cases[] = {
        {"hidden", [this] { buttons["R"]->gameObject().SetActive(false); }},
        {"locked", [this] { buttons["R"]->interactable = false; }},
        {"covered",
         [this] { MakeImage(*canvas, "Cover", {400, 0}, {220, 140}); }},
        {"off the screen", [this] { RectTransform::Of(buttons["R"]->gameObject()).SetAnchoredPosition({700, 0}); }},
        {"clipped",
         [this] {
             // Inside a mask that shows only the left half of the screen.
             GameObject& window = MakeElement(*canvas, "Window", {-270, 0}, {540, 1920});
             window.AddComponent<Mask>();
             buttons["R"]->gameObject().SetParent(&window, true);
         }},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        int far = 0;
        MakeButton(*canvas, "R2", {300, 300}, {100, 100}, far);
        c.block();
        Step();
        PressKey(KeyCode::Right);
        EXPECT_EQ(Focused(), "R2") << c.how;
        PressKey(KeyCode::Return);
        EXPECT_EQ(clicks["R"], 0) << c.how;
    }
}

TEST_F(FocusRing, AModalPanelHoldsTheRingUntilItClosesThenTheRingComesBack) {
    PressKey(KeyCode::Right);
    ASSERT_EQ(Focused(), "R");

    GameObject& panel = MakeElement(*canvas, "Panel", {0, 0}, {700, 400});
    auto& modal = panel.AddComponent<FocusScope>();
    modal.modal = true;
    int yes = 0, no = 0;
    MakeButton(panel, "Yes", {-150, 0}, {200, 120}, yes);
    modal.firstSelected = &MakeButton(panel, "No", {150, 0}, {200, 120}, no);
    Step();
    EXPECT_EQ(Focused(), "No");
    // A later plain scope does not take the ring from an open modal one either.
    GameObject& other = MakeCanvas("Later", 5);
    other.AddComponent<FocusScope>();
    int later = 0;
    MakeButton(other, "Far", {0, 800}, {200, 120}, later);
    for (KeyCode key : {KeyCode::Up, KeyCode::Down, KeyCode::Right, KeyCode::Left, KeyCode::Left}) PressKey(key);
    EXPECT_EQ(Focused(), "Yes") << "nothing outside the panel is ever focused";
    PressKey(KeyCode::Return);
    EXPECT_EQ(yes, 1);

    other.SetActive(false);
    panel.SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "R") << "back where it was before the panel";
}

TEST_F(FocusRing, TheMouseHidesTheRingAndTheFirstKeyActsOnlyWhereTheRingIsPlain) {
    // What happened before the key: the ring's place, and whether the key does what it says at once.
    const struct {
        const char* how;
        std::function<void()> before;
        const char* focusedAfterRight;
    } cases[] = {
        {"the mouse touched nothing, the ring on the page's first choice", [this] { Tap({540, 200}); }, "R"},
        {"the mouse pressed a button", [this] { Tap({540 - 400, 960}); }, "C"},
        {"keys moved the ring, then the mouse touched nothing",
         [this] {
             PressKey(KeyCode::Up);
             Tap({540, 200});
         },
         "U"},
        {"the mouse, then another key (Escape)",
         [this] {
             Tap({540, 200});
             PressKey(KeyCode::Escape);
         },
         "C"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        EXPECT_TRUE(navigator->ringVisible());
        c.before();
        EXPECT_FALSE(navigator->ringVisible()) << c.how;
        EXPECT_FALSE(Ring()->activeSelf()) << c.how;
        PressKey(KeyCode::Right);
        EXPECT_TRUE(navigator->ringVisible()) << c.how;
        EXPECT_EQ(Focused(), c.focusedAfterRight) << c.how;
    }
    // A click still works as before and is not doubled by the ring.
    Tap({540 + 400, 960});
    EXPECT_EQ(clicks["R"], 1);
    // Enter right after the mouse pressed R presses R again, with the ring shown on it.
    PressKey(KeyCode::Return);
    EXPECT_EQ(clicks["R"], 2);
    EXPECT_TRUE(navigator->ringVisible());
    // The mouse, then Escape, then Enter: the ring only shows; nothing is pressed unseen.
    Tap({540, 200});
    PressKey(KeyCode::Escape);
    PressKey(KeyCode::Return);
    EXPECT_EQ(clicks["R"], 2);
    EXPECT_TRUE(navigator->ringVisible());
}

TEST_F(FocusRing, EnterOnAnElementTheRingWasNeverDrawnOnOnlyShowsItThere) {
    // A page that opens in the very frame Enter goes down: its first choice was never seen ringed.
    GameObject& panel = MakeElement(*canvas, "Panel", {0, 0}, {700, 400});
    panel.SetActive(false);
    auto& modal = panel.AddComponent<FocusScope>();
    modal.modal = true;
    int ok = 0;
    modal.firstSelected = &MakeButton(panel, "Ok", {0, 0}, {200, 120}, ok);
    panel.SetActive(true);
    PressKey(KeyCode::Return);
    EXPECT_EQ(Focused(), "Ok");
    EXPECT_EQ(ok, 0) << "pressed before the player could see where the ring was";
    PressKey(KeyCode::Return);
    EXPECT_EQ(ok, 1);
}

TEST_F(FocusRing, ASettlingPanelTakesNoKeyAndNoFingerUntilItsTimeIsOut) {
    GameObject& panel = MakeElement(*canvas, "Panel", {0, 0}, {900, 400});
    auto& modal = panel.AddComponent<FocusScope>();
    modal.modal = true;
    modal.settleSeconds = 0.7f;
    int again = 0, home = 0;
    modal.firstSelected = &MakeButton(panel, "Again", {-200, 0}, {200, 120}, again);
    MakeButton(panel, "Home", {200, 0}, {200, 120}, home);
    panel.SetActive(false);
    Step();
    panel.SetActive(true);
    // Space held through the opening, Enter, arrows and clicks while it settles: none of them counts.
    KeyDown(KeyCode::Space);
    Step();
    for (KeyCode key : {KeyCode::Return, KeyCode::Right, KeyCode::Return}) PressKey(key);
    Tap({540 - 200, 960});
    TouchDown({540 + 200, 960});
    StepSeconds(0.4f);
    EXPECT_TRUE(modal.Settling());
    StepSeconds(0.35f);
    EXPECT_FALSE(modal.Settling());
    TouchUp({540 + 200, 960});  // came down while it settled: no click
    Step();
    KeyUp(KeyCode::Space);
    Step();
    EXPECT_EQ(again, 0);
    EXPECT_EQ(home, 0);
    EXPECT_EQ(Focused(), "Again") << "the arrows did not move the ring either";
    // Released and pressed again, the key counts; so does a fresh click.
    PressKey(KeyCode::Space);
    EXPECT_EQ(again, 1);
    Tap({540 + 200, 960});
    EXPECT_EQ(home, 1);
    // Closed and opened again, it settles again.
    panel.SetActive(false);
    Step();
    panel.SetActive(true);
    Step();
    PressKey(KeyCode::Return);
    EXPECT_EQ(again, 1);
}

TEST_F(FocusRing, NoScopeLeavesTheKeysToTheGame) {
    scope->SetEnabled(false);
    Step();
    EXPECT_FALSE(FocusNavigator::ClaimsKeys());
    PressKey(KeyCode::Return);
    EXPECT_EQ(clicks["C"], 0);
    EXPECT_FALSE(Ring()->activeSelf());
}

TEST_F(FocusRing, ASliderTakesLeftAndRightAsStepsWhileFocused) {
    Image& track = MakeImage(*canvas, "Volume", {0, -800}, {600, 80});
    auto& bar = track.gameObject().AddComponent<Scrollbar>();
    GameObject& area = track.gameObject().CreateChild("Sliding Area");
    RectTransform::Of(area).SetAnchors({0, 0}, {1, 1});
    Image& handle = area.CreateChild("Handle").AddComponent<Image>();
    bar.handleRect = &handle.rectTransform();
    bar.numberOfSteps = 11;
    bar.SetValue(0.5f);
    Step();
    PressKey(KeyCode::Down);
    PressKey(KeyCode::Down);
    ASSERT_EQ(Focused(), "Volume");
    PressKey(KeyCode::Right);
    EXPECT_NEAR(bar.value(), 0.6f, 1e-4);
    PressKey(KeyCode::Left);
    PressKey(KeyCode::Left);
    EXPECT_NEAR(bar.value(), 0.4f, 1e-4);
    EXPECT_EQ(Focused(), "Volume") << "Left and Right changed the value, not the focus";
    PressKey(KeyCode::Up);
    EXPECT_EQ(Focused(), "D");
}

// The settings page's volume control is a Slider: the ring stops on it and steps it the same way.
TEST_F(FocusRing, AVolumeSliderTakesLeftAndRightAsStepsWhileFocused) {
    Image& track = MakeImage(*canvas, "Volume", {0, -800}, {600, 80});
    track.raycastTarget = true;
    auto& slider = track.gameObject().AddComponent<Slider>();
    slider.SetValueWithoutNotify(50);
    Step();
    PressKey(KeyCode::Down);
    PressKey(KeyCode::Down);
    ASSERT_EQ(Focused(), "Volume");
    PressKey(KeyCode::Right);
    EXPECT_EQ(slider.value(), 60);
    PressKey(KeyCode::Left);
    PressKey(KeyCode::Left);
    EXPECT_EQ(slider.value(), 40);
    EXPECT_EQ(Focused(), "Volume");
    PressKey(KeyCode::Up);
    ASSERT_EQ(Focused(), "D");
    slider.interactable = false;
    PressKey(KeyCode::Down);
    EXPECT_EQ(Focused(), "D") << "a slider that takes no finger takes no focus either";
}

}  // namespace
}  // namespace tw::test
