/*
 * Runs the start-up from the "Loading" scene to the main menu frame by frame, with the sign-in's
 * answer held back until a test gives it. The start-up asks the installed service to sign in, the
 * service keeps the callback, SignIn answers it, and StepUntil runs frames until the menu is
 * active and the loader is idle. The service therefore has to be installed before the scene is
 * loaded, and a few frames must pass before the answer. Along that path the tests read the loader,
 * the curtain's stickers, the save file and rendered pixels. The last test needs no launch: it
 * builds the curtain alone and compares its covering move with and without reduced motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Animator.h"
#include "engine/Bitmap.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "frontend/SceneLoader.h"
#include "frontend/SceneTransition.h"
#include "run/GameManager.h"
#include "save/ProgressManager.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneList.h"
#include "services/GamesServiceBackend.h"
#include "support/FileBytes.h"
#include "support/GameWorld.h"
#include "support/ReducedMotion.h"
#include "words/LocalizationManager.h"

namespace tw::test {
namespace {

/// A games service whose sign-in answers when the test says so.
class LateGamesService : public GamesServiceBackend {
public:
    bool HasLocalPlayer() override { return true; }
    // Keeps the callback instead of calling it, so the start-up stays in its waiting state for as
    // many frames as a test likes. A second request would replace a callback that is still
    // unanswered.
    void Authenticate(std::function<void(bool)> done) override { pending = std::move(done); }
    std::function<void(bool)> pending;
};

/// A launch from the "Loading" scene, on a record that only the sign-in loads. Until the main menu
/// exists a stand-in carrying the curtain takes its place.
class LaunchWorld : public GameWorld {
protected:
    LaunchWorld() : GameWorld(false) {}

    void SetUp() override {
        GameWorld::SetUp();
        // The fixture and the installed backend share this object, which lets a test reach
        // `pending` after the start-up has filled it.
        service = std::make_shared<LateGamesService>();
        GamesServiceBackend::Install(service);
        RegisterScenes();
        // A menu registered by RegisterScenes takes precedence. m_standIn remembers whether the
        // replacement was added, so TearDown unregisters nothing that this fixture did not
        // register.
        if (!SceneRegistry::Has("MainMenu")) {
            SceneRegistry::Register("MainMenu", [](Scene& scene) { BuildSceneTransition(scene); });
            m_standIn = true;
        }
    }
    // The renderer is released after the base class has torn down its world, so it outlives a
    // world that may still draw with it. Screen size, scene registration and service are set
    // through static calls and would otherwise carry over into the next test.
    void TearDown() override {
        GameWorld::TearDown();
        renderer.reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        if (m_standIn) SceneRegistry::Unregister("MainMenu");
        GamesServiceBackend::Install(nullptr);
    }

    // The callback is moved out before it runs, so a new request made during the answer can fill
    // `pending` without destroying the function being executed. A failed ASSERT leaves just this
    // function; the caller carries on.
    void SignIn() {
        ASSERT_TRUE(service->pending) << "the start-up never asked for the sign-in";
        auto answer = std::move(service->pending);
        answer(true);
    }
    /// Steps until `done` holds; false after `frames` frames.
    bool StepUntil(const std::function<bool()>& done, int frames = 900) {
        // The condition is tested before each frame, so a state that already holds costs no frame,
        // and once more afterwards, so success on the last permitted frame still counts.
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    // Asks for an idle loader as well as the scene's name, so a menu that is active while the
    // loader is still busy with the change does not count. It takes no arguments and can be handed
    // straight to StepUntil.
    static bool InMenu() {
        return SceneManager::ActiveSceneName() == "MainMenu" && SceneLoader::instance &&
               !SceneLoader::instance->IsLoadingScene();
    }
    void Launch() {
        LoadScene("Loading");
        // These frames give the start-up time to ask for the sign-in; SignIn fails when `pending`
        // is still empty.
        Step(3);
        SignIn();
        ASSERT_TRUE(StepUntil(InMenu)) << "the start-up never reached the main menu";
    }

    static SceneTransition* Curtain() { return SceneLoader::FindSceneTransition(); }
    // Counts different faces, not images: three visible stickers with faces A, A and B give 2.
    // Disabled images and images without a sprite are left out.
    static int DressedStickers(const SceneTransition& curtain) {
        std::set<const Sprite*> faces;
        for (const Ref<Image>& image : curtain.stickerImages)
            if (image && image->enabled() && image->sprite) faces.insert(image->sprite.get());
        return static_cast<int>(faces.size());
    }

    std::shared_ptr<LateGamesService> service;
    std::unique_ptr<Renderer> renderer;

private:
    bool m_standIn = false;
};

// Counts the pixels whose first three channels differ by more than 40 in total: differences of 20,
// 15 and 5 do not count, 20, 15 and 6 do. The bytes are promoted to int before the subtraction, so
// a negative difference cannot wrap. The size comes from `a`, so `b` must be at least as large.
int DifferingPixels(const Bitmap& a, const Bitmap& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40) ++differing;
        }
    return differing;
}

TEST_F(LaunchWorld, StartUpWaitsForTheSignInThenOpensTheMenuWithTheRecordAndTheLanguages) {
    ::testing::internal::CaptureStderr();
    LoadScene("Loading");
    Step(20);
    const std::string waiting = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(waiting.find("LOADING"), std::string::npos);
    ASSERT_TRUE(SceneLoader::instance);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    EXPECT_FALSE(SceneLoader::instance->IsLoadingScene()) << "nothing moves before the sign-in has ended";
    ASSERT_TRUE(LocalizationManager::instance);
    EXPECT_FALSE(LocalizationManager::instance->getReady()) << "the language files wait for the sign-in too";

    SignIn();
    ASSERT_TRUE(StepUntil(InMenu));
    Step();
    EXPECT_TRUE(ProgressManager::Instance().ProgressHasLoaded);
    EXPECT_TRUE(LocalizationManager::instance->getReady());
    EXPECT_EQ(LocalizationManager::instance->getText("loadingText"), "Loading...");
    EXPECT_EQ(Find("LoadingScreen"), nullptr) << "the loading screen went with its scene";
    EXPECT_FALSE(SceneLoader::instance->LoadingCanvas->activeSelf());
    // The menu's curtain came in wearing the wall of the change.
    ASSERT_NE(Curtain(), nullptr);
    // The count is of distinct sprites, so a wall that repeated one face would give 1 and fail.
    EXPECT_EQ(DressedStickers(*Curtain()), SceneLoader::kDefaultStickers);
}

TEST_F(LaunchWorld, TheCurtainCoversTheLoadingScreenAndClearsOffTheMenu) {
    renderer = Renderer::CreateOffscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    LoadScene("Loading");
    Step(3);
    // The first frames run undrawn; the step after installing the renderer produces the picture
    // that Screenshot reads.
    renderer->Install(engine());
    Step();
    const Bitmap loadingScreen = renderer->Screenshot();
    const auto folder = std::filesystem::current_path() / "test-output" / "LoadingSceneTest";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(renderer->SavePng((folder / "loading_screen_540x960.png").string()));

    // Drawing every frame is slow: only the frames looked at are drawn.
    engine().SetRenderer({});
    SignIn();
    // Stops at the moment when the cover is complete and the old scene is still held, the one
    // state in which the wall can be compared with the screen behind it.
    ASSERT_TRUE(StepUntil([] { return SceneLoader::instance && SceneLoader::instance->IsLoadingScene() &&
                                      SceneLoader::instance->fadeInEnded; }))
        << "the covering animation never told the loader";
    renderer->Install(engine());
    Step();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Loading") << "still holding";
    const Bitmap covered = renderer->Screenshot();
    ASSERT_TRUE(renderer->SavePng((folder / "curtain_covered_540x960.png").string()));
    // The bound is 540 * 960 * 7 / 10 = 362880 of 518400 pixels. Seventy percent leaves room for
    // places where a sticker's colours come close to the screen behind it.
    EXPECT_GT(DifferingPixels(loadingScreen, covered), 540 * 960 * 7 / 10) << "the wall hides the screen";

    engine().SetRenderer({});
    ASSERT_TRUE(StepUntil(InMenu));
    // Looked up after the menu is active, because the menu scene brings its own curtain.
    Animator& menuCurtain = *Curtain()->GetComponent<Animator>();
    ASSERT_TRUE(StepUntil([&] { return menuCurtain.IsInState("Hidden"); }, 120)) << "the wall never cleared";
    for (const Ref<Image>& sticker : Curtain()->stickerImages)
        EXPECT_LT(sticker->rectTransform().anchoredPosition().y, -2000.0f) << "a sticker stayed in sight";
}

TEST_F(LaunchWorld, OneLoadingTextAndOneSpinnerShowFromStartUpToTheMenu) {
    LoadScene("Loading");
    Step(3);
    // The screen's text and the overlay's each sit beside their spinner.
    const Ref<GameObject> screenText = Find("LoadingText");
    ASSERT_TRUE(screenText);
    const Ref<GameObject> overlay = SceneLoader::instance->LoadingCanvas;
    ASSERT_TRUE(overlay);
    SignIn();
    int frames = 0, overlayFrames = 0;
    // A loop of its own instead of StepUntil, since the two texts have to be compared after every
    // frame and not just at the end.
    while (!InMenu() && frames < 900) {
        Step();
        ++frames;
        // The screen's text goes with its scene, hence the null check first. The overlay belongs
        // to the loader, which is still there in the menu.
        const bool onScreen = screenText && screenText->activeInHierarchy();
        const bool inOverlay = overlay->activeInHierarchy();
        overlayFrames += inOverlay;
        if (SceneManager::ActiveSceneName() == "Loading") {
            // Two unequal flags mean exactly one text is up: 1 + 0 passes, while 0 + 0 and 1 + 1
            // both fail.
            ASSERT_NE(onScreen, inOverlay) << "frame " << frames << ": " << (onScreen + inOverlay) << " loading texts";
        }
    }
    EXPECT_TRUE(InMenu());
    EXPECT_GT(overlayFrames, 0) << "the loader's overlay never came up";
}

TEST_F(LaunchWorld, LeavingAMatchForTheMenuSavesAndGoesBehindTheCurtain) {
    Launch();
    SceneLoader& loader = *SceneLoader::instance;
    loader.LoadScene("Game");
    ASSERT_TRUE(StepUntil([&] { return SceneManager::ActiveSceneName() == "Game" && !loader.IsLoadingScene(); }));
    Step(5);
    ASSERT_TRUE(GameManager::instance);

    const std::string path = ProgressManager::Instance().SavePath();
    const auto before = ReadFileBytes(path);
    // Without a change to the record, a save could write the same bytes again and the comparison
    // below would not notice it.
    ProgressManager::Instance().progress.Coins += 40;
    GameManager::instance->LoadMainMenu();
    // No frame is stepped since LoadMainMenu, so the save has to be finished when that call
    // returns.
    EXPECT_NE(ReadFileBytes(path), before) << "saved before the menu loads";
    EXPECT_TRUE(loader.IsLoadingScene());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    ASSERT_TRUE(StepUntil(InMenu));
}

class CurtainWall : public GameWorld {};

TEST_F(CurtainWall, FadesInPlaceInsteadOfDroppingWithReducedMotion) {
    for (const bool reduced : {false, true}) {
        // Lives for one turn of the loop, so the reduced setting is in force before the curtain is
        // built and ends with that pass.
        std::optional<ReducedMotion> motion;
        if (reduced) motion.emplace();
        GameObject& curtain = BuildSceneTransition(SceneManager::GetActiveScene(), false);
        Step();
        Animator& states = *curtain.GetComponent<Animator>();
        // Every child but the last panel is a sticker.
        auto count = [&](const std::function<bool(RectTransform&, Image&)>& holds) {
            int n = 0;
            // Stops one short of the last child: with 5 children the indices run from 0 to 3.
            // Written as i + 1, the test also holds no surprise for a curtain without children.
            for (int i = 0; i + 1 < curtain.childCount(); ++i) {
                GameObject& sticker = curtain.GetChild(i);
                if (holds(RectTransform::Of(sticker), *sticker.GetComponent<Image>())) ++n;
            }
            return n;
        };
        auto away = [](RectTransform& rt, Image&) { return std::fabs(rt.anchoredPosition().y) > 1.0f; };
        auto halfSeen = [](RectTransform&, Image& image) { return image.color.a > 0.05f && image.color.a < 0.95f; };
        // Exact comparison on purpose: the covering move must end on these very values, not near
        // them.
        auto settled = [](RectTransform& rt, Image& image) {
            return rt.anchoredPosition().y == 0.0f && image.color.a == 1.0f;
        };

        states.SetTrigger("FadeIn");
        StepSeconds(0.15f);  // about halfway through the covering
        if (reduced) {
            EXPECT_EQ(count(away), 0) << "a sticker travelled";
            EXPECT_GT(count(halfSeen), 0) << "the wall does not fade";
        } else {
            EXPECT_GT(count(away), 0) << "the wall does not drop";
            EXPECT_EQ(count(halfSeen), 0);
        }
        // Together with the first wait this makes 0.75 seconds, by which time both the drop and
        // the fade must have ended in the same state.
        StepSeconds(0.6f);
        EXPECT_TRUE(states.IsInState("Covered")) << (reduced ? "fading" : "dropping");
        EXPECT_EQ(count(settled), curtain.childCount() - 1) << (reduced ? "fading" : "dropping");
        // The curtain's parent is destroyed with it, and a frame passes, so the second pass does
        // not start beside the first wall.
        Destroy(*curtain.parent());
        Step();
    }
}

}  // namespace
}  // namespace tw::test
