/*
 * Draws frames into a small offscreen renderer and checks the result by reading pixels and
 * counters back. The fixture owns the renderer, hooks it into the engine and sets up one camera,
 * so a test places sprites, calls Step() to produce a frame and then samples it. The tests of
 * clips, text and text caching skip the scene and drive the RenderContext between BeginFrame and
 * EndFrame. Expected positions follow from the scale of 20 pixels per world unit, with world y
 * pointing up and pixel rows counted downwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

// The colours lie much further apart than the default tolerance of Near, so a passing check can't
// mistake one for another.
constexpr Color kBackground = Color::Hex(0x102030);
constexpr Color kRed = Color::Hex(0xFF0000);
constexpr Color kGreen = Color::Hex(0x00FF00);
constexpr Color kBlue = Color::Hex(0x0000FF);
constexpr Color kWhite = Color::Hex(0xFFFFFF);

// Returned as a pointer to const, so sprites can share the bitmap but a test can't change its
// pixels. A test that needs to repaint has to keep its own mutable Bitmap.
std::shared_ptr<const Bitmap> Solid(int w, int h, Color color) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(w, h, "solid"));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap->SetPixel(x, y, color);
    return bitmap;
}

/// Red top-left, green top-right, blue bottom-left, white bottom-right: shows every turn and mirror.
std::shared_ptr<const Bitmap> Quadrants(int size) {
    auto bitmap = std::make_shared<Bitmap>(Bitmap::Make(size, size, "quadrants"));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Row 0 is the top of the picture. With size 40, columns 0..19 are left and 20..39
            // right; an odd size would give the spare column to the right and the spare row to the
            // bottom.
            const bool right = x >= size / 2;
            const bool bottom = y >= size / 2;
            bitmap->SetPixel(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
        }
    return bitmap;
}

// Prints channels as bytes, the same scale Near compares on, so a failure message shows the very
// numbers that differed.
std::string Describe(Color c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b));
    return text;
}

::testing::AssertionResult Near(Color actual, Color expected, int tolerance = 3) {
    // One channel out by more than the tolerance is enough to fail: with 3, a red of 252 passes
    // for 255 and 251 does not. Alpha is not compared.
    auto off = [&](float a, float b) { return std::abs(Color::Byte(a) - Color::Byte(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected);
    return ::testing::AssertionSuccess();
}

/// A 100x200 offscreen screen with a camera 10 world units tall: 20 pixels per unit, world (0, 0) at
/// pixel (50, 100).
class RendererTest : public TestWorld {
protected:
    // The base class goes first, because engine() and scene() are used right after it. A null
    // renderer is a fatal failure here, and GoogleTest then skips the test body, so tests may use
    // the renderer unchecked.
    void SetUp() override {
        TestWorld::SetUp();
        renderer = Renderer::CreateOffscreen(100, 200);
        ASSERT_NE(renderer, nullptr);
        renderer->Install(engine());
        GameObject& eye = scene().Create("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        // Half the visible height in world units: 5 up and 5 down over 200 pixels gives the 20
        // pixels per unit on which the expected positions rest.
        camera->orthographicSize = 5.0f;
        camera->backgroundColor = kBackground;
    }
    // The world is torn down while the renderer installed in its engine still exists. Screen's
    // size is static, so it is put back to the defaults for whichever test runs next.
    void TearDown() override {
        TestWorld::TearDown();
        renderer.reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    Scene& scene() { return SceneManager::GetActiveScene(); }

    // The position is local: relative to the parent when one is given, otherwise a world position.
    // The returned reference belongs to the scene's object and lasts only as long as that object.
    SpriteRenderer& Place(const char* name, std::shared_ptr<const Sprite> sprite, Vector3 position,
                          GameObject* parent = nullptr) {
        GameObject& object = parent ? parent->CreateChild(name) : scene().Create(name);
        object.transform().localPosition = position;
        auto& sr = object.AddComponent<SpriteRenderer>();
        sr.sprite = std::move(sprite);
        return sr;
    }

    // Takes a whole screenshot for each call. Where many pixels are needed, take one Screenshot()
    // and read from that, as the text test does.
    Color Pixel(int x, int y) { return renderer->Screenshot().GetPixel(x, y); }

    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

TEST_F(RendererTest, DrawsSpritesAtTheirWorldPlaceThroughTheCamera) {
    // 20x20 pixels at 20 per unit: one world unit square, centred on its position.
    Place("Centre", Sprite::Create(Solid(20, 20, kRed), {}, {0.5f, 0.5f}, 20.0f), {0.0f, 0.0f});
    // Pivot at the bottom-left corner, one unit right and up: covers pixels x 70..90, y 60..80.
    Place("Corner", Sprite::Create(Solid(20, 20, kGreen), {}, {0.0f, 0.0f}, 20.0f), {1.0f, 1.0f});
    // Half the pixels per unit: twice as big (40x40), centred two units down.
    Place("Big", Sprite::Create(Solid(20, 20, kBlue), {}, {0.5f, 0.5f}, 10.0f), {0.0f, -2.0f});
    // Nothing placed so far is on the picture until a frame has run, so each change in these tests
    // is followed by a Step before pixels are read.
    Step();

    EXPECT_TRUE(Near(Pixel(50, 100), kRed));
    // Red covers x 40..60, y 90..110, so this sample is just inside its corner and the next one,
    // at x 38, just outside its left edge. Together they pin both size and place.
    EXPECT_TRUE(Near(Pixel(41, 91), kRed));
    EXPECT_TRUE(Near(Pixel(38, 100), kBackground));
    EXPECT_TRUE(Near(Pixel(71, 79), kGreen));
    EXPECT_TRUE(Near(Pixel(88, 62), kGreen));
    EXPECT_TRUE(Near(Pixel(68, 70), kBackground));
    // Two units down is row 140, so the 40x40 square covers x 30..70, y 120..160. Row 115 below
    // lies in the gap between red, ending at 110, and blue.
    EXPECT_TRUE(Near(Pixel(32, 158), kBlue));
    EXPECT_TRUE(Near(Pixel(50, 115), kBackground));

    // Following the camera moves everything the other way.
    camera->transform().localPosition = {1.0f, 0.0f, -10.0f};
    Step();
    // With the camera one unit to the right, world x 0 lands at 50 - 20 = 30, and red now ends at
    // column 40.
    EXPECT_TRUE(Near(Pixel(30, 100), kRed));
    EXPECT_TRUE(Near(Pixel(50, 100), kBackground));
    EXPECT_EQ(renderer->spritesDrawnLastFrame(), 3);
}

// Three squares lie on the same spot, so the centre pixel shows whichever was drawn last. The test
// then removes the top one step by step, and each removal must uncover the next in order.
TEST_F(RendererTest, HigherSortingOrdersCoverLowerOnesAndEqualOrdersFollowTheHierarchy) {
    auto square = [](Color c) { return Sprite::Create(Solid(20, 20, c), {}, {0.5f, 0.5f}, 20.0f); };
    GameObject& group = scene().Create("Group");
    SpriteRenderer& red = Place("Red", square(kRed), {}, &group);
    // Red and blue share order 1 while green keeps the default. Green sits after the group in the
    // hierarchy, so its staying hidden shows that the order counts before the hierarchy does.
    red.sortingOrder = 1;
    SpriteRenderer& green = Place("Green", square(kGreen), {});
    SpriteRenderer& blue = Place("Blue", square(kBlue), {}, &group);
    blue.sortingOrder = 1;

    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), kBlue)) << "same order: later in the hierarchy on top";
    // Blue drops below green's default order, which leaves red on top, then green, then blue: the
    // sequence the following checks uncover.
    blue.sortingOrder = -1;
    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), kRed));
    red.SetEnabled(false);
    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), kGreen));
    green.gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), kBlue));
    // Blue's own object is still active here; switching off its parent must be enough to hide it.
    group.SetActive(false);
    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), kBackground));
}

// Each case gives the colours expected in the four corners of the turned picture. As the four
// quarters differ, a turn can't pass for a mirror image.
TEST_F(RendererTest, TurnsAndMirrorsSpritesAboutTheirPivot) {
    SpriteRenderer& sr = Place("Quad", Sprite::Create(Quadrants(40), {}, {0.5f, 0.5f}, 20.0f), {});
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 scale;
        bool flipX;
        bool flipY;
        Color topLeft, topRight, bottomLeft, bottomRight;
    };
    const Vector3 one = Vector3::one();
    // A positive z angle turns counter-clockwise, so at 90 the green top-right quarter arrives at
    // the top left. Half a turn about y looks like flipX, and a negative x scale together with
    // flipX cancels out to the plain picture.
    const Case cases[] = {
        {"plain", {}, one, false, false, kRed, kGreen, kBlue, kWhite},
        {"flipX", {}, one, true, false, kGreen, kRed, kWhite, kBlue},
        {"flipY", {}, one, false, true, kBlue, kWhite, kRed, kGreen},
        {"both flips", {}, one, true, true, kWhite, kBlue, kGreen, kRed},
        {"90 counter-clockwise", {0, 0, 90}, one, false, false, kGreen, kWhite, kRed, kBlue},
        {"180", {0, 0, 180}, one, false, false, kWhite, kBlue, kGreen, kRed},
        {"negative x scale", {}, {-1, 1, 1}, false, false, kGreen, kRed, kWhite, kBlue},
        {"turned about y", {0, 180, 0}, one, false, false, kGreen, kRed, kWhite, kBlue},
        {"negative x scale, flipX", {}, {-1, 1, 1}, true, false, kRed, kGreen, kBlue, kWhite},
    };
    for (const Case& c : cases) {
        // All four settings are written on each pass, so nothing carries over from the case
        // before.
        sr.transform().localEulerAngles = c.euler;
        sr.transform().localScale = c.scale;
        sr.flipX = c.flipX;
        sr.flipY = c.flipY;
        Step();
        // The 40x40 picture covers pixels 30..70 by 80..120.
        EXPECT_TRUE(Near(Pixel(40, 90), c.topLeft)) << c.name;
        // The samples are the centres of the 20x20 quarters, ten pixels from the nearest colour
        // border, so filtering at the edges can't affect them.
        EXPECT_TRUE(Near(Pixel(60, 90), c.topRight)) << c.name;
        EXPECT_TRUE(Near(Pixel(40, 110), c.bottomLeft)) << c.name;
        EXPECT_TRUE(Near(Pixel(60, 110), c.bottomRight)) << c.name;
    }

    // An off-centre pivot stays put under a flip: the picture swings to its other side.
    sr.transform().localEulerAngles = {};
    sr.transform().localScale = one;
    sr.flipX = false;
    // The pivot is the middle of the left edge, so the square covers x 50..70. Flipped about that
    // pivot it covers 30..50, which is why the two samples trade colours.
    sr.sprite = Sprite::Create(Solid(20, 20, kRed), {}, {0.0f, 0.5f}, 20.0f);
    Step();
    EXPECT_TRUE(Near(Pixel(60, 100), kRed));
    EXPECT_TRUE(Near(Pixel(40, 100), kBackground));
    sr.flipX = true;
    Step();
    EXPECT_TRUE(Near(Pixel(40, 100), kRed));
    EXPECT_TRUE(Near(Pixel(60, 100), kBackground));
}

// The tint multiplies the picture, and white pixels make the product equal to the tint itself. At
// alpha 0.5 over black, (0, 1, 1) comes out as 0.5 * (0, 1, 1) + 0.5 * 0 = (0, 0.5, 0.5).
TEST_F(RendererTest, TintsByTheRendererColourAndBlendsByItsAlpha) {
    camera->backgroundColor = Color::black();
    SpriteRenderer& sr = Place("White", Sprite::Create(Solid(20, 20, kWhite), {}, {0.5f, 0.5f}, 20.0f), {});
    sr.color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), Color(1.0f, 0.5f, 0.0f)));
    sr.color = Color(0.0f, 1.0f, 1.0f, 0.5f);
    Step();
    EXPECT_TRUE(Near(Pixel(50, 100), Color(0.0f, 0.5f, 0.5f)));
}

TEST_F(RendererTest, DrawsARegionOfASharedBitmap) {
    // Both sprites hold the same bitmap and differ only in their rectangle, whose y is counted
    // from the top: {20, 20, 20, 20} is the white quarter.
    std::shared_ptr<const Bitmap> atlas = Quadrants(40);
    // The atlas's bottom-right quarter only.
    Place("White", Sprite::Create(atlas, {20, 20, 20, 20}, {0.5f, 0.5f}, 20.0f), {-1.0f, 0.0f});
    Place("Red", Sprite::Create(atlas, {0, 0, 20, 20}, {0.5f, 0.5f}, 20.0f), {1.0f, 0.0f});
    Step();
    EXPECT_TRUE(Near(Pixel(30, 100), kWhite));
    // Two pixels in from the corner of the square at x 20..40, y 90..110. A rectangle a few pixels
    // off would let a neighbouring quarter show here.
    EXPECT_TRUE(Near(Pixel(22, 92), kWhite));
    EXPECT_TRUE(Near(Pixel(70, 100), kRed));
    EXPECT_TRUE(Near(Pixel(78, 108), kRed));
    EXPECT_EQ(renderer->context().cachedPictureBytes(), 0u) << "drawn unscaled from the shared bitmap itself";
}

TEST_F(RendererTest, NestedClipsIntersect) {
    RenderContext& context = renderer->context();
    // Clips are pushed and popped inside one frame, and each PushClip needs its own PopClip. The
    // pixels are read only after EndFrame.
    context.BeginFrame(0.0);
    context.FillRect({0, 0, 100, 200}, Color::black());
    context.PushClip({10, 10, 50, 50});
    context.PushClip({30, 40, 50, 50});
    // The outer clip spans x 10..60, y 10..60 and the inner x 30..80, y 40..90. Their overlap is x
    // 30..60, y 40..60, hence a width of 30 and a height of 20.
    EXPECT_EQ(context.clip(), RectF(30, 40, 30, 20));
    context.FillRect({0, 0, 100, 200}, kRed);
    context.PopClip();
    context.FillRect({0, 0, 100, 20}, kGreen);  // only rows 10..20 of the outer clip
    context.PopClip();
    // With both clips popped the whole screen is open again, and the blue strip at the bottom,
    // outside both former clips, proves that drawing follows.
    EXPECT_EQ(context.clip(), RectF(0, 0, 100, 200));
    context.FillRect({0, 190, 100, 10}, kBlue);
    context.EndFrame();

    // Far edges are exclusive: pixel (30, 40) is the first one inside and (59, 59) the last, while
    // column 60, row 60 and column 29 must stay black.
    EXPECT_TRUE(Near(Pixel(30, 40), kRed));
    EXPECT_TRUE(Near(Pixel(59, 59), kRed));
    EXPECT_TRUE(Near(Pixel(60, 45), Color::black()));
    EXPECT_TRUE(Near(Pixel(45, 60), Color::black()));
    EXPECT_TRUE(Near(Pixel(29, 45), Color::black()));
    EXPECT_TRUE(Near(Pixel(15, 15), kGreen));
    EXPECT_TRUE(Near(Pixel(15, 5), Color::black()));
    EXPECT_TRUE(Near(Pixel(70, 15), Color::black()));
    EXPECT_TRUE(Near(Pixel(90, 195), kBlue));
}

/// The bounding box of pixels close to `color`, as x, y, w, h (w 0 when there are none).
RectF BoundsOf(const Bitmap& shot, Color color, RectF within) {
    // The start values lose against the first match, and right stays -1 when there is none, which
    // is the test for an empty result below.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = static_cast<int>(within.y); y < static_cast<int>(within.yMax()); ++y)
        for (int x = static_cast<int>(within.x); x < static_cast<int>(within.xMax()); ++x)
            if (Near(shot.GetPixel(x, y), color, 40)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    // The bounds found are inclusive, so one is added: a single matching pixel at x 5 gives a
    // width of 1, not 0.
    return RectF(left, top, right - left + 1, bottom - top + 1);
}

// Compares where the ink landed, not exact glyph shapes, so the limits leave room for the font's
// own spacing. The two labels use different colours and separate search areas, which lets one
// frame test both alignments.
TEST_F(RendererTest, DrawsTextInItsColourPlacedInItsBox) {
    RenderContext& context = renderer->context();
    TextStyle style;
    style.fontSize = 20;
    style.face = FontFace::Bold;
    style.alignment = TextAnchor::MiddleCenter;
    const RectF box{10, 50, 80, 60};
    context.BeginFrame(0.0);
    context.FillRect({0, 0, 100, 200}, Color::black());
    context.DrawText("Go", style, box, kRed);
    style.alignment = TextAnchor::LowerRight;
    context.DrawText("Go", style, {0, 120, 100, 80}, kGreen);
    context.EndFrame();

    const Bitmap shot = renderer->Screenshot();
    const RectF red = BoundsOf(shot, kRed, {0, 0, 100, 120});
    ASSERT_FALSE(red.empty()) << "no red text drawn";
    EXPECT_NEAR(red.center().x, box.center().x, 3.0f);
    EXPECT_NEAR(red.center().y, box.center().y, 4.0f);
    EXPECT_GT(red.w, 15.0f);
    const RectF green = BoundsOf(shot, kGreen, {0, 120, 100, 80});
    ASSERT_FALSE(green.empty()) << "no green text drawn";
    // The box fills the bottom 80 rows, so ink right of column 50 and below row 175 can only come
    // from alignment to its lower right corner.
    EXPECT_GT(green.x, 50.0f);
    EXPECT_GT(green.y, 175.0f);
    EXPECT_LE(green.xMax(), 100.0f);
}

// Follows textures through being made, reused, freed and made again. texturesMade() is a running
// total, while size() tells how many are held now.
TEST_F(RendererTest, MakesEachTextureOnceAndFreesTheUnusedOnes) {
    // Textures are SDL's renderer's path; the software path blits the bitmaps themselves.
    renderer->context().SetSoftwareTarget(nullptr);
    // Fifty objects draw this one sprite and a further object draws a second, so ten frames must
    // make two textures, not one for each object or frame.
    auto shared = Sprite::Create(Solid(8, 8, kRed), {}, {0.5f, 0.5f}, 20.0f);
    GameObject& crowd = scene().Create("Crowd");
    for (int i = 0; i < 50; ++i) Place("One", shared, {static_cast<float>(i % 5) - 2.0f, 0.0f}, &crowd);
    SpriteRenderer& other = Place("Other", Sprite::Create(Solid(8, 8, kBlue), {}, {0.5f, 0.5f}, 20.0f), {0, 3});
    Step(10);
    TextureCache& textures = renderer->context().textures();
    EXPECT_EQ(textures.texturesMade(), 2u);
    EXPECT_EQ(textures.size(), 2);

    // A label drawn every frame, fading: one texture per line, made once.
    RenderContext& context = renderer->context();
    TextStyle style;
    style.fontSize = 16;
    // Only the alpha changes, from 1 down to 0.24. If the cached text depended on colour, 20
    // frames of two lines would make 40 textures instead of 2. The time passed in moves on by 10
    // ms a frame.
    for (int frame = 0; frame < 20; ++frame) {
        context.BeginFrame(Time::realtimeAsDouble() + frame * 0.01);
        context.DrawText("Best 42\nCoins 7", style, {0, 0, 100, 60}, Color(1, 1, 1, 1.0f - frame * 0.04f));
        context.EndFrame();
    }
    EXPECT_EQ(context.textTexturesMade(), 2u);

    // The red texture and the label go unused from here on, while the other sprite is still drawn.
    // One second must not free anything, but five in total must, so brief absences cost no new
    // texture.
    crowd.SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(textures.size(), 2) << "freed too soon";
    StepSeconds(4.0f);
    EXPECT_EQ(textures.size(), 1) << "the unused texture is freed, the drawn one kept";
    EXPECT_EQ(context.cachedTextTextures(), 0);
    EXPECT_EQ(context.cachedLayouts(), 0);
    // With the blue sprite off, the redrawn red one is the only texture that can raise the total
    // from 2 to 3.
    other.SetEnabled(false);
    crowd.SetActive(true);
    Step();
    EXPECT_EQ(textures.texturesMade(), 3u) << "a freed texture is made again when needed";
}

/// A world and an interface with one of everything a frame can show, for the cases below.
struct StillScene {
    // These pointers are borrowed from objects in the scene, which the next case destroys, so a
    // StillScene is good for one case only. Only `paint` is shared ownership, kept mutable so that
    // a case can repaint it.
    SpriteRenderer* sun = nullptr;
    SpriteRenderer* hill = nullptr;
    Image* panel = nullptr;
    Text* label = nullptr;
    GameObject* window = nullptr;  ///< a mask, clipping `inside`
    Image* inside = nullptr;
    Canvas* canvas = nullptr;
    std::shared_ptr<Bitmap> paint;
};

// One named change to an otherwise settled scene; the name appears in the trace when its case
// fails.
struct StillCase {
    const char* change;
    std::function<void(StillScene&, Camera&)> apply;
};

// For each case the scene is built afresh, left still to show that its frames are skipped, then
// changed once to show that a frame is drawn. Whatever a new drawable property affects needs a
// case here, or a stale picture could go unnoticed.
TEST_F(RendererTest, AStillSceneIsNotDrawnAgainAndEveryKindOfChangeIs) {
    const std::vector<StillCase> cases = {
        {"a sprite moves", [](StillScene& s, Camera&) { s.sun->transform().localPosition.x += 0.25f; }},
        {"a sprite turns", [](StillScene& s, Camera&) { s.sun->transform().localEulerAngles = {0, 0, 10}; }},
        {"a sprite grows", [](StillScene& s, Camera&) { s.sun->transform().localScale = {1.5f, 1.5f, 1}; }},
        {"a sprite is tinted", [](StillScene& s, Camera&) { s.sun->color = Color(1, 0.5f, 0.5f, 1); }},
        {"a sprite fades", [](StillScene& s, Camera&) { s.sun->color.a = 0.5f; }},
        {"a sprite is mirrored", [](StillScene& s, Camera&) { s.sun->flipX = true; }},
        {"a sprite is turned upside down", [](StillScene& s, Camera&) { s.sun->flipY = true; }},
        {"a sprite changes picture",
         [](StillScene& s, Camera&) { s.sun->sprite = Sprite::Create(Solid(30, 30, kGreen), {}, {0.5f, 0.5f}, 20.0f); }},
        {"a picture's pixels change",
         [](StillScene& s, Camera&) {
             // The bitmap is repainted in place, so the sprite and its pointer stay the same.
             // Touch comes after the write, within the same change.
             s.paint->SetPixel(0, 0, kRed);
             s.paint->Touch();
         }},
        {"sorting orders swap", [](StillScene& s, Camera&) { s.hill->sortingOrder = -1; }},
        {"a sprite renderer is switched off", [](StillScene& s, Camera&) { s.sun->SetEnabled(false); }},
        {"an object is deactivated", [](StillScene& s, Camera&) { s.hill->gameObject().SetActive(false); }},
        {"the camera moves", [](StillScene&, Camera& c) { c.transform().localPosition.y += 0.5f; }},
        {"the camera zooms", [](StillScene&, Camera& c) { c.orthographicSize = 6.0f; }},
        {"the background colour changes", [](StillScene&, Camera& c) { c.backgroundColor = kBlue; }},
        {"an image fills less", [](StillScene& s, Camera&) { s.panel->fillAmount = 0.5f; }},
        {"an image changes colour", [](StillScene& s, Camera&) { s.panel->color = kRed; }},
        {"an element moves",
         [](StillScene& s, Camera&) { RectTransform::Of(s.panel->gameObject()).SetAnchoredPosition({0, 300}); }},
        {"a text changes", [](StillScene& s, Camera&) { s.label->text = "Best 43"; }},
        {"a text changes colour", [](StillScene& s, Camera&) { s.label->color = kGreen; }},
        {"a text grows", [](StillScene& s, Camera&) { s.label->fontSize = 90; }},
        {"a mask narrows its clip",
         [](StillScene& s, Camera&) { RectTransform::Of(*s.window).SetSizeDelta({300, 300}); }},
        {"the canvas is switched off", [](StillScene& s, Camera&) { s.canvas->SetEnabled(false); }},
    };
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.change);
        // The camera object is spared because the fixture's pointer to it is used in every case.
        // Its settings that a case may alter are put back by hand below.
        for (GameObject* root : scene().GetRootGameObjects())
            if (root->name() != "Main Camera") Destroy(*root);
        camera->transform().localPosition = {0, 0, -10};
        camera->orthographicSize = 5.0f;
        camera->backgroundColor = kBackground;
        // Runs a frame between clearing and rebuilding, so the old scene and the new one never
        // share one.
        Step();

        StillScene s;
        s.paint = std::make_shared<Bitmap>(Bitmap::Make(16, 16, "paint"));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) s.paint->SetPixel(x, y, kWhite);
        s.sun = &Place("Sun", Sprite::Create(s.paint, {}, {0.5f, 0.5f}, 20.0f), {0, 2});
        s.hill = &Place("Hill", Sprite::Create(Solid(60, 20, kGreen), {}, {0.5f, 0.5f}, 20.0f), {0, 2});
        // The hill spans x 20..80, y 50..70 and covers the 16x16 sun completely. Many changes to
        // the sun alter no visible pixel, which is why the test counts frames drawn and doesn't
        // compare pictures after a change.
        s.hill->sortingOrder = 1;
        GameObject& ui = scene().Create("Canvas");
        RectTransform::Of(ui);
        s.canvas = &ui.AddComponent<Canvas>();
        ui.AddComponent<CanvasScaler>();
        GameObject& panel = ui.CreateChild("Panel");
        RectTransform::Of(panel).SetSizeDelta({600, 200});
        RectTransform::Of(panel).SetAnchoredPosition({0, -500});
        s.panel = &panel.AddComponent<Image>();
        s.panel->sprite = Sprite::Create(Quadrants(20));
        GameObject& label = ui.CreateChild("Label");
        RectTransform::Of(label).SetSizeDelta({800, 200});
        RectTransform::Of(label).SetAnchoredPosition({0, 600});
        s.label = &label.AddComponent<Text>();
        s.label->text = "Best 42";
        s.label->fontSize = 80;
        s.window = &ui.CreateChild("Window");
        RectTransform::Of(*s.window).SetSizeDelta({700, 700});
        s.window->AddComponent<Image>();
        s.window->AddComponent<Mask>().showMaskGraphic = false;
        GameObject& inside = s.window->CreateChild("Inside");
        // Larger than the 700x700 window, so the mask really cuts it, and narrowing the window to
        // 300 changes what is shown.
        RectTransform::Of(inside).SetSizeDelta({1000, 1000});
        s.inside = &inside.AddComponent<Image>();
        s.inside->color = kRed;

        // Lets the new scene settle. The counters are read only afterwards and compared as
        // differences, so frames from building it or from earlier cases don't matter.
        Step(2);
        const RenderContext& context = renderer->context();
        const std::uint64_t drawn = context.framesDrawn();
        const std::uint64_t skipped = context.framesSkipped();
        const Bitmap before = renderer->Screenshot();
        Step(5);
        EXPECT_EQ(context.framesDrawn(), drawn) << "a still frame was drawn";
        EXPECT_EQ(context.framesSkipped(), skipped + 5);
        // Skipping must leave the old picture in place: the whole pixel buffer has to match, not
        // just a few samples.
        EXPECT_EQ(renderer->Screenshot().pixels, before.pixels) << "the last picture stays on the screen";

        c.apply(s, *camera);
        Step();
        // Exactly one more frame: zero would mean that the change was missed.
        EXPECT_EQ(context.framesDrawn(), drawn + 1) << "the change was not drawn";
    }
}

TEST(RendererChoice, TellsARasterizerOnTheCpuFromAGpu) {
    struct Case {
        const char* name;
        bool cpu;
    };
    // The last name contains LLVM and still belongs to a GPU, so that word alone must not mark a
    // renderer as running on the CPU.
    const Case cases[] = {
        {"opengl: llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl: softpipe", true},
        {"opengles2: Software Rasterizer", true},
        {"opengl: Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl: NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"opengl: AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Renderer::IsSoftwareRasterizerName(c.name), c.cpu) << c.name;
    EXPECT_EQ(Renderer::ChoiceFromText("auto"), Renderer::Choice::Auto);
    EXPECT_EQ(Renderer::ChoiceFromText("software"), Renderer::Choice::Software);
    EXPECT_EQ(Renderer::ChoiceFromText("accelerated"), Renderer::Choice::Accelerated);
    // An unknown word gives no choice at all and is not quietly taken as Auto, so the caller can
    // tell a typing mistake from a setting.
    EXPECT_EQ(Renderer::ChoiceFromText("gpu"), std::nullopt);
}

std::filesystem::path TestOutputFolder() {
    // ctest runs each test in the test program's build folder.
    std::filesystem::path folder = std::filesystem::current_path() / "test-output" / "RendererTest";
    // Succeeds when the folder already exists, so repeated runs write to the same place.
    std::filesystem::create_directories(folder);
    return folder;
}

// Takes one picture all the way to disk and back through SDL_image, then compares it with the live
// screenshot.
TEST_F(RendererTest, WritesTheFrameWithSpritesAndTextAsAPng) {
    Place("Sun", Sprite::Create(Solid(30, 30, Color::Hex(0xFFCC00)), {}, {0.5f, 0.5f}, 20.0f), {0.0f, 2.0f});
    SpriteRenderer& step = Place("Step", Sprite::Create(Solid(40, 10, kWhite), {}, {0.5f, 0.5f}, 20.0f), {-1, -3});
    // The white bitmap takes on the tint exactly, so this colour is what the PNG must show around
    // pixel (30, 160).
    step.color = Color::Hex(0x33AA55);
    step.sortingOrder = 2;
    Step();
    // The interface draws over the world in the same frame; here the label is drawn after it.
    RenderContext& context = renderer->context();
    // A second frame is opened without clearing, so the label lands on top of the world that Step
    // has just drawn.
    context.BeginFrame(Time::realtimeAsDouble());
    TextStyle style;
    style.fontSize = 18;
    style.face = FontFace::Bold;
    style.alignment = TextAnchor::UpperCenter;
    context.DrawText("128", style, {0, 10, 100, 30}, kWhite);
    context.EndFrame();

    const std::filesystem::path file = TestOutputFolder() / "sprites_and_text.png";
    ASSERT_TRUE(renderer->SavePng(file.string()));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, which the row copy
    // below relies on. The conversion makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // The copy below reads 200 rows of 100 pixels unconditionally, so a wrong size has to stop the
    // test here.
    ASSERT_EQ(rgba->w, 100);
    ASSERT_EQ(rgba->h, 200);
    Bitmap png = Bitmap::Make(100, 200);
    // Copied row by row because a surface's pitch may be larger than the 100 * 4 = 400 bytes of
    // pixels in a row.
    for (int y = 0; y < 200; ++y)
        std::memcpy(png.At(0, y), static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, 400);
    SDL_FreeSurface(rgba);

    EXPECT_TRUE(Near(png.GetPixel(50, 60), Color::Hex(0xFFCC00)));
    EXPECT_TRUE(Near(png.GetPixel(30, 160), Color::Hex(0x33AA55)));
    EXPECT_TRUE(Near(png.GetPixel(5, 100), kBackground));
    // The sun is yellow and the step is tinted green, so white ink in this box can only be the
    // label.
    EXPECT_FALSE(BoundsOf(png, kWhite, {0, 10, 100, 30}).empty()) << "the score label is missing";
    // PNG is lossless, so the file must match the screen byte for byte, alpha included.
    EXPECT_EQ(png.pixels, renderer->Screenshot().pixels);
}

}  // namespace
}  // namespace tw::test
