#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneRegistry.h"
#include "progression/ReskinAnimator.h"
#include "run/RematchPanel.h"
#include "run/Step.h"
#include "scenes/GameSceneBuilders.h"
#include "scenes/SceneWorld.h"
#include "services/GPGSIds.h"
#include "services/LocalGamesService.h"
#include "services/PlayGamesScript.h"
#include "tutorial/TutorialCameraPlayer.h"
#include "tutorial/TutorialCoin.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialHUDManager.h"
#include "tutorial/TutorialInputManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlayerController.h"
#include "tutorial/TutorialStepManager.h"

namespace tw::test {
namespace {

/// The tutorial's match world as the "Tutorial" scene builds it, without the guide on top: the player
/// keeps control throughout, so the track, the player and the match manager can be played freely.
class TutorialMatch : public SceneWorld {
protected:
    static constexpr const char* kSceneName = "TutorialMatchOnly";

    void SetUp() override {
        SceneWorld::SetUp();
        PlayGamesScript::ClearRecordedCalls();
    }

    void Open(int highScore = 0) {
        ProgressManager::Instance().progress.HighScore = highScore;
        SceneRegistry::Register(kSceneName, [](Scene& scene) {
            game_scene::BuildMatchWorld(scene, game_scene::MatchKind::Tutorial);
        });
        OpenScene(kSceneName, {1080, 1920}, false);
        Step();  // every Start; the player asks for its first move at the end of the frame
        Record();
    }

    TutorialPlayerController& Player() {
        return *dynamic_cast<TutorialPlayerController*>(Get("Player").GetComponent<PlayerController>());
    }
    TutorialStepManager& Track() {
        return *dynamic_cast<TutorialStepManager*>(Get("StepManager").GetComponent<StepManager>());
    }
    TutorialGameManager& Match() { return *TutorialGameManager::instance; }

    static MoveCode WrongFor(MoveCode required) { return required == kMoveWalk ? kMoveCrouch : kMoveWalk; }

    void Press(MoveCode move) {
        if (move == kMoveJump)
            Player().SwipeUp();
        else if (move == kMoveCrouch)
            Player().SwipeDown();
        else
            Player().Tap();
    }

    /// One correct move, then the frames until its arc has landed; the new steps are recorded.
    void Move() {
        Press(Player().keyToPress);
        for (int i = 0; i < 120 && Player().moving; ++i) Step();
        Step();
        Record();
    }
    void Moves(int count) {
        for (int i = 0; i < count; ++i) Move();
    }

    /// What a made step held when it was first seen (steps are trimmed as the climb goes on).
    struct Made {
        MoveCode kind = kMoveNone;
        bool flag = false, sack = false, clock = false, coin = false;
    };
    std::map<int, Made> made;

    void Record() {
        const GameObject& generator = Get("StepManager");
        for (int i = 0; i < generator.childCount(); ++i) {
            const GameObject& object = generator.GetChild(i);
            const std::string& name = object.name();
            if (name.rfind("Step", 0) != 0) continue;  // the opening floor
            const int n = std::stoi(name.substr(4));
            if (made.count(n)) continue;
            Made m;
            m.kind = object.GetComponent<tw::Step>()->KeyToPress;
            for (int c = 0; c < object.childCount(); ++c) {
                const std::string& child = object.GetChild(c).name();
                m.flag |= child == "scoreFlag";
                m.sack |= child == "sacoMonedas";
                m.clock |= child == "Reloj";
                m.coin |= child == "Moneda";
            }
            made[n] = m;
        }
    }

    int CountCalls(const std::string& operation, const std::string& id) const {
        const auto& calls = PlayGamesScript::RecordedCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) {
            return c.operation == operation && c.id == id;
        }));
    }
    bool Unlocked(const char* id) const { return CountCalls("UnlockAchievement", id) > 0; }
};

bool IsFloor(MoveCode kind) { return kind == kMoveWalk || kind == kMoveCrouch; }

// --- The track ------------------------------------------------------------------------------------

