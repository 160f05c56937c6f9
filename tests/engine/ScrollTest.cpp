#include <gtest/gtest.h>

#include <vector>

#include "InterfaceWorld.h"
#include "engine/Mask.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"

namespace tw::test {
namespace {

// A 500 x 50 bar across the screen's centre (x 290..790 in touch pixels, y 960) with a handle a fifth
// of its length: the handle's centre travels 400 pixels, from x 340 at value 0 to 740 at value 1.
class Scrollbars : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        GameObject& canvas = MakeCanvas();
        Image& track = MakeImage(canvas, "CutBar", {0, 0}, {500, 50});
        bar = &track.gameObject().AddComponent<Scrollbar>();
        RectTransform& area = RectTransform::Of(track.gameObject().CreateChild("Sliding Area"));
        area.SetAnchors({0, 0}, {1, 1});
        area.SetSizeDelta({0, 0});
        Image& handle = MakeImage(area.gameObject(), "Handle", {0, 0}, {0, 0});
        handle.rectTransform().SetAnchoredPosition({0, 0});
        bar->handleRect = &handle.rectTransform();
        bar->SetSize(0.2f);
        bar->onValueChanged.push_back([this](float v) { changes.push_back(v); });
        Step();
    }

    /// Down at `fromX`, moved to `toX` in a few steps, up.
    void DragAlong(float fromX, float toX) { Swipe({fromX, 960}, {toX, 960}, 4); }

    Scrollbar* bar = nullptr;
    std::vector<float> changes;
};

TEST_F(Scrollbars, DraggingTheHandleSetsTheValueUnderTheFinger) {
    DragAlong(340, 540);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 0.5f, 1e-4f);
    const RectF handle = bar->handleRect->screenRect();
    EXPECT_NEAR(handle.x, 490.0f, 0.01f);  // centred where the finger left it
    EXPECT_NEAR(handle.w, 100.0f, 0.01f);

    // Taken off-centre, the handle keeps the finger's grip; beyond the end it stops at 1.
    DragAlong(560, 1060);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

TEST_F(Scrollbars, DirectionDecidesWhichEndIsZero) {
    struct Case {
        ScrollbarDirection direction;
        Vector2 from, to;
        float expected;
    };
    // A vertical bar: the same 500 x 50 turned upright, centre (540, 960).
    const Case cases[] = {
        {ScrollbarDirection::RightToLeft, {740, 960}, {440, 960}, 0.75f},
        {ScrollbarDirection::BottomToTop, {540, 760}, {540, 960}, 0.5f},
        {ScrollbarDirection::TopToBottom, {540, 1160}, {540, 1060}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const bool upright =
            c.direction == ScrollbarDirection::BottomToTop || c.direction == ScrollbarDirection::TopToBottom;
        bar->GetComponent<RectTransform>()->SetSizeDelta(upright ? Vector2{50, 500} : Vector2{500, 50});
        bar->direction = c.direction;
        bar->SetValue(0.0f);
        Step();
        Swipe(c.from, c.to, 4);
        EXPECT_NEAR(bar->value(), c.expected, 1e-4f);
    }
}

TEST_F(Scrollbars, NonInteractableBarsIgnoreTheFingerButNotCode) {
    bar->interactable = false;
    Step();
    DragAlong(340, 640);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(bar->handleRect->GetComponent<Image>()->drawColor(), bar->colors.disabledColor);

    bar->SetValue(bar->value() + 0.02f);  // a cut completing by itself
    EXPECT_NEAR(bar->value(), 0.02f, 1e-6f);
    ASSERT_EQ(changes.size(), 1u);
}

TEST_F(Scrollbars, TurningNonInteractableMidDragStopsTheHandle) {
    TouchDown({340, 960});
    Step();
    TouchMove({540, 960});
    Step();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    bar->interactable = false;
    TouchMove({740, 960});
    Step();
    TouchUp({740, 960});
    Step();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

TEST_F(Scrollbars, HoldingBesideTheHandlePagesTowardTheFinger) {
    TouchDown({600, 960});
    Step();
    EXPECT_NEAR(bar->value(), 0.2f, 1e-5f);
    Step(10);
    // 0.2 a frame until the handle (x 290 + 400 v .. 390 + 400 v) covers x 600: it stops at 0.6.
    EXPECT_NEAR(bar->value(), 0.6f, 1e-5f);
    TouchUp({600, 960});
    Step();
}

TEST_F(Scrollbars, ValuesAreClampedAndSnappedToSteps) {
    struct Case {
        int steps;
        float set, expected;
    };
    const Case cases[] = {
        {0, -0.5f, 0.0f}, {0, 1.5f, 1.0f}, {0, 0.37f, 0.37f}, {5, 0.3f, 0.25f}, {5, 0.9f, 1.0f}};
    for (const Case& c : cases) {
        bar->numberOfSteps = c.steps;
        bar->SetValue(c.set);
        EXPECT_NEAR(bar->value(), c.expected, 1e-6f) << c.set << " with " << c.steps << " steps";
    }
    const size_t notified = changes.size();
    bar->SetValueWithoutNotify(0.0f);
    bar->SetValue(0.0f);
    EXPECT_EQ(changes.size(), notified);
}

// A 400 x 400 view at the screen's centre (touch y 760..1160) showing the top of a 1200-unit-tall list.
class ScrollViews : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        GameObject& canvas = MakeCanvas();
        Image& view = MakeImage(canvas, "Stats", {0, 0}, {400, 400});
        view.gameObject().AddComponent<Mask>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        RectTransform& list = RectTransform::Of(view.gameObject().CreateChild("Content"));
        list.SetAnchors({0, 1}, {1, 1});
        list.SetPivot({0.5f, 1});
        list.SetSizeDelta({0, 1200});
        list.SetAnchoredPosition({0, 0});
        content = &list;
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViews, NormalizedPositionScrollsByCode) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);  // the top
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-5f);
}

