/*
 * Drives the sign-in through a start-up of two persistent objects, using a games service whose
 * answer the test picks, and checks what it leaves behind: the finished flag, the failure count,
 * the IsConnected preference and the loaded progress. A test installs its service first and calls
 * Boot afterwards, because the step inside Boot is where the sign-in takes place. The installed
 * service and the recorded calls are static state, so the fixture resets both around each test.
 */
#include "services/PlayGamesScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "save/ProgressManager.h"
#include "services/AdvertBackend.h"
#include "services/CheckLogin.h"
#include "services/GPGSIds.h"
#include "services/GamesServiceBackend.h"
#include "services/LocalGamesService.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

/// A games service whose answer the test chooses; it can also hold the answer back.
class FakeGamesService : public GamesServiceBackend {
public:
    // NoLocalPlayer makes HasLocalPlayer false, Throw fails from inside Authenticate, and Later
    // leaves the request open until the test calls the stored callback.
    enum class Answer { Success, Failure, NoLocalPlayer, Throw, Later };
    explicit FakeGamesService(Answer answer) : answer(answer) {}

    bool HasLocalPlayer() override { return answer != Answer::NoLocalPlayer; }
    void Authenticate(std::function<void(bool)> done) override {
        ++requests;
        switch (answer) {
            case Answer::Success: done(true); break;
            case Answer::Failure: done(false); break;
            case Answer::Throw: throw std::runtime_error("service unavailable");
            case Answer::Later: pending = std::move(done); break;
            // The callback is dropped unanswered, so a sign-in can only finish in this case by
            // asking HasLocalPlayer.
            case Answer::NoLocalPlayer: break;
        }
    }

    Answer answer;
    int requests = 0;
    std::function<void(bool)> pending;
};

// The sign-in is what loads the progress, so the fixture leaves it unloaded.
class SignIn : public test::GameWorld {
protected:
    SignIn() : GameWorld(false) {}

    void SetUp() override {
        GameWorld::SetUp();
        // The record is static and outlives a test; without this, a test that expects exactly two
        // calls would also count those of earlier tests.
        PlayGamesScript::ClearRecordedCalls();
    }
    void TearDown() override {
        GameWorld::TearDown();
        // Takes the test's fake out of the static slot, so the next test does not sign in against
        // it.
        GamesServiceBackend::Install(nullptr);
    }

    // Call it before Boot to decide the first sign-in, or after Boot to change the answer for the
    // next Login. The returned pointer shares the fake with the service slot, so the test can
    // still reach its pending callback.
    std::shared_ptr<FakeGamesService> Use(FakeGamesService::Answer answer) {
        auto fake = std::make_shared<FakeGamesService>(answer);
        GamesServiceBackend::Install(fake);
        return fake;
    }

    /// The long-lived objects as the start-up builds them.
    PlayGamesScript& Boot() {
        auto& games = SceneManager::PersistentScene().Create("PlayGamesScript");
        auto& script = games.AddComponent<PlayGamesScript>();
        SceneManager::PersistentScene().Create("CheckLogin").AddComponent<CheckLogin>();
        // The new components start in this frame. With an answer given at once the sign-in is over
        // when Boot returns; with Later it is still open.
        Step();
        return script;
    }

    std::string SaveFile() const { return dataDir() + "/Tarnwhistle.dat"; }
};

using Answer = FakeGamesService::Answer;

TEST_F(SignIn, OfflinePlayerSucceedsAtOnceAndLoadsTheProgress) {
    GamesServiceBackend::Install(nullptr);
    PlayGamesScript& script = Boot();

    EXPECT_TRUE(script.LoggingFinished);
    EXPECT_EQ(script.failedLogins, 0);
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 1);
    EXPECT_TRUE(ProgressManager::Instance().ProgressHasLoaded);
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, 600);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(PlayGamesScript::instance.get(), &script);
}

TEST_F(SignIn, TheDesktopServiceNamesTheAccountUserOnceSignedInAndKeepsWhatTheGameReports) {
    GamesServiceBackend::Install(nullptr);
    EXPECT_EQ(PlayGamesScript::PlayerName(), "") << "nobody before the sign-in";
    Boot();
    EXPECT_EQ(PlayGamesScript::PlayerName(), OfflineGamesService::AccountUserName());

    std::int32_t now = 500;
    // The source reads `now` by reference, so assigning to it moves the clock. It has to be
    // replaced before `now` goes out of scope, hence the empty source below.
    UnixClock::SetSource([&now] { return now; });
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_eureka);
    now = 600;
    // Unlocking again at 600 must not move the time kept from the first unlock, 500.
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_eureka);
    ProgressManager::Instance().progress.SelectedCharacter = "Eric_Egg";
    PlayGamesScript::AddScoreToLeaderboard(GPGSIds::leaderboard_score, 9);
    PlayGamesScript::AddScoreToLeaderboard("another.board", 99);
    UnixClock::SetSource({});

    // A second service opened on the same file, so the checks see what was stored and not what the
    // running service holds in memory.
    LocalGamesService kept(dataDir() + "/" + LocalGamesService::kFileName);
    EXPECT_EQ(kept.UnlockTime(GPGSIds::achievement_eureka), 500);
    ASSERT_EQ(kept.Scores().size(), 1u) << "only the game's own board is kept";
    EXPECT_EQ(kept.Scores()[0].score, 9);
    EXPECT_EQ(kept.Scores()[0].time, 600);
    EXPECT_EQ(kept.Scores()[0].character, "Eric_Egg");
}

