#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class TouchReader : public Component {
public:
    // Gets one entry per touch per frame, so a phase reported in two frames would appear twice.
    std::vector<TouchPhase> seen;
    void Update() override {
        for (const Touch& t : Input::touches()) seen.push_back(t.phase);
    }
};

class Touches : public TestWorld {};

TEST_F(Touches, QuickTapStillShowsBeganThenEnded) {
    TouchReader& reader = SceneManager::GetActiveScene().Create("Reader").AddComponent<TouchReader>();
    TouchDown({100.0f, 200.0f});
    TouchUp({100.0f, 200.0f});  // both before the same frame
    // Began fills the first frame and Ended the second; the third proves that nothing follows.
    Step(3);
    EXPECT_EQ(reader.seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(Touches, MovesReportTheirDeltaAndStillFingersStandStill) {
    TouchDown({10.0f, 10.0f});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    TouchMove({15.0f, 30.0f});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is this frame's movement: (15 - 10, 30 - 10) = (5, 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5.0f, 20.0f));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2());
    TouchDown({50.0f, 50.0f}, 1);
    // The lifted finger still counts during its Ended frame, hence two touches. One step later
    // finger 1 moves to index 0, so an index does not identify a finger.
    TouchUp({15.0f, 40.0f});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(Touches, KeysGoDownAndUpInSeparateFrames) {
    KeyDown(KeyCode::Escape);
    KeyUp(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// Two modal screens over each other: the scene gets its input back only when the last one closes, and
// from the next frame on, so the key that closed it is not seen behind it.
TEST_F(Touches, HeldCapturesAreCountedAndGoWithTheirHolder) {
    auto sceneSeesKeys = [this] {
        KeyDown(KeyCode::Space);
        Step();
        const bool seen = Input::GetKeyDown(KeyCode::Space);
        KeyUp(KeyCode::Space);
        Step();
        return seen;
    };
    auto card = std::make_unique<InputHold>();
    InputHold page;
    card->Take();
    card->Take();  // twice is still one capture
    page.Take();
    EXPECT_TRUE(Input::captured());
    EXPECT_FALSE(sceneSeesKeys());

    page.Release();
    page.Release();  // a second release gives back nobody else's
    EXPECT_FALSE(page.held());
    EXPECT_TRUE(card->held());
    EXPECT_FALSE(sceneSeesKeys()) << "one screen is still up";

    card.reset();  // its owner went without closing it
    EXPECT_TRUE(Input::captured()) << "released only from the next frame";
    EXPECT_TRUE(sceneSeesKeys());
    EXPECT_FALSE(Input::captured());
}

}  // namespace
}  // namespace tw::test
