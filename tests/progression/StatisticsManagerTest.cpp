/*
 * Checks what a finished match adds to the saved statistics and when its score is sent to the
 * leaderboard. Each test builds the manager in the active scene and feeds it match results. Totals
 * are read back through a simulated restart, so they come from the save and not from memory, while
 * leaderboard posts are read from a list of recorded calls that is emptied before each match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "progression/StatisticsManager.h"
#include "save/ProgressManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

class StatisticsManagerTest : public test::GameWorld {
protected:
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    static StatisticsManager& Build() {
        GameObject& object = SceneManager::GetActiveScene().Create("StatisticsManager");
        return object.AddComponent<StatisticsManager>();
    }

    // Dropping the instance makes the next Instance() call start afresh, and LoadProgress then
    // fills it from the save. References obtained from record() before this call must not be used
    // after it; the returned record is a copy.
    static GameProgress Restart() {
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        return ProgressManager::Instance().progress;
    }
};

TEST_F(StatisticsManagerTest, AddsEachMatchAndItsDeathKindAndSaves) {
    struct Case {
        const char* what;
        char16_t death;
        int step, obstacle, hole, time;
    };
    // Codes w, d, u and t each raise one death counter. A space or an unknown code raises none,
    // yet the match still counts in the games, steps, jumps, crouches and time.
    const std::vector<Case> cases{
        {"walk step", u'w', 1, 0, 0, 0}, {"obstacle", u'd', 0, 1, 0, 0}, {"hole", u'u', 0, 0, 1, 0},
        {"time bar", u't', 0, 0, 0, 1},  {"no move", u' ', 0, 0, 0, 0},  {"unknown code", u'x', 0, 0, 0, 0},
    };
    StatisticsManager& stats = Build();
    (*record().Stats_CharacterGamesPlayed)["Kuby_Kuby"] = 0;
    (*record().Stats_CharacterGamesPlayed)["Eric_Egg"] = 4;
    int games = 0;
    for (const Case& c : cases) {
        // The cases pile up on one record, so totals are checked as differences from this copy:
        // steps must grow by 57 in every round.
        const GameProgress before = record();
        const int kubyBefore = (*before.Stats_CharacterGamesPlayed)["Kuby_Kuby"];
        // Emptied here so that the single call expected below can only come from this match.
        PlayGamesScript::ClearRecordedCalls();
        stats.SaveStatistics(57, 9, 4, 31, c.death, "Kuby_Kuby");
        ++games;

        const GameProgress saved = Restart();
        EXPECT_EQ(saved.Stats_GamesPlayed, games) << c.what;
        EXPECT_EQ(saved.Stats_Steps, before.Stats_Steps + 57) << c.what;
        EXPECT_EQ(saved.Stats_Jumps, before.Stats_Jumps + 9) << c.what;
        EXPECT_EQ(saved.Stats_Crouches, before.Stats_Crouches + 4) << c.what;
        EXPECT_EQ(saved.Stats_GameTime, before.Stats_GameTime + 31) << c.what;
        EXPECT_EQ(saved.Stats_StepDeaths - before.Stats_StepDeaths, c.step) << c.what;
        EXPECT_EQ(saved.Stats_ObstacleDeaths - before.Stats_ObstacleDeaths, c.obstacle) << c.what;
        EXPECT_EQ(saved.Stats_HoleDeaths - before.Stats_HoleDeaths, c.hole) << c.what;
        EXPECT_EQ(saved.Stats_TimeDeaths - before.Stats_TimeDeaths, c.time) << c.what;
        EXPECT_EQ((*saved.Stats_CharacterGamesPlayed)["Kuby_Kuby"], kubyBefore + 1) << c.what;
        // Another character's count, set to 4 at the start, must not move when Kuby_Kuby plays.
        EXPECT_EQ((*saved.Stats_CharacterGamesPlayed)["Eric_Egg"], 4) << c.what;

        const auto& calls = PlayGamesScript::RecordedCalls();
        // An assertion rather than an expectation, because the lines below index the first call.
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].operation, "AddScoreToLeaderboard");
        EXPECT_EQ(calls[0].id, GPGSIds::leaderboard_score);
        EXPECT_EQ(calls[0].value, 57);
    }
}

// The board lists real climbs only: an empty run and a lesson still count as games, off the board.
TEST_F(StatisticsManagerTest, OnlyARealMatchOfAtLeastOneStepGoesOnTheLeaderboard) {
    struct Case {
        const char* what;
        int steps;
        bool postScore;
        bool posted;
    };
    const Case cases[] = {
        {"a climb", 12, true, true},
        {"no step climbed", 0, true, false},
        {"the tutorial's climb", 40, false, false},
    };
    StatisticsManager& stats = Build();
    int games = 0;
    for (const Case& c : cases) {
        PlayGamesScript::ClearRecordedCalls();
        // The last argument is left out in the test above and the score is posted there, so
        // posting is the default. Here 0 steps stops the post even when it is asked for, and false
        // stops it even at 40 steps.
        stats.SaveStatistics(c.steps, 0, 0, 5, u'w', "Kuby_Kuby", c.postScore);
        EXPECT_EQ(record().Stats_GamesPlayed, ++games) << c.what;
        EXPECT_EQ(PlayGamesScript::RecordedCalls().size(), c.posted ? 1u : 0u) << c.what;
    }
}

TEST_F(StatisticsManagerTest, IsOneLongLivedInstance) {
    StatisticsManager& first = Build();
    Build();
    // The step gives the second manager time to give way before the first is checked.
    Step();
    EXPECT_EQ(StatisticsManager::instance.get(), &first);
    EXPECT_EQ(Find("StatisticsManager"), &first.gameObject());
    // Build creates the object in the active scene, so the manager itself must have moved it to
    // the persistent one.
    EXPECT_EQ(first.gameObject().scene(), &SceneManager::PersistentScene());
}

}  // namespace
}  // namespace tw
