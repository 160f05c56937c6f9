#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/GameData.h"
#include "engine/Animator.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/DesktopGestureKeys.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "frontend/KeyBindings.h"
#include "progression/Characters.h"
#include "progression/ReskinAnimator.h"
#include "run/CameraPlayer.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/LevelSkins.h"
#include "run/PlayerController.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"
#include "run/StepManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "SceneWorld.h"
#include "words/Language.h"
#include "words/LocalizationManager.h"

namespace tw::test {
namespace {


/// The "Game" scene as a launch opens it (the persistent objects first), played by injected touches.
class GameScene : public SceneWorld {
protected:
    /// Without `draw` only the screen's size is set (nothing is rendered).
    void Open(PhoneShape shape = {1080, 1920}, bool draw = false) {
        OpenScene("Game", shape, draw);
        Step();  // every Start; the player asks for its first move at the end of the frame
    }

    PlayerController& Player() { return *Get("Player").GetComponent<PlayerController>(); }
    GameManager& Match() {
        if (!GameManager::instance) throw std::runtime_error("no match manager");
        return *GameManager::instance;
    }
    Animator& CanvasStates() { return *Get("Canvas").GetComponent<Animator>(); }
    std::string TextOf(const std::string& name) { return Get(name).GetComponent<Text>()->text; }

    static RectF ScreenArea() { return {0, 0, float(Screen::width()), float(Screen::height())}; }
    RectF ScreenRectOf(const std::string& name) { return RectTransform::Of(Get(name)).screenRect(); }
    bool OnScreen(const std::string& name) {
        const RectF r = ScreenRectOf(name), s = ScreenArea();
        return r.x >= -1 && r.y >= -1 && r.xMax() <= s.w + 1 && r.yMax() <= s.h + 1;
    }
    bool OffScreen(const std::string& name) {
        return RectF::Intersect(ScreenRectOf(name), ScreenArea()).empty();
    }

    /// Touches are accepted once the top bar has slid in.
    void WaitForInput() { StepSeconds(1.05f); }

    /// Steps until the move's arc has landed, and the frame after.
    void Land() {
        for (int i = 0; i < 120 && Player().moving; ++i) Step();
        Step();
    }
    void PlayMoves(int count) {
        for (int i = 0; i < count; ++i) {
            Gesture(Player().keyToPress);
            Land();
        }
    }
    static MoveCode WrongFor(MoveCode required) { return required == kMoveWalk ? kMoveJump : kMoveWalk; }
    void Die() {
        Gesture(WrongFor(Player().keyToPress));
        // The end routine, the menu's delay and its slide.
        StepSeconds(2.6f);
    }

