/*
 * Spaces out the between-match adverts and pays for rewarded ones, passing requests on to the
 * current AdvertBackend. Start runs time(), which sets `able` at once or through the timePass
 * countdown; betweenMatchAd spends `able` and schedules the show, and the finish callback runs
 * time() again for the next gap. Rewarded adverts go through showRewardedVideo, which keeps the
 * kind that PayRewarded later hands to RewardHandlers.
 */
#include "services/AdController.h"

#include "engine/GameObject.h"
#include "engine/Singleton.h"
#include "save/ProgressManager.h"

namespace tw {

Ref<AdController> AdController::instance;

void AdController::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
    progressManager = &ProgressManager::Instance();
    // betweenMatchAd invokes this by name, so the two strings must match.
    Invokable("ShowVideoOrIntersticialAd", [this] { ShowVideoOrIntersticialAd(); });
}

void AdController::Start() { time(); }

bool AdController::isAdReady() const { return AdvertBackend::Current().IsReady(video_ad); }

bool AdController::isRewardeAdReady() const { return AdvertBackend::Current().IsReady(rewarded_video_ad); }

bool AdController::GetAdsInitialized() const { return AdvertBackend::Current().IsInitialized(); }

void AdController::time() {
    resta = UnixClock::Now() - ProgressManager::Instance().progress.lastTimeStampGameAd;
    if (resta > minutesToAd * 60) {
        able = true;
        return;
    }
    minutesLeft = resta / 60;
    secondsLeft = resta % 60;
    // A countdown already running is stopped first, so repeated calls never leave two of them
    // setting `able`.
    StopRoutine("timePass");
    StartRoutine("timePass", timePass());
}

Routine AdController::timePass() {
    // With minutesToAd at 3 and resta at 130, s starts at 50; at exactly 180 it is 0 and `able` is
    // set without a wait.
    int s = minutesToAd * 60 - resta;
    while (s > 0) {
        co_await WaitSeconds{1.0f};
        --s;
    }
    able = true;
    co_await NextFrame{};
}

bool AdController::betweenMatchAd() {
    if (!able) return false;
    ProgressManager& progress = ProgressManager::Instance();
    // The gap counts from the grant, not from the advert's end.
    progress.progress.lastTimeStampGameAd = UnixClock::Now();
    progress.SaveProgress(true);
    able = false;
    Invoke("ShowVideoOrIntersticialAd", kBetweenMatchShowDelay);
    return true;
}

void AdController::ShowVideoOrIntersticialAd() {
    AdvertBackend& ads = AdvertBackend::Current();
    if (ads.IsReady(video_ad)) ads.Show(video_ad);
}

void AdController::ShowRewardedVideoAd() {
    AdvertBackend& ads = AdvertBackend::Current();
    if (ads.IsReady(rewarded_video_ad)) ads.Show(rewarded_video_ad);
}

void AdController::showRewardedVideo(rewardedVideoType tipo) {
    // The kind is only remembered for an advert that is really shown, so a refused request can not
    // change the reward of one already running.
    if (!isRewardeAdReady()) return;
    tipoAnuncioRewarded = tipo;
    ShowRewardedVideoAd();
}

void AdController::coinsAd() {
    if (!isRewardeAdReady()) return;
    coinsActive = true;
    showRewardedVideo(rewardedVideoType::coins);
}

void AdController::OnUnityAdsDidFinish(const std::string& placementId, ShowResult showResult) {
    if (placementId == rewarded_video_ad) {
        // A skipped or failed advert pays nothing.
        if (showResult == ShowResult::Finished) PayRewarded();
        return;
    }
    if (placementId == video_ad) {
        time();
        RewardHandlers::BetweenMatchClosed();
    }
}

void AdController::PayRewarded() { RewardHandlers::PayReward(tipoAnuncioRewarded); }

}  // namespace tw
