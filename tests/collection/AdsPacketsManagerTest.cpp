/*
 * Checks the shop panel that pays coins for watched adverts: a batch allows three paid views, and
 * the next batch comes three hours after the third. The fixture registers a small "Packs" scene
 * where the shop and the panel sit on one object and share buttons. Open writes the time stamp
 * into the progress first and loads the scene after, since the panel decides at its start whether
 * a batch is due. Wall time comes from the fixture's `now`, while a countdown already on screen
 * runs on stepped game time.
 */
#include "collection/AdsPacketsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/PacketsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Text.h"
#include "save/ProgressManager.h"
#include "services/AdController.h"
#include "services/AdvertBackend.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

constexpr std::int32_t kNow = 1'700'000'000;
constexpr std::int32_t kBatchGap = 3 * 3600;

// Claims every placement is ready and records what was shown. It does not report an advert as
// finished: the tests call OnUnityAdsDidFinish themselves.
class ReadyAdverts : public AdvertBackend {
public:
    bool IsReady(const std::string&) const override { return true; }
    void Show(const std::string& placementId) override { shown.push_back(placementId); }
    std::vector<std::string> shown;
};

/// The shop object with both managers, its four buttons, the panels' buttons and the countdown label.
class CoinsPanel : public test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The source captures the fixture, so TearDown has to take it out again before the fixture
        // is gone.
        UnixClock::SetSource([this] { return now; });
        SceneRegistry::Register("Packs", [](Scene& scene) {
            GameObject& object = scene.Create("PacketsManager");
            auto& shop = object.AddComponent<PacketsManager>();
            auto& panel = object.AddComponent<AdsPacketsManager>();
            auto button = [&scene](const char* name) {
                return Ref<Button>(scene.Create(name).AddComponent<Button>());
            };
            // Both components refer to the same four buttons, so what the panel switches off is
            // off for the shop as well.
            shop.buyButton = panel.buyButton = button("Buy");
            shop.album = panel.album = button("AlbumButton");
            shop.home = panel.home = button("Home");
            shop.coinsButton = panel.coinsAdButton = button("Coins");
            panel.y = button("Yes");
            panel.n = button("No");
            panel.alreadyY = button("AlreadyYes");
            panel.timeLeft = Ref<Text>(scene.Create("TimeLeft").AddComponent<Text>());
            panel.noAdvertNotice = Ref<GameObject>(scene.Create("NoAdvert"));
            shop.packetPrice = 100;
        });
    }
    void TearDown() override {
        GameWorld::TearDown();
        SceneRegistry::Unregister("Packs");
        AdvertBackend::Install(nullptr);
        UnixClock::SetSource(nullptr);
    }

    // Loads the shop as if the last batch stamp were this many seconds old; a negative number puts
    // the stamp in the future. Open(kBatchGap - 59) leaves 59 seconds to wait.
    AdsPacketsManager& Open(std::int32_t lastBatchSecondsAgo) {
        ProgressManager::Instance().progress.lastTimeStampCoins = now - lastBatchSecondsAgo;
        LoadScene("Packs");
        Step();
        return *Get("PacketsManager").GetComponent<AdsPacketsManager>();
    }
    PacketsManager& Shop() { return *Get("PacketsManager").GetComponent<PacketsManager>(); }
    std::string TimeLeft() { return Get("TimeLeft").GetComponent<Text>()->text; }
    bool ShopButtonsOn() {
        bool on = true;
        for (const char* name : {"Buy", "AlbumButton", "Home", "Coins"}) {
            on = on && Get(name).GetComponent<Button>()->interactable;
        }
        return on;
    }

    std::int32_t now = kNow;
};