    int Count(const std::vector<std::string>& log, const std::string& entry) {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

// --- The opening ----------------------------------------------------------------------------------

TEST_F(GameScene, OpensWithTheFigureOnTheStartStepAndTheTopBarSlidingIn) {
    Open();
    // The objects the components look each other up by.
    EXPECT_NE(Get("GameManager").GetComponent<GameManager>(), nullptr);
    EXPECT_NE(Get("Main Camera").GetComponent<CameraPlayer>(), nullptr);
    EXPECT_NE(Get("Canvas").GetComponent<HUDManager>(), nullptr);
    EXPECT_TRUE(Get("Player").CompareTag("Player"));
    auto* track = Get("StepManager").GetComponent<StepManager>();
    ASSERT_NE(track, nullptr);

    // Five floor steps, the start step, four walks and ten drawn steps; the figure on the start step.
    EXPECT_EQ(track->stepList.size(), 20u);
    ASSERT_TRUE(track->currentStep);
    const Vector3 start = track->currentStep->transform().position();
    EXPECT_NEAR(Player().transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(Player().transform().position().y, start.y, 1e-4f);
    EXPECT_EQ(Player().keyToPress, kMoveWalk);
    // The figure wears the character the persistent roster selected for a new player.
    ASSERT_TRUE(Characters::instance);
    const std::string selected = ProgressManager::Instance().progress.SelectedCharacter;
    EXPECT_EQ(selected, Characters::kFallbackCharacter);
    const auto* figure = Get("Skin").GetComponent<SpriteRenderer>();
    ASSERT_TRUE(figure->sprite);
    EXPECT_EQ(figure->sprite->name.rfind(selected + "_", 0), 0u) << figure->sprite->name;

    // The top bar starts above the screen and slides into place; the menus wait off the screen and
    // the continue offer is hidden.
    EXPECT_LE(ScreenRectOf("TopBar").yMax(), 1.0f);
    EXPECT_TRUE(OffScreen("PausePanel"));
    EXPECT_TRUE(OffScreen("GameOverPanel"));
    EXPECT_EQ(Find("RematchPanel"), nullptr);

    // Touches during the slide are ignored; afterwards the bar stays full until the first move.
    Gesture(kMoveWalk);
    Land();
    EXPECT_EQ(Match().score, 0);
    StepSeconds(2.0f);
    EXPECT_TRUE(OnScreen("TopBar"));
    EXPECT_NEAR(ScreenRectOf("TopBar").y, 0.0f, 1.0f);
    EXPECT_EQ(Match().BarSize, 1.0f);
    EXPECT_EQ(TextOf("Score"), "0");
    EXPECT_EQ(TextOf("HighScore"), "HI: 0");
    EXPECT_EQ(TextOf("Coins"), std::to_string(ProgressManager::Instance().progress.Coins));
}

/// Where a sprite's solid pixels (alpha over half) reach, in world units from its pivot, y up.
struct SolidExtent {
    float left = 0, right = 0, bottom = 0, top = 0;
};
SolidExtent SolidOf(const Sprite& sprite) {
    const Bitmap& b = *sprite.FetchPixelsToShow();
    const float px = sprite.pivot.x * b.width, py = (1.0f - sprite.pivot.y) * b.height;
    SolidExtent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            if (b.At(x, y)[3] <= 128) continue;
            e.left = std::min(e.left, (x - px) / sprite.pixelsPerUnit);
            e.right = std::max(e.right, (x + 1 - px) / sprite.pixelsPerUnit);
            e.top = std::max(e.top, (py - y) / sprite.pixelsPerUnit);
            e.bottom = std::min(e.bottom, (py - y - 1) / sprite.pixelsPerUnit);
        }
    return e;
}

TEST_F(GameScene, TheFigureIsDrawnLargeYetClearsTheNextStepAndCrouchesUnderEveryObstacle) {
    Open();
    const auto* track = Get("StepManager").GetComponent<StepManager>();
    const float scale = Get("Skin").transform().localScale.y;
    // The crouch step's first child is its obstacle, its position the height a crouch must pass under.
    const auto crouch = std::find_if(track->stepArray.begin(), track->stepArray.end(),
                                     [](const Escalon& e) { return e.keyToPress == kMoveCrouch; });
    ASSERT_NE(crouch, track->stepArray.end());
    const float clearance = crouch->stepGameobject.Build()->GetChild(0).transform().localPosition.y;
    // The next step's block begins half a step to the right of the figure's middle.
    const float nextStepEdge = track->distance * 0.5f;

    const auto roster = GameData::LoadCharacters(AssetPath("data/characters.json"));
    ASSERT_TRUE(roster);
    std::vector<float> heights;
    for (const CharacterData& c : roster.value->characters) {
        SCOPED_TRACE(c.codeName);
        const SolidExtent standing = SolidOf(*Resources::Load(c.codeName, c.codeName + "_0"));
        heights.push_back(standing.top * scale);
        EXPECT_LT(std::max(-standing.left, standing.right) * scale, nextStepEdge - 0.1f)
            << "the standing figure reaches over the next step";
        for (const int frame : {4, 5})
            EXPECT_LT(SolidOf(*Resources::Load(c.codeName, c.codeName + "_" + std::to_string(frame))).top * scale,
                      clearance - 0.02f)
                << "crouched frame " << frame << " touches the obstacle";
    }
    std::sort(heights.begin(), heights.end());
    // At least 0.9 of a unit: some 55 pixels in a 540 x 960 window, 110 on a 1920-pixel phone.
    EXPECT_GE(heights[heights.size() / 2], 0.9f) << "the figure is drawn too small to be told apart";
    // An obstacle reads as one to crouch under: most characters standing would knock their head on it.
    EXPECT_GT(heights[heights.size() / 2], clearance) << "a standing figure would pass under an obstacle";

    // Every theme's obstacle stands on its own step: its posts reach down to the step's surface, and it
    // keeps clear of the next step's block on either side.
    std::string error;
    for (const LevelSkin& skin : LoadLevelSkins(&error)) {
        SCOPED_TRACE(skin.LevelName);
        const SolidExtent obstacle = SolidOf(*skin.UpObstacle);
        EXPECT_NEAR(clearance + obstacle.bottom, 0.0f, 0.04f) << "the obstacle does not stand on its step";
        EXPECT_LT(std::max(-obstacle.left, obstacle.right), nextStepEdge - 0.04f)
            << "the obstacle runs into the neighbouring steps";
        EXPECT_GT(clearance + obstacle.top, track->height) << "the obstacle is hidden under the next step's top";
    }
}

TEST_F(GameScene, AReturningPlayerFindsTheFlagAheadAndASackOfFiveCoinsUnderfoot) {
    ProgressManager::Instance().progress.HighScore = 10;
    ProgressManager::Instance().SaveProgress(false);
    Open();
    const int coins = ProgressManager::Instance().progress.Coins;
    Step(2);
    // The sack on the start step is taken at once, with the coins inside it.
    EXPECT_EQ(Match().coinsCollected, 5);
    EXPECT_EQ(Match().coins, coins + 5);
    EXPECT_EQ(Find("sacoMonedas"), nullptr);
    const auto* track = Get("StepManager").GetComponent<StepManager>();
    std::unique_ptr<GameObject> sack = track->sacoMonedas.Build();
    const auto* sackLook = sack->GetComponent<SpriteRenderer>();
    EXPECT_TRUE(sackLook && sackLook->sprite) << "the sack is not drawn";
    // The flag stands where the record will be beaten, drawn.
    GameObject* flag = Find("scoreFlag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->GetComponent<SpriteRenderer>()->sprite);
}

// --- Playing ----------------------------------------------------------------------------------------

TEST_F(GameScene, EachMoveAnswersAtOnceClimbsOneStepAndTheHudFollows) {
    Open();
    WaitForInput();
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    bool clockTaken = false;
    for (int i = 1; i <= 40; ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        const Vector3 before = Player().transform().position();
        const float used = Match().time;
        Gesture(Player().keyToPress);
        // The frame that saw the finger lift has already started the arc; the next one moves along it.
        ASSERT_TRUE(Player().moving);
        EXPECT_EQ(Match().score, i);
        Step();
        EXPECT_NE(Player().transform().position(), before);
        Land();
        const tw::Step& on = *Get("StepManager").GetComponent<StepManager>()->currentStep;
        EXPECT_NEAR(Player().transform().position().x, on.transform().position().x, 1e-3f);
        EXPECT_NEAR(Player().transform().position().y, on.transform().position().y, 1e-3f);
        EXPECT_EQ(TextOf("Score"), std::to_string(i));
        // The camera keeps the figure in view.
        EXPECT_TRUE(camera->worldView().Contains(Player().transform().position().xy()));
        clockTaken = clockTaken || Match().time < used;
    }
    // The pickups on the way were taken: clocks give time back, coins count.
    EXPECT_TRUE(clockTaken);
    EXPECT_GT(Match().coinsCollected, 0);
    // Taps, flicks up and flicks down all came into it, and the bar runs since the first move.
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_GT(Match().jumps, 0);
    EXPECT_GT(Match().crouchs, 0);
    EXPECT_LT(Match().BarSize, 1.0f);
    EXPECT_FLOAT_EQ(Get("TimeBar").FindChild("Fill")->GetComponent<Image>()->fillAmount, Match().BarSize);
}

TEST_F(GameScene, PausingBringsThePauseMenuOnScreenAndHoldsTheMatch) {
    struct Way {
        const char* name;
        bool buttons;  // else `key`
        KeyCode key = KeyCode::Escape;
    };
    Open();
    // The player's own pause key does what the back key does.
    ASSERT_TRUE(KeyBindings::Current().Bind(KeyBindings::Move::pause, 0, KeyCode::Q));
    for (const Way way : {Way{"back key", false}, Way{"buttons", true}, Way{"player's pause key", false, KeyCode::Q}}) {
        SCOPED_TRACE(way.name);
        LoadScene("Game");
        Step();
        WaitForInput();
        PlayMoves(1);
        CanvasStates().ClearTriggerLog();
        Player().keyPressed = 0;

        if (way.buttons)
            Tap(TouchPointOf("PauseButton"));
        else
            PressKey(way.key);
        ASSERT_TRUE(Match().Paused);
        EXPECT_EQ(Match().score, 1) << "the touch that paused also moved the player";
        EXPECT_EQ(Player().keyPressed, 0) << "the press on the pause button also reached the player";
        StepSeconds(0.6f);
        EXPECT_TRUE(OnScreen("PausePanel"));
        EXPECT_TRUE(OnScreen("MenuButtons"));
        EXPECT_TRUE(OffScreen("TopBar"));
        EXPECT_TRUE(Get("ContinueButton").GetComponent<Button>()->interactable);

        // Paused, the bar stands and moves are ignored.
        const float bar = Match().BarSize;
        Gesture(Player().keyToPress);
        Land();
        EXPECT_EQ(Match().score, 1);
        EXPECT_EQ(Match().BarSize, bar);

        StepSeconds(0.5f);  // the back key works again a second after it paused
        if (way.buttons)
            Tap(TouchPointOf("ContinueButton"));
        else
            PressKey(way.key);
        StepSeconds(1.0f);
        EXPECT_FALSE(Match().Paused);
        EXPECT_TRUE(OffScreen("PausePanel"));
        EXPECT_TRUE(OnScreen("TopBar"));
        PlayMoves(1);
        EXPECT_EQ(Match().score, 2);

        const std::vector<std::string>& log = CanvasStates().triggerLog();
        EXPECT_EQ(Count(log, "Game_close"), 1);
        EXPECT_EQ(Count(log, "Pause_open"), 1);
        EXPECT_EQ(Count(log, "Pause_close"), 1);
    }
    KeyBindings::Current().ResetToDefaults();
}

// --- The end of a match -----------------------------------------------------------------------------

struct GameOverCase {
    PhoneShape shape;
    const char* trigger;
    /// The label the layout resizes, and to what.
    const char* resized;
    int fontSize;
};
void PrintTo(const GameOverCase& c, std::ostream* out) { *out << Describe(c.shape); }

class GameOverScreens : public GameScene, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverScreens, AWrongMoveEndsTheMatchWithTheGameOverMenuOnScreen) {
    const GameOverCase& c = GetParam();
    Open(c.shape);
    WaitForInput();
    PlayMoves(3);
    CanvasStates().ClearTriggerLog();
    Die();
    EXPECT_FALSE(Player().ControlActive);

    // The menu for this screen shape came up, over a dimmed match, and nothing else did.
    const std::vector<std::string>& log = CanvasStates().triggerLog();
    EXPECT_EQ(Count(log, c.trigger), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& t) { return t.rfind("Game_over_", 0) == 0; }),
              1);
    EXPECT_EQ(Get(c.resized).GetComponent<Text>()->fontSize, c.fontSize);
    EXPECT_TRUE(OnScreen("GameOverPanel"));
    EXPECT_TRUE(ScreenRectOf("GameOverPanel").Contains({Screen::width() * 0.5f, Screen::height() * 0.5f}));
    EXPECT_TRUE(OffScreen("TopBar"));
    EXPECT_NE(Find("FadeBackground"), nullptr);
    EXPECT_EQ(Find("RematchPanel"), nullptr);
    EXPECT_EQ(TextOf("MatchScore"), "3");
    for (const char* name : {"RetryButton", "HomeButton", "AlbumButton", "ShareButton", "Stats"}) {
        EXPECT_TRUE(OnScreen(name)) << name;
        if (auto* button = Get(name).GetComponent<Button>()) {
            EXPECT_TRUE(button->interactable) << name;
        }
    }
    // Every label fits its box at this shape's sizes.
    std::function<void(GameObject&)> visit = [&](GameObject& object) {
        if (!object.activeSelf()) return;
        if (auto* text = object.GetComponent<Text>(); text && !text->text.empty()) {
            EXPECT_TRUE(text->Layout().fits) << object.name() << " \"" << text->text << "\"";
        }
        for (int i = 0; i < object.childCount(); ++i) visit(object.GetChild(i));
    };
    visit(Get("Canvas"));

