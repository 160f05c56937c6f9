/*
 * Checks that achievements and the score board survive rereading, damage, values out of range and
 * failed writes. Many checks build a second service on the same path, so what they read comes from
 * the file and not from the first object's memory. Other tests write the file's bytes themselves
 * before the service is constructed, because loading happens there. Results carry meaning too:
 * Unlock tells whether something new was kept, and AddScore gives a zero-based place on the board
 * or nothing.
 */
#include "services/LocalGamesService.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/FaultyFileOps.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class LocalGamesServiceTest : public ::testing::Test {
protected:
    test::TempDataDir dir{"tarnwhistle-games"};
    // Built from `dir`, so it has to stay declared after it.
    std::string path = dir.File(LocalGamesService::kFileName);

    // Gives bare file names, which callers turn into paths with dir.File. Searching backwards from
    // position 0 can match only at the start, so this is a prefix test. Directory order is
    // unspecified; index the result only when it holds one name.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("games-service.json.bad-", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(LocalGamesServiceTest, AchievementsKeepTheirFirstTimeAndEverythingComesBackFromTheFile) {
    {
        LocalGamesService service(path);
        EXPECT_FALSE(service.IsUnlocked("a"));
        EXPECT_TRUE(service.Unlock("a", 1000));
        // The refused call must also leave the stored time alone, which the reread below confirms
        // with 1000.
        EXPECT_FALSE(service.Unlock("a", 2000)) << "a second unlock is no news";
        EXPECT_TRUE(service.Unlock("b", 1500));
        service.AddScore(42, 1100, "Kuby_Kuby");
        service.AddScore(7, 1200, "Eric_Egg");
    }
    LocalGamesService again(path);
    EXPECT_EQ(again.UnlockTime("a"), 1000);
    EXPECT_EQ(again.UnlockTime("b"), 1500);
    EXPECT_FALSE(again.IsUnlocked("c"));
    ASSERT_EQ(again.Scores().size(), 2u);
    EXPECT_EQ(again.Scores()[0].score, 42);
    EXPECT_EQ(again.Scores()[0].time, 1100);
    EXPECT_EQ(again.Scores()[0].character, "Kuby_Kuby");
    EXPECT_EQ(again.Scores()[1].character, "Eric_Egg");
}

TEST_F(LocalGamesServiceTest, TheBoardKeepsTheBestTwentyBestFirstAndTheEarlierOfEqualScoresAhead) {
    // 7 and 25 share no factor, so each score from 0 to 24 comes up once: 0, 7, 14, 21, 3 and so
    // on. With room for twenty, 24 down to 5 remain.
    LocalGamesService service(path);
    // 25 scores, 0..24, posted out of order; 24 and a later 24 tie.
    for (int i = 0; i < 25; ++i) service.AddScore((i * 7) % 25, 100 + i, std::to_string(i));
    // Place 1 is second from the top. The newcomer pushes out the 5, leaving 6 as the lowest, so
    // the 5 posted next finds no place.
    EXPECT_EQ(service.AddScore(24, 999, "late"), 1u) << "behind the earlier 24";
    EXPECT_EQ(service.AddScore(5, 1000, "low"), std::nullopt) << "below the twentieth";

    LocalGamesService reread(path);
    const auto& scores = reread.Scores();
    ASSERT_EQ(scores.size(), LocalGamesService::kMaxScores);
    EXPECT_EQ(scores[0].score, 24);
    EXPECT_NE(scores[0].character, "late");
    EXPECT_EQ(scores[1].character, "late");
    for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_GE(scores[i - 1].score, scores[i].score);
    EXPECT_EQ(scores.back().score, 6) << "24, 24 and 23 down to 6";
}

TEST_F(LocalGamesServiceTest, ADamagedFileIsSetAsideAndTheServiceStartsEmptyAndWritesAgain) {
    // Broken syntax, wrong container types, a missing field and a fractional score: valid JSON of
    // the wrong shape counts as damage just like text that does not parse.
    const char* damaged[] = {
        "",
        "{\"achievements\":",
        "[1, 2]",
        "{\"achievements\": [\"a\"]}",
        "{\"achievements\": {\"a\": \"yesterday\"}}",
        "{\"leaderboard\": {\"score\": 3}}",
        "{\"leaderboard\": [{\"score\": 3, \"time\": 4}]}",
        "{\"leaderboard\": [{\"score\": 3.5, \"time\": 4, \"character\": \"x\"}]}",
    };
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        // Each round needs a clean folder, or copies set aside earlier would spoil the count of
        // one. Removing a file that does not exist is no error, so the first round passes too.
        for (const std::string& name : SetAside()) fs::remove(dir.File(name));
        fs::remove(path + ".bak");
        test::WriteFileBytes(path, bytes);
        LocalGamesService service(path);
        EXPECT_TRUE(service.Scores().empty());
        EXPECT_FALSE(service.IsUnlocked("a"));
        ASSERT_EQ(SetAside().size(), 1u) << "kept aside, never deleted";
        EXPECT_EQ(test::ReadFileBytes(dir.File(SetAside()[0])), bytes);

        EXPECT_TRUE(service.Unlock("a", 5));
        EXPECT_EQ(LocalGamesService(path).UnlockTime("a"), 5);
    }
}

