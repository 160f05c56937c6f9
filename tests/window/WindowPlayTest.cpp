// The game as a person meets it: the real binary in a window on a private X display, pressed through
// SDL's own event path with real clicks, drags and keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "window/WindowSession.h"

namespace tw::test {
namespace {

// Places on the game's screen, as fractions of its width and height from the top left.
constexpr double kPlayX = 0.5, kPlayY = 0.53;           // the home page's big play button
constexpr double kSkipX = 0.837, kSkipY = 0.9375;       // the tutorial's skip control, bottom right
constexpr double kSkipLeft = 0.76, kSkipRight = 0.91;   // inside its face
constexpr double kSkipTop = 0.915, kSkipBottom = 0.96;
constexpr double kMiddleX = 0.5, kMiddleY = 0.55;       // open ground in a match

// Generous for a sanitizer build, which starts several times slower; every wait ends as soon as it holds.
constexpr double kStartSeconds = 60.0;

/// Longer than a move's arc: a press while the figure is still moving is not a move.
void BetweenMoves() { std::this_thread::sleep_for(std::chrono::milliseconds(450)); }

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = WindowSession::MissingTools(); !missing.empty())
            GTEST_SKIP() << "window tests need " << missing;
        ASSERT_TRUE(session.StartDisplay()) << session.error();
    }

    void Open(const std::vector<std::string>& options, const std::string& scene) {
        ASSERT_TRUE(session.StartGame(options)) << session.error();
        ASSERT_TRUE(session.WaitForScene(scene, kStartSeconds)) << "never reached " << scene << ":\n"
                                                                << session.GameLog();
        // Entrances play out; a busy scene may never be quite still, which is fine past the bound.
        session.WaitForStillPicture(8.0);
    }

    /// Waits until the save file records `matches` finished matches.
    std::optional<GameProgress> WaitForMatches(int matches, double seconds) {
        std::optional<GameProgress> record;
        WindowSession::WaitUntil(
            [&] {
                record = session.SavedRecord();
                return record && record->Stats_GamesPlayed >= matches;
            },
            seconds);
        return record;
    }

    WindowSession session;
};