    // The record holds the score, in the live record and in the file.
    EXPECT_EQ(ProgressManager::Instance().progress.HighScore, 3);
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    EXPECT_EQ(ProgressManager::Instance().progress.HighScore, 3);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, GameOverScreens,
                         ::testing::Values(GameOverCase{{1080, 1920}, "Game_over_16:9", "GameOverText", 120},
                                           GameOverCase{{1080, 2160}, "Game_over_18:9", "GameOverText", 140},
                                           GameOverCase{{1536, 2048}, "Game_over_4:3", "MatchScore", 160},
                                           GameOverCase{{1200, 2000}, "Game_over_5:3", "MatchScore", 160}),
                         [](const auto& info) { return Describe(info.param.shape); });

// Resuming twice in the 0.8 s before a resume takes effect (the continue button, then the back key,
// which still sees the match as paused) must not leave the figure frozen in a running match.
TEST_F(GameScene, ResumingTwiceBeforeTheResumeTakesEffectLeavesTheFigureAnimated) {
    struct Way {
        const char* name;
        bool pauseWithButton;
        float beforeBackKey;  // seconds between the continue button and the back key
    };
    Open();
    for (const Way way : {Way{"pause button, continue button, back key", true, 0.2f},
                          Way{"back key, continue button, back key", false, 0.0f}}) {
        SCOPED_TRACE(way.name);
        LoadScene("Game");
        Step();
        WaitForInput();
        PlayMoves(1);
        ReskinAnimator& figure = *Get("Skin").GetComponent<ReskinAnimator>();

        if (way.pauseWithButton)
            Tap(TouchPointOf("PauseButton"));
        else
            PressKey(KeyCode::Escape);
        ASSERT_TRUE(Match().Paused);
        ASSERT_TRUE(figure.clamped);
        StepSeconds(0.6f);
        Tap(TouchPointOf("ContinueButton"));
        // By the back key: it works again a second after it paused.
        if (!way.pauseWithButton) StepSeconds(0.45f);
        StepSeconds(way.beforeBackKey);
        PressKey(KeyCode::Escape);
        StepSeconds(2.0f);

        // Whatever the second press meant, the figure is held exactly while the match is paused.
        EXPECT_EQ(figure.clamped, Match().Paused);
        if (!Match().Paused) {
            PlayMoves(1);
            EXPECT_EQ(Match().score, 2);
            EXPECT_FALSE(figure.clamped) << "the figure is frozen in a running match";
        }
    }
}

// The banners' words stay on the ribbon's cloth, clear of its folded tails, in every language: the
// cloth is the ribbon's width less 44 units a side and half its height (as the ribbon is drawn).
// An achievement earned mid-climb slides in and out without ever covering the score, the coins or the
// time bar, on every phone shape.
TEST_F(GameScene, TheAchievementBannerStaysClearOfTheCounters) {
    for (std::size_t i = 0; i < kPhoneShapes.size(); ++i) {
        const PhoneShape shape = kPhoneShapes[i];
        SCOPED_TRACE(Describe(shape));
        if (Find("GameManager")) LoadScene("Game");
        Open(shape, false);
        WaitForInput();
        // Another each time: one earned before shows no banner.
        PlayGamesScript::UnlockAchievement(GPGSIds::kAchievements[i]);
        bool seen = false;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            Step();
            GameObject* banner = Find("AchievementBanner");
            if (!banner) continue;
            seen = true;
            const RectF shown = RectTransform::Of(*banner).screenRect();
            for (const char* counter : {"Stats", "ScorePlate", "TimeBar", "PauseButton"})
                ASSERT_TRUE(RectF::Intersect(shown, ScreenRectOf(counter)).empty())
                    << "frame " << frame << ": the banner covers " << counter;
        }
        EXPECT_TRUE(seen) << "no banner came";
    }
}

TEST_F(GameScene, TheBannersKeepTheirWordsOnTheRibbonInEveryLanguage) {
    Open({1080, 1920}, false);
    ASSERT_TRUE(HUDManager::instance && LocalizationManager::instance);
    HUDManager& hud = *HUDManager::instance;
    for (int index = 0; index < kLanguageCount; ++index) {
        LocalizationManager::instance->setLanguage(index);
        for (const bool record : {true, false}) {
            record ? hud.newHiScore() : hud.Milestone(5);
            StepSeconds(0.5f);  // popped in and at rest
            GameObject& banner = record ? *hud.newRecordMilestone : *hud.milestone;
            ASSERT_TRUE(banner.activeInHierarchy());
            Text& label = *banner.GetComponentInChildren<Text>();
            const RectF ribbon = RectTransform::Of(banner).screenRect();
            const float unit = ribbon.w / RectTransform::Of(banner).rect().size().x;
            const TextLayout layout = label.Layout();
            SCOPED_TRACE(languageToString(intToLanguage(index)) + ": \"" + label.text + "\"");
            EXPECT_TRUE(layout.fits);
            EXPECT_LE(layout.size.x, ribbon.w - 2 * 44 * unit) << "over the ribbon's tails";
            EXPECT_LE(layout.size.y, ribbon.h * 0.5f * 1.1f) << "taller than the ribbon's cloth";
            StepSeconds(2.0f);  // gone again
        }
    }
}

TEST_F(GameScene, RetriesShowTheRecordBadgeOnlyForAMatchThatSetsOne) {
    Open();
    WaitForInput();
    PlayMoves(2);
    Die();
    // Any score beats an empty record.
    EXPECT_NE(Find("HiScoreBadge"), nullptr);
    EXPECT_EQ(ProgressManager::Instance().progress.HighScore, 2);

    auto retry = [&] {
        Tap(TouchPointOf("RetryButton"));
        Step();
        ASSERT_EQ(Match().score, 0) << "the retry did not start a new match";
        EXPECT_EQ(TextOf("HighScore"), "HI: 2");
        WaitForInput();
    };
    retry();
    PlayMoves(1);
    Die();
    EXPECT_EQ(Find("HiScoreBadge"), nullptr);

    retry();
    PlayMoves(3);
    // Beating the record pops the banner up at three eighths of the screen's height, across its middle.
    StepSeconds(0.4f);
    GameObject* banner = Find("NewRecord");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponentInChildren<Text>()->text, "New record!");
    const Vector2 middle = ScreenRectOf("NewRecord").center();
    EXPECT_NEAR(middle.x, Screen::width() * 0.5f, 2.0f);
    EXPECT_NEAR(middle.y, Screen::height() * 5.0f / 8.0f, 2.0f);
    Die();
    EXPECT_NE(Find("HiScoreBadge"), nullptr);
    EXPECT_TRUE(OnScreen("HiScoreBadge"));
    EXPECT_EQ(ProgressManager::Instance().progress.HighScore, 3);
}

