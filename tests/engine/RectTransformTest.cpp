/*
 * Checks how anchors, pivot, size and anchored position turn into a rectangle on screen, and back
 * again when something moves the transform directly. Elements hang under a canvas on a screen 1080
 * wide and 1920 high, and the expected rectangles are worked out by hand in pixels. Two directions
 * of y meet here: world and touch positions count upwards from the bottom, screen rectangles
 * downwards from the top. After a change of screen size or scaling, a Step has to run before the
 * layout is read.
 */
#include <gtest/gtest.h>

#include "InterfaceWorld.h"
#include "engine/RectTransform.h"

namespace tw::test {
namespace {

void ExpectRect(const RectF& actual, const RectF& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF screen;  ///< expected, top-left origin, y down
};

class RectLayout : public InterfaceWorld {};

// The parent is 400 x 200 with its centre at world (640, 1260): x 440..840, world y 1160..1360, which on
// a 1920-pixel-high screen is y 560..760 counted from the top.
TEST_F(RectLayout, PlacesChildrenByAnchorsPivotAndSize) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {615, 650, 50, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {450, 570, 380, 180}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {30, 40}, {450, 565, 30, 40}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {440, 720, 400, 30}},
        {"right edge, pivot lower-right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0},
         {0, 0},
         {100, 50},
         {740, 610, 100, 50}},
    };
    GameObject& canvas = MakeCanvas();
    GameObject& parent = MakeElement(canvas, "Parent", {100, 300}, {400, 200});
    // For the stretched case the anchors span the whole 400 x 200 parent and the size delta of -20
    // shrinks it to 380 x 180, centred, so it starts at (450, 570). For the right edge the anchor
    // is (840, 660) and the lower-right pivot puts the box left of it and above: (740, 610).
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& rt = RectTransform::Of(parent.CreateChild(c.what));
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt.screenRect(), c.screen);
    }
}

TEST_F(RectLayout, TouchPositionsCountFromTheBottomAndScreenRectsFromTheTop) {
    GameObject& canvas = MakeCanvas();
    RectTransform& corner = RectTransform::Of(canvas.CreateChild("TopLeft"));
    corner.SetAnchors({0, 1}, {0, 1});
    corner.SetPivot({0, 1});
    corner.SetSizeDelta({100, 100});
    corner.SetAnchoredPosition({0, 0});

    ExpectRect(corner.screenRect(), {0, 0, 100, 100});
    // A touch y of 1870 is 50 below the top edge. The next point, near the bottom, would pass if y
    // were not turned round.
    EXPECT_TRUE(corner.ContainsScreenPoint({50, 1870}));
    EXPECT_FALSE(corner.ContainsScreenPoint({50, 50}));
    EXPECT_NEAR(corner.transform().position().y, 1920.0f, 0.01f);  // world y is the touch y
}

TEST_F(RectLayout, AnchoredElementsFollowTheCanvasWhenTheScreenOrMatchChanges) {
    GameObject& canvas = MakeCanvas();
    RectTransform& badge = RectTransform::Of(canvas.CreateChild("Badge"));
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetSizeDelta({100, 100});
    badge.SetAnchoredPosition({-10, -10});
    ExpectRect(badge.screenRect(), {970, 10, 100, 100});

    Screen::SetSize(1080, 2160);  // taller phone, still scaled by its width
    Step();
    ExpectRect(badge.screenRect(), {970, 10, 100, 100});

    // The scale becomes 1.125, so the badge is 112.5 pixels wide with a margin of 11.25, and the
    // canvas is 1080 / 1.125 = 960 of its own units wide.
    canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;  // now by its height: 2160 / 1920
    Step();
    const float s = 1.125f;
    ExpectRect(badge.screenRect(), {1080 - 10 * s - 100 * s, 10 * s, 100 * s, 100 * s});
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->size().x, 960.0f, 0.01f);
}

TEST_F(RectLayout, DirectTransformMovesBecomeTheAnchoredPosition) {
    GameObject& canvas = MakeCanvas();
    GameObject& parent = MakeElement(canvas, "Parent", {0, 0}, {400, 200});
    RectTransform& rt = RectTransform::Of(parent.CreateChild("Child"));
    rt.SetAnchors({1, 0}, {1, 0});
    rt.SetSizeDelta({20, 20});
    rt.SetAnchoredPosition({-30, 40});

    rt.transform().localPosition.x += 50.0f;  // a tween moving the object
    EXPECT_NEAR(rt.anchoredPosition().x, 20.0f, 0.001f);
    EXPECT_NEAR(rt.anchoredPosition().y, 40.0f, 0.001f);

    // The parent grows to the right: the child stays at its moved offset from the right edge.
    RectTransform::Of(parent).SetSizeDelta({600, 200});
    // Half the parent's new width is 300, plus the moved offset of 20. Had the tween's 50 not been
    // taken into the anchored position, the resize would throw the child back to 300 - 30 = 270.
    EXPECT_NEAR(rt.transform().localPosition.x, 300.0f + 20.0f, 0.001f);
    EXPECT_NEAR(rt.anchoredPosition().x, 20.0f, 0.001f);
}

TEST_F(RectLayout, OffsetMaxMovesOnlyTheUpperRightCorner) {
    GameObject& canvas = MakeCanvas();
    RectTransform& page = RectTransform::Of(canvas.CreateChild("Credits"));
    page.SetAnchors({0, 0}, {1, 1});
    page.SetSizeDelta({0, 0});

    // Lowering the top edge by 310 leaves a height of 1920 - 310 = 1610. Size and position must
    // both change for the lower-left corner to stay where it was.
    page.SetOffsetMax({page.offsetMax().x, -310.0f});

    ExpectRect(page.screenRect(), {0, 310, 1080, 1610});
    EXPECT_NEAR(page.offsetMin().x, 0.0f, 0.001f);
    EXPECT_NEAR(page.offsetMin().y, 0.0f, 0.001f);
    EXPECT_NEAR(page.offsetMax().y, -310.0f, 0.001f);
}

TEST_F(RectLayout, ScaleAndRotationShapeTheScreenRectangle) {
    GameObject& canvas = MakeCanvas();
    RectTransform& rt = RectTransform::Of(MakeElement(canvas, "Card", {0, 0}, {100, 100}));
    rt.transform().localScale = {2, 2, 1};
    // The scale of 2 works about the central pivot: 540 - 100 = 440 and 960 - 100 = 860.
    ExpectRect(rt.screenRect(), {440, 860, 200, 200});

    rt.transform().localEulerAngles = {0, 0, 45};
    const Vector2 centre{540, 960};
    // Turned by 45 degrees, the 200-pixel square is a diamond holding points with |x| + |y| up to
    // about 141. (135, 0) is inside it though outside the unturned square; (90, 90) is the
    // reverse.
    EXPECT_TRUE(rt.ContainsScreenPoint(centre + Vector2{135, 0}));   // the turned corner reaches 141
    EXPECT_FALSE(rt.ContainsScreenPoint(centre + Vector2{90, 90}));  // the unturned corner is gone

    rt.transform().localScale = {0, 0, 1};  // a pop-up tween starting from nothing
    // A scale of zero cannot be inverted, so the hit test has to answer false without dividing by
    // it.
    EXPECT_FALSE(rt.ContainsScreenPoint(centre));
}

}  // namespace
}  // namespace tw::test
