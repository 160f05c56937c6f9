#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "progression/ReskinAnimator.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/HudFixture.h"
#include "run/LevelSkinDraw.h"
#include "run/MatchFixture.h"
#include "run/PlayerController.h"
#include "save/ProgressManager.h"

namespace tw::test {
namespace {

GameProgress& record() { return ProgressManager::Instance().progress; }

std::vector<int32_t> LastMatches() {
    return record().lastMatchesScore ? *record().lastMatchesScore : std::vector<int32_t>{};
}

/// The record as a new run would read it back from the save file.
GameProgress ReloadedRecord() {
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    return ProgressManager::Instance().progress;
}

/// The programmatic match scene with the HUD and the audio manager.
class Match : public WithHud<MatchWorld> {
protected:
    /// Builds and starts the match over a record holding this high score.
    void Play(int storedHighScore = 0) {
        record().HighScore = storedHighScore;
        BuildMatch();
        hud = BuildHud(scene());
        BuildAudio(scene());
        // No pickups: the clock and coin totals are the test's own.
        stepManager->RelojProbability = 0;
        stepManager->maxStepsbtwReloj = 100000;
        stepManager->MonedaProbability = 0;
        stepManager->maxStepsbtwMoneda = 100000;
        StartMatch();
    }

    void Press(MoveCode move) {
        if (move == kMoveJump)
            player->SwipeUp();
        else if (move == kMoveCrouch)
            player->SwipeDown();
        else
            player->Tap();
    }
    void RightMove() {
        Press(player->keyToPress);
        Land();
    }
    void WrongMove() { Press(player->keyToPress == kMoveWalk ? kMoveJump : kMoveWalk); }
    /// Lets the end routine run through its steps.
    void FinishEnd() { Step(6); }