// --- Tuning -----------------------------------------------------------------------------------------

class GameTuning : public GameScene {
protected:
    /// A player who always makes the right move, `pace` seconds after beginning the one before, until
    /// the bar runs out or `cap` moves. Returns the score.
    int PlayAt(float pace, int cap, const std::function<void()>& eachMove = {}) {
        for (int moves = 0; moves < cap && Player().ControlActive; ++moves) {
            const float began = Time::time();
            Gesture(Player().keyToPress);
            if (eachMove) eachMove();
            while (Time::time() - began < pace && Player().ControlActive) Step();
        }
        return Match().score;
    }
    /// The chance that the next step drawn asks for a swipe.
    float SwipeShare() {
        const StepManager& track = *Get("StepManager").GetComponent<StepManager>();
        float swipes = 0.0f;
        for (const Escalon& entry : track.stepArray)
            if (entry.keyToPress != kMoveWalk) swipes += entry.probabilidad;
        return swipes / track.GetTotal();
    }
};

TEST_F(GameTuning, ACarefulPlayerClimbsAboutAHundredStepsAndAHesitantOneFarFewer) {
    Open();
    // The median over nine tracks: the spacing of the clocks is drawn.
    auto medianAt = [&](float pace) {
        std::vector<int> scores;
        for (unsigned seed = 1; seed <= 9; ++seed) {
            Random::Seed(seed);
            LoadScene("Game");
            Step();
            WaitForInput();
            scores.push_back(PlayAt(pace, 400));
        }
        std::sort(scores.begin(), scores.end());
        return scores[scores.size() / 2];
    };
    // Half a second per move: time to read the step and make the gesture.
    const int careful = medianAt(0.5f);
    EXPECT_GE(careful, 70);
    EXPECT_LE(careful, 200);
    const int hesitant = medianAt(1.0f);
    EXPECT_LT(hesitant, 35);
}

