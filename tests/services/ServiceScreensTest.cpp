/*
 * Checks the sheets and banners that ServiceScreens lays over a running scene: who receives taps
 * and the back key while a sheet is open, how it is closed or replaced, and how banners queue and
 * slide. The fixture registers a scene with a full-screen button below a higher canvas for the
 * screens, plus a component that counts the input reaching it. The build callbacks log each sheet
 * and banner, so a test can compare what was built with what it asked for.
 */
#include "services/ServiceScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

namespace tw {
namespace {

/// The scene's own input, as the game's components read it.
class SceneReader : public Component {
public:
    int escapes = 0;
    int touchFrames = 0;
    // Escapes are counted once per press, but touches once per frame, so one tap may add more than
    // one; tests compare the count before and after.
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++escapes;
        if (Input::touchCount() > 0) ++touchFrames;
    }
};

GameObject& FullScreen(GameObject& parent, const std::string& name) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rt = RectTransform::Of(object);
    // Anchors on the parent's corners with no extra size stretch the object over the parent,
    // whatever its size.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    object.AddComponent<Image>();
    return object;
}

class ServiceScreensWorld : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        SceneRegistry::Register("ScreensFixture", [this](Scene& scene) { Build(scene); });
        LoadScene("ScreensFixture");
        Step();
        screens = Find("Screens")->GetComponent<ServiceScreens>();
        ASSERT_TRUE(screens);
    }
    void TearDown() override {
        // The registered builder captures this fixture, so it must not stay registered once the
        // fixture is gone.
        SceneRegistry::Unregister("ScreensFixture");
        TestWorld::TearDown();
    }

    void Build(Scene& scene) {
        GameObject& canvas = scene.Create("Canvas");
        RectTransform::Of(canvas);
        canvas.AddComponent<Canvas>();
        GameObject& under = FullScreen(canvas, "SceneButton");
        under.AddComponent<Button>().onClick.push_back([this] { ++sceneClicks; });

        GameObject& top = scene.Create("Screens");
        RectTransform::Of(top);
        // Sorted above the scene's canvas, which keeps its default order, so an open sheet covers
        // SceneButton.
        top.AddComponent<Canvas>().sortingOrder = 10;
        auto& s = top.AddComponent<ServiceScreens>();
        s.canvas = &top;
        // One banner lasts 0.5 s in, 1.0 s held and 0.5 s out, 2.0 s in all; the steps in the
        // banner test are chosen around these times.
        s.bannerSlideSeconds = 0.5f;
        s.bannerHoldSeconds = 1.0f;
        s.bannerRise = 200.0f;
        s.buildSheet = [this](GameObject& sheet, ServiceScreens::Sheet kind) {
            built.push_back(kind);
            // Covers the whole sheet, so a tap in the middle lands on the sheet and not on the
            // button below.
            FullScreen(sheet, "Backdrop");
            GameObject& close = sheet.CreateChild("CloseButton");
            RectTransform& rt = RectTransform::Of(close);
            // Anchor and pivot in the same corner put the 100 by 100 button there, away from the
            // middle that TapMiddle hits.
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetPivot({0, 0});
            rt.SetSizeDelta({100, 100});
            rt.SetAnchoredPosition({0, 0});
            close.AddComponent<Image>();
            // No click handler is added here: ServiceScreens itself has to make this button close
            // the sheet.
            close.AddComponent<Button>();
        };
        s.buildBanner = [this](GameObject& banner, const std::string& id) {
            banners.push_back(id);
            RectTransform& rt = RectTransform::Of(banner);
            // The banner hangs from the middle of the top edge and rests 100 below it.
            rt.SetAnchors({0.5f, 1}, {0.5f, 1});
            rt.SetPivot({0.5f, 1});
            rt.SetSizeDelta({300, 60});
            rt.SetAnchoredPosition({0, -100});
        };
        // Kept like the screens and updated after them: it would see a back key they handled in the same
        // frame.
        DontDestroyOnLoad(top);
        GameObject& readerObject = scene.Create("Reader");
        reader = &readerObject.AddComponent<SceneReader>();
        DontDestroyOnLoad(readerObject);
    }

    /// A tap in the middle of the screen, over the scene's button.
    void TapMiddle() { Tap({Screen::width() * 0.5f, Screen::height() * 0.5f}); }

    Ref<ServiceScreens> screens;
    Ref<SceneReader> reader;
    int sceneClicks = 0;
    std::vector<ServiceScreens::Sheet> built;
    std::vector<std::string> banners;
};

