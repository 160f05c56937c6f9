/*
 * Checks how canvases and the elements under them turn into draw calls and into touch hits. The
 * scaler and canvas size tests compare numbers directly; each of the others builds a small scene
 * with the InterfaceWorld helpers, draws it into a RecordingContext and compares the recorded
 * calls by order, kind, rectangle, colour or bitmap. A change to an element shows in the next
 * Draw, so several tests alter one scene and draw again. Recorded rectangles are in screen pixels
 * with y from the top, while Raycast points have y from the bottom. Unless a test sets another
 * screen size, positions assume 1080 x 1920, so an element at {0, 0} is centred on 540, 960.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "InterfaceWorld.h"
#include "engine/Blur.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Text.h"

namespace tw::test {
namespace {

// Compares side by side with non-fatal checks, so one bad rectangle reports each wrong side and
// the test goes on. A failure names the line in here, which is why table-driven callers add a
// SCOPED_TRACE.
void ExpectRect(const RectF& actual, const RectF& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

// Makes a checkerboard, black where x + y is even. The detail matters to the blur test, since a
// flat colour could look the same blurred or not.
std::shared_ptr<const Sprite> MakeSprite(int width, int height) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(width, height, "art"));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    return Sprite::Create(bitmap);
}

TEST(CanvasScaler, BlendsWidthAndHeightMatchInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // The reference is 1080 x 1920. A match of 0 takes the width ratio and 1 the height ratio:
    // 1536 x 2048 gives 1536 / 1080 = 1.42222 or 2048 / 1920 = 1.06667. In between, the logarithms
    // are blended: ratios 2 and 1 at 0.5 give 2 to the power 0.5, about 1.41421.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2160}, 0.0f, 1.0f},
        {{1080, 2160}, 1.0f, 1.125f},
        {{1536, 2048}, 0.0f, 1.42222f},
        {{1536, 2048}, 1.0f, 1.06667f},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // a linear blend would give 1.5
        {{2160, 1920}, 3.0f, 1.0f},             // the match is clamped to 0..1
        {{0, 1920}, 0.0f, 1.0f},                // no screen yet: a finite scale
    };
    // One scaler serves all the cases without a canvas or a scene, as ScaleFactorFor is given the
    // screen size and each case sets the match first.
    CanvasScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.scale, 1e-4f);
    }
}

class CanvasDrawing : public InterfaceWorld {};

TEST_F(CanvasDrawing, CanvasCoversTheScreenInReferenceUnits) {
    Screen::SetSize(1536, 2048);
    GameObject& object = MakeCanvas();
    // Matching the height gives a scale of 2048 / 1920 = 1.06667, so the canvas is 1536 / 1.06667
    // = 1440 units wide and 1920 high. Multiplied back by the scale it must cover the whole screen
    // again.
    object.GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
    Canvas& canvas = *object.GetComponent<Canvas>();
    EXPECT_NEAR(canvas.size().x, 1440.0f, 0.01f);
    EXPECT_NEAR(canvas.size().y, 1920.0f, 0.01f);
    ExpectRect(RectTransform::Of(object).screenRect(), {0, 0, 1536, 2048}, 0.05f);
}

TEST_F(CanvasDrawing, DrawsCanvasesBySortingOrderAndElementsInHierarchyOrder) {
    const Color a1{1, 0, 0}, a2{0, 1, 0}, b1{0, 0, 1}, hidden{1, 1, 0}, disabled{0, 1, 1};
    // The canvas with the higher sorting order is made first, so drawing in order of creation
    // would put A1 before B1 and fail.
    GameObject& front = MakeCanvas("Front", 5);
    GameObject& back = MakeCanvas("Back", -1);
    MakeImage(front, "A1", {0, 0}, {10, 10}, a1);
    // Two ways of not being drawn are covered: an inactive object here, and a disabled component
    // on an active object below. Both sit between A1 and A2, so they must drop out without
    // disturbing the order of the rest.
    MakeImage(front, "Hidden", {0, 0}, {10, 10}, hidden).gameObject().SetActive(false);
    Image& off = MakeImage(front, "Disabled", {0, 0}, {10, 10}, disabled);
    off.SetEnabled(false);
    MakeImage(front, "A2", {0, 0}, {10, 10}, a2);
    MakeImage(back, "B1", {0, 0}, {10, 10}, b1);

    RecordingContext context;
    const auto calls = context.Draw();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].color, b1);
    EXPECT_EQ(calls[1].color, a1);
    EXPECT_EQ(calls[2].color, a2);

    // Disabling the canvas takes both of its images out and leaves only B1 from the other one.
    front.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(context.Draw().size(), 1u);
}

TEST_F(CanvasDrawing, MaskClipsItsChildrenAndTheClipFollowsTheMask) {
    GameObject& canvas = MakeCanvas();
    Image& page = MakeImage(canvas, "Page", {0, 0}, {200, 300});
    page.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    // Content is three times as wide as the page and centred on it, so it spans x 240..840 while
    // the mask lets through 440..640.
    Image& content = MakeImage(page.gameObject(), "Content", {0, 0}, {600, 300}, Color{1, 0, 0});

    RecordingContext context;
    auto calls = context.Draw();
    ASSERT_EQ(calls.size(), 3u);  // push, content, pop: the mask's own graphic is hidden
    EXPECT_EQ(calls[0].kind, "push");
    ExpectRect(calls[0].rect, {440, 810, 200, 300});
    EXPECT_EQ(calls[1].color, content.color);
    EXPECT_EQ(calls[2].kind, "pop");

    // A page turn: the mask slides left while its content is held still on screen.
    page.transform().localPosition.x -= 150.0f;
    // Content is a child of the page and moves with it, so the opposite shift is needed to hold it
    // at x 240 while the clip goes from 440 to 290.
    content.transform().localPosition.x += 150.0f;
    calls = context.Draw();
    ASSERT_EQ(calls.size(), 3u);
    ExpectRect(calls[0].rect, {290, 810, 200, 300});
    ExpectRect(calls[1].rect, {240, 810, 600, 300});

    // Touches follow the clip too: the content is not hit where the mask cuts it away.
    EXPECT_EQ(EventSystem::Raycast({400, 960}), &content);
    EXPECT_EQ(EventSystem::Raycast({600, 960}), nullptr);
}

TEST_F(CanvasDrawing, ShapedMaskClipsBandByBandToItsSpritesOpaquePart) {
    GameObject& canvas = MakeCanvas();
    Image& page = MakeImage(canvas, "Page", {0, 0}, {200, 300});
    // Top row opaque on its right half only, bottom row all across.
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(4, 2, "shape"));
    for (int x = 0; x < 4; ++x) {
        bitmap->SetPixel(x, 0, x >= 2 ? Color::white() : Color{1, 1, 1, 0});
        bitmap->SetPixel(x, 1, Color::white());
    }
    page.sprite = Sprite::Create(bitmap);
    // Without this the page could take the touch itself, and a hit where its sprite is clear would
    // no longer show whether the content was cut away there.
    page.raycastTarget = false;
    Mask& mask = page.gameObject().AddComponent<Mask>();
    mask.showMaskGraphic = false;
    mask.clipToSpriteShape = true;
    Image& content = MakeImage(page.gameObject(), "Content", {0, 0}, {200, 300}, Color{1, 0, 0});

    RecordingContext context;
    auto calls = context.Draw();
    // Each band gives push, content, pop, so the second band's push is at index 3. The 4 x 2
    // bitmap is stretched over 200 x 300, making a pixel 50 wide and 150 high: the top row's
    // opaque half starts at 440 + 2 * 50 = 540.
    ASSERT_EQ(calls.size(), 6u);  // the content once per band
    EXPECT_EQ(calls[0].kind, "push");
    ExpectRect(calls[0].rect, {540, 810, 100, 150});
    EXPECT_EQ(calls[3].kind, "push");
    ExpectRect(calls[3].rect, {440, 960, 200, 150});
    // Raycast counts y from the bottom, so 1070 is 850 from the top and lies in the upper band,
    // where x 500 is clear and 600 opaque. The third point, at 920, is 1000 from the top, in the
    // lower band that is opaque all across.
    EXPECT_EQ(EventSystem::Raycast({500, 1070}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({600, 1070}), &content);
    EXPECT_EQ(EventSystem::Raycast({500, 920}), &content);

    // Bands of the same span are drawn as one; a mask with nothing opaque shows nothing.
    bitmap->SetPixel(0, 0, Color::white());
    bitmap->SetPixel(1, 0, Color::white());
    // A new sprite is made from the edited bitmap, so the test does not depend on an existing
    // sprite noticing changed pixels.
    page.sprite = Sprite::Create(bitmap);
    calls = context.Draw();
    ASSERT_EQ(calls.size(), 3u);
    ExpectRect(calls[0].rect, {440, 810, 200, 300});
    page.sprite = Sprite::Create(std::make_shared<Bitmap>(Bitmap::Make(4, 2, "clear")));
    EXPECT_TRUE(context.Draw().empty());
    EXPECT_EQ(EventSystem::Raycast({540, 960}), nullptr);
}

TEST_F(CanvasDrawing, FillAmountCutsThePictureFromTheFarEdge) {
    struct Case {
        const char* what;
        FillMethod method;
        FillOrigin origin;
        float fill;
        RectF source;  ///< in the 40 x 20 bitmap, rows from the top
        RectF dest;    ///< the element is 400 x 200 at x 340..740, y 860..1060 from the top
    };
    // The fill cuts source and destination by the same share, so the picture is cropped and not
    // squeezed: 0.25 of 40 pixels is 10 and of 400 units is 100. From the End the kept part starts
    // at 30 in the bitmap and at 340 + 300 = 640 on screen. For Vertical, Start is the bottom
    // edge, so half keeps rows 10..20.
    const Case cases[] = {
        {"time bar", FillMethod::Horizontal, FillOrigin::Start, 0.25f, {0, 0, 10, 20}, {340, 860, 100, 200}},
        {"from the right",
         FillMethod::Horizontal,
         FillOrigin::End,
         0.25f,
         {30, 0, 10, 20},
         {640, 860, 100, 200}},
        {"from the bottom",
         FillMethod::Vertical,
         FillOrigin::Start,
         0.5f,
         {0, 10, 40, 10},
         {340, 960, 400, 100}},
        {"full", FillMethod::Horizontal, FillOrigin::Start, 1.0f, {0, 0, 40, 20}, {340, 860, 400, 200}},
        {"over full", FillMethod::Horizontal, FillOrigin::Start, 1.7f, {0, 0, 40, 20}, {340, 860, 400, 200}},
    };
    GameObject& canvas = MakeCanvas();
    Image& bar = MakeImage(canvas, "Bar", {0, 0}, {400, 200});
    bar.sprite = MakeSprite(40, 20);
    RecordingContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets all three fill fields, so none depends on what the one before it left
        // behind.
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillAmount = c.fill;
        const auto calls = context.Draw();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, "bitmap");
        ExpectRect(calls[0].source, c.source);
        ExpectRect(calls[0].rect, c.dest);
    }

    bar.fillAmount = 0.0f;
    EXPECT_TRUE(context.Draw().empty());

    bar.sprite.reset();  // a plain block of colour fills the same way
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillOrigin = FillOrigin::Start;
    bar.fillAmount = 0.5f;
    const auto calls = context.Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "fill");
    ExpectRect(calls[0].rect, {340, 860, 200, 200});
}

TEST_F(CanvasDrawing, ImagesKeepTheSpriteAspectAndTurnWithTheirObject) {
    GameObject& canvas = MakeCanvas();
    Image& icon = MakeImage(canvas, "Icon", {0, 0}, {100, 100});
    icon.sprite = MakeSprite(20, 10);
    icon.preserveAspect = true;
    RecordingContext context;
    // A 20 x 10 sprite fits a 100 x 100 element at 100 x 50, centred: the top edge is 960 - 25 =
    // 935.
    ExpectRect(context.Draw().at(0).rect, {490, 935, 100, 50});

    icon.preserveAspect = false;
    icon.transform().localEulerAngles = {0, 0, 30};
    const auto call = context.Draw().at(0);
    EXPECT_NEAR(call.angle, 30.0f, 0.01f);
    ExpectRect(call.rect, {490, 910, 100, 100});  // the unturned rectangle, turned about its centre

    icon.transform().localEulerAngles = {};
    icon.transform().localScale = {-1, 1, 1};  // mirrored
    const auto mirrored = context.Draw().at(0);
    // A left-right mirror is the same as an upside-down flip plus a half turn, and that is how it
    // is recorded. The sign of the angle is ignored because 180 and -180 are the same turn.
    EXPECT_TRUE(mirrored.flipY);
    EXPECT_NEAR(std::abs(mirrored.angle), 180.0f, 0.01f);
}

TEST_F(CanvasDrawing, BlurMaterialDrawsACachedBlurredCopy) {
    GameObject& canvas = MakeCanvas();
    Image& background = MakeImage(canvas, "Background", {0, 0}, {100, 100});
    background.sprite = MakeSprite(50, 50);  // half a pixel of the bitmap per interface unit
    RecordingContext context;
    EXPECT_EQ(context.Draw().at(0).bitmapId, background.sprite->bitmap->id);

    background.material = 4.0f;
    // The material's radius is in interface units: 4 units at 50 / 100 pixels per unit is 2 bitmap
    // pixels.
    EXPECT_EQ(background.blurRadiusPixels(), 2);
    // The counter is shared by all blurs, so only its growth from here on is compared.
    const std::uint64_t madeBefore = Blur::made();
    const auto first = context.Draw().at(0);
    EXPECT_NE(first.bitmapId, background.sprite->bitmap->id);
    EXPECT_EQ(first.bitmap->pixels, Blur::Apply(*background.sprite->bitmap, 2).pixels);
    ExpectRect(first.source, {0, 0, 50, 50});

    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(context.Draw().at(0).bitmapId, first.bitmapId);
    // Six draws at one radius must make a single blur. The total also requires that the direct
    // Blur::Apply call above is not counted.
    EXPECT_EQ(Blur::made(), madeBefore + 1);

    background.material = 8.0f;
    EXPECT_NE(context.Draw().at(0).bitmapId, first.bitmapId);
    EXPECT_EQ(Blur::made(), madeBefore + 2);

    // A wide blur comes back at a quarter of the size: the whole of it is drawn over the same place.
    background.material = 24.0f;
    background.fillAmount = 0.5f;
    const auto wide = context.Draw().at(0);
    // A quarter of 50 is 12.5, rounded up to 13. The half fill is then taken from the small copy's
    // own width, 6.5 of 13, while the destination is still half of the element's 100 units.
    EXPECT_EQ(wide.bitmap->width, 13);
    ExpectRect(wide.source, {0, 0, 6.5f, 13});
    ExpectRect(wide.rect, {490, 910, 50, 100});
}

// A picture still being drawn elsewhere shows nothing until it arrives, never a plain box in its place.
TEST_F(CanvasDrawing, AnImageWhosePictureIsNotReadyDrawsNothingUntilItArrives) {
    GameObject& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, "Panel", {0, 0}, {100, 100});
    std::shared_ptr<const Bitmap> ready;
    // The sprite knows its size before it has a picture. The lambda reads `ready` by reference, so
    // assigning it below delivers the bitmap without touching the panel or its sprite again.
    panel.sprite = Sprite::CreateLater(50, 50, [&] { return ready; }, "Panel");
    RecordingContext context;
    EXPECT_TRUE(context.Draw().empty());
    ready = std::make_shared<const Bitmap>(Bitmap::Make(50, 50, "Panel"));
    const auto calls = context.Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].bitmapId, ready->id);
}

TEST_F(CanvasDrawing, TextSizesScaleWithTheCanvasAndBestFitShrinksLongLabels) {
    if (!Font::Available()) GTEST_SKIP() << Font::MissingMessage(FontFace::Regular);
    Screen::SetSize(540, 960);  // half the reference: half the pixels per unit
    GameObject& canvas = MakeCanvas();
    Text& title = MakeElement(canvas, "Title", {0, 0}, {800, 200}).AddComponent<Text>();
    title.text = "HI: 120";
    title.fontSize = 80;
    title.fontStyle = FontStyle::Bold;
    RecordingContext context;
    auto call = context.Draw().at(0);
    EXPECT_EQ(call.kind, "text");
    EXPECT_EQ(call.fontSize, 40);
    // At a scale of 0.5 the 800 x 200 box becomes 400 x 100 pixels around the screen centre 270,
    // 480, which puts its corner at 70, 430.
    ExpectRect(call.rect, {70, 430, 400, 100});

    title.text = "A name far too long to fit this label at its largest size";
    title.resizeTextForBestFit = true;
    title.resizeTextMinSize = 10;
    title.resizeTextMaxSize = 200;
    call = context.Draw().at(0);
    // The limits of 10 and 200 are in canvas units, so at half scale they become 5 and 100 pixels.
    // The long label must end up below the upper one, and Layout must report the very size that
    // was drawn.
    EXPECT_LT(call.fontSize, 100);
    EXPECT_GE(call.fontSize, 5);
    EXPECT_EQ(call.fontSize, title.Layout().fontSize);
}

}  // namespace
}  // namespace tw::test