TEST_F(ScrollViews, DraggingMovesTheContentWithTheFingerAndClampsAtTheEnds) {
    Swipe({540, 800}, {540, 1100}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 0.01f);
    Swipe({560, 800}, {500, 1150}, 6);  // sideways movement is ignored: the view only scrolls vertically
    EXPECT_NEAR(content->anchoredPosition().y, 650.0f, 0.01f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-5f);
    Swipe({540, 800}, {540, 1150}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 0.01f);  // the bottom of the list
    Swipe({540, 1150}, {540, 750}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 0.01f);
}

TEST_F(ScrollViews, ElasticContentSpringsBackAfterBeingPulledPastTheTop) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    TouchDown({540, 1000});
    Step();
    TouchMove({540, 800});
    Step();
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, -10.0f);
    EXPECT_GT(pulled, -200.0f);  // the pull gives less than the finger moved
    TouchUp({540, 800});
    StepSeconds(1.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollViews, AFlickCoastsAndSlowsToAStop) {
    scroll->inertia = true;
    Swipe({540, 800}, {540, 900}, 4);
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Step();
    EXPECT_GT(content->anchoredPosition().y, released);
    StepSeconds(6.0f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 800.0f);
}

TEST_F(ScrollViews, ButtonsInTheListClickOnATapButNotAtTheEndOfAScroll) {
    int clicks = 0, hiddenClicks = 0;
    GameObject& list = content->gameObject();
    // Row anchored at the list's centre: the list's centre is 600 units below the view's top.
    MakeButton(list, "Row", {0, 500}, {400, 100}, clicks);            // in view, touch y 1060
    MakeButton(list, "Hidden", {0, -300}, {400, 100}, hiddenClicks);  // below the view, touch y 260
    Step();

    Tap({540, 1060});
    EXPECT_EQ(clicks, 1);
    Swipe({540, 1060}, {540, 1110}, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 50.0f, 0.01f);
    Tap({540, 260});  // masked away
    EXPECT_EQ(hiddenClicks, 0);
}

}  // namespace
}  // namespace tw::test
