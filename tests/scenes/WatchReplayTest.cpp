// The player's best replays are kept in the data folder and watched from the leaderboard screen.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/SceneManager.h"
#include "run/GameManager.h"
#include "run/MatchReplay.h"
#include "run/PlayerController.h"
#include "run/ReplayStore.h"
#include "save/ProgressManager.h"
#include "scenes/SceneWorld.h"
#include "services/ServiceScreens.h"

namespace tw {
namespace {

class WatchReplay : public test::SceneWorld {
protected:
    /// Plays `moves` right moves, then a wrong one, and waits for the game-over menu.
    int PlayAndLose(int moves) {
        StepSeconds(1.2f);  // the touch reader's start delay
        GameManager& gm = *GameManager::instance;
        for (int i = 0; i < moves; ++i) {
            while (gm.playerController->moving) Step();
            Gesture(gm.playerController->keyToPress);
        }
        while (gm.playerController->moving) Step();
        Gesture(gm.playerController->keyToPress == kMoveWalk ? kMoveJump : kMoveWalk);
        StepSeconds(3.0f);
        return gm.score;
    }
};

TEST_F(WatchReplay, TheBestMatchIsKeptAndWatchedFromTheLeaderboardWithoutTouchingTheRecord) {
    OpenScene("Game", {1080, 1920}, true);
    const int best = PlayAndLose(6);
    const MatchSetup classic{MatchMode::Classic, 0, ""};
    std::optional<Replay> kept = ReplayStore::LoadBest(classic);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->result.score, best);
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/replays/best-classic.twr"));

    // A lower score leaves the kept best alone.
    GameManager::instance->ResetGame();
    StepSeconds(2.0f);
    PlayAndLose(2);
    kept = ReplayStore::LoadBest(classic);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->result.score, best);

    const GameProgress before = ProgressManager::Instance().progress;
    GameManager::instance->LoadMainMenu();
    StepSeconds(3.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    ServiceScreens::instance->Show(ServiceScreens::Sheet::leaderboard);
    Step();
    const auto folder = std::filesystem::current_path() / "test-output" / "WatchReplayTest";
    std::filesystem::create_directories(folder);
    renderer->RenderFrame();
    EXPECT_TRUE(renderer->SavePng((folder / "leaderboard_watch_1080x1920.png").string()));
    Tap(TouchPointOf("WatchButton"));
    StepSeconds(3.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    ASSERT_TRUE(MatchReplay::Watching());
    EXPECT_FALSE(ServiceScreens::instance->isOpen());

    // The watched match climbs to the kept score by itself and ends where it ended.
    for (int i = 0; i < 60 * 40 && !MatchReplay::instance->outcome().ended; ++i) Step();
    ASSERT_TRUE(MatchReplay::instance->outcome().ended);
    EXPECT_EQ(MatchReplay::instance->outcome().result, kept->result);
    StepSeconds(3.0f);
    const GameProgress& after = ProgressManager::Instance().progress;
    EXPECT_EQ(after.Coins, before.Coins);
    EXPECT_EQ(after.HighScore, before.HighScore);
    EXPECT_EQ(after.Stats_AllTimeCoins, before.Stats_AllTimeCoins);
    // The game-over menu's retry is a match of the player's own again.
    GameManager::instance->ResetGame();
    StepSeconds(2.0f);
    EXPECT_TRUE(MatchReplay::Recording());
}

}  // namespace
}  // namespace tw