TEST_F(GameTuning, NoRightPressIsLostAtEightOrEvenTenPressesASecond) {
    // A press is read when its finger lifts; each finger is down two frames before that, a swipe
    // moving in between. At 60 frames a second, eight presses a second lift 7 or 8 frames apart, ten
    // lift 6 apart: every arc, a jump's too, must have landed by then.
    Open();
    for (const float framesPerPress : {7.5f, 6.0f}) {
        SCOPED_TRACE(testing::Message() << framesPerPress << " frames a press");
        Random::Seed(7);
        LoadScene("Game");
        Step();
        WaitForInput();
        const Vector2 at{Screen::width() * 0.5f, Screen::height() * 0.45f};
        const Vector2 reach{0.0f, Screen::height() * 0.1f};
        constexpr int kPresses = 60;
        const int first = Time::frameCount();
        int jumps = 0;
        for (int i = 1; i <= kPresses; ++i) {
            const int lift = first + static_cast<int>(std::lround(i * framesPerPress));
            while (Time::frameCount() < lift - 3) Step();
            const MoveCode move = Player().keyToPress;
            jumps += move == kMoveJump;
            const Vector2 to = move == kMoveJump ? at + reach : move == kMoveCrouch ? at - reach : at;
            TouchDown(move == kMoveCrouch ? at + reach * 0.5f : at);
            Step();
            TouchMove(Vector2::Lerp(at, to, 0.5f));
            Step();
            TouchUp(to);
            Step();
            ASSERT_EQ(Match().score, i) << "press " << i << " (" << static_cast<char>(move) << ") was lost";
        }
        EXPECT_GT(jumps, 5) << "the run must have had jumps in it";
    }
}