TEST_F(WindowPlay, AFirstLaunchSkipsEveryLessonByClicksAndReachesTheOpenGame) {
    Open({}, "MainMenu");
    session.Click(kPlayX, kPlayY);
    ASSERT_TRUE(session.WaitForScene("Tutorial", kStartSeconds)) << "the play button did not open the tutorial";
    session.WaitForStillPicture(4.0);

    const Shot skip = session.CaptureRegion(kSkipLeft, kSkipTop, kSkipRight, kSkipBottom);
    ASSERT_FALSE(skip.empty());
    auto skipShown = [&] {
        return session.CaptureRegion(kSkipLeft, kSkipTop, kSkipRight, kSkipBottom).DifferenceFrom(skip) < 0.3;
    };
    // Skip shows while a lesson waits for its move; one click must end that lesson and hand control back.
    auto skipLesson = [&](int lesson) {
        ASSERT_TRUE(WindowSession::WaitUntil(skipShown, 10.0)) << "lesson " << lesson << " never offered Skip";
        session.Click(kSkipX, kSkipY);
        ASSERT_TRUE(WindowSession::WaitUntil([&] { return !skipShown(); }, 2.0))
            << "a click on Skip did not skip lesson " << lesson;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    };
    auto play = [&](const std::string& moves) {
        for (char move : moves) {
            if (move == 't') session.Click(kMiddleX, kMiddleY);
            if (move == 'u') session.Drag(kMiddleX, 0.6, kMiddleX, 0.4);
            if (move == 'd') session.Drag(kMiddleX, 0.45, kMiddleX, 0.62);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    };
    // Between the lessons the player climbs the scripted stretch itself: ten walks, then the jump lesson's
    // stretch, then the crouch lesson's (a wrong move is forgiven there, so the last three cover its end).
    skipLesson(1);
    play("tttttttttt");
    skipLesson(2);
    play("uuttu");
    skipLesson(3);
    play("ddddtdtddtud");
    skipLesson(4);
    ASSERT_FALSE(skipShown()) << "Skip still shows after the last lesson";

    // No move after the lessons: the bar runs out, and that first real match is saved.
    const std::optional<GameProgress> record = WaitForMatches(1, 45.0);
    ASSERT_TRUE(record) << "no match was saved:\n" << session.GameLog();
    EXPECT_EQ(record->Stats_GamesPlayed, 1);
    EXPECT_EQ(record->Stats_TimeDeaths, 1) << "the open match ended by a move nobody made";
    EXPECT_EQ(session.SavedPref("TutorialLaunched"), 1) << "the next launch would send the player back to the lessons";
}

TEST_F(WindowPlay, MatchesPlayedByKeysAndByMouseAreSaved) {
    // The first four steps after the start are plain ones, so walks are right and any other move is wrong.
    Open({"--scene", "Game"}, "Game");
    session.Key("space");
    BetweenMoves();
    session.Key("Right");
    BetweenMoves();
    session.Key("Up");  // a jump where a walk is asked: the match ends
    std::optional<GameProgress> record = WaitForMatches(1, 20.0);
    ASSERT_TRUE(record) << "the key match never ended:\n" << session.GameLog();
    EXPECT_EQ(record->Stats_Steps, 2);
    EXPECT_EQ(record->HighScore, 2);
    EXPECT_EQ(record->Stats_StepDeaths, 1) << "the Up key was not read as a jump";
    EXPECT_EQ(record->Stats_Jumps, 0);
    ASSERT_TRUE(session.StopGame());

    Open({"--scene", "Game"}, "Game");
    session.Click(kMiddleX, kMiddleY);
    BetweenMoves();
    session.Click(kMiddleX, kMiddleY);
    BetweenMoves();
    session.Click(kMiddleX, kMiddleY);
    BetweenMoves();
    session.Drag(kMiddleX, 0.45, kMiddleX, 0.62);  // a quick drag down: a crouch where a walk is asked
    record = WaitForMatches(2, 20.0);
    ASSERT_TRUE(record) << "the mouse match never ended:\n" << session.GameLog();
    EXPECT_EQ(record->Stats_Steps, 5);
    EXPECT_EQ(record->HighScore, 3);
    EXPECT_EQ(record->Stats_StepDeaths, 2) << "the drag was not read as a swipe";
    EXPECT_EQ(record->Stats_Crouches, 0);
}

TEST_F(WindowPlay, FullScreenOnAndOffShowsThePictureAsBefore) {
    Open({"--scene", "MainMenu"}, "MainMenu");
    const Shot before = session.Capture();
    ASSERT_FALSE(before.empty());
    session.Key("F11");
    session.WaitForStillPicture(3.0);
    session.Key("F11");
    session.WaitForStillPicture(5.0);
    const Shot after = session.Capture();
    // The menu twinkles a little; a mis-scaled or shifted picture differs almost everywhere.
    EXPECT_LT(after.DifferenceFrom(before), 0.03);
}

// A second launch on the same data folder (a double click on the launcher does it) would overwrite the
// first one's saves: it says so in a window of its own and leaves, having written nothing.
TEST_F(WindowPlay, ASecondCopySaysTheGameIsAlreadyRunningAndLeaves) {
    Open({}, "MainMenu");
    const std::optional<GameProgress> before = session.SavedRecord();
    ASSERT_TRUE(before.has_value());
    const std::string notice = session.StartSecondCopy(kStartSeconds);
    ASSERT_FALSE(notice.empty()) << "the second copy showed no window:\n" << session.SecondCopyLog();
    EXPECT_NE(session.SecondCopyLog().find("Tarnwhistle is already running"), std::string::npos) << session.SecondCopyLog();
    const std::optional<int> status = session.PressAndWaitForSecondCopy(notice, "Return");
    ASSERT_TRUE(status.has_value()) << "the notice did not close on Enter";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << "the second copy left with status " << *status;
    EXPECT_EQ(session.GameLog().find("scene MainMenu"), session.GameLog().rfind("scene MainMenu"))
        << "the first copy was disturbed";
    // The first copy plays on and still saves.
    session.Click(kPlayX, kPlayY);
    ASSERT_TRUE(session.WaitForScene("Tutorial", kStartSeconds)) << session.GameLog();
    EXPECT_TRUE(session.StopGame());
    EXPECT_TRUE(session.SavedRecord().has_value());
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

/// The binary's one line for `--verify-run file`.
std::string VerifyLine(const std::string& file) {
    const std::string command = std::string(TW_GAME_BINARY) + " --verify-run '" + file + "' 2>/dev/null";
    std::string line;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe)) line += buffer;
        ::pclose(pipe);
    }
    return line;
}

TEST_F(WindowPlay, AMatchPlayedInTheWindowVerifiesAndIsWatchedWithItsPause) {
    const std::string file = session.dataFolder() + "/played.twr";
    Open({"--scene", "Game", "--record-run", file}, "Game");
    for (int i = 0; i < 3; ++i) {
        session.Key("space");
        BetweenMoves();
    }
    session.Key("Escape");  // a pause on the way, recorded as one
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    session.Key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    session.Key("Up");  // a jump where a walk is asked: the match ends
    std::optional<GameProgress> record = WaitForMatches(1, 20.0);
    ASSERT_TRUE(record) << session.GameLog();
    ASSERT_TRUE(session.StopGame());
    EXPECT_EQ(record->HighScore, 3);

    // Re-played headless, the match played at the window's pace reaches the same end.
    const std::string line = VerifyLine(file);
    EXPECT_EQ(line.rfind("{\"score\":3,\"steps\":3,", 0), 0u) << line;
    EXPECT_NE(line.find("\"ended\":\"step\""), std::string::npos) << line;

    // Watched in the window: the viewer's pause holds the picture, and the watch changes no record.
    ASSERT_TRUE(session.StartGame({"--watch-run", file})) << session.error();
    ASSERT_TRUE(session.WaitForScene("Game", kStartSeconds)) << session.GameLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    session.Key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const Shot held = session.CaptureRegion(0.0, 0.2, 1.0, 0.9);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_LT(session.CaptureRegion(0.0, 0.2, 1.0, 0.9).DifferenceFrom(held), 0.01) << "the watch did not hold";
    session.Key("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(6000));
    ASSERT_TRUE(session.StopGame());
    const std::optional<GameProgress> after = session.SavedRecord();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Stats_GamesPlayed, record->Stats_GamesPlayed);
    EXPECT_EQ(after->Coins, record->Coins);
}

}  // namespace
}  // namespace tw::test
