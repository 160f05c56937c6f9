/*
 * Exercises a slider running from 0 to 100 in steps of 10, driven by code and by simulated
 * touches. The fixture builds the track, fill and handle, and appends reported values to a vector.
 * Touches and layout go through the frame stepping of the interface world, so rectangles are read
 * after a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InterfaceWorld.h"
#include "engine/Slider.h"

namespace tw::test {
namespace {

// A 500 x 50 track across the screen's centre: x 290 is 0, x 790 is 100, in steps of 10.
class Sliders : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        GameObject& canvas = MakeCanvas();
        Image& track = MakeImage(canvas, "Track", {0, 0}, {500, 50});
        Image& fill = MakeImage(track.gameObject(), "Fill", {0, 0}, {0, 0});
        Image& handle = MakeImage(track.gameObject(), "Handle", {0, 0}, {20, 60});
        slider = &track.gameObject().AddComponent<Slider>();
        slider->fillRect = &fill.rectTransform();
        slider->handleRect = &handle.rectTransform();
        // Starts midway without notifying, so there is room to move both ways and the list of
        // changes starts empty.
        slider->SetValueWithoutNotify(50);
        slider->onValueChanged.push_back([this](int v) { changes.push_back(v); });
        Step();
    }

    Slider* slider = nullptr;
    std::vector<int> changes;
};

TEST_F(Sliders, StepsMoveByOneStepAndStopAtTheEnds) {
    slider->step(+1);
    EXPECT_EQ(slider->value(), 60);
    // Four of these eight steps reach 100 and the other four change nothing; likewise two of the
    // twelve below are spent at 0.
    for (int i = 0; i < 8; ++i) slider->step(+1);
    EXPECT_EQ(slider->value(), 100);
    for (int i = 0; i < 12; ++i) slider->step(-1);
    EXPECT_EQ(slider->value(), 0);
    // Only real changes are told: 60, 70 ... 100, then 90 ... 0.
    EXPECT_EQ(changes.size(), 5u + 10u);
    EXPECT_EQ(changes.back(), 0);
}

TEST_F(Sliders, ValuesAreClampedAndSnappedToTheNearestStep) {
    struct Case {
        int set;
        int expected;
    };
    // Halves round up: 44 gives 40 but 45 gives 50. Out-of-range input is clamped, so -40 gives 0.
    for (const Case c : {Case{300, 100}, Case{-40, 0}, Case{44, 40}, Case{45, 50}, Case{96, 100}, Case{0, 0}}) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
}

TEST_F(Sliders, AFingerPutsTheValueUnderItAndTheFillAndHandleFollow) {
    Tap({290 + 500 * 0.3f, 960});
    EXPECT_EQ(slider->value(), 30);
    Step();
    EXPECT_NEAR(slider->fillRect->screenRect().w, 150.0f, 0.5f);
    // The handle is 20 wide, so adding 10 to its left edge gives its centre, 290 + 150 = 440.
    EXPECT_NEAR(slider->handleRect->screenRect().x + 10.0f, 440.0f, 0.5f);

    // Dragged past the right end it stops at the top; a non-interactable slider ignores fingers.
    Swipe({440, 960}, {1000, 960}, 4);
    EXPECT_EQ(slider->value(), 100);
    slider->interactable = false;
    // At x 300 an active slider would drop to about 0, so staying at 100 proves the tap was
    // ignored.
    Tap({300, 960});
    EXPECT_EQ(slider->value(), 100);
}

}  // namespace
}  // namespace tw::test