TEST_F(TutorialMatch, TheScriptedOpeningEndsOnAWalkStepWithACoinAndNoPickupComesBefore) {
    Open();
    // 11 walk steps (the first is the start step) and the 17 scripted ones.
    const std::string script = "wwwwwwwwwwwuwuwwwuwddddwdwdd";
    ASSERT_EQ(made.size(), script.size());
    for (int n = 1; n <= 28; ++n)
        EXPECT_EQ(made[n].kind, static_cast<MoveCode>(script[n - 1])) << "step " << n;

    Moves(30);
    ASSERT_GT(Track().n, 55);
    for (int n = 1; n < Track().tutorialEndStep; ++n) {
        EXPECT_FALSE(made[n].clock || made[n].coin) << "step " << n;
    }
    const Made& last = made[Track().tutorialEndStep];
    EXPECT_EQ(last.kind, kMoveWalk);
    EXPECT_TRUE(last.coin);
    EXPECT_FALSE(last.clock);
    // After the script the pickups are drawn as in a match.
    int pickups = 0;
    for (const auto& [n, m] : made)
        if (n > Track().tutorialEndStep) pickups += m.clock + m.coin;
    EXPECT_GT(pickups, 0);
}

/// The stored high score, and the floor counts (not counting the script's last step) of the flag and
/// the sack; none for a flag that must not be there.
struct MarkCase {
    int highScore;
    int flagAt;
};

class TutorialMarks : public TutorialMatch, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(TutorialMarks, FlagOnTheHighScoresFloorStepAndSackOnTheHundredth) {
    Open(GetParam().highScore);
    Moves(110);
    int nS = 0;
    std::vector<int> flags, sacks;
    for (const auto& [n, m] : made) {
        if (n != Track().tutorialEndStep && IsFloor(m.kind)) ++nS;
        if (m.flag) flags.push_back(nS);
        if (m.sack) sacks.push_back(nS);
    }
    ASSERT_GE(nS, 100);
    EXPECT_EQ(flags, GetParam().flagAt ? std::vector<int>{GetParam().flagAt} : std::vector<int>{});
    EXPECT_EQ(sacks, std::vector<int>{100});
}

INSTANTIATE_TEST_SUITE_P(StoredHighScores, TutorialMarks, ::testing::Values(MarkCase{0, 0}, MarkCase{50, 50}),
                         [](const auto& info) { return "highScore" + std::to_string(info.param.highScore); });

TEST_F(TutorialMatch, OldStepsGoByChildCountAndAJumpsTwoStepsRemoveOne) {
    Open();
    GameObject& generator = Get("StepManager");
    // Below the limit nothing is trimmed: the opening floor and every made step are still there.
    Moves(10);
    ASSERT_LE(Track().n, Track().maxSteps);
    EXPECT_EQ(generator.childCount(), 5 + Track().n);
    EXPECT_EQ(generator.GetChild(0).name(), "WalkStep");

    while (Track().n <= Track().maxSteps) Move();
    bool sawJump = false;
    for (int i = 0; i < 60 && !sawJump; ++i) {
        const int before = generator.childCount();
        const int nBefore = Track().n;
        sawJump = Player().keyToPress == kMoveJump;
        Move();
        const int stepsMade = Track().n - nBefore;
        EXPECT_EQ(stepsMade, sawJump ? 2 : 1);
        EXPECT_EQ(generator.childCount() - before, stepsMade - 1) << "move " << i;
    }
    EXPECT_TRUE(sawJump);
    // The opening floor goes first: five frames of trimming later the oldest child is a made step.
    EXPECT_EQ(generator.GetChild(0).name(), "WalkStep");
    Moves(5);
    EXPECT_EQ(generator.GetChild(0).name().rfind("Step", 0), 0u) << generator.GetChild(0).name();
}

// --- The player -----------------------------------------------------------------------------------

TEST_F(TutorialMatch, WrongMovesAreIgnoredUpToTheThirtiethAndKillFromTheThirtyFirst) {
    Open();
    for (int moves = 0; moves < 30; ++moves) {
        const MoveCode required = Player().keyToPress;
        Press(WrongFor(required));
        Step();
        ASSERT_TRUE(Player().ControlActive) << "after " << moves << " moves";
        ASSERT_EQ(Player().keyToPress, required);
        ASSERT_EQ(Match().score, moves);
        Move();
    }
    EXPECT_EQ(Player().getNsteps(), 31);

    Press(WrongFor(Player().keyToPress));
    StepSeconds(0.5f);
    EXPECT_FALSE(Player().ControlActive);
    EXPECT_EQ(Get("Player").GetComponent<Rigidbody2D>()->bodyType, BodyType::Dynamic);
    EXPECT_TRUE(Get("Skin").GetComponent<ReskinAnimator>()->death);
}

