/*
 * Drives AdController with a fake advert service and a clock that the test sets, and checks when
 * adverts are granted and what a finished one pays. A typical test calls Connect, then Boot, then
 * LoadScene, asks for an advert and closes it with FakeAdverts::End, which reports the result to
 * the controller. The scenes are small stand-alone ones holding just the managers that the rewards
 * need. Results are read from the live progress or, through Reloaded, from what was saved.
 */
#include "services/AdController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/AdsPacketsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "frontend/MenuManager.h"
#include "progression/MissionData.h"
#include "progression/MissionManager.h"
#include "run/GameManager.h"
#include "save/ProgressManager.h"
#include "services/AdvertBackend.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

constexpr std::int32_t kNow = 1'700'000'000;

/// An advertising service that has every advert ready and ends the one shown as the test says.
class FakeAdverts : public AdvertBackend {
public:
    bool IsInitialized() const override { return true; }
    bool IsReady(const std::string&) const override { return ready; }
    // Only notes the request; the advert counts as running until the test calls End.
    void Show(const std::string& placementId) override { shown.push_back(placementId); }

    // Reports on the latest placement shown and leaves it in the list, so calling this twice
    // reports the same advert twice. The check comes first because back() on an empty vector is
    // undefined.
    void End(ShowResult result) {
        ASSERT_FALSE(shown.empty());
        AdController::instance->OnUnityAdsDidFinish(shown.back(), result);
    }

    bool ready = true;
    // Placement ids in the order they were shown; nothing clears them while the fake lives.
    std::vector<std::string> shown;
};

class Adverts : public test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // The lambda reads the member on every call, so a later change to it takes effect at once.
        // It holds a pointer to the fixture, which is why TearDown takes the source away again.
        UnixClock::SetSource([this] { return now; });
        for (const char* name : {"Packs", "Game", "MainMenu", "Album"}) {
            // The pointer is captured by value and refers to a string literal, so it is still
            // valid when the scene is built long after this loop has ended.
            SceneRegistry::Register(name, [name](Scene& scene) {
                // The shop's coin panel sits on "PacketsManager"; a match manager is in every other scene
                // so that only the scene's name decides whether a revive pays.
                if (std::string(name) == "Packs") {
                    scene.Create("PacketsManager").AddComponent<AdsPacketsManager>();
                } else {
                    scene.Create("GameManager").AddComponent<GameManager>();
                }
                if (std::string(name) == "MainMenu") {
                    auto& missions = scene.Create("MissionManager").AddComponent<MissionManager>();
                    auto data = MissionData::LoadMissions();
                    if (data) missions.missions = *data.value;
                    auto& menu = scene.Create("MenuManager").AddComponent<MenuManager>();
                    menu.missionsMenu = Ref<Button>(scene.Create("MissionsMenu").AddComponent<Button>());
                    // Starts switched off so that a test can see the missions reward switch it on.
                    menu.missionsMenu->interactable = false;
                }
            });
        }
    }
    void TearDown() override {
        GameWorld::TearDown();
        for (const char* name : {"Packs", "Game", "MainMenu", "Album"}) SceneRegistry::Unregister(name);
        // The service and the clock go after the world, so objects that are being torn down can
        // still use both.
        AdvertBackend::Install(nullptr);
        UnixClock::SetSource(nullptr);
    }

    // Writes the time of the last advert before the controller is added, since the controller
    // works out its waiting time from that stamp when it starts. The step then lets it start.
    // Passing 0 means an advert was shown just now, so the full gap lies ahead.
    AdController& Boot(std::int32_t lastAdSecondsAgo) {
        ProgressManager::Instance().progress.lastTimeStampGameAd = now - lastAdSecondsAgo;
        auto& ads = SceneManager::PersistentScene().Create("AdController").AddComponent<AdController>();
        Step();
        return ads;
    }

    // The backend takes ownership of the fake, so the reference is taken before the move and may
    // be used only while the fake stays installed. TearDown ends that.
    FakeAdverts& Connect() {
        auto fake = std::make_unique<FakeAdverts>();
        FakeAdverts& ref = *fake;
        AdvertBackend::Install(std::move(fake));
        return ref;
    }

    // Drops the manager in memory and loads again, so the values come from the save and not from
    // what a test left in memory. It returns a copy; references to the earlier manager's progress
    // must not be used afterwards.
    static GameProgress Reloaded() {
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        return ProgressManager::Instance().progress;
    }

    // Seconds since the epoch as the controller sees them. Running frames does not move it, so
    // stamps can be compared exactly; SetUp does not put it back either.
    std::int32_t now = kNow;
};

