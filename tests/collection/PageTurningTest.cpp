#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "collection/AlbumManager.h"
#include "collection/AlbumTouchInput.h"
#include "collection/ImageResizer.h"
#include "collection/PageFlip.h"
#include "collection/PageManager.h"
#include "collection/PageSwiper.h"
#include "collection/PageTurning.h"
#include "engine/AudioBackend.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/InterfaceWorld.h"
#include "engine/Mask.h"
#include "engine/SilentAudioBackend.h"
#include "frontend/SceneLoader.h"
#include "support/TestClips.h"
#include "support/ReducedMotion.h"

namespace tw::test {
namespace {

constexpr int kMaskWidth = 540;
constexpr int kMaskHeight = 48;

/// A small album of pages laid out as the album scene lays them out: masked pages three screens wide
/// under a page manager, each with a background and a container filling the screen.
class PageTurns : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        silent = &static_cast<SilentAudioBackend&>(AudioBackend::Install(std::make_unique<SilentAudioBackend>()));
    }
    void TearDown() override {
        SceneLoader::instance.reset();
        InterfaceWorld::TearDown();
        AudioBackend::Install(nullptr);
    }

    void Build(int pageCount, int width = 1080, int height = 1920) {
        Screen::SetSize(width, height);
        GameObject& canvas = MakeCanvas("AlbumCanvas");
        overlay = &MakeElement(canvas, "PageOverlay", {0.0f, 0.0f}, {120.0f, 1920.0f});

        GameObject& albumObject = scene().Create("AlbumManager");
        albumObject.SetActive(false);
        albumObject.AddComponent<AudioSource>();
        album = &albumObject.AddComponent<AlbumManager>();
        album->pages = {SilentClip("page_a", 0.2f), SilentClip("page_b", 0.2f)};
        albumObject.SetActive(true);

        GameObject& root = canvas.CreateChild("PageManager");
        root.SetActive(false);
        RectTransform::Of(root).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        RectTransform::Of(root).SetSizeDelta({0.0f, 0.0f});
        touch = &root.AddComponent<AlbumTouchInput>();
        touch->offset = 0.18f;
        manager = &root.AddComponent<PageManager>();
        manager->pageOverlay = *overlay;
        manager->xOffset = 1.55f;
        manager->percentToTurn = 0.3f;

        // The edge leans as the touch reader's diagonal does: |tan 15| / 4 of a screen over its height.
        const float lean = std::fabs(std::tan(15.0f)) / 4.0f / 3.0f;
        const auto mask = MakePageMask(false, kMaskWidth, kMaskHeight, lean);
        const auto maskInv = MakePageMask(true, kMaskWidth, kMaskHeight, lean);
        for (int i = 0; i < pageCount; ++i) {
            GameObject& page = root.CreateChild("Page_" + std::to_string(i + 1));
            RectTransform::Of(page).SetAnchors({-1.0f, 0.0f}, {2.0f, 1.0f});
            RectTransform::Of(page).SetSizeDelta({0.0f, 0.0f});
            Image& picture = page.AddComponent<Image>();
            picture.sprite = mask;
            picture.raycastTarget = false;
            Mask& clip = page.AddComponent<Mask>();
            clip.showMaskGraphic = false;
            clip.clipToSpriteShape = true;
            PageSwiper& swiper = page.AddComponent<PageSwiper>();
            swiper.mask = mask;
            swiper.mask_inv = maskInv;
            for (const char* part : {"Background", "Container"}) {
                GameObject& child = page.CreateChild(part);
                RectTransform::Of(child).SetAnchors({1.0f / 3.0f, 0.0f}, {2.0f / 3.0f, 1.0f});
                RectTransform::Of(child).SetSizeDelta({0.0f, 0.0f});
                child.AddComponent<Image>();
            }
            pages.push_back(&swiper);
        }
        root.SetActive(true);
        // As the album builder does once it has made the pages.
        pages[0]->turnProgress = 0.0f;
        for (PageSwiper* page : pages) page->Init();
        for (std::size_t i = 1; i < pages.size(); ++i) pages[i]->gameObject().SetActive(false);
        manager->SetAlbumManager(album);
        Step();
    }

    float W() const { return static_cast<float>(Screen::width()); }
    float H() const { return static_cast<float>(Screen::height()); }
    Vector2 At(float x, float y) const { return {x * W(), y * H()}; }

    /// Turns automatically to `page` and waits for the turn to end.
    void GoToPage(int page) {
        while (manager->currentPage < page) {
            manager->NextPageAuto();
            StepSeconds(1.5f);
        }
    }

