/*
 * Signs the player in and passes achievements, scores and screen requests on to the current
 * backend and to ServiceScreens. Awake starts Login, and SignIn turns the backend's answer into
 * one of two callbacks. Either outcome sets LoggingFinished, notes the result in the preferences
 * and then loads the progress. The static operations need no component: they first add an entry to
 * a bounded trace shared by the whole process, so the trace shows what was asked for, not what
 * succeeded.
 */
#include "services/PlayGamesScript.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Singleton.h"
#include "save/ProgressManager.h"
#include "services/AdvertBackend.h"
#include "services/GPGSIds.h"
#include "services/GamesServiceBackend.h"
#include "services/ServiceScreens.h"

namespace tw {

Ref<PlayGamesScript> PlayGamesScript::instance;

namespace {
constexpr std::size_t kMaxRecordedCalls = 64;
constexpr const char* kIsConnected = "IsConnected";
constexpr int kConnectedSuccess = 1;
constexpr int kConnectedFailure = 2;

std::vector<PlayGamesScript::ServiceCall>& Calls() {
    static std::vector<PlayGamesScript::ServiceCall> calls;
    return calls;
}

void Record(std::string operation, std::string id, std::int64_t value = 0) {
    auto& calls = Calls();
    // The oldest entry makes room, so the 65th call pushes out the first.
    if (calls.size() >= kMaxRecordedCalls) calls.erase(calls.begin());
    calls.push_back({std::move(operation), std::move(id), value});
}

/// Only the first outcome since the menu last cleared the key is kept.
void NoteConnectionOutcome(int outcome) {
    // If the first attempt fails, 2 is stored, and a later success does not turn it into 1 until
    // the key is back at 0.
    if (Prefs::GetInt(kIsConnected) != 0) return;
    Prefs::SetInt(kIsConnected, outcome);
    Prefs::Flush();
}
}  // namespace

void PlayGamesScript::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
    Login();
}

void PlayGamesScript::Login() {
    // The service may answer after this component is gone; the handle tells.
    Ref<PlayGamesScript> self = ref<PlayGamesScript>();
    SignIn([self] { if (self) self->OnLoginSuccess(); },
           [self] { if (self) self->OnLoginFail(); });
}

void PlayGamesScript::Init() { Login(); }

void PlayGamesScript::SignIn(std::function<void()> successCallback, std::function<void()> errorCallback) {
    GamesServiceBackend& service = GamesServiceBackend::Current();
    try {
        if (!service.HasLocalPlayer()) {
            // Nothing would ever answer; the start-up waits for an outcome, so this is a failure.
            Log::Warning("Local user is null");
            if (errorCallback) errorCallback();
            return;
        }
        // The callbacks are captured by copy because the answer may come after SignIn has returned
        // and its parameters are gone.
        service.Authenticate([successCallback, errorCallback](bool success) {
            if (success) {
                if (successCallback) successCallback();
            } else if (errorCallback) {
                errorCallback();
            }
        });
    } catch (const std::exception& error) {
        // An exception counts as a failed sign-in, so OnLoginFail still runs and the start-up is
        // not left waiting for an outcome.
        Log::Error(std::string("Games service sign-in failed: ") + error.what());
        if (errorCallback) errorCallback();
    }
}

void PlayGamesScript::OnLoginSuccess() {
    LoggingFinished = true;
    NoteConnectionOutcome(kConnectedSuccess);
    failedLogins = 0;
    ProgressManager::Instance().LoadProgress();
}

void PlayGamesScript::OnLoginFail() {
    LoggingFinished = true;
    // Counts failures in a row, since a success sets it back to 0. With the default maximum of 2,
    // limitFailedLogins turns true at the second one.
    failedLogins += 1;
    NoteConnectionOutcome(kConnectedFailure);
    ProgressManager::Instance().LoadProgress();
}

bool PlayGamesScript::UnlockAchievement(const std::string& id) {
    Record("UnlockAchievement", id);
    const bool isNew = GamesServiceBackend::Current().UnlockAchievement(id, UnixClock::Now());
    // A repeated unlock is recorded above but shows no banner, because the backend does not report
    // it as new.
    if (isNew && ServiceScreens::instance) ServiceScreens::instance->ShowBanner(id);
    return isNew;
}

void PlayGamesScript::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    Record("IncrementAchievement", id, stepsToIncrement);
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    // Recorded before the board is checked, so a score for another board appears in the trace
    // although it is not posted.
    Record("AddScoreToLeaderboard", leaderboardId, score);
    // One board only; the character is the one the record says was played.
    if (leaderboardId != GPGSIds::leaderboard_score) return;
    // The character is read at the moment of posting, so post the score before the selection
    // changes.
    GamesServiceBackend::Current().PostScore(score, UnixClock::Now(),
                                             ProgressManager::Instance().progress.SelectedCharacter);
}

void PlayGamesScript::ShowAchievementsUI() {
    Record("ShowAchievementsUI", "");
    // Without a ServiceScreens instance the request is only recorded.
    if (ServiceScreens::instance) ServiceScreens::instance->Show(ServiceScreens::Sheet::achievements);
}

void PlayGamesScript::ShowLeaderboardUI() {
    Record("ShowLeaderboardUI", "");
    if (ServiceScreens::instance) ServiceScreens::instance->Show(ServiceScreens::Sheet::leaderboard);
}

std::string PlayGamesScript::PlayerName() { return GamesServiceBackend::Current().PlayerName(); }

// This is the live list, not a snapshot: later operations and ClearRecordedCalls change what the
// caller holds, so copy it before comparing.
const std::vector<PlayGamesScript::ServiceCall>& PlayGamesScript::RecordedCalls() { return Calls(); }
void PlayGamesScript::ClearRecordedCalls() { Calls().clear(); }

}  // namespace tw
