#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "services/AdvertBackend.h"
#include "services/RewardHandlers.h"

namespace tw {

class ProgressManager;

/// The one place where the game meets the advertising service: the between-match advert with its
/// minimum gap, and the rewarded adverts whose completion pays coins, a mission redraw or a continued
/// match. What a reward does is up to the handlers registered with RewardHandlers by the packs, the
/// missions, the menu and the match. Reached through `instance`; survives scene changes.
class AdController : public Component {
public:
    static Ref<AdController> instance;

    static constexpr int VIDEO_REWARDED_COINS = 50;
    /// Delay between granting the between-match advert and showing it.
    static constexpr float kBetweenMatchShowDelay = 1.25f;

    std::string store_id = "tarnwhistle-ads";
    std::string video_ad = "video";
    std::string rewarded_video_ad = "rewardedVideo";
    rewardedVideoType tipoAnuncioRewarded = rewardedVideoType::coins;
    ProgressManager* progressManager = nullptr;
    int minutesToAd = 3;
    int minutesLeft = 0;
    int secondsLeft = 0;
    int resta = 0;
    bool able = false;
    bool coinsActive = false;

    void Awake() override;
    void Start() override;

    bool isAdReady() const;
    bool isRewardeAdReady() const;
    bool GetAdsInitialized() const;
    int getAdRewardCoins() const { return VIDEO_REWARDED_COINS; }

    /// Grants the between-match advert when it is due: stamps and saves the time, shows it shortly after.
    bool betweenMatchAd();
    void ShowVideoOrIntersticialAd();
    void ShowRewardedVideoAd();
    void showRewardedVideo(rewardedVideoType tipo);
    /// Asks for a coin advert (from the Packs scene); only an advert actually shown arms the reward.
    void coinsAd();

    /// Recomputes the gap since the last between-match advert and starts the countdown when it is short.
    void time();

    // The service's callbacks.
    void OnUnityAdsDidFinish(const std::string& placementId, ShowResult showResult);
    void OnUnityAdsDidError(const std::string& message) { (void)message; }
    void OnUnityAdsDidStart(const std::string& placementId) { (void)placementId; }
    void OnUnityAdsReady(const std::string& placementId) { (void)placementId; }

private:
    Routine timePass();
    void PayRewarded();
};

}  // namespace tw
