/*
 * Checks small front end components in a live scene: fitting logo, credits and canvas to the
 * screen's shape, calls bound to keys, the frame rate, the profiler log, a slideshow and the
 * version text. A test adds the component, steps frames and reads back the fields or files it
 * changed. Screen size, target frame rate and time scale are global, so the fixture puts them back
 * after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "frontend/BuildVersionText.h"
#include "frontend/CanvasMatchAspect.h"
#include "frontend/ChangeSprite.h"
#include "frontend/CreditsCenterer.h"
#include "frontend/FPSInitializer.h"
#include "frontend/FunctionCaller.h"
#include "frontend/LogoCenterer.h"
#include "frontend/ProfilerLogger.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class ScreenFitting : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Components under test set the rate themselves, so the one found here is kept for
        // TearDown.
        m_frameRate = Platform::TargetFrameRate();
    }
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Platform::SetTargetFrameRate(m_frameRate);
        Time::SetTimeScale(1.0f);
        TestWorld::TearDown();
    }
    Scene& scene() { return SceneManager::GetActiveScene(); }
    // The scaler is part of every test canvas because CanvasMatchAspect writes its choice into it.
    GameObject& MakeCanvas() {
        GameObject& canvas = scene().Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        return canvas;
    }

private:
    int m_frameRate = 0;
};

// With r as height over width, the logo rises by 1.65 - r when r is below 1.65, and the credits
// top drops by (r - 1.65) * 600 when r is above it. No shape in the table moves both.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    float logoRise;      // in units of offsetSize
    float creditsTopY;   // the upper-right offset's y after the fit
    float match;         // CanvasMatchAspect's choice
};

class ScreenShapes : public ScreenFitting, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapes, LogoCreditsAndCanvasFitTheScreen) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    GameObject& canvas = MakeCanvas();
    auto& match = canvas.AddComponent<CanvasMatchAspect>();
    // A value that CanvasMatchAspect does not choose, so the 0 or 1 found later must have been
    // written by it.
    canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;

    GameObject& logo = canvas.CreateChild("Logo");
    RectTransform::Of(logo).SetAnchoredPosition({0.0f, 600.0f});
    auto& centerer = logo.AddComponent<LogoCenterer>();
    centerer.offsetSize = 250.0f;

    GameObject& credits = canvas.CreateChild("Credits");
    RectTransform& creditsRect = RectTransform::Of(credits);
    // Stretched over the parent with a right inset of 12. The fit may move only the top edge, so
    // the -12 has to come through unchanged.
    creditsRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    creditsRect.SetOffsetMin({0.0f, 0.0f});
    creditsRect.SetOffsetMax({-12.0f, 0.0f});
    credits.AddComponent<CreditsCenterer>();

    Step(2);
    EXPECT_NEAR(centerer.initialPosition.y, 600.0f, 1e-3f);
    // On the 3:4 tablet this is 600 + 0.31667 * 250, about 679.17; on the phones the logo keeps
    // its 600.
    EXPECT_NEAR(logo.transform().localPosition.y, 600.0f + c.logoRise * 250.0f, 0.01f);
    EXPECT_NEAR(logo.transform().localPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(creditsRect.offsetMax().y, c.creditsTopY, 0.05f);
    EXPECT_NEAR(creditsRect.offsetMax().x, -12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(match.canvasScaler->matchWidthOrHeight, c.match);
}

// Phone3x5 lies just past the turning point: r = 1.6667 lowers the credits by only about 10, and
// its width over height of 0.6 is above 0.56, so the canvas still scales with the height.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShapes,
    ::testing::Values(
        // r = 1.78: the logo stays, the credits top comes down (1.7778 - 1.65) * 600.
        ScreenCase{"Phone9x16", 1080, 1920, 0.0f, -76.667f, 1.0f},
        // r = 1.33: the logo rises by 1.65 - 1.3333, the credits stay.
        ScreenCase{"Tablet3x4", 1536, 2048, 0.31667f, 0.0f, 1.0f},
        // r = 2.17, narrower than 0.56 wide: scale with the width.
        ScreenCase{"Phone9x19_5", 1080, 2340, 0.0f, -310.0f, 0.0f},
        ScreenCase{"Phone9x18", 1080, 2160, 0.0f, -210.0f, 0.0f},
        ScreenCase{"Phone3x5", 1200, 2000, 0.0f, -9.999f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen changes after the component has already chosen, so a choice made just once at startup
// would fail here. The two later sizes sit on either side of the 0.56 limit.
TEST_F(ScreenFitting, CanvasMatchFollowsTheShapeEveryFrame) {
    Screen::SetSize(1080, 1920);
    GameObject& canvas = MakeCanvas();
    auto& match = canvas.AddComponent<CanvasMatchAspect>();
    Step(2);
    EXPECT_FLOAT_EQ(match.canvasScaler->matchWidthOrHeight, 1.0f);
    Screen::SetSize(1080, 1940);  // 0.5567, just under 0.56
    Step(2);
    EXPECT_FLOAT_EQ(match.canvasScaler->matchWidthOrHeight, 0.0f);
    Screen::SetSize(1120, 2000);  // exactly 0.56 scales with the height
    Step(2);
    EXPECT_FLOAT_EQ(match.canvasScaler->matchWidthOrHeight, 1.0f);
}

TEST_F(ScreenFitting, CenterLogoCanRunAgainWithoutAddingUp) {
    Screen::SetSize(1536, 2048);
    GameObject& logo = scene().Create("Logo");
    logo.transform().localPosition = {3.0f, 1.0f, 2.0f};
    auto& centerer = logo.AddComponent<LogoCenterer>();
    Step();
    // Each call must measure from the position recorded at the start, not from the current one.
    // However often it runs, y ends at 1 + (1.65 - 1.3333) = 1.3167, while x and z stay as they
    // were.
    centerer.CenterLogo();
    centerer.CenterLogo();
    EXPECT_NEAR(logo.transform().localPosition.y, 1.0f + (1.65f - 2048.0f / 1536.0f), 1e-4f);
    EXPECT_FLOAT_EQ(logo.transform().localPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(logo.transform().localPosition.z, 2.0f);
}

TEST_F(ScreenFitting, FunctionCallerRunsTheCallsOfKeysThatWentDownInOrder) {
    GameObject& keys = scene().Create("Keys");
    auto& caller = keys.AddComponent<FunctionCaller>();
    std::vector<std::string> calls;
    // Key A has two entries with B's between them, so the test covers several calls in one entry
    // as well as several entries for one key. They run in list order.
    caller.functions.push_back({{[&] { calls.push_back("a1"); }, [&] { calls.push_back("a2"); }}, KeyCode::A});
    caller.functions.push_back({{[&] { calls.push_back("b"); }}, KeyCode::B});
    caller.functions.push_back({{[&] { calls.push_back("a3"); }}, KeyCode::A});

    KeyDown(KeyCode::A);
    Step(3);  // held: only the frame it went down counts
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "a3"}));
    KeyUp(KeyCode::A);
    KeyDown(KeyCode::B);
    // No entry uses C, so it must add nothing to the list.
    KeyDown(KeyCode::C);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "a3", "b"}));
}

TEST_F(ScreenFitting, FpsInitializerCapsAtSixty) {
    // Starts from a rate other than 60, so the check cannot pass on a value that was already
    // there.
    Platform::SetTargetFrameRate(25);
    scene().Create("Fps").AddComponent<FPSInitializer>();
    Step();
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
}

TEST_F(ScreenFitting, ProfilerLoggerWritesOneTimingLinePerFrameIntoTheDataFolder) {
    Platform::SetTargetFrameRate(25);
    GameObject& profiler = scene().Create("Profiler");
    auto& logger = profiler.AddComponent<ProfilerLogger>();
    Step(10);
    EXPECT_EQ(Platform::TargetFrameRate(), 60);
    EXPECT_TRUE(logger.profiling());
    EXPECT_EQ(ProfilerLogger::LogPath(), dataDir() + "/ProfilerLog");
    // The extra step lets the object really go before its log is read. That frame is still logged,
    // which makes the eleventh row.
    Destroy(profiler);
    Step();

    std::ifstream file(dataDir() + "/ProfilerLog");
    ASSERT_TRUE(file) << "no log in the data folder";
    std::vector<std::string> rows;
    // Empty lines and lines starting with # carry no timing and are not counted as frames.
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    // Ten frames, and the one at whose end it went.
    ASSERT_EQ(rows.size(), 11u);
    int previousFrame = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::istringstream fields(rows[i]);
        int frame = 0;
        double realtime = 0.0, frameMs = 0.0;
        fields >> frame >> realtime >> frameMs;
        // Zero means no row has been read yet, as the number of the first logged frame is not
        // fixed here. From the second row on, the numbers must rise by one without a gap.
        if (previousFrame) {
            EXPECT_EQ(frame, previousFrame + 1);
        }
        previousFrame = frame;
        // The virtual clock: one frame is 1/60 s.
        EXPECT_NEAR(frameMs, 1000.0 / 60.0, 0.01) << rows[i];
    }
}

TEST_F(ScreenFitting, ChangeSpriteShowsItsFirstImageThenCyclesInGameTime) {
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (const char* name : {"menu_0", "menu_1", "menu_2"}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprites.push_back(sprite);
    }
    // Built outside the scene so that the fields are set before Adopt brings it to life. The first
    // image is checked right after Adopt, before any frame has run.
    auto object = GameObject::New("Slideshow");
    auto& image = object->AddComponent<Image>();
    auto& slides = object->AddComponent<ChangeSprite>();
    slides.sprites = sprites;
    // Starting on the last of three sprites makes the very first change the wrap from 2 to 0.
    slides.i = 2;
    slides.firstTime = 0.5f;
    slides.time = 1.0f;
    int backgroundsApplied = 0;
    slides.onChanged = [&] { ++backgroundsApplied; };
    scene().Adopt(std::move(object));
    EXPECT_EQ(image.sprite, sprites[2]) << "shown at creation";

    StepSeconds(0.45f);
    EXPECT_EQ(image.sprite, sprites[2]);
    StepSeconds(0.1f);
    EXPECT_EQ(image.sprite, sprites[0]) << "wraps past the last sprite";
    EXPECT_EQ(slides.i, 0);
    // Showing the image at creation does not call onChanged, so after one change the count is 1.
    EXPECT_EQ(backgroundsApplied, 1);

    // Three seconds would be enough for several changes, but with the time scale at 0 no game time
    // passes. Afterwards the count goes on from 0.55 s: the next changes fall at 1.5 s and 2.5 s,
    // each just inside a one second step.
    Time::SetTimeScale(0.0f);
    StepSeconds(3.0f);
    EXPECT_EQ(image.sprite, sprites[0]) << "delays are game time";
    Time::SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(image.sprite, sprites[1]);
    StepSeconds(1.0f);
    EXPECT_EQ(image.sprite, sprites[2]);
    EXPECT_EQ(backgroundsApplied, 3);
}

TEST_F(ScreenFitting, BuildVersionTextPrefersThePlainText) {
    GameObject& both = scene().Create("Version");
    auto& rich = both.AddComponent<RichText>();
    rich.text = "untouched";
    auto& plain = both.AddComponent<Text>();
    both.AddComponent<BuildVersionText>();

    GameObject& richOnly = scene().Create("VersionRich");
    auto& onlyRich = richOnly.AddComponent<RichText>();
    richOnly.AddComponent<BuildVersionText>();

    // Has neither kind of text, and the step below must still get through its start.
    scene().Create("Bare").AddComponent<BuildVersionText>();
    Step();
    const std::string expected = "Build Version: " + Platform::VersionText();
    // Without this check an empty version would go unnoticed, as both sides would then hold just
    // the prefix.
    EXPECT_FALSE(Platform::VersionText().empty());
    EXPECT_EQ(plain.text, expected);
    EXPECT_EQ(rich.text, "untouched");
    EXPECT_EQ(onlyRich.text, expected);
}

}  // namespace
}  // namespace tw::test
