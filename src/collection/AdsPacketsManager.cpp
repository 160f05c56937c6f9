/*
 * Runs the shop's coins-for-advert offer in batches of views with a wait in between. The batch
 * lives in the saved progress as remainingAds and lastTimeStampCoins; `able` says whether the
 * offer or the waiting panel opens. A paid advert arrives through the reward handler, goes through
 * CountView and closes the offer by HideAd, which starts the countdown once the batch is used up.
 * While a panel is open the shop's buttons and its canBack flag are held off, and each Hide method
 * gives them back.
 */
#include "collection/AdsPacketsManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "collection/PacketsManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "frontend/AudioManager.h"
#include "save/ProgressManager.h"
#include "services/AdController.h"
#include "services/AdvertBackend.h"
#include "words/LocalizationManager.h"
#include "words/TextFill.h"

namespace tw {
namespace {

template <class T>
T* FindOn(const char* objectName) {
    GameObject* object = GameObject::Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void AdsPacketsManager::Awake() {
    if (!packetsManager) {
        if (auto* shop = GetComponent<PacketsManager>()) packetsManager = Ref<PacketsManager>(shop);
    }
    progressManager = &ProgressManager::Instance();
    // The handler captures nothing: PayAdvertCoins looks up the shop and the panel by name when it
    // runs, so it holds no pointer to this component.
    m_coinReward = RewardHandlers::OnReward(rewardedVideoType::coins, RewardStep::settle, [] { PayAdvertCoins(); });
}

void AdsPacketsManager::Start() { BatchCheck(); }

void AdsPacketsManager::PayAdvertCoins() {
    AdController* ads = AdController::instance.get();
    if (SceneManager::ActiveSceneName() != "Packs" || !ads || !ads->coinsActive) return;
    // Cleared before paying, so a repeated call stops at the guard above until the flag is set
    // again.
    ads->coinsActive = false;
    if (AudioManager::instance) AudioManager::instance->triggerCoinSound();
    ProgressManager& progress = ProgressManager::Instance();
    progress.progress.Stats_AllTimeCoins += AdController::VIDEO_REWARDED_COINS;
    progress.progress.Coins += AdController::VIDEO_REWARDED_COINS;
    // Counted before the save, so coins and batch are stored together, and before HideAd, which
    // reads remainingAds to decide whether the wait begins.
    AdsPacketsManager::CountView(progress.progress, UnixClock::Now());
    progress.SaveProgress(true);
    if (auto* shop = FindOn<PacketsManager>("PacketsManager")) shop->UpdateMoney();
    if (auto* panel = FindOn<AdsPacketsManager>("PacketsManager")) panel->HideAd();
}

void AdsPacketsManager::BatchCheck() {
    ProgressManager& pm = ProgressManager::Instance();
    resta = UnixClock::Now() - pm.progress.lastTimeStampCoins;
    // With 3 hours the wait is 10800 seconds. At exactly 10800 this is still false, but the
    // countdown then starts at zero and grants the batch at once. While views are left the stamp
    // stays old, so a batch under way keeps passing this test.
    if (resta > horasEntreAnuncios * 3600) {
        // A batch is only ever stamped when its last view is paid: views left of one still under way
        // are kept, so leaving the shop and coming back does not fill it again.
        if (pm.progress.remainingAds <= 0 || pm.progress.remainingAds > anunciosCadaVez)
            pm.progress.remainingAds = anunciosCadaVez;
        pm.SaveProgress(false);
        able = true;
        return;
    }
    StartCountdown();
}

void AdsPacketsManager::StartCountdown() {
    able = false;
    // A countdown already running is stopped first, so that two never write the same text or each
    // grant a batch.
    StopRoutine("countdown");
    StartRoutine("countdown", countdown());
}

std::string AdsPacketsManager::FormatTimeLeft(int32_t seconds) {
    // 6800 seconds give 1 hour, 53 minutes and 20 seconds: "01:53:20". Hours may take more than
    // two digits; INT32_MAX gives "596523:14:07", which still fits the buffer.
    const int32_t h = seconds / 3600;
    const int32_t m = (seconds % 3600) / 60;
    const int32_t s = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m),
                  static_cast<int>(s));
    return text;
}

Routine AdsPacketsManager::countdown() {
    // Counted in 64 bits: a clock set far back makes the wait longer than an int32 of seconds holds.
    long long s = static_cast<long long>(horasEntreAnuncios) * 3600 - resta;
    // The clock is read once, through resta; from there s falls by one per wait. With resta 4000
    // it starts at 10800 - 4000 = 6800. A negative resta, from a clock set back, makes the start
    // larger than 10800.
    while (s > 0) {
        if (timeLeft) timeLeft->text = FormatTimeLeft(static_cast<int32_t>(std::min<long long>(s, INT32_MAX)));
        co_await WaitSeconds{1.0f};
        --s;
    }
    if (timeLeft) timeLeft->text = "00:00:00";
    // The wait is over: a new batch is granted as if the scene had just started.
    ProgressManager& pm = ProgressManager::Instance();
    pm.progress.remainingAds = anunciosCadaVez;
    pm.SaveProgress(false);
    able = true;
    co_await EndOfFrame{};
    // A player looking at the waiting panel when the batch arrives has it closed, as its message
    // no longer holds.
    if (alreadyAdPanelShown) {
        HideAlreadyAd();
        co_await WaitSeconds{0.5f};
    }
}

void AdsPacketsManager::CountView(GameProgress& progress, int32_t now) {
    // From 3 the count goes 2, 1, 0, and the call that reaches 0 stamps the time. A call at 0
    // stays at 0 and stamps again.
    progress.remainingAds = std::max(0, progress.remainingAds - 1);
    if (progress.remainingAds == 0) progress.lastTimeStampCoins = now;
}

void AdsPacketsManager::SetInteractable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

void AdsPacketsManager::SetShopButtons(bool on) {
    SetInteractable(album, on);
    SetInteractable(home, on);
    SetInteractable(coinsAdButton, on);
    SetInteractable(buyButton, on);
}

void AdsPacketsManager::coinsButton() {
    if (!able) showAreadyAdPanel();
}

void AdsPacketsManager::openCoinsPanel() {
    // Only one panel may be open: each Hide method unlocks the shop buttons, which would free them
    // under the other panel.
    if (adPanelShown || alreadyAdPanelShown) return;
    if (able) {
        showAdPanel();
    } else {
        coinsButton();
    }
}

void AdsPacketsManager::showAdPanel() {
    if (coinsPanelAnim) coinsPanelAnim->SetTrigger("inAvailable");
    adPanelShown = true;
    // With no advert to show, the panel says so instead of offering an accept button that does nothing.
    const bool advertReady = AdController::instance && AdController::instance->isRewardeAdReady();
    SetInteractable(y, advertReady);
    if (y) y->gameObject().SetActive(advertReady);
    if (noAdvertNotice) noAdvertNotice->SetActive(!advertReady);
    SetInteractable(n, true);
    ShowViewsLeft();
    SetShopButtons(false);
    if (packetsManager) packetsManager->canBack = false;
}

void AdsPacketsManager::ShowViewsLeft() {
    if (!viewsLeftText) return;
    // The built-in pattern stands unless the localization gives a text for the key. After one view
    // of three it reads "2 of 3 left, then a new batch in 3 hours".
    std::string line = viewsLeftPattern;
    if (LocalizationManager::instance)
        if (std::optional<std::string> text = LocalizationManager::instance->getText(viewsLeftKey)) line = *text;
    const int32_t left = std::max(0, ProgressManager::Instance().progress.remainingAds);
    viewsLeftText->text = FillIn(line, {{"{left}", std::to_string(left)},
                                        {"{batch}", std::to_string(anunciosCadaVez)},
                                        {"{hours}", std::to_string(horasEntreAnuncios)}});
}

void AdsPacketsManager::HideAd() {
    if (coinsPanelAnim) coinsPanelAnim->SetTrigger("outAvailable");
    adPanelShown = false;
    SetShopButtons(true);
    if (packetsManager) {
        // Called after SetShopButtons, which switches the buy button on without conditions, so
        // that what this call does is not overwritten.
        packetsManager->EnableBuyButton();
        packetsManager->canBack = true;
    }
    // The last view of the batch was just paid: the wait for the next batch starts now.
    ProgressManager& pm = ProgressManager::Instance();
    // Closing the offer with views left starts nothing. `able` is already false during a wait, so
    // a running countdown is not restarted from here.
    if (able && pm.progress.remainingAds <= 0) {
        resta = UnixClock::Now() - pm.progress.lastTimeStampCoins;
        StartCountdown();
    }
}

void AdsPacketsManager::showAreadyAdPanel() {
    if (alreadyCoinsPanelAnim) alreadyCoinsPanelAnim->SetTrigger("inNo");
    alreadyAdPanelShown = true;
    SetInteractable(alreadyY, true);
    SetShopButtons(false);
    if (packetsManager) packetsManager->canBack = false;
}

void AdsPacketsManager::HideAlreadyAd() {
    if (alreadyCoinsPanelAnim) alreadyCoinsPanelAnim->SetTrigger("outNo");
    alreadyAdPanelShown = false;
    SetShopButtons(true);
    if (packetsManager) {
        packetsManager->EnableBuyButton();
        packetsManager->canBack = true;
    }
    SetInteractable(alreadyY, false);
}

void AdsPacketsManager::watchAd() {
    // Only asks for the advert; the panel stays open until PayAdvertCoins or the player closes it.
    if (AdController::instance) AdController::instance->coinsAd();
}

void AdsPacketsManager::refreshMoneyHUD() {
    if (!packetsManager) return;
    packetsManager->money = ProgressManager::Instance().progress.Coins;
    if (packetsManager->moneyText) packetsManager->moneyText->text = std::to_string(packetsManager->money);
}

void AdsPacketsManager::Update() {
    // With neither panel open the press is left to the shop and canBack stays untouched.
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (alreadyAdPanelShown) {
        HideAlreadyAd();
    } else if (adPanelShown) {
        HideAd();
    } else {
        return;
    }
    // One press closes the panel only; the shop must not also take it as its own Back this frame.
    if (packetsManager) packetsManager->canBack = false;
    m_restoreBack = true;
}

void AdsPacketsManager::LateUpdate() {
    if (!m_restoreBack) return;
    m_restoreBack = false;
    if (packetsManager) packetsManager->canBack = true;
}

}  // namespace tw
