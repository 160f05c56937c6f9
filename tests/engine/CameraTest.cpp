/*
 * Checks the camera's coordinate conversions and the rule that picks the main camera. Cameras are
 * built as components on fresh objects in the active scene, and the shared test world beneath the
 * fixture supplies that scene. The screen size is global state that the conversions read, so the
 * first test changes it in a loop and the fixture puts it back afterwards. Expected values are
 * worked out from the camera's position, its vertical half-extent and the screen's aspect ratio.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class CameraTest : public TestWorld {
protected:
    // Screen size outlives a single test, so leaving the last shape of the loop in place would
    // shift the pixel positions expected by tests that run later in the process.
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        TestWorld::TearDown();
    }
    Camera& MakeCamera(const char* name, Vector3 position) {
        GameObject& object = SceneManager::GetActiveScene().Create(name);
        object.transform().localPosition = position;
        return object.AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(CameraTest, MapsWorldToScreenPixelsFromTheBottomLeftOnEveryPhoneShape) {
    Camera& camera = MakeCamera("Main Camera", {3.0f, -2.0f, -10.0f});
    camera.orthographicSize = 5.0f;
    const struct {
        int w, h;
    } shapes[] = {{540, 960}, {1080, 1920}, {1080, 2160}, {1536, 2048}, {1200, 2000}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.w, shape.h);
        const float w = static_cast<float>(shape.w);
        const float h = static_cast<float>(shape.h);
        ExpectNear(camera.WorldToScreenPoint({3.0f, -2.0f}), {w / 2, h / 2}, "centre");
        ExpectNear(camera.WorldToScreenPoint({3.0f, 3.0f}), {w / 2, h}, "top edge");
        // The orthographic size is half the view's height, so the width follows from the aspect:
        // at 540 x 960 the half width is 5 * 540 / 960 = 2.8125 units.
        const float halfWidth = 5.0f * w / h;
        ExpectNear(camera.WorldToScreenPoint({3.0f - halfWidth, -7.0f}), {0, 0}, "bottom-left corner");
        ExpectNear(camera.ScreenToWorldPoint({w, h}), {3.0f + halfWidth, 3.0f}, "top-right corner");

        const Vector3 p{4.25f, -0.5f, 0.0f};
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, "round trip");
        const RectF view = camera.worldView();
        EXPECT_NEAR(view.w, 2.0f * halfWidth, 1e-4f);
        EXPECT_NEAR(view.h, 10.0f, 1e-4f);
        EXPECT_NEAR(camera.WorldToPixel({3.0f, 3.0f}).y, 0.0f, 1e-3f) << "pixels count from the top";
    }
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First", {});
    Camera& tagged = MakeCamera("Tagged", {});
    // Neither camera carries the tag yet, so the one created first wins.
    EXPECT_EQ(Camera::main(), &first);
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace tw::test
