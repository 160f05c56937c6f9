#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/RewardHandlers.h"

namespace tw {

class Animator;
class Button;
class GameProgress;
class PacketsManager;
class ProgressManager;
class Text;

/// The Packs scene's coins-for-advert panels: the offer while a batch of advert views is available,
/// and otherwise a countdown to the next batch. Lives on "PacketsManager" beside the shop, whose
/// buttons and Back key it locks while a panel is open.
class AdsPacketsManager : public Component {
public:
    Ref<PacketsManager> packetsManager;
    Ref<Button> y, n;
    bool adPanelShown = false;
    Ref<Button> alreadyY;
    bool alreadyAdPanelShown = false;
    Ref<Button> buyButton, album, home, coinsAdButton;
    ProgressManager* progressManager = nullptr;
    Ref<Animator> coinsPanelAnim;
    Ref<Animator> alreadyCoinsPanelAnim;
    Ref<Text> timeLeft;
    int32_t resta = 0;
    bool able = false;
    int32_t anunciosCadaVez = 3;
    int32_t horasEntreAnuncios = 3;
    /// Shown in the offer panel in place of the accept button while no advert can be shown.
    Ref<GameObject> noAdvertNotice;
    /// The offer's line on the batch: the text of `viewsLeftKey` (else `viewsLeftPattern`) with "{left}",
    /// "{batch}" and "{hours}" filled in each time the offer opens.
    Ref<Text> viewsLeftText;
    std::string viewsLeftKey = "coinsOfferViewsLeft";
    std::string viewsLeftPattern = "{left} of {batch} left, then a new batch in {hours} hours";

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void coinsButton();
    /// What the shop's coins button does: the offer while a batch is available, else the waiting panel.
    void openCoinsPanel();
    void showAdPanel();
    void showAreadyAdPanel();
    void HideAd();
    void HideAlreadyAd();
    void adCoins() { HideAd(); }
    /// The offer's accept button: asks the advert manager for a coin advert.
    void watchAd();
    void refreshMoneyHUD();

    /// Counts one finished coin advert against the batch; the last view of a batch starts the wait.
    static void CountView(GameProgress& progress, int32_t now);
    /// The countdown's text: hours, minutes and seconds, two digits at least each.
    static std::string FormatTimeLeft(int32_t seconds);
    /// A finished coin advert asked for in the Packs scene: fifty coins, counted against the batch and
    /// saved, then the shop's money shown and the offer closed.
    static void PayAdvertCoins();

private:
    void BatchCheck();
    void ShowViewsLeft();
    void StartCountdown();
    Routine countdown();
    void SetShopButtons(bool on);
    static void SetInteractable(const Ref<Button>& button, bool on);

    RewardHandlers::Registration m_coinReward;
    /// A Back press closed a panel this frame: the shop gets its Back key again only after this frame.
    bool m_restoreBack = false;
};

}  // namespace tw