// The lesson is learnt the first time; finishing it again, from the settings, is feeling like a kid.
TEST_F(TutorialMatch, FinishingTheTutorialASecondTimeEarnsFeelingLikeAKid) {
    Open();
    Match().finishTutorial();
    EXPECT_TRUE(Unlocked(GPGSIds::achievement_leeson_learnt));
    EXPECT_FALSE(Unlocked(GPGSIds::achievement_feel_like_a_child));

    Open();
    PlayGamesScript::ClearRecordedCalls();
    Match().finishTutorial();
    EXPECT_TRUE(Unlocked(GPGSIds::achievement_feel_like_a_child));
    EXPECT_TRUE(LocalGamesService::Current().IsUnlocked(GPGSIds::achievement_feel_like_a_child));
}

TEST_F(TutorialMatch, PressesDuringAnArcCountTowardNoRun) {
    Open();
    Moves(10);  // on step 11, facing the script's first hole
    ASSERT_EQ(Player().keyToPress, kMoveJump);
    Player().SwipeUp();
    ASSERT_TRUE(Player().moving);
    // Over the hole onto step 13, with the script's next hole, step 14, ahead: that jump, pressed
    // while the first is still in the air, neither starts an arc nor lengthens the run.
    ASSERT_EQ(Player().keyToPress, kMoveJump);
    Player().SwipeUp();
    EXPECT_EQ(Player().consecutivesJumps, 1);
    EXPECT_EQ(Match().score, 11);
}

TEST_F(TutorialMatch, TouchesAreTakenFromTheFirstFrame) {
    Open();
    Gesture(kMoveWalk);
    for (int i = 0; i < 60 && Player().moving; ++i) Step();
    EXPECT_EQ(Match().score, 1);
}

// --- The match ------------------------------------------------------------------------------------

TEST_F(TutorialMatch, TheBarWaitsForTheEndOfTheGuideAndTheBackKeyPausesAllAlong) {
    Open();
    // The back key is a way out of the guide from its first moment: it opens the pause menu.
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Match().Paused);
    StepSeconds(1.1f);
    PressKey(KeyCode::Escape);
    StepSeconds(1.0f);
    ASSERT_FALSE(Match().Paused);
    Moves(3);
    StepSeconds(20.0f);
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_FLOAT_EQ(Match().BarSize, 1.0f);
    EXPECT_FALSE(Unlocked(GPGSIds::achievement_leeson_learnt));

    Match().finishTutorial();
    EXPECT_TRUE(Unlocked(GPGSIds::achievement_leeson_learnt));
    StepSeconds(1.0f);
    EXPECT_LT(Match().BarSize, 1.0f);
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Match().Paused);
}

/// How the tutorial match ends and what that unlocks.
struct EndCase {
    const char* name;
    int storedHighScore;
    /// The record's lifetime coins before the match.
    int allTimeCoins;
    /// The score set just before the end (after the thirty forgiven moves).
    int score;
    bool byTimeOut;
    bool longJump;
};

class TutorialEnds : public TutorialMatch, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TutorialEnds, UnlockTheirAchievementsAndLeaveNoLastMatchAndNoContinue) {
    const EndCase& c = GetParam();
    Open(c.storedHighScore);
    ProgressManager::Instance().progress.Stats_AllTimeCoins = c.allTimeCoins;
    ProgressManager::Instance().progress.lastMatchesScore = std::make_shared<std::vector<int32_t>>(3, 7);
    Moves(30);
    Match().finishTutorial();
    Match().score = c.score;
    if (c.byTimeOut) {
        StepSeconds(Match().maxTime + 0.5f);
    } else {
        Press(WrongFor(Player().keyToPress));
    }
    StepSeconds(3.0f);

