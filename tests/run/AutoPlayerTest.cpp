#include "run/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "run/GameManager.h"
#include "save/DataSerializer.h"
#include "save/ProgressManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "support/FileBytes.h"
#include "support/GameWorld.h"
#include "run/AutoPlayerWorld.h"

namespace tw::test {
namespace {

// The bot plays a hundred short matches in a row, retrying from the game-over menu, and after every
// one the record holds exactly that match: its score last in the list, the best score as the high
// score, the coins it ended with.
TEST_F(AutoPlayerWorld, PlaysAHundredMatchesAndEachIsRecorded) {
    constexpr int kMatches = 100;
    bot->errorRate = 0.2f;
    bot->maxMatches = kMatches;

    std::vector<int> scores;
    int best = Record().HighScore;
    int coinsBefore = Record().Coins;
    bot->onMatchOver = [&](const GameManager& match) {
        scores.push_back(match.score);
        best = std::max(best, match.score);
        const GameProgress& record = Record();
        const std::string at = "match " + std::to_string(scores.size());
        ASSERT_TRUE(record.lastMatchesScore) << at;
        const std::vector<int32_t>& last = *record.lastMatchesScore;
        // The list keeps the last ten scores, oldest first.
        const size_t kept = std::min<size_t>(scores.size(), 10);
        ASSERT_EQ(last.size(), kept) << at;
        const std::vector<int32_t> tail(scores.end() - static_cast<std::ptrdiff_t>(kept), scores.end());
        EXPECT_EQ(last, tail) << at;
        EXPECT_EQ(record.HighScore, best) << at;
        EXPECT_EQ(record.Coins, match.coins) << at;
        EXPECT_GE(record.Coins, coinsBefore) << at;
        coinsBefore = record.Coins;
    };

    LoadScene("Game");
    ASSERT_TRUE(PlayUntilQuit(kMatches * 60 * 60)) << "played " << bot->matchesPlayed << " matches";

    ASSERT_EQ(bot->matchesPlayed, kMatches);
    ASSERT_EQ(static_cast<int>(scores.size()), kMatches);
    int total = 0;
    for (int s : scores) total += s;
    EXPECT_EQ(bot->steps, total);
    // The error rate keeps matches short but not empty.
    EXPECT_GT(best, 0);

    // What reached the disk is what the last match left in memory.
    std::optional<std::string> file = ReadFileBytes(ProgressManager::Instance().SavePath());
    ASSERT_TRUE(file);
    const GameProgress saved = DataSerializer::Deserialize(*file);
    EXPECT_EQ(saved.HighScore, Record().HighScore);
    EXPECT_EQ(saved.Coins, Record().Coins);
    ASSERT_TRUE(saved.lastMatchesScore);
    EXPECT_EQ(*saved.lastMatchesScore, *Record().lastMatchesScore);
}

struct EndCase {
    float errorRate;
    int maxSteps;
    int expectedScore;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << "errors " << c.errorRate << ", step limit " << c.maxSteps;
}

class AutoPlayerEnds : public AutoPlayerWorld, public ::testing::WithParamInterface<EndCase> {};

// Without errors the bot reads every move right, through the touch recogniser, and fails on purpose
// once the step limit is reached; always failing ends every match at score 0. No gesture is lost: each
// one is either scored or the wrong move that ends the match.
TEST_P(AutoPlayerEnds, MatchesEndWhereTheStepLimitOrErrorRateSays) {
    const EndCase& c = GetParam();
    bot->errorRate = c.errorRate;
    bot->maxSteps = c.maxSteps;
    bot->maxMatches = 2;
    std::vector<int> scores;
    bot->onMatchOver = [&](const GameManager& match) { scores.push_back(match.score); };

    LoadScene("Game");
    ASSERT_TRUE(PlayUntilQuit(2 * 60 * 60));
    EXPECT_EQ(scores, std::vector<int>(2, c.expectedScore));
    EXPECT_EQ(bot->wrongMoves, 2);
    EXPECT_EQ(bot->movesMade, 2 * (c.expectedScore + 1));
    EXPECT_EQ(bot->steps, 2 * c.expectedScore);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayerEnds,
                         ::testing::Values(EndCase{0.0f, 8, 8}, EndCase{1.0f, 0, 0}));

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

TEST_F(AutoPlayerWorld, APacedBotMakesAMoveEveryDelayOnAverage) {
    SceneManager::LoadScene("Game");
    bot->moveDelay = 0.3f;
    // Twelve seconds of a classic match, which a 0.3 s player never loses to the bar.
    StepSeconds(1.5f);
    const int before = bot->movesMade;
    StepSeconds(12.0f);
    const int moves = bot->movesMade - before;
    EXPECT_NEAR(moves, 12.0 / 0.3, 4.0) << "about one move each 0.3 s";
}

}  // namespace
}  // namespace tw::test
