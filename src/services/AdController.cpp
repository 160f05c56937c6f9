#include "services/AdController.h"

#include "collection/AdsPacketsManager.h"
#include "collection/PacketsManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Singleton.h"
#include "frontend/AudioManager.h"
#include "frontend/MenuManager.h"
#include "progression/MissionManager.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "save/Counters.h"
#include "save/ProgressManager.h"

namespace tw {

Ref<AdController> AdController::instance;

namespace {

template <class T>
T* FindOn(const char* objectName) {
    GameObject* object = GameObject::Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void AdController::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
    progressManager = &ProgressManager::Instance();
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
    StopRoutine("timePass");
    StartRoutine("timePass", timePass());
}

Routine AdController::timePass() {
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
        if (showResult == ShowResult::Finished) PayRewarded();
        return;
    }
    if (placementId == video_ad) {
        time();
        if (HUDManager::instance) HUDManager::instance->OnGameOverButtons();
        if (GameManager::instance) GameManager::instance->showGameOverMenu();
    }
}

void AdController::PayRewarded() {
    const std::string scene = SceneManager::ActiveSceneName();
    switch (tipoAnuncioRewarded) {
        case rewardedVideoType::coins:
            if (scene == "Packs" && coinsActive) PayCoins();
            break;
        case rewardedVideoType::missions:
            if (scene == "MainMenu") {
                // Spent only now that the reward is collected; the redraw's save holds both.
                ProgressManager::Instance().progress.MissionRefresh = 1;
                if (auto* missions = FindOn<MissionManager>("MissionManager")) missions->Assign3Missions(0);
                if (auto* menu = FindOn<MenuManager>("MenuManager")) menu->setMissionMenuActive();
            }
            break;
        case rewardedVideoType::revive:
            if (scene == "Game" && GameManager::instance) GameManager::instance->continueMatch();
            break;
    }
}

void AdController::PayCoins() {
    coinsActive = false;
    if (AudioManager::instance) AudioManager::instance->triggerCoinSound();
    ProgressManager& progress = ProgressManager::Instance();
    AddTo(progress.progress.Stats_AllTimeCoins, VIDEO_REWARDED_COINS);
    AddTo(progress.progress.Coins, VIDEO_REWARDED_COINS);
    AdsPacketsManager::CountView(progress.progress, UnixClock::Now());
    progress.SaveProgress(true);
    if (auto* shop = FindOn<PacketsManager>("PacketsManager")) shop->UpdateMoney();
    if (auto* panel = FindOn<AdsPacketsManager>("PacketsManager")) panel->HideAd();
}

}  // namespace tw
