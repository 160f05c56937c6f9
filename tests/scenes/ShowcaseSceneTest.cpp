#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "SceneWorld.h"

namespace tw::test {
namespace {


/// Frames after loading before anything is measured: the title has dropped in by then.
constexpr int kSettleFrames = 75;

/// The scene as a launch opens it (persistent objects first), drawn offscreen at one phone shape.
class ShowcaseWorld : public SceneWorld {
protected:
    /// Without `draw` nothing is rendered (only the screen's size is set), for tests that read objects.
    void Open(PhoneShape shape, bool draw = true) {
        OpenScene("Showcase", shape, draw);
        if (draw) {
            StepUndrawn(kSettleFrames - 1, [] { return false; });
            Step();
        } else {
            Step(kSettleFrames);
        }
    }

    Bitmap Shot() { return renderer->Screenshot(); }
    /// Steps frames without drawing them (software drawing at these sizes is slow), until `done`.
    void StepUndrawn(int maxFrames, const std::function<bool()>& done) {
        engine().SetRenderer({});
        for (int frame = 0; frame < maxFrames && !done(); ++frame) Step();
        renderer->Install(engine());
    }
    RectF ScreenRectOf(const std::string& name) { return RectTransform::Of(Get(name)).screenRect(); }
};

class ShowcaseScreens : public ShowcaseWorld, public ::testing::WithParamInterface<PhoneShape> {
protected:
    void SetUp() override {
        ShowcaseWorld::SetUp();
        Open(GetParam());
    }
};

// --- Reading pictures ---------------------------------------------------------------------------

/// The rectangle's whole pixels that lie on the picture.
struct PixelBox {
    int left, top, right, bottom;  ///< right and bottom exclusive
    int area() const { return std::max(0, right - left) * std::max(0, bottom - top); }
};

PixelBox Pixels(const Bitmap& shot, const RectF& r) {
    return {std::clamp(static_cast<int>(std::ceil(r.x)), 0, shot.width),
            std::clamp(static_cast<int>(std::ceil(r.y)), 0, shot.height),
            std::clamp(static_cast<int>(std::floor(r.xMax())), 0, shot.width),
            std::clamp(static_cast<int>(std::floor(r.yMax())), 0, shot.height)};
}

int ChannelGap(const std::uint8_t* a, const std::uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

/// Pixels inside `r` where two frames differ by more than `tolerance` in some channel, and their bounds.
struct Difference {
    int count = 0;
    RectF bounds;
};

Difference Compare(const Bitmap& a, const Bitmap& b, const RectF& r, int tolerance) {
    Difference d;
    const PixelBox box = Pixels(a, r);
    int left = std::numeric_limits<int>::max(), top = left, right = -1, bottom = -1;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (ChannelGap(a.At(x, y), b.At(x, y)) > tolerance) {
                ++d.count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (d.count > 0) d.bounds = RectF(left, top, right - left + 1, bottom - top + 1);
    return d;
}

/// Pixels inside `r` that differ by more than `tolerance` from the colour `reference`.
int CountUnlike(const Bitmap& shot, const RectF& r, const std::uint8_t* reference, int tolerance) {
    int count = 0;
    const PixelBox box = Pixels(shot, r);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (ChannelGap(shot.At(x, y), reference) > tolerance) ++count;
    return count;
}

/// The time bar's fill is warm or green (red or green channel well above blue); its empty well and its
/// frame are purple.
bool IsFillColour(const std::uint8_t* p) {
    return std::max(p[0], p[1]) >= 140 && std::max(p[0], p[1]) > p[2] + 40;
}

int FilledPixelsAlongMiddle(const Bitmap& shot, const RectF& bar) {
    const int y = static_cast<int>(bar.center().y);
    const PixelBox box = Pixels(shot, bar);
    int count = 0;
    for (int x = box.left; x < box.right; ++x)
        if (IsFillColour(shot.At(x, y))) ++count;
    return count;
}

std::filesystem::path TestOutputFolder() {
    // ctest runs each test in the test program's build folder.
    std::filesystem::path folder = std::filesystem::current_path() / "test-output" / "ShowcaseSceneTest";
    std::filesystem::create_directories(folder);
    return folder;
}

bool Inside(const RectF& inner, const RectF& outer, float slack = 1.0f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

// --- What a person sees -------------------------------------------------------------------------

TEST_P(ShowcaseScreens, DrawsTheTitleAndEveryStickerWhereTheyBelong) {
    const Bitmap shot = Shot();
    ASSERT_EQ(shot.width, GetParam().width);
    ASSERT_EQ(shot.height, GetParam().height);
    ASSERT_TRUE(
        renderer->SavePng((TestOutputFolder() / ("showcase_" + Describe(GetParam()) + ".png")).string()));

    // The title: hidden, its box shows only what is behind it; shown, its letters stand out there,
    // centred across the screen.
    const RectF title = ScreenRectOf("Title");
    Get("Title").SetActive(false);
    Step();
    const Difference letters = Compare(shot, Shot(), title, 40);
    EXPECT_GT(letters.count, static_cast<int>(0.08f * title.w * title.h)) << "the title is barely drawn";
    EXPECT_TRUE(Inside(letters.bounds, title));
    EXPECT_GT(letters.bounds.w, 0.4f * title.w) << "the title's letters cover too little of its width";
    EXPECT_NEAR(letters.bounds.center().x, shot.width * 0.5f, shot.width * 0.02f);

    // Each cell of the roster grid holds a sticker and a name.
    GameObject& grid = Get("RosterGrid");
    ASSERT_GE(grid.childCount(), 12);
    for (int i = 0; i < grid.childCount(); ++i) {
        GameObject& cell = grid.GetChild(i);
        SCOPED_TRACE(cell.name());
        const RectF cellRect = RectTransform::Of(cell).screenRect();
        const PixelBox cellBox = Pixels(shot, cellRect);
        // The card's cream shows at the cell's top-left corner.
        const std::uint8_t* ground = shot.At(cellBox.left + 1, cellBox.top + 1);
        const RectF sticker = RectTransform::Of(*cell.FindChild("Sticker")).screenRect();
        EXPECT_GT(CountUnlike(shot, sticker, ground, 30), static_cast<int>(0.15f * sticker.w * sticker.h))
            << "the sticker is missing";
        const RectF name = RectTransform::Of(*cell.FindChild("Name")).screenRect();
        EXPECT_GT(CountUnlike(shot, name, ground, 80), static_cast<int>(0.03f * name.w * name.h))
            << "no name under it";
        EXPECT_TRUE(Inside(sticker, cellRect));
    }
}

TEST_P(ShowcaseScreens, NothingHangsOffTheScreenOrOutOfItsBox) {
    const RectF screen{0.0f, 0.0f, static_cast<float>(GetParam().width),
                       static_cast<float>(GetParam().height)};
    // Every element of the interface lies on the screen; the ones inside masks only need their mask to.
    std::function<void(GameObject&)> visit = [&](GameObject& object) {
        if (!object.activeSelf()) return;
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            EXPECT_TRUE(Inside(graphic->rectTransform().screenRect(), screen))
                << object.name() << " is off the screen";
        }
        if (auto* text = object.GetComponent<Text>(); text && !text->text.empty()) {
            EXPECT_TRUE(text->Layout().fits) << "\"" << text->text << "\" does not fit its box";
        }
        if (object.GetComponent<Mask>()) return;
        for (int i = 0; i < object.childCount(); ++i) visit(object.GetChild(i));
    };
    visit(Get("Canvas"));

    // The figure and the pickups are in view and above the cards, so the interface does not hide them.
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const RectF view = camera->worldView();
    const float cardsTop = ScreenRectOf("Cards").y;
    std::vector<SpriteRenderer*> shown = Get("Pickups").GetComponentsInChildren<SpriteRenderer>();
    shown.push_back(Get("Hero").GetComponent<SpriteRenderer>());
    ASSERT_GE(shown.size(), 7u);
    for (SpriteRenderer* sprite : shown) {
        SCOPED_TRACE(sprite->gameObject().name());
        const RectF bounds = sprite->bounds();
        EXPECT_TRUE(Inside(bounds, view, 0.0f));
        const Vector2 bottom = camera->WorldToPixel({bounds.center().x, bounds.y, 0.0f});
        EXPECT_LT(bottom.y, cardsTop) << "hidden under the cards";
    }
}

TEST_P(ShowcaseScreens, TheTimeBarVisiblyDrainsAndRefills) {
    auto& fill = *Get("TimeBarFill").GetComponent<Image>();
    const RectF bar = ScreenRectOf("TimeBarFill");
    // What the frame shows matches the fill amount it was drawn with, within the frame's rounded ends.
    auto expectShown = [&](const char* when) {
        const int filled = FilledPixelsAlongMiddle(Shot(), bar);
        EXPECT_NEAR(filled, fill.fillAmount * bar.w, 0.04f * bar.w + 4.0f)
            << when << ", fill " << fill.fillAmount;
        return filled;
    };
    const int before = expectShown("at first");
    StepUndrawn(119, [] { return false; });
    Step();  // two seconds on
    const int later = expectShown("two seconds on");
    EXPECT_LT(later, before - 0.15f * bar.w) << "the bar did not shrink";

    // It runs empty and is filled again.
    float lowest = fill.fillAmount;
    StepUndrawn(60 * 10, [&] {
        lowest = std::min(lowest, fill.fillAmount);
        return lowest < 0.05f && fill.fillAmount > 0.95f;
    });
    ASSERT_LT(lowest, 0.05f);
    ASSERT_GT(fill.fillAmount, 0.95f) << "the bar was not refilled";
    Step();
    EXPECT_GT(expectShown("refilled"), later + 0.15f * bar.w);
}

TEST_P(ShowcaseScreens, AFadedOutElementLeavesTheBackgroundUnchanged) {
    GameObject& sack = Get("FadingSack");
    auto& image = *sack.GetComponent<Image>();
    const RectF where = RectTransform::Of(sack).screenRect();
    ASSERT_GE(image.color.a, 1.0f) << "the sack should still be fully shown this early";
    const Bitmap shown = Shot();

    StepUndrawn(60 * 5, [&] { return image.color.a <= 0.0f; });
    ASSERT_LE(image.color.a, 0.0f) << "the sack never faded out";
    Step();  // the frame drawn with it faded out
    const Bitmap faded = Shot();
    sack.SetActive(false);
    Step();
    const Bitmap without = Shot();

    EXPECT_GT(Compare(shown, without, where, 30).count, static_cast<int>(0.2f * where.w * where.h))
        << "the sack was not visible to begin with";
    EXPECT_EQ(Compare(faded, without, where, 2).count, 0) << "a faded-out sack still shows";
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, ShowcaseScreens, ::testing::ValuesIn(kPhoneShapes), ShapeName);

// --- The demos keep running ---------------------------------------------------------------------

TEST_F(ShowcaseWorld, EveryTweenAndMovingWidgetKeepsChanging) {
    Open({1080, 1920}, false);
    struct Demo {
        const char* object;
        std::function<float(GameObject&)> read;
    };
    auto image = [](GameObject& o) { return o.GetComponent<Image>(); };
    const Demo demos[] = {
        {"EntrySticker", [](GameObject& o) { return o.transform().localScale.x; }},
        {"SlidingCoin", [](GameObject& o) { return o.transform().localPosition.x; }},
        {"BobbingClock", [](GameObject& o) { return o.transform().localPosition.y; }},
        {"ColourStar", [&](GameObject& o) { return image(o)->color.g; }},
        {"ColourText", [](GameObject& o) { return o.GetComponent<Text>()->color.g; }},
        {"BlurSticker", [&](GameObject& o) { return image(o)->material; }},
        {"FadingSack", [&](GameObject& o) { return image(o)->color.a; }},
        {"SpinningBurst", [](GameObject& o) { return o.transform().localEulerAngles.z; }},
        {"TiltingFlag", [](GameObject& o) { return o.transform().localEulerAngles.z; }},
        {"MaskStrip", [](GameObject& o) { return RectTransform::Of(o).anchoredPosition().x; }},
        {"ScrollContent", [](GameObject& o) { return RectTransform::Of(o).anchoredPosition().x; }},
        // Frames are named after their number: "..._0" standing, "..._1" breathing.
        {"Hero",
         [](GameObject& o) {
             return static_cast<float>(o.GetComponent<SpriteRenderer>()->sprite->name.back());
         }},
    };
    struct Range {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
    };
    std::vector<Range> seen(std::size(demos));
    // Long enough for every demo to go through its loop at least once more after settling.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        for (std::size_t i = 0; i < std::size(demos); ++i) {
            const float value = demos[i].read(Get(demos[i].object));
            seen[i].low = std::min(seen[i].low, value);
            seen[i].high = std::max(seen[i].high, value);
        }
    }
    for (std::size_t i = 0; i < std::size(demos); ++i)
        EXPECT_GT(seen[i].high - seen[i].low, 0.05f) << demos[i].object << " stood still";
}

}  // namespace
}  // namespace tw::test