TEST_F(GameTuning, DesktopKeysAtEightPressesASecondLoseNoRightPressEither) {
    // The keys play their gestures as a finger would; a tap must reach the game as long after its
    // key as a swipe does, or a tap right after a jump lands inside the jump's arc.
    Open();
    Random::Seed(7);
    LoadScene("Game");
    Step();
    WaitForInput();
    DesktopGestureKeys keys;
    constexpr int kPresses = 60;
    const int first = Time::frameCount();
    int pressed = 0;
    while (pressed < kPresses || keys.busy()) {
        if (pressed < kPresses && Time::frameCount() >= first + std::lround(pressed * 7.5f)) {
            const MoveCode move = Player().keyToPress;
            keys.OnKeyDown(move == kMoveJump ? KeyCode::Up : move == kMoveCrouch ? KeyCode::Down : KeyCode::Space);
            ++pressed;
            ASSERT_EQ(Match().score, pressed - 1) << "press " << pressed - 1 << " was lost";
        }
        keys.Tick();
        Step();
    }
    EXPECT_EQ(Match().score, kPresses);
}

TEST_F(GameTuning, TheFirstFiftyStepsAreGentleAndTheSceneryKeepsUpWithAQuickPlayer) {
    Open({1536, 2048});  // the widest view
    WaitForInput();
    const float opening = SwipeShare();
    float firstFifty = 0.0f;
    bool bannerSeen = false;
    const int score = PlayAt(0.3f, 100, [&] {
        if (Match().score <= 50) firstFifty += SwipeShare() / 50.0f;
        if (Match().score == 100) {
            GameObject* banner = Find("Milestone");
            bannerSeen = banner && banner->GetComponentInChildren<Text>()->text == "+5";
        }
    });
    ASSERT_EQ(score, 100) << "a quick player should get there";
    // About one swipe in four at first, under one in three on average up to fifty, then more.
    EXPECT_LE(opening, 0.26f);
    EXPECT_LE(firstFifty, 0.33f);
    EXPECT_GT(SwipeShare(), opening + 0.15f);
    EXPECT_TRUE(bannerSeen);

    // A hundred and sixty units on, every background layer still spans the width of the view.
    StepSeconds(1.0f);
    const RectF view = Camera::main()->worldView();
    for (const char* name : {"Background3", "Background2", "Background1"}) {
        SCOPED_TRACE(name);
        std::vector<RectF> tiles;
        for (SpriteRenderer* display : Get(name).GetComponentsInChildren<SpriteRenderer>())
            tiles.push_back(display->bounds());
        std::sort(tiles.begin(), tiles.end(), [](const RectF& a, const RectF& b) { return a.x < b.x; });
        float covered = view.x;
        for (const RectF& tile : tiles)
            if (tile.x <= covered + 0.01f) covered = std::max(covered, tile.xMax());
        EXPECT_GE(covered, view.xMax()) << "a gap in the layer";
        // The layers climb with the view: the nearest covers its bottom, the others rise behind it.
        ASSERT_FALSE(tiles.empty());
        EXPECT_LT(tiles.front().y, view.center().y) << "the layer was left behind";
        if (std::string(name) == "Background1") {
            EXPECT_LE(tiles.front().y, view.y);
        }
    }
    EXPECT_GT(view.x, 150.0f);
}