TEST_F(Adverts, UnconnectedServiceOffersNothingAndPaysNothing) {
    AdController& ads = Boot(0);
    EXPECT_FALSE(ads.isAdReady());
    EXPECT_FALSE(ads.isRewardeAdReady());
    EXPECT_FALSE(ads.GetAdsInitialized());
    EXPECT_EQ(ads.getAdRewardCoins(), 50);

    LoadScene("Packs");
    const std::int32_t coins = ProgressManager::Instance().progress.Coins;
    ads.coinsAd();
    EXPECT_FALSE(ads.coinsActive);
    // A finished report without a running request must pay nothing.
    ads.OnUnityAdsDidFinish(ads.rewarded_video_ad, ShowResult::Finished);
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, coins);
}

TEST_F(Adverts, BetweenMatchAdvertIsDueOnlyAfterTheGap) {
    {
        SCOPED_TRACE("200 s ago: due at once");
        AdController& ads = Boot(200);
        EXPECT_TRUE(ads.able);
    }
    // Builds a fresh world by hand, because the first controller would otherwise still be in the
    // persistent scene.
    TearDown();
    SetUp();
    SCOPED_TRACE("100 s ago: due 80 s later, not before");
    AdController& ads = Boot(100);
    EXPECT_FALSE(ads.able);
    // These hold the time already passed, not the time left: 100 s is 1 min 40 s. With a gap of
    // 180 s, 80 s remain, so the advert is not due after 79 s but is after 80.5 s.
    EXPECT_EQ(ads.resta, 100);
    EXPECT_EQ(ads.minutesLeft, 1);
    EXPECT_EQ(ads.secondsLeft, 40);
    StepSeconds(79.0f);
    EXPECT_FALSE(ads.able);
    StepSeconds(1.5f);
    EXPECT_TRUE(ads.able);
}

TEST_F(Adverts, BetweenMatchAdvertIsGrantedOnceStampedAndShownLater) {
    FakeAdverts& fake = Connect();
    AdController& ads = Boot(500);
    ASSERT_TRUE(ads.able);

    EXPECT_TRUE(ads.betweenMatchAd());
    // The first grant uses up the turn, so asking again at once is refused even though the advert
    // has not appeared yet.
    EXPECT_FALSE(ads.betweenMatchAd());
    EXPECT_TRUE(fake.shown.empty());
    StepSeconds(1.3f);
    EXPECT_EQ(fake.shown, std::vector<std::string>{"video"});
    // The stamp equals kNow exactly because the 1.3 s of frames did not move the clock.
    EXPECT_EQ(Reloaded().lastTimeStampGameAd, kNow);

    // The advert ends: the timer restarts from the new stamp and the next one waits the full gap.
    now += 10;
    fake.End(ShowResult::Finished);
    EXPECT_FALSE(ads.betweenMatchAd());
    // The stamp is kNow and the clock now reads ten seconds more, so 180 - 10 = 170 s remain:
    // refused after 169 s, granted after 171 s.
    StepSeconds(169.0f);
    EXPECT_FALSE(ads.betweenMatchAd());
    StepSeconds(2.0f);
    EXPECT_TRUE(ads.betweenMatchAd());
}

TEST_F(Adverts, FinishedCoinAdvertPaysFiftyOnceAndSaves) {
    FakeAdverts& fake = Connect();
    AdController& ads = Boot(0);
    LoadScene("Packs");
    GameProgress& progress = ProgressManager::Instance().progress;
    progress.Coins = 20;
    progress.Stats_AllTimeCoins = 700;
    progress.remainingAds = 3;

    ads.coinsAd();
    ASSERT_TRUE(ads.coinsActive);
    ASSERT_EQ(fake.shown, std::vector<std::string>{"rewardedVideo"});
    fake.End(ShowResult::Finished);
    // The repeated report must not pay again. One payment gives 20 + 50 = 70 coins, 700 + 50 = 750
    // in the all-time count and 3 - 1 = 2 adverts left.
    fake.End(ShowResult::Finished);

    EXPECT_FALSE(ads.coinsActive);
    const GameProgress saved = Reloaded();
    EXPECT_EQ(saved.Coins, 70);
    EXPECT_EQ(saved.Stats_AllTimeCoins, 750);
    EXPECT_EQ(saved.remainingAds, 2);
}