    EXPECT_FALSE(Player().ControlActive);
    EXPECT_EQ(Unlocked(GPGSIds::achievement_a_matter_of_time), c.byTimeOut);
    EXPECT_EQ(Unlocked(GPGSIds::achievement_a_nice_long_jump), c.longJump);
    EXPECT_EQ(Unlocked(GPGSIds::achievement_rich_boy), c.allTimeCoins > 9999);
    // A lesson's climb stays off the leaderboard, record or not.
    EXPECT_EQ(CountCalls("AddScoreToLeaderboard", GPGSIds::leaderboard_score), 0);
    EXPECT_EQ(ProgressManager::Instance().progress.HighScore, std::max(c.score, c.storedHighScore));
    // The time-out throws the figure without the death look.
    EXPECT_EQ(Get("Skin").GetComponent<ReskinAnimator>()->death, !c.byTimeOut);

    EXPECT_EQ(*ProgressManager::Instance().progress.lastMatchesScore, std::vector<int32_t>(3, 7));
    auto* hud = dynamic_cast<TutorialHUDManager*>(Get("Canvas").GetComponent<HUDManager>());
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->rematchPanel);
    EXPECT_EQ(Find("RematchPanel"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, TutorialEnds,
                         ::testing::Values(EndCase{"TimeOut", 0, 0, 40, true, false},
                                           EndCase{"WrongMoveAt999", 0, 9999, 999, false, false},
                                           EndCase{"WrongMoveAt1000", 0, 10000, 1000, false, true},
                                           EndCase{"WrongMoveAt1000UnderTheRecord", 2000, 0, 1000, false,
                                                   true},
                                           EndCase{"TimeOutAt1200", 0, 0, 1200, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The scenes -----------------------------------------------------------------------------------

class MatchScenes : public SceneWorld, public ::testing::WithParamInterface<const char*> {
protected:
    template <class Tutorial, class Match>
    bool IsTutorialKind(const std::string& object) {
        Match* found = Get(object).GetComponent<Match>();
        EXPECT_NE(found, nullptr) << object;
        return dynamic_cast<Tutorial*>(found) != nullptr;
    }
};

TEST_P(MatchScenes, CarryTheirOwnKindOfTheMatchComponents) {
    const bool tutorial = std::string(GetParam()) == "Tutorial";
    OpenScene(GetParam(), {1080, 1920}, false);
    Step();
    EXPECT_EQ((IsTutorialKind<TutorialGameManager, GameManager>("GameManager")), tutorial);
    EXPECT_EQ((IsTutorialKind<TutorialStepManager, StepManager>("StepManager")), tutorial);
    EXPECT_EQ((IsTutorialKind<TutorialPlayerController, PlayerController>("Player")), tutorial);
    EXPECT_EQ((IsTutorialKind<TutorialCameraPlayer, CameraPlayer>("Main Camera")), tutorial);
    EXPECT_EQ((IsTutorialKind<TutorialInputManager, InputManager>("InputManager")), tutorial);
    EXPECT_EQ((IsTutorialKind<TutorialHUDManager, HUDManager>("Canvas")), tutorial);
    const auto coinCopy = Get("StepManager").GetComponent<StepManager>()->Moneda.Build();
    const Coin* coin = coinCopy->GetComponent<Coin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(dynamic_cast<const TutorialCoin*>(coin) != nullptr, tutorial);
    // What the match reads through the match manager's instance is the tutorial's own.
    EXPECT_EQ(TutorialGameManager::instance.get() == GameManager::instance.get(), tutorial);

    // The tutorial has no continue offer, and its pause button waits, hidden, for the guide.
    const bool hasOffer = Get("Canvas").GetComponentInChildren<RematchPanel>(true) != nullptr;
    EXPECT_EQ(hasOffer, !tutorial);
    const Ref<Button>& pause = Get("Canvas").GetComponent<HUDManager>()->pause;
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->gameObject().activeSelf(), !tutorial);
    EXPECT_EQ(pause->interactable, !tutorial);
    EXPECT_EQ(static_cast<bool>(TutorialManager::instance), tutorial);
}

INSTANTIATE_TEST_SUITE_P(GameAndTutorial, MatchScenes, ::testing::Values("Game", "Tutorial"));

}  // namespace
}  // namespace tw::test