// At exactly the full wait the start check grants nothing, but the countdown has nothing left to count
// and grants the batch at once; a second earlier it still counts, a clock set back makes it longer.
TEST_F(CoinsPanel, BatchIsGrantedOnlyAfterTheFullWait) {
    struct Case {
        std::int32_t secondsAgo;
        bool able;
        const char* timeLeft;
    };
    // The wait is 10800 seconds. A stamp 60 seconds ahead of the clock leaves 10860, shown as
    // 03:01:00. One second past the wait the start check grants the batch itself, so no countdown
    // text is written.
    const Case cases[] = {{kBatchGap - 1, false, "00:00:01"},
                          {kBatchGap, true, "00:00:00"},
                          {kBatchGap + 1, true, ""},
                          {-60, false, "03:01:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        // Gives each case a fresh world; gtest's own SetUp and TearDown around the loop keep the
        // calls paired.
        TearDown();
        SetUp();
        ProgressManager::Instance().progress.remainingAds = 0;
        ProgressManager::Instance().SaveProgress(false);
        AdsPacketsManager& panel = Open(c.secondsAgo);
        EXPECT_EQ(panel.able, c.able);
        EXPECT_EQ(TimeLeft(), c.timeLeft);
        // Dropping the instance and loading again proves the batch reached the save and not just
        // memory.
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        EXPECT_EQ(ProgressManager::Instance().progress.remainingAds, c.able ? 3 : 0);
    }
}

TEST_F(CoinsPanel, CountdownText) {
    struct Case {
        std::int32_t seconds;
        const char* text;
    };
    // Hours are not wrapped into days and may outgrow two digits, as 100 hours shows.
    const Case cases[] = {{59, "00:00:59"},       {2 * 3600 + 5 * 60 + 9, "02:05:09"}, {0, "00:00:00"},
                          {3600, "01:00:00"},     {100 * 3600, "100:00:00"},           {kBatchGap, "03:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(AdsPacketsManager::FormatTimeLeft(c.seconds), c.text) << c.seconds;
}

TEST_F(CoinsPanel, CountdownEndsGrantsABatchAndClosesTheWaitingPanel) {
    ProgressManager::Instance().progress.remainingAds = 0;
    AdsPacketsManager& panel = Open(kBatchGap - 59);
    EXPECT_EQ(TimeLeft(), "00:00:59");
    panel.openCoinsPanel();
    EXPECT_FALSE(panel.adPanelShown);
    ASSERT_TRUE(panel.alreadyAdPanelShown);
    EXPECT_FALSE(ShopButtonsOn());
    EXPECT_FALSE(Shop().canBack);

    StepSeconds(30.0f);
    EXPECT_EQ(TimeLeft(), "00:00:29");
    EXPECT_FALSE(panel.able);
    // 60 seconds have now been stepped against the 59 that were left, so the text must stop at
    // zero. `now` has not moved: the running countdown does not read the clock.
    StepSeconds(30.0f);
    EXPECT_EQ(TimeLeft(), "00:00:00");
    EXPECT_TRUE(panel.able);
    EXPECT_FALSE(panel.alreadyAdPanelShown);
    EXPECT_TRUE(Shop().canBack);
    EXPECT_EQ(ProgressManager::Instance().progress.remainingAds, 3);
    // Coins 600 reach the price 100: the buy button is on again with the others.
    EXPECT_TRUE(ShopButtonsOn());
}

TEST_F(CoinsPanel, BackClosesAnOpenPanelWithoutLeavingTheShop) {
    AdsPacketsManager& panel = Open(60);
    ASSERT_FALSE(panel.able);
    panel.coinsButton();
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(panel.alreadyAdPanelShown);
    EXPECT_TRUE(Shop().backMenu) << "the press that closed the panel also reached the shop";
    EXPECT_TRUE(Shop().canBack);

    // Opens the offer directly although `able` is false; choosing between the offer and the
    // waiting panel is left to openCoinsPanel.
    panel.showAdPanel();
    ASSERT_TRUE(panel.adPanelShown);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(panel.adPanelShown);
    EXPECT_TRUE(Shop().backMenu);
    EXPECT_TRUE(ShopButtonsOn());

    // With no panel open the shop takes the key.
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Shop().backMenu);
}

TEST_F(CoinsPanel, OfferSaysSoWhenNoAdvertCanBeShown) {
    SceneManager::PersistentScene().Create("AdController").AddComponent<AdController>();
    AdsPacketsManager& panel = Open(kBatchGap + 1);
    panel.openCoinsPanel();
    ASSERT_TRUE(panel.adPanelShown);
    EXPECT_FALSE(panel.alreadyAdPanelShown);
    EXPECT_FALSE(panel.y->gameObject().activeSelf());
    EXPECT_TRUE(panel.noAdvertNotice->activeSelf());
    panel.HideAd();

    auto fake = std::make_unique<ReadyAdverts>();
    // Taken before the move: the backend owns the fake from the next line on, and the reference is
    // good until TearDown installs null.
    ReadyAdverts& adverts = *fake;
    AdvertBackend::Install(std::move(fake));
    panel.showAdPanel();
    EXPECT_TRUE(panel.y->gameObject().activeSelf());
    EXPECT_TRUE(panel.y->interactable);
    EXPECT_FALSE(panel.noAdvertNotice->activeSelf());
    panel.watchAd();
    EXPECT_EQ(adverts.shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_TRUE(AdController::instance->coinsActive);
}

TEST_F(CoinsPanel, LastPaidViewOfABatchStartsTheWait) {
    SceneManager::PersistentScene().Create("AdController").AddComponent<AdController>();
    auto fake = std::make_unique<ReadyAdverts>();
    AdvertBackend::Install(std::move(fake));
    AdsPacketsManager& panel = Open(kBatchGap + 1);
    ASSERT_EQ(ProgressManager::Instance().progress.remainingAds, 3);
    AdController& ads = *AdController::instance;

    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        panel.showAdPanel();
        panel.watchAd();
        ads.OnUnityAdsDidFinish(ads.rewarded_video_ad, ShowResult::Finished);
        // The finish callback closes the panel at once, while `able` is read after a frame has
        // run.
        EXPECT_FALSE(panel.adPanelShown);
        Step();
        EXPECT_EQ(panel.able, view < 3);
    }
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, 600 + 150);
    EXPECT_EQ(ProgressManager::Instance().progress.lastTimeStampCoins, kNow);
    EXPECT_EQ(TimeLeft(), "03:00:00");
}

// With a clock that moves between views, the wait is counted from the third collected view only.
TEST_F(CoinsPanel, TheWaitStartsAtTheThirdCollectedViewNotEarlier) {
    SceneManager::PersistentScene().Create("AdController").AddComponent<AdController>();
    AdvertBackend::Install(std::make_unique<ReadyAdverts>());
    AdsPacketsManager& panel = Open(kBatchGap + 1);
    // Read after Open, so it is the stamp left by the batch granted at the start; the first two
    // views must not change it.
    const std::int32_t batchStamp = ProgressManager::Instance().progress.lastTimeStampCoins;
    AdController& ads = *AdController::instance;
    std::int32_t third = 0;
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        now += 700;  // minutes pass between the views
        panel.showAdPanel();
        panel.watchAd();
        ads.OnUnityAdsDidFinish(ads.rewarded_video_ad, ShowResult::Finished);
        Step();
        if (view < 3) {
            EXPECT_EQ(ProgressManager::Instance().progress.lastTimeStampCoins, batchStamp);
        }
        third = now;
    }
    EXPECT_EQ(ProgressManager::Instance().progress.lastTimeStampCoins, third);
    EXPECT_FALSE(panel.able);
    // The shop opened again tells from the clock: a second short of three hours after the third view it
    // still waits (a wait begun at an earlier view would be over), two seconds later a batch is there.
    for (const auto& [at, able] : {std::pair{third + kBatchGap - 1, false}, std::pair{third + kBatchGap + 1, true}}) {
        // Had the wait begun at the second view, 700 seconds earlier, the first case would already
        // be 11499 seconds into it, past the 10800, and a batch would be there.
        now = at;
        LoadScene("Packs");
        Step();
        EXPECT_EQ(Get("PacketsManager").GetComponent<AdsPacketsManager>()->able, able) << at - third;
    }
}

}  // namespace
}  // namespace tw