// --- What a person sees -----------------------------------------------------------------------------

/// The pixels inside `r` where two frames differ by more than `tolerance` in some channel.
int DifferingPixels(const Bitmap& a, const Bitmap& b, const RectF& r, int tolerance) {
    int count = 0;
    const int left = std::max(0, int(std::ceil(r.x))), top = std::max(0, int(std::ceil(r.y)));
    const int right = std::min(a.width, int(r.xMax())), bottom = std::min(a.height, int(r.yMax()));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            if (std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > tolerance)
                ++count;
        }
    return count;
}

class GameScreens : public GameScene {
protected:
    /// Steps without drawing (software drawing at phone sizes is slow), then draws one frame.
    void StepUndrawn(int frames) {
        engine().SetRenderer({});
        Step(frames);
        renderer->Install(engine());
        Step();
    }
    Bitmap Shot() { return renderer->Screenshot(); }
    std::filesystem::path Output() {
        auto folder = std::filesystem::current_path() / "test-output" / "GameSceneTest";
        std::filesystem::create_directories(folder);
        return folder;
    }
};

TEST_F(GameScreens, TheRunningMatchAndTheGameOverMenuLookRight) {
    Open({1080, 1920}, true);
    engine().SetRenderer({});
    WaitForInput();
    PlayMoves(6);
    StepUndrawn(20);
    ASSERT_TRUE(renderer->SavePng((Output() / "game_running_1080x1920.png").string()));
    const Bitmap running = Shot();

    // The score's digits are drawn where its label is.
    const RectF score = ScreenRectOf("Score");
    GameObject& scoreLabel = Get("Score");
    scoreLabel.SetActive(false);
    Step();
    EXPECT_GT(DifferingPixels(running, Shot(), score, 40), int(0.04f * score.w * score.h))
        << "no score drawn";
    scoreLabel.SetActive(true);
    // So is the figure, where the player stands.
    const RectF figure = [&] {
        const RectF world = Get("Skin").GetComponent<SpriteRenderer>()->bounds();
        const Vector2 topLeft = Camera::main()->WorldToPixel({world.x, world.yMax(), 0});
        const Vector2 bottomRight = Camera::main()->WorldToPixel({world.xMax(), world.y, 0});
        return RectF(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    }();
    GameObject& skin = Get("Skin");
    skin.SetActive(false);
    Step();
    EXPECT_GT(DifferingPixels(running, Shot(), figure, 40), int(0.2f * figure.w * figure.h))
        << "no figure drawn";
    skin.SetActive(true);

    // After a wrong move the game-over menu covers the middle of the screen.
    engine().SetRenderer({});
    Gesture(WrongFor(Player().keyToPress));
    StepUndrawn(int(2.6f * 60));
    ASSERT_TRUE(renderer->SavePng((Output() / "game_over_1080x1920.png").string()));
    const Bitmap over = Shot();
    const RectF middle{Screen::width() * 0.25f, Screen::height() * 0.35f, Screen::width() * 0.5f,
                       Screen::height() * 0.3f};
    const RectF panel = ScreenRectOf("GameOverPanel");
    EXPECT_TRUE(RectF::Intersect(panel, middle) == middle);
    GameObject& panelObject = Get("GameOverPanel");
    GameObject& row = Get("MenuButtons");
    panelObject.SetActive(false);
    row.SetActive(false);
    Step();
    EXPECT_GT(DifferingPixels(over, Shot(), middle, 30), int(0.8f * middle.w * middle.h))
        << "the menu does not cover the middle";
    panelObject.SetActive(true);
    row.SetActive(true);
    // Its score is drawn.
    const RectF matchScore = ScreenRectOf("MatchScore");
    GameObject& matchLabel = Get("MatchScore");
    matchLabel.SetActive(false);
    Step();
    EXPECT_GT(DifferingPixels(over, Shot(), matchScore, 40), int(0.03f * matchScore.w * matchScore.h));
}

}  // namespace
}  // namespace tw::test