// Every way a sign-in can end must end it: the start-up waits for LoggingFinished and the load.
TEST_F(SignIn, EveryOutcomeFinishesTheSignInAndLoads) {
    struct Case {
        Answer answer;
        int failedLogins;
        int isConnected;
    };
    // IsConnected becomes 1 after a success and 2 after any kind of failure.
    const Case cases[] = {
        {Answer::Success, 0, 1},
        {Answer::Failure, 1, 2},
        {Answer::NoLocalPlayer, 1, 2},
        {Answer::Throw, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The framework has already run SetUp once, so each round starts by taking that world
        // down. Without a fresh world the 1 noted by the first case would stay, as only the first
        // outcome is noted. The framework's own TearDown ends the last round.
        TearDown();
        SetUp();
        Use(c.answer);
        PlayGamesScript& script = Boot();
        EXPECT_TRUE(script.LoggingFinished);
        EXPECT_EQ(script.failedLogins, c.failedLogins);
        EXPECT_EQ(Prefs::GetInt("IsConnected"), c.isConnected);
        EXPECT_TRUE(ProgressManager::Instance().ProgressHasLoaded);
    }
}

TEST_F(SignIn, OnlyTheFirstOutcomeSinceTheMenuClearedItIsNoted) {
    Use(Answer::Success);
    PlayGamesScript& script = Boot();
    ASSERT_EQ(Prefs::GetInt("IsConnected"), 1);

    // The second sign-in fails: the failure is counted, but the preference keeps the 1 from the
    // first.
    Use(Answer::Failure);
    script.Login();
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 1);
    EXPECT_EQ(script.failedLogins, 1);

    // The key reached the disk: a new run reads it back.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 1);
}

TEST_F(SignIn, ALaterSignInDoesNotReloadTheProgress) {
    Use(Answer::Success);
    PlayGamesScript& script = Boot();
    // This amount is only in memory, so a second load would overwrite it with the stored one.
    ProgressManager::Instance().progress.Coins = 777;

    script.Login();
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, 777);
}

TEST_F(SignIn, AnAnswerArrivingAfterTheWrapperIsGoneIsIgnored) {
    auto fake = Use(Answer::Later);
    PlayGamesScript& script = Boot();
    EXPECT_FALSE(script.LoggingFinished);
    EXPECT_TRUE(script.isAuth());

    Destroy(Get("PlayGamesScript"));
    // The wrapper is gone after this frame, but its callback lives on in the fake.
    Step();
    ASSERT_FALSE(PlayGamesScript::instance);
    ASSERT_TRUE(fake->pending);
    // The late answer must not touch the destroyed component; progress that stays unloaded shows
    // it had no effect.
    fake->pending(true);
    EXPECT_FALSE(ProgressManager::Instance().ProgressHasLoaded);
}

TEST_F(SignIn, ASecondWrapperRemovesItself) {
    PlayGamesScript& first = Boot();
    auto& second = SceneManager::PersistentScene().Create("SecondGames");
    second.AddComponent<PlayGamesScript>();
    Step();
    EXPECT_EQ(PlayGamesScript::instance.get(), &first);
    // The whole object has to go, not just its second component.
    EXPECT_EQ(Find("SecondGames"), nullptr);
}

// No wrapper is booted here: both calls are static and get recorded without one.
TEST_F(SignIn, AchievementsAndScoresLeaveATraceOnly) {
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_pranked);
    PlayGamesScript::AddScoreToLeaderboard(GPGSIds::leaderboard_score, 123);
    const auto& calls = PlayGamesScript::RecordedCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "UnlockAchievement");
    EXPECT_EQ(calls[0].id, GPGSIds::achievement_pranked);
    EXPECT_EQ(calls[1].operation, "AddScoreToLeaderboard");
    EXPECT_EQ(calls[1].value, 123);
}

/// Coins as a fresh run would read them from the disk.
int CoinsOnDisk() {
    // Dropping the instance forces the load to read the file. Afterwards the singleton holds the
    // loaded progress, so callers must fetch Instance() again and not keep a reference from
    // before.
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    return ProgressManager::Instance().progress.Coins;
}

TEST_F(SignIn, LosingFocusSavesUntilTwoSignInsFailed) {
    Use(Answer::Failure);
    PlayGamesScript& script = Boot();
    ASSERT_EQ(script.failedLogins, 1);

    ProgressManager::Instance().progress.Coins = 650;
    engine().SetApplicationFocus(false);
    // Focus returns so that the loss further down is a change again.
    engine().SetApplicationFocus(true);
    EXPECT_EQ(CoinsOnDisk(), 650);

    script.Login();
    ASSERT_EQ(script.failedLogins, 2);
    // After the second failure the 900 stays in memory, and the disk still has the 650 saved after
    // the first.
    ProgressManager::Instance().progress.Coins = 900;
    engine().SetApplicationFocus(false);
    EXPECT_EQ(CoinsOnDisk(), 650);
}

}  // namespace
}  // namespace tw