    /// A one-finger drag over `frames` frames (0: lifted far away in the frame after it went down).
    /// Returns whether a turn ran once the finger was up.
    bool Drag(Vector2 from, Vector2 to, int frames = 8) {
        TouchDown(from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            TouchMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            Step();
        }
        TouchUp(to);
        Step();
        const bool turned = manager->turning;
        StepSeconds(2.0f);
        return turned;
    }

    /// The x in pixels of the edge of `page`'s mask at a touch height `y` (pixels from the bottom).
    float EdgeAt(PageSwiper& page, float y) {
        const std::vector<RectF> rects = page.GetComponent<Mask>()->clipRects();
        const float yDown = H() - y;
        const bool opaqueRight = page.GetComponent<Image>()->sprite == page.mask;
        for (const RectF& r : rects)
            if (yDown >= r.y && yDown < r.yMax()) return opaqueRight ? r.x : r.xMax();
        return std::nanf("");
    }

    /// Only `page` is active, no turn runs, and it covers the whole screen.
    void ExpectResting(int page) {
        EXPECT_EQ(manager->currentPage, page);
        EXPECT_FALSE(manager->turning);
        for (int i = 0; i < static_cast<int>(pages.size()); ++i)
            EXPECT_EQ(pages[i]->gameObject().activeSelf(), i == page) << "page " << i;
        const std::vector<RectF> clip = pages[page]->GetComponent<Mask>()->clipRects();
        ASSERT_EQ(clip.size(), 1u);
        EXPECT_EQ(clip[0], (RectF{0.0f, 0.0f, W(), H()}));
    }

    int PageSounds() const {
        return static_cast<int>(std::count_if(silent->events().begin(), silent->events().end(), [](const auto& e) {
            return e.kind == SilentAudioBackend::EventKind::OneShot && e.clip.rfind("page_", 0) == 0;
        }));
    }

    SilentAudioBackend* silent = nullptr;
    GameObject* overlay = nullptr;
    AlbumManager* album = nullptr;
    AlbumTouchInput* touch = nullptr;
    PageManager* manager = nullptr;
    std::vector<PageSwiper*> pages;
};

TEST_F(PageTurns, ArrowTurnsSlideToTheNextPageAndBack) {
    Build(3);
    ExpectResting(0);

    manager->NextPageAuto();
    EXPECT_TRUE(manager->turning);
    EXPECT_EQ(manager->currentPage, 1);
    StepSeconds(0.2f);
    // Halfway, both pages show: the one left on the edge's left, the next one on its right.
    ASSERT_TRUE(pages[0]->gameObject().activeSelf());
    ASSERT_TRUE(pages[1]->gameObject().activeSelf());
    const float edge = EdgeAt(*pages[1], H() * 0.5f);
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, W());
    // Each clip band spans its rows' widest reach, so the two edges overlap by at most a band's lean.
    EXPECT_NEAR(EdgeAt(*pages[0], H() * 0.5f), edge, 0.01f * W());
    StepSeconds(1.0f);
    ExpectResting(1);
    EXPECT_EQ(PageSounds(), 2);

    manager->PreviousPageAuto();
    EXPECT_EQ(manager->currentPage, 0);
    StepSeconds(1.0f);
    ExpectResting(0);
    EXPECT_EQ(PageSounds(), 4);

    // Nothing lies before the first page, nor after the last.
    manager->PreviousPageAuto();
    EXPECT_FALSE(manager->turning);
    GoToPage(2);
    manager->NextPageAuto();
    EXPECT_FALSE(manager->turning);
    ExpectResting(2);
}

TEST_F(PageTurns, DraggedPageEdgeFollowsTheFingerAlongItsSlant) {
    Build(2);
    for (float height : {0.15f, 0.5f, 0.85f}) {
        SCOPED_TRACE(height);
        const Vector2 finger = At(0.35f, height);
        TouchDown(At(0.9f, height));
        Step();
        TouchMove(finger);
        Step();
        ASSERT_TRUE(manager->turning);
        // The page catches up with the finger at catchUpSpeed instead of jumping to it.
        EXPECT_NEAR(pages[1]->turnProgress, 1.0f - manager->catchUpSpeed / 60.0f, 1e-3f);
        StepSeconds(0.6f);
        EXPECT_NEAR(pages[1]->turnProgress, touch->GetProgress(), 1e-4f);
        EXPECT_NEAR(EdgeAt(*pages[1], finger.y), finger.x, 0.03f * W());
        EXPECT_NEAR(EdgeAt(*pages[0], finger.y), finger.x, 0.03f * W());
        // The overlay sits on the edge at mid height.
        const float middleEdge = manager->screenSize + manager->xOffset * manager->screenSize *
                                                           (2.0f * pages[1]->turnProgress - 1.0f);
        EXPECT_NEAR(PlacedWorldPosition(*overlay).x, middleEdge, 1.0f);

        // Back toward the start the page follows at once.
        TouchMove(At(0.95f, height));
        Step();
        EXPECT_NEAR(pages[1]->turnProgress, touch->GetProgress(), 1e-4f);
        // Lifted there, short of the share needed to turn, the page falls back.
        TouchUp(At(0.95f, height));
        StepSeconds(1.5f);
        ExpectResting(0);
    }
}