TEST_F(Adverts, RewardsPayOnlyForAFinishedAdvertInTheirScene) {
    struct Case {
        const char* scene;
        rewardedVideoType kind;
        ShowResult result;
        bool pays;
    };
    // Coins are paid only in "Packs" and a revive only in "Game", and both need the result
    // Finished.
    const Case cases[] = {
        {"Packs", rewardedVideoType::coins, ShowResult::Finished, true},
        {"Packs", rewardedVideoType::coins, ShowResult::Skipped, false},
        {"Packs", rewardedVideoType::coins, ShowResult::Failed, false},
        {"Album", rewardedVideoType::coins, ShowResult::Finished, false},
        {"Game", rewardedVideoType::revive, ShowResult::Finished, true},
        {"Game", rewardedVideoType::revive, ShowResult::Skipped, false},
        {"MainMenu", rewardedVideoType::revive, ShowResult::Finished, false},
        {"Game", rewardedVideoType::coins, ShowResult::Finished, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " kind " + std::to_string(static_cast<int>(c.kind)) + " result " +
                     std::to_string(static_cast<int>(c.result)));
        // Gives each case its own world. The first pass discards the one the framework set up, and
        // the framework's own TearDown clears the last.
        TearDown();
        SetUp();
        FakeAdverts& fake = Connect();
        AdController& ads = Boot(0);
        LoadScene(c.scene);
        const std::int32_t coins = ProgressManager::Instance().progress.Coins;

        // Coins are requested through coinsAd, which raises coinsActive; the revive is requested
        // directly.
        if (c.kind == rewardedVideoType::coins) {
            ads.coinsAd();
        } else {
            ads.showRewardedVideo(c.kind);
        }
        // End fails the test if no advert was shown, so even the cases that do not pay must get as
        // far as showing one.
        fake.End(c.result);

        // Coins count as paid only for a rise of exactly 50; a revive shows as the match being
        // continued, and a missing match manager counts as unpaid.
        const bool paid = c.kind == rewardedVideoType::coins
                              ? ProgressManager::Instance().progress.Coins == coins + 50
                              : GameManager::instance && GameManager::instance->matchContinued;
        EXPECT_EQ(paid, c.pays);
    }
}

// The redraw swaps the unfinished missions only and hands the missions page its button back.
TEST_F(Adverts, FinishedMissionAdvertRedrawsTheUnfinishedMissionsInTheMenu) {
    FakeAdverts& fake = Connect();
    AdController& ads = Boot(0);
    GameProgress& progress = ProgressManager::Instance().progress;
    progress.Mission1 = 0;
    progress.Mission2 = 1;
    progress.Mission3 = 2;
    progress.Mission1Completed = 1;
    progress.Mission2Progress = 7;
    progress.Mission3Progress = 7;
    // Marks the missions as today's, so that opening the menu keeps them and the reset checked
    // below can come only from the advert.
    progress.MissionToday = MissionManager::Today();
    LoadScene("MainMenu");
    Step();
    ASSERT_EQ(ProgressManager::Instance().progress.Mission2Progress, 7) << "the menu redrew on its own";
    ASSERT_FALSE(Get("MissionsMenu").GetComponent<Button>()->interactable);

    ads.showRewardedVideo(rewardedVideoType::missions);
    fake.End(ShowResult::Finished);

    const GameProgress saved = Reloaded();
    EXPECT_EQ(saved.Mission1, 0);
    EXPECT_EQ(saved.Mission1Completed, 1);
    // Progress falling from 7 to 0 is the sign of a redraw; which missions were drawn instead is
    // not checked.
    EXPECT_EQ(saved.Mission2Progress, 0);
    EXPECT_EQ(saved.Mission3Progress, 0);
    EXPECT_TRUE(Get("MissionsMenu").GetComponent<Button>()->interactable);
}

TEST_F(Adverts, EndOfAnUnknownPlacementIsIgnored) {
    FakeAdverts& fake = Connect();
    AdController& ads = Boot(0);
    LoadScene("Packs");
    ads.coinsAd();
    const std::int32_t coins = ProgressManager::Instance().progress.Coins;
    ads.OnUnityAdsDidFinish("banner", ShowResult::Finished);
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, coins);
    // The request is still open, so the foreign report neither paid it nor used it up.
    EXPECT_TRUE(ads.coinsActive);
    (void)fake;
}

}  // namespace
}  // namespace tw