TEST_F(ServiceScreensWorld, AnOpenScreenTakesTheScenesTouchesAndKeysUntilTheBackKeyClosesIt) {
    TapMiddle();
    ASSERT_EQ(sceneClicks, 1) << "the fixture's button answers while nothing is open";
    // The tap above was seen by the reader, so the check below compares with this count and not
    // with zero.
    const int touchFramesBefore = reader->touchFrames;

    screens->Show(ServiceScreens::Sheet::leaderboard);
    ASSERT_TRUE(screens->isOpen());
    EXPECT_EQ(built, std::vector{ServiceScreens::Sheet::leaderboard});
    TapMiddle();
    EXPECT_EQ(sceneClicks, 1);
    EXPECT_EQ(reader->touchFrames, touchFramesBefore) << "the scene's touch readers saw the tap";

    PressKey(KeyCode::Escape);
    EXPECT_FALSE(screens->isOpen());
    EXPECT_EQ(reader->escapes, 0) << "the key that closed the screen also reached the scene";
    PressKey(KeyCode::Escape);
    EXPECT_EQ(reader->escapes, 1) << "the scene's back key works again";
    TapMiddle();
    EXPECT_EQ(sceneClicks, 2);
}

TEST_F(ServiceScreensWorld, TheCloseButtonClosesAndAnotherScreenReplacesTheOpenOne) {
    screens->Show(ServiceScreens::Sheet::achievements);
    Step();
    // Shown while the first sheet is still open, without closing it.
    screens->Show(ServiceScreens::Sheet::privacy);
    EXPECT_EQ(screens->openKind(), ServiceScreens::Sheet::privacy);
    // Gives the replaced sheet a frame to disappear before the children are counted.
    Step();
    EXPECT_EQ(screens->canvas->childCount(), 1) << "the first screen is gone";

    GameObject* close = screens->sheet()->FindChild("CloseButton");
    ASSERT_TRUE(close);
    const Vector2 c = RectTransform::Of(*close).screenRect().center();
    // Tap counts y from the opposite edge to screenRect, so the centre is flipped; a tap in the
    // middle of the screen needs no flip.
    Tap({c.x, Screen::height() - c.y});
    EXPECT_FALSE(screens->isOpen());
    // The tap that closed the sheet must not fall through to the scene's button.
    EXPECT_EQ(sceneClicks, 0);
    Step();
    EXPECT_FALSE(Input::captured());
    TapMiddle();
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(ServiceScreensWorld, BannersSlideInOneAfterAnotherInRealTimeWithoutHoldingTheScene) {
    Time::SetTimeScale(0.0f);  // a paused match does not hold the banner
    screens->ShowBanner("first");
    // This one waits: its build callback does not run until the first banner has left.
    screens->ShowBanner("second");
    ASSERT_TRUE(screens->banner());
    EXPECT_EQ(banners, std::vector<std::string>{"first"});
    EXPECT_FALSE(Input::captured()) << "a banner takes no input";
    // Looks the banner up on every call, because the object changes when the next banner takes
    // over.
    auto top = [&] { return RectTransform::Of(*screens->banner()).anchoredPosition().y; };
    // The resting place of -100 plus the rise of 200 gives 100.
    EXPECT_FLOAT_EQ(top(), 100.0f) << "it starts above its place";

    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(top(), -100.0f) << "at rest once slid in";
    // Now 2.1 s have passed, more than the first banner's 2.0 s, so the second is showing.
    StepSeconds(1.5f);  // held, then slid out
    ASSERT_TRUE(screens->banner());
    EXPECT_EQ(banners, (std::vector<std::string>{"first", "second"}));
    // Longer than the second banner's whole 2.0 s, so the queue is empty afterwards.
    StepSeconds(2.1f);
    EXPECT_FALSE(screens->banner());
    // The time scale is static, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace tw