struct Gesture {
    const char* name;
    int startPage;
    Vector2 from, to;  // shares of the screen
    int frames;
    bool turns;      // a turn runs once the finger is up
    int endPage;
};

void PrintTo(const Gesture& g, std::ostream* out) { *out << g.name; }

class PageDrags : public PageTurns, public ::testing::WithParamInterface<Gesture> {};

TEST_P(PageDrags, TurnOnlyForLongHorizontalDragsTowardAnExistingPage) {
    const Gesture& g = GetParam();
    Build(3);
    GoToPage(g.startPage);
    const int soundsBefore = PageSounds();
    EXPECT_EQ(Drag(At(g.from.x, g.from.y), At(g.to.x, g.to.y), g.frames), g.turns);
    ExpectResting(g.endPage);
    // A completed drag sounds three times: once itself and once per page; a fall-back only per page.
    const int expected = !g.turns ? 0 : g.endPage != g.startPage ? 3 : 2;
    EXPECT_EQ(PageSounds() - soundsBefore, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, PageDrags,
    ::testing::Values(
        Gesture{"LeftDragTurnsToTheNextPage", 1, {0.8f, 0.5f}, {0.3f, 0.5f}, 8, true, 2},
        Gesture{"RightDragTurnsToThePreviousPage", 1, {0.2f, 0.5f}, {0.7f, 0.5f}, 8, true, 0},
        Gesture{"QuickFlickStillCompletes", 1, {0.9f, 0.4f}, {0.2f, 0.4f}, 2, true, 2},
        Gesture{"FlickSeenOnlyAsItLifts", 1, {0.9f, 0.4f}, {0.2f, 0.4f}, 0, true, 2},
        Gesture{"LeftDragShortOfTheShareFallsBack", 1, {0.98f, 0.5f}, {0.85f, 0.5f}, 8, true, 1},
        Gesture{"RightDragShortOfTheShareFallsBack", 1, {0.02f, 0.5f}, {0.17f, 0.5f}, 8, true, 1},
        // H/15 is 128 pixels: 110 pixels is a tap, not a drag.
        Gesture{"ShortDragTurnsNothing", 1, {0.6f, 0.5f}, {0.6f - 110.0f / 1080.0f, 0.5f}, 8, false, 1},
        Gesture{"MostlyVerticalDragTurnsNothing", 1, {0.5f, 0.3f}, {0.3f, 0.7f}, 8, false, 1},
        Gesture{"NoPageBeforeTheFirst", 0, {0.2f, 0.5f}, {0.7f, 0.5f}, 8, false, 0},
        Gesture{"NoPageAfterTheLast", 2, {0.8f, 0.5f}, {0.3f, 0.5f}, 8, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTurns, NoDragStartsWhileAPopUpIsBusyOrTheSceneChanges) {
    Build(2);
    GameObject& loaderObject = scene().Create("SceneLoader");
    loaderObject.SetActive(false);  // only its flag matters here
    SceneLoader& loader = loaderObject.AddComponent<SceneLoader>();
    SceneLoader::instance = loader;
    struct Case {
        const char* name;
        bool popping, popped, loading;
    };
    for (const Case& c : {Case{"pop-up moving", true, false, false}, Case{"pop-up open", false, true, false},
                          Case{"scene change", false, false, true}}) {
        SCOPED_TRACE(c.name);
        album->isPopping = c.popping;
        album->stickerIsPopped = c.popped;
        loader.loadingScene = c.loading;
        EXPECT_FALSE(Drag(At(0.8f, 0.5f), At(0.3f, 0.5f)));
        ExpectResting(0);
    }
    album->isPopping = album->stickerIsPopped = loader.loadingScene = false;
    EXPECT_TRUE(Drag(At(0.8f, 0.5f), At(0.3f, 0.5f)));
    ExpectResting(1);
}

TEST_F(PageTurns, TapOutsideTheEdgeStripsClosesTheOpenPopUp) {
    Build(2);
    struct Case {
        const char* name;
        float y;  // share of the height, from the bottom
        bool closes;
    };
    for (const Case& c : {Case{"middle", 0.5f, true}, Case{"just inside the bottom strip", 0.02f, false},
                          Case{"just inside the top strip", 0.98f, false}, Case{"just above the bottom strip", 0.03f, true}}) {
        SCOPED_TRACE(c.name);
        album->stickerIsPopped = true;
        album->isPopping = false;
        Tap(At(0.5f, c.y));
        EXPECT_EQ(album->isPopping, c.closes);
        album->StopAllRoutines();
    }
}

struct Shape {
    int width, height;
    float xOffset, offset;
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class WideScreens : public PageTurns, public ::testing::WithParamInterface<Shape> {};

TEST_P(WideScreens, SlideAndTouchRangeShrinkOnlyBelowNineBySixteen) {
    const Shape& s = GetParam();
    Build(2, s.width, s.height);
    EXPECT_NEAR(manager->xOffset, s.xOffset, 1e-4f);
    EXPECT_NEAR(touch->offset, s.offset, 1e-4f);
    EXPECT_NEAR(pages[0]->xOffset, s.xOffset, 1e-4f);
    EXPECT_FLOAT_EQ(manager->screenSize, s.width * 0.5f);
    // The tuning still lets a resting page cover the screen and a drag turn it.
    ExpectResting(0);
    EXPECT_TRUE(Drag(At(0.8f, 0.5f), At(0.3f, 0.5f)));
    ExpectResting(1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WideScreens,
                         ::testing::Values(Shape{1080, 1920, 1.55f, 0.18f}, Shape{1080, 2160, 1.55f, 0.18f},
                                           // (16/9 - 5/3) * 0.65 = 0.0722
                                           Shape{1200, 2000, 1.55f - 0.0722222f, 0.18f - 0.00722222f},
                                           // (16/9 - 4/3) * 0.65 = 0.2889
                                           Shape{1536, 2048, 1.55f - 0.2888889f, 0.18f - 0.02888889f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(AlbumTouchInputRange, DiagonalOffsetUsesFifteenRadians) {
    Screen::SetSize(1000, 2000);
    AlbumTouchInput input;
    // tan(15 rad) is about -0.856: the top of the screen reads left of the finger, the bottom right.
    EXPECT_NEAR(input.GetDiagonalOffset(2000.0f), -0.856f * 0.5f / 4.0f, 1e-3f);
    EXPECT_NEAR(input.GetDiagonalOffset(0.0f), 0.856f * 0.5f / 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(input.GetDiagonalOffset(1000.0f), 0.0f);
    EXPECT_FLOAT_EQ(AlbumTouchInput::ChangeRange(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(PageTurns, AnimatedFlipSlidesTheMaskWhileItsContentHoldsStill) {
    GameObject& canvas = MakeCanvas("FlipCanvas");
    GameObject& mask = MakeElement(canvas, "Mask", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    GameObject& content = MakeElement(mask, "Content", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    PageFlip& flip = mask.AddComponent<PageFlip>();
    GameObject& card = MakeElement(canvas, "Card", {0.0f, 0.0f}, {200.0f, 200.0f});
    PageTurning& slide = card.AddComponent<PageTurning>();
    Step();
    const float contentX = PlacedWorldPosition(content).x;
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        flip.progress = slide.progress = progress;
        Step();
        EXPECT_NEAR(mask.transform().position().x, 540.0f - 1080.0f * 2.3f * progress, 0.01f);
        EXPECT_NEAR(content.transform().position().x, contentX, 0.01f);
        EXPECT_NEAR(card.transform().position().x, 540.0f + 1080.0f * 2.65f * (progress - 0.5f), 0.01f);
    }
}

TEST_F(PageTurns, ResizedImageKeepsItsSpriteShapeAtItsHeight) {
    GameObject& canvas = MakeCanvas("ResizeCanvas");
    Image& image = MakeImage(canvas, "Strip", {0.0f, 0.0f}, {100.0f, 100.0f});
    RectTransform::Of(image.gameObject()).SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    RectTransform::Of(image.gameObject()).SetSizeDelta({100.0f, 0.0f});
    image.sprite = Sprite::Create(std::make_shared<Bitmap>(Bitmap::Make(30, 60)));
    image.gameObject().AddComponent<ImageResizer>();
    Step();
    EXPECT_FLOAT_EQ(RectTransform::Of(image.gameObject()).sizeDelta().x, 1920.0f / 60.0f * 30.0f);
    EXPECT_FLOAT_EQ(RectTransform::Of(image.gameObject()).rect().h, 1920.0f);
}

TEST_F(PageTurns, TurnsJumpToTheirEndWithReducedMotion) {
    ReducedMotion reduced;
    Build(3);
    manager->NextPageAuto();
    Step(2);
    ExpectResting(1);
    EXPECT_EQ(PageSounds(), 2) << "each page still sounds its turn";

    manager->PreviousPageAuto();
    Step(2);
    ExpectResting(0);

}

}  // namespace
}  // namespace tw::test