TEST_F(LocalGamesServiceTest, AHandEditedBoardIsPutInOrderAndCut) {
    std::string board = "{\"leaderboard\": [";
    // Scores are written lowest first, the reverse of the board's order, and ten too many, so
    // loading has to sort before it cuts: 29 down to 10 stay.
    for (int i = 0; i < 30; ++i) {
        if (i > 0) board += ",";
        board += "{\"score\": " + std::to_string(i) + ", \"time\": 1, \"character\": \"c\"}";
    }
    board += "]}";
    test::WriteFileBytes(path, board);
    LocalGamesService service(path);
    ASSERT_EQ(service.Scores().size(), 20u);
    EXPECT_EQ(service.Scores().front().score, 29);
    EXPECT_EQ(service.Scores().back().score, 10);
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(LocalGamesServiceTest, ValuesOutOfRangeAreHeldToItAndImpossibleScoresLeftOff) {
    // The largest number, 2^64 - 1, does not fit a signed 64-bit integer and would turn into -1 if
    // simply converted. As a time it must end at the latest allowed, not at 0; as a score it is
    // dropped.
    test::WriteFileBytes(path, R"({"achievements": {"a": 18446744073709551615, "b": -40, "c": 4611686018427387904, "d": 86400},
        "leaderboard": [{"score": 18446744073709551615, "time": 1, "character": "max"},
                        {"score": -3, "time": 1, "character": "negative"},
                        {"score": 1099511627776, "time": 1, "character": "huge"},
                        {"score": 57, "time": 9223372036854775807, "character": "far"},
                        {"score": 12, "time": -9223372036854775807, "character": "early"}]})");
    LocalGamesService service(path);
    EXPECT_TRUE(SetAside().empty()) << "a value held to its range is no damage";
    // Only 57 and 12 are left: a bad time is moved into range and its entry stays, while a bad
    // score costs the whole entry.
    ASSERT_EQ(service.Scores().size(), 2u);
    EXPECT_EQ(service.Scores()[0].character, "far");
    EXPECT_EQ(service.Scores()[0].time, LocalGamesService::kLatestTime);
    EXPECT_EQ(service.Scores()[1].time, 0);
    EXPECT_EQ(service.UnlockTime("a"), LocalGamesService::kLatestTime);
    EXPECT_EQ(service.UnlockTime("b"), 0);
    EXPECT_EQ(service.UnlockTime("c"), LocalGamesService::kLatestTime);
    EXPECT_EQ(service.UnlockTime("d"), 86400);
    // New scores meet the same limits as those read from the file.
    EXPECT_EQ(service.AddScore(-1, 5, "x"), std::nullopt);
    EXPECT_EQ(service.AddScore(std::int64_t{1} << 40, 5, "x"), std::nullopt);
    EXPECT_EQ(service.Scores().size(), 2u);
}

TEST_F(LocalGamesServiceTest, AnUnlockOrScoreWhoseWriteFailedIsNotReportedAsKeptAndIsLoggedOnce) {
    LocalGamesService service(path);
    ASSERT_TRUE(service.Unlock("first", 10));
    ASSERT_EQ(service.AddScore(30, 10, "Kuby_Kuby"), 0u);
    const std::string onDisk = test::ReadFileBytes(path).value_or("");
    // The message has to reach stderr to be counted; the previous setting is put back after the
    // capture.
    const bool wasQuiet = Log::SetQuiet(false);
    ::testing::internal::CaptureStderr();
    {
        // Faults last as long as this object, so writes work again after the block.
        test::FaultyFileOps full;
        full.FailAt(1, ENOSPC, true);
        EXPECT_FALSE(service.Unlock("a", 20));
        EXPECT_FALSE(service.IsUnlocked("a"));
        // Each of these beats the stored 30 and would earn a place, so only the failed write can
        // explain the empty result.
        for (int score : {50, 40, 60}) EXPECT_EQ(service.AddScore(score, 20, "Kuby_Kuby"), std::nullopt) << score;
        EXPECT_EQ(service.Scores().size(), 1u);
        EXPECT_TRUE(service.writeFailing());
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetQuiet(wasQuiet);
    std::size_t lines = 0;
    for (std::size_t at = log.find("Could not write"); at != std::string::npos; at = log.find("Could not write", at + 1))
        ++lines;
    // Four changes failed, yet one line is logged.
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(test::ReadFileBytes(path), onDisk);

    // Once the disk has room, the same unlock and a score are kept and reported so.
    EXPECT_TRUE(service.Unlock("a", 30));
    // Place 0 also shows that the failed 60 left nothing in memory: an earlier equal score would
    // have stayed ahead of this one.
    EXPECT_EQ(service.AddScore(60, 30, "Kuby_Kuby"), 0u);
    EXPECT_FALSE(service.writeFailing());
    EXPECT_EQ(LocalGamesService(path).UnlockTime("a"), 30);
}

}  // namespace
}  // namespace tw
