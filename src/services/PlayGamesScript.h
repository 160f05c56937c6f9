#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace tw {

/// The one wrapper the game calls for the games service: sign-in at start-up (whose outcome, either
/// way, loads the saved progress), achievements and the leaderboard.
class PlayGamesScript : public Component {
public:
    static Ref<PlayGamesScript> instance;

    /// True once a sign-in attempt has ended, in either outcome.
    bool LoggingFinished = false;
    int failedLogins = 0;
    int maxFailedLogins = 2;

    void Awake() override;

    void Login();
    void Init();
    void SignIn(std::function<void()> successCallback, std::function<void()> errorCallback);
    void OnLoginSuccess();
    void OnLoginFail();
    bool isAuth() const { return true; }
    bool limitFailedLogins() const { return failedLogins >= maxFailedLogins; }
    void SignOut() {}
    void leaderboards() {}

    // On the desktop these reach the local games service; each call also leaves a trace for tests.
    /// True when this call earned it (false when it was earned before).
    static bool UnlockAchievement(const std::string& id);
    static void IncrementAchievement(const std::string& id, int stepsToIncrement);
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
    /// The signed-in player's name (empty while nobody is signed in).
    static std::string PlayerName();

    /// One call of the static operations above, as it would have reached the service.
    struct ServiceCall {
        std::string operation;  ///< "UnlockAchievement", "AddScoreToLeaderboard", ...
        std::string id;
        std::int64_t value = 0;
    };
    /// The most recent calls, oldest first (bounded, so a long session does not grow it).
    static const std::vector<ServiceCall>& RecordedCalls();
    static void ClearRecordedCalls();
};

}  // namespace tw