    Ref<HUDManager> hud;
};

TEST_F(Match, BarAndBackKeyWaitForTheFirstMove) {
    Play();
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(gameManager->BarSize, 1.0f);
    EXPECT_FLOAT_EQ(gameManager->time, 0.0f);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(gameManager->Paused);
    EXPECT_TRUE(CanvasTriggers().empty());

    RightMove();
    EXPECT_TRUE(gameManager->GameStarted);
    EXPECT_TRUE(gameManager->canBackPauseButton);
    const float before = gameManager->time;
    StepSeconds(1.5f);
    EXPECT_NEAR(gameManager->time - before, 1.5f, 0.02f);
    EXPECT_NEAR(gameManager->BarSize, (15.0f - gameManager->time) / 15.0f, 1e-4f);
}

TEST_F(Match, WrongFirstMoveEndsTheMatchAtScoreZero) {
    Play();
    record().lastMatchesScore = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{5, 6, 7});
    WrongMove();
    EXPECT_FALSE(player->ControlActive);  // the end routine's first step ran at once
    EXPECT_EQ(LastMatches(), (std::vector<int32_t>{5, 6, 7, 0}));
    FinishEnd();
    EXPECT_EQ(hud->MatchScore->text, "0");
    EXPECT_FALSE(hud->newHiscore);
    EXPECT_EQ(ReloadedRecord().lastMatchesScore->back(), 0);
}

TEST_F(Match, EmptyBarEndsTheMatchFifteenSecondsAfterTheFirstMove) {
    Play();
    const float started = Time::time();
    RightMove();
    int frames = 0;
    while (player->ControlActive && frames < 30 * 60) {
        Step();
        ++frames;
    }
    ASSERT_FALSE(player->ControlActive);
    EXPECT_NEAR(Time::time() - started, 15.0f, 0.25f);
    EXPECT_GE(gameManager->time, gameManager->maxTime);
    EXPECT_LE(gameManager->BarSize, 0.01f);
    EXPECT_TRUE(reskin->death);
    EXPECT_EQ(LastMatches(), (std::vector<int32_t>{1}));
    // The bar stops with the match, and the back key no longer pauses it.
    const float atEnd = gameManager->time;
    StepSeconds(1.0f);
    EXPECT_EQ(gameManager->time, atEnd);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(gameManager->Paused);
}

TEST_F(Match, EndWritesRecordCoinsAndTotalsThenShowsTheGameOverMenu) {
    record().Coins = 600;
    record().Stats_AllTimeCoins = 20;
    Play(40);
    // The corner's balance counts each coin as it is taken.
    gameManager->AddCoin();
    EXPECT_EQ(hud->MoneyText->text, "601");
    for (int i = 0; i < 2; ++i) gameManager->AddCoin();
    for (int i = 0; i < 100; ++i) gameManager->AddScore();  // the milestone at 100 pays 5
    EXPECT_EQ(gameManager->coins, 608);
    EXPECT_EQ(hud->MoneyText->text, "608");
    EXPECT_EQ(hud->HighScoreText->text, "HI: 40");

    WrongMove();
    FinishEnd();
    EXPECT_TRUE(hud->newHiscore);
    EXPECT_EQ(hud->MatchScore->text, "100");
    EXPECT_EQ(gameManager->highScore, 100);
    EXPECT_EQ(hud->MoneyText->text, "608");
    EXPECT_EQ(hud->HighScoreText->text, "HI: 100");
    EXPECT_FALSE(hud->pause->interactable);
    // The menu says what the match earned.
    EXPECT_EQ(hud->CoinsEarnedText->text, "+8 coins");

    // The menu's count-up has nothing left to count: the corner already shows the new balance.
    hud->UpdateMoney();
    Step(3);
    EXPECT_EQ(hud->MoneyText->text, "608");

    StepSeconds(1.2f);
    const std::vector<std::string> triggers = CanvasTriggers();
    ASSERT_GE(triggers.size(), 2u);
    EXPECT_EQ(triggers[triggers.size() - 2], "Game_close");
    EXPECT_EQ(triggers.back(), "Game_over_16:9");
    EXPECT_TRUE(hud->fadeBackground->activeSelf());

    const GameProgress saved = ReloadedRecord();
    EXPECT_EQ(saved.HighScore, 100);
    EXPECT_EQ(saved.Coins, 608);
    EXPECT_EQ(saved.Stats_AllTimeCoins, 28);
    EXPECT_EQ(*saved.lastMatchesScore, (std::vector<int32_t>{100}));
}

TEST_F(Match, CoinsAndTotalsNearTheLimitStayAtTheLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    record().Coins = kMax - 2;
    record().Stats_AllTimeCoins = kMax - 1;
    Play();
    for (int i = 0; i < 5; ++i) gameManager->AddCoin();
    for (int i = 0; i < 100; ++i) gameManager->AddScore();  // and the milestone's five
    WrongMove();
    FinishEnd();
    hud->UpdateMoney();
    StepSeconds(0.5f);
    EXPECT_EQ(hud->MoneyText->text, std::to_string(kMax));

    const GameProgress saved = ReloadedRecord();
    EXPECT_EQ(saved.Coins, kMax);
    EXPECT_EQ(saved.Stats_AllTimeCoins, kMax);
}

class NewRecord : public Match, public ::testing::WithParamInterface<int> {};

TEST_P(NewRecord, BannerAndSoundComeOnceJustPastAStoredRecord) {
    const int stored = GetParam();
    Play(stored);
    int announcedAt = 0;
    for (int s = 1; s <= 60; ++s) {
        gameManager->AddScore();
        if (!announcedAt && hud->newRecordMilestone->activeSelf()) announcedAt = s;
    }
    EXPECT_EQ(announcedAt, stored > 0 ? stored + 1 : 0);
    EXPECT_EQ(Played("newStickerSound"), stored > 0 ? 1 : 0);

    // Either way a score above the stored one is a new high score at the end.
    WrongMove();
    FinishEnd();
    EXPECT_TRUE(hud->newHiscore);
    EXPECT_EQ(record().HighScore, 60);
}

INSTANTIATE_TEST_SUITE_P(StoredHighScore, NewRecord, ::testing::Values(40, 0));

TEST_F(Match, ContinuedMatchIsRecordedAndCountedOnce) {
    record().Stats_AllTimeCoins = 0;
    Play();
    RightMove();
    gameManager->AddCoin();
    gameManager->AddCoin();
    WrongMove();
    FinishEnd();
    EXPECT_EQ(LastMatches(), (std::vector<int32_t>{1}));
    EXPECT_EQ(record().Stats_AllTimeCoins, 2);

    gameManager->continueMatch();
    EXPECT_TRUE(gameManager->matchContinued);
    EXPECT_TRUE(player->ControlActive);
    StepSeconds(1.0f);
    // The refill is over and the bar runs again.
    EXPECT_FALSE(gameManager->IsRoutineRunning("fillBar"));
    EXPECT_NEAR(gameManager->time, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(gameManager->BarSize, (15.0f - gameManager->time) / 15.0f);

    WrongMove();
    FinishEnd();
    EXPECT_FALSE(player->ControlActive);
    EXPECT_EQ(LastMatches(), (std::vector<int32_t>{1}));
    EXPECT_EQ(record().Stats_AllTimeCoins, 2);
    EXPECT_EQ(record().Coins, 602);
}

TEST_F(Match, BackKeyTogglesThePauseOncePerDelay) {
    Play();
    RightMove();
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(gameManager->Paused);
    EXPECT_EQ(CanvasTriggers(), (std::vector<std::string>{"Game_close", "Pause_open"}));
    EXPECT_TRUE(reskin->clamped);
    EXPECT_TRUE(hud->continueButton->interactable);
    EXPECT_FALSE(hud->pause->interactable);

    const float frozen = gameManager->time;
    StepSeconds(0.3f);
    PressKey(KeyCode::Escape);  // within backPauseDelay: ignored
    EXPECT_TRUE(gameManager->Paused);
    EXPECT_EQ(CanvasTriggers().size(), 2u);
    EXPECT_EQ(gameManager->time, frozen);

    StepSeconds(0.8f);
    PressKey(KeyCode::Escape);
    EXPECT_EQ(CanvasTriggers().back(), "Pause_close");
    EXPECT_FALSE(hud->continueButton->interactable);
    EXPECT_TRUE(gameManager->Paused);  // the match resumes 0.8 s later
    StepSeconds(0.85f);
    EXPECT_FALSE(gameManager->Paused);
    EXPECT_FALSE(reskin->clamped);

    // A death inside the key's block leaves it blocked for good.
    WrongMove();
    StepSeconds(0.4f);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(gameManager->canBackPauseButton);
    EXPECT_FALSE(gameManager->Paused);
}

// A different pause key works at once; each key rests a second after its own toggle only; the resume
// shows "Ready…" until the match moves.
TEST_F(Match, AnotherPauseKeyWorksAtOnceAndEachKeyRestsAfterItsOwnToggle) {
    Play();
    RightMove();
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(gameManager->Paused);
    StepSeconds(0.2f);
    PressKey(KeyCode::P);  // another key, within the back key's rest
    EXPECT_EQ(CanvasTriggers().back(), "Pause_close");
    EXPECT_TRUE(hud->readyCue->activeSelf()) << "the wait before the match moves says so";
    StepSeconds(0.5f);
    EXPECT_TRUE(gameManager->Paused);
    EXPECT_TRUE(hud->readyCue->activeSelf());
    StepSeconds(0.35f);
    EXPECT_FALSE(gameManager->Paused);
    EXPECT_FALSE(hud->readyCue->activeSelf()) << "gone once the match moves";

    // P rests after its own toggle (Escape still does too, from its own).
    const std::size_t toggles = CanvasTriggers().size();
    PressKey(KeyCode::P);
    EXPECT_FALSE(gameManager->Paused) << "P pressed again within its rest";
    EXPECT_EQ(CanvasTriggers().size(), toggles);
    StepSeconds(0.3f);
    PressKey(KeyCode::P);
    EXPECT_TRUE(gameManager->Paused) << "P after its rest";
    PressKey(KeyCode::Escape);  // another key: at once
    EXPECT_EQ(CanvasTriggers().back(), "Pause_close");
    PressKey(KeyCode::Escape);  // the back key's own rest
    EXPECT_EQ(CanvasTriggers().back(), "Pause_close");

    // Dead, no key pauses.
    StepSeconds(1.2f);
    WrongMove();
    StepSeconds(0.2f);
    PressKey(KeyCode::P);
    EXPECT_FALSE(gameManager->Paused);
}

// The game-over menu says why the match ended and what it earned.
TEST_F(Match, TheGameOverSaysWhyTheMatchEndedAndWhatItEarned) {
    const struct {
        MoveCode needed;  // kMoveTimeOut: the bar runs out
        const char* reason;
    } cases[] = {{kMoveWalk, "Needed a walk"},
                 {kMoveJump, "Needed a jump"},
                 {kMoveCrouch, "Needed a crouch"},
                 {kMoveTimeOut, "Out of time"}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Play();
        RightMove();
        for (int i = 0; i < 3; ++i) gameManager->AddCoin();
        if (c.needed == kMoveTimeOut) {
            StepSeconds(gameManager->maxTime + 0.5f);
        } else {
            player->keyToPress = c.needed;
            Press(c.needed == kMoveWalk ? kMoveJump : kMoveWalk);
        }
        FinishEnd();
        EXPECT_EQ(hud->EndReasonText->text, c.reason);
        EXPECT_EQ(hud->CoinsEarnedText->text, "+3 coins") << c.reason;
    }
}

TEST_F(Match, ThemeIsNeverTheStoredOne) {
    Prefs::SetString(kBackgroundPrefKey, "Meadow");
    Play();
    EXPECT_EQ(gameManager->getSkin().LevelName, "Cavern");
    EXPECT_EQ(Prefs::GetString(kBackgroundPrefKey), "Cavern");
}

/// The match manager alone, with the HUD: no player, so its bar never runs.
class BareMatch : public WithHud<GameWorld> {
protected:
    void SetUp() override {
        WithHud<GameWorld>::SetUp();
        manager = BuildBareMatchManager(scene(), {"Meadow", "Cavern", "Dunes"});
        hud = BuildHud(scene());
        BuildAudio(scene());
        Step();
    }
    Ref<GameManager> manager;
    Ref<HUDManager> hud;
};

TEST_F(BareMatch, MilestonesPayFiveUntilFiveHundredThenOneMoreUpToTen) {
    const std::vector<int> expected{5, 5, 5, 5, 5, 6, 7, 8, 9, 10, 10, 10};
    std::vector<int> paid;
    for (int s = 1; s <= 1200; ++s) {
        const int before = manager->coins;
        manager->AddScore();
        if (manager->coins != before) {
            paid.push_back(manager->coins - before);
            EXPECT_EQ(s % 100, 0) << s;
            EXPECT_EQ(hud->milestone->GetComponent<Text>()->text, std::string("+").append(std::to_string(paid.back())))
                << s;
        }
    }
    EXPECT_EQ(paid, expected);
    EXPECT_EQ(manager->coinsCollected, 85);
    EXPECT_EQ(Played("milestoneSound"), 12);
    EXPECT_EQ(record().Coins, 600);  // nothing reaches the record before the end
}

TEST_F(BareMatch, ClockNeverTakesTheBarPastFull) {
    struct Case {
        float used, clock, after;
    };
    const Case cases[] = {{3.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {9.0f, 5.0f, 4.0f}, {0.0f, 5.0f, 0.0f}};
    for (const Case& c : cases) {
        manager->time = c.used;
        manager->AddTime(c.clock);
        EXPECT_FLOAT_EQ(manager->time, c.after) << c.used << " - " << c.clock;
    }
}

TEST_F(BareMatch, LastMatchesKeepTheNewestTenOldestFirst) {
    struct Case {
        std::vector<int32_t> stored;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {{}, {42}},
        {{1, 2, 3}, {1, 2, 3, 42}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 42}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 42}},
        // A longer list from elsewhere is cut back to the window.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 42}},
    };
    manager->score = 42;
    for (const Case& c : cases) {
        record().lastMatchesScore = std::make_shared<std::vector<int32_t>>(c.stored);
        EXPECT_FALSE(manager->checkContinueMatch());
        EXPECT_EQ(LastMatches(), c.after) << c.stored.size() << " stored";
    }
    EXPECT_EQ(*ReloadedRecord().lastMatchesScore, cases[4].after);
}

TEST_F(BareMatch, ContinueRefillsTheBarInTenFrames) {
    manager->time = 7.0f;
    manager->BarSize = 0.4f;
    manager->continueMatch();
    EXPECT_TRUE(manager->matchContinued);
    EXPECT_EQ(manager->time, 0.0f);
    // From 0.001 the first growth of 0.06 comes at once, then one more each frame.
    const std::vector<float> expected{0.061f, 0.131f, 0.211f, 0.301f, 0.401f, 0.511f, 0.631f, 0.761f, 0.901f, 1.0f};
    for (float size : expected) {
        EXPECT_NEAR(manager->BarSize, size, 1e-5f);
        Step();
    }
    EXPECT_EQ(manager->BarSize, 1.0f);
    EXPECT_FALSE(manager->IsRoutineRunning("fillBar"));
}

TEST_F(BareMatch, MenusChangeTheMusicAndLeaveOnlyForASceneThatIsThere) {
    SceneRegistry::Register("Album", [](Scene& s) { s.Create("AlbumMarker"); });
    ASSERT_FALSE(SceneRegistry::Has("MainMenu"));
    const std::string before = SceneManager::ActiveSceneName();

    manager->LoadMainMenu();  // no "MainMenu" in this build of the world: the match plays on, music too
    EXPECT_FALSE(AudioManager::instance->IsRoutineRunning("MusicChange"));
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), before);
    EXPECT_NE(Find("GameManager"), nullptr);

    manager->LoadAlbumScene();
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Album");
    EXPECT_NE(Find("AlbumMarker"), nullptr);
    EXPECT_TRUE(AudioManager::instance->IsRoutineRunning("MusicChange"));
    SceneRegistry::Unregister("Album");
}

}  // namespace
}  // namespace tw::test
