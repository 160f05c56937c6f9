/*
 * Tests the pack shop on three levels: the random draw, the paid flow around it, and the small
 * panels and labels beside it. Draw tests call Open directly on a shop that has never been
 * stepped, with fixed seeds, and compare counts with expected shares. Flow tests set the coins
 * first, step a frame so that the shop copies the balance, and then follow BuyPack, the cut or
 * OpenPack, the reveal and Back over simulated time. The roster and the progress record are shared
 * state, and saving is checked by resetting the record and loading it again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "collection/MilestoneReward.h"
#include "collection/PacketCutter.h"
#include "collection/PacketsManager.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"
#include "progression/Characters.h"
#include "progression/TestRoster.h"
#include "save/ProgressManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

using Names = std::vector<std::string>;

/// The four starters (initial character and the three special ones) and `plain` ordinary characters.
std::vector<Skin> Roster(int plain, const Names& named = {}) {
    // The order is starters, named characters, then plain ones. LeaveLocked unlocks from the front
    // of the locked list, so this order decides which characters are still locked afterwards.
    std::vector<Skin> roster{
        test::MakeSkin("Kuby_Kuby", Shape::square), test::MakeSkin("Random_Randy", Shape::special),
        test::MakeSkin("Blue_Bird", Shape::special), test::MakeSkin("Star_Stella", Shape::special)};
    for (const std::string& name : named) roster.push_back(test::MakeSkin(name, Shape::circle));
    for (int i = 0; i < plain; ++i)
        roster.push_back(test::MakeSkin("Plain_" + std::to_string(i), Shape::circle));
    return roster;
}

class PacketsManagerTest : public test::GameWorld {
protected:
    // Fetches the record anew on each call, because tests reset the ProgressManager instance; a
    // reference kept from before the reset would not show the reloaded data.
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    // Returns without stepping a frame, so a test can still attach labels, templates or a cutter
    // before the shop starts. Coins have to be set before the first Step as well.
    PacketsManager& Shop(int price = 100) {
        GameObject& object = SceneManager::GetActiveScene().Create("PacketsManager");
        auto& shop = object.AddComponent<PacketsManager>();
        shop.packetPrice = price;
        return shop;
    }

    /// Unlocks characters in roster order until only `locked` remain locked.
    static void LeaveLocked(Characters& roster, std::size_t locked) {
        // Relies on each forced unlock removing the front entry from the locked list; otherwise
        // the loop would not end. It can lower the number of locked characters but not raise it,
        // and does nothing if there are already few enough.
        while (roster.LockedCharacters.size() > locked)
            roster.ForceUnlockCharacter(roster.LockedCharacters.front());
    }

    // Fresh counts the draws that unlocked something, while picks counts how often each code name
    // came up, whether new or repeated.
    struct Tally {
        int draws = 0;
        int fresh = 0;
        std::map<std::string, int> picks;
    };

    /// `draws` packs from the same roster state: the lists are put back after every draw.
    static Tally DrawMany(PacketsManager& shop, Characters& roster, int draws) {
        const Names unlocked = roster.UnlockedCharacters;
        const Names locked = roster.LockedCharacters;
        Tally tally;
        for (int i = 0; i < draws; ++i) {
            // Cleared before each draw so that a true value afterwards can only come from this
            // draw.
            shop.isNew = false;
            shop.Open();
            ++tally.draws;
            if (shop.isNew) ++tally.fresh;
            ++tally.picks[shop.getUnlockedStickerName()];
            // Both lists go back first, since the unlocked flag of each skin is then recomputed
            // from them. Without this the locked share would fall as the draws go on, and the
            // measured chance would drift.
            roster.UnlockedCharacters = unlocked;
            roster.LockedCharacters = locked;
            for (Skin& skin : roster.CharactersArray)
                skin.unlocked = roster.isCharacterUnlocked(skin.codeName);
        }
        return tally;
    }
};

TEST_F(PacketsManagerTest, CompleteRosterOnlyGivesRepeatsIncludingSpecialOnes) {
    Characters& roster = test::BuildCharacters(Roster(4));
    LeaveLocked(roster, 0);
    PacketsManager& shop = Shop();
    Random::Seed(7);
    Tally tally = DrawMany(shop, roster, 400);
    EXPECT_EQ(tally.fresh, 0);
    EXPECT_GT(tally.picks["Random_Randy"] + tally.picks["Blue_Bird"] + tally.picks["Star_Stella"], 0);
    EXPECT_EQ(tally.picks.size(), 8u);  // every character of the roster turns up
}

// Over 4000 seeded draws the count of new stickers has a standard deviation of about
// sqrt(4000 * p * (1 - p)) <= 32; a tolerance of 130 (four of them) keeps the test stable across
// seeds, while the two regimes' expectations (1000 against 1800) lie far outside each other's band.
TEST_F(PacketsManagerTest, NewStickerChanceFollowsTheLockedShareOfTheRoster) {
    struct Case {
        const char* what;
        std::size_t locked;
        double expectedShare;
    };
    // A roster of 20: exactly a quarter locked uses the fixed 25 in 100; six locked (0.3) picks from
    // the whole roster, and a special pick becomes a locked one: (6 + 3) / 20.
    // One roster, unlocked further between the cases.
    const Case cases[] = {{"just over a quarter locked", 6, 0.45}, {"exactly a quarter locked", 5, 0.25}};
    Characters& roster = test::BuildCharacters(Roster(16));
    PacketsManager& shop = Shop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases run from six locked to five, because the helper can only unlock further.
        LeaveLocked(roster, c.locked);
        ASSERT_EQ(roster.LockedCharacters.size(), c.locked);
        // Seeding again for each case makes its draws independent of how many random numbers the
        // previous case used.
        Random::Seed(11);
        Tally tally = DrawMany(shop, roster, 4000);
        // The expected counts are 0.45 * 4000 = 1800 and 0.25 * 4000 = 1000.
        EXPECT_NEAR(tally.fresh, c.expectedShare * 4000, 130);
        if (c.locked == 5) {
            // Within the fixed-chance regime no special sticker is ever given.
            for (const char* special : PacketsManager::kSpecialCharacters)
                EXPECT_EQ(tally.picks.count(special), 0u);
        }
    }
}

TEST_F(PacketsManagerTest, RepickEndsWhenOnlyTheStartersAreUnlocked) {
    // Four starters unlocked and one locked: 1 / 5 <= 0.25, so a repeated pick must skip all three
    // special characters until it lands on the initial character.
    Characters& roster = test::BuildCharacters(Roster(1));
    ASSERT_EQ(roster.LockedCharacters, Names{"Plain_0"});
    PacketsManager& shop = Shop();
    Random::Seed(3);
    Tally tally = DrawMany(shop, roster, 300);
    // The two names together account for the 300 draws, so no special character was given.
    EXPECT_EQ(tally.picks["Kuby_Kuby"] + tally.picks["Plain_0"], 300);
    // Plain_0 is locked again after each draw, so each time it is picked it counts as new.
    EXPECT_EQ(tally.picks["Plain_0"], tally.fresh);
    EXPECT_GT(tally.fresh, 0);
}

TEST_F(PacketsManagerTest, NewStickerIsUnlockedAndSavedAtOnce) {
    Characters& roster = test::BuildCharacters(Roster(0, {"Pepe_Pranks"}));
    PacketsManager& shop = Shop();
    Random::Seed(5);
    // One locked character out of five is a share of 0.2, which falls under the fixed chance of 25
    // in 100. Missing it 200 times in a row has a probability of 0.75 to the power 200, so the
    // limit merely guards against an endless loop.
    for (int i = 0; i < 200 && !roster.isCharacterUnlocked("Pepe_Pranks"); ++i) shop.Open();
    ASSERT_TRUE(roster.isCharacterUnlocked("Pepe_Pranks"));
    // Dropping the instance and loading again makes the check read what was saved, not what was
    // still in memory.
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    const Names& saved = *record().UnlockedCharacters;
    EXPECT_NE(std::find(saved.begin(), saved.end(), "Pepe_Pranks"), saved.end());
}

// Four starters, two named and 66 plain characters make exactly 72, so the last unlock lands on
// the second count milestone. Two of the achievements depend on the named characters and two on
// reaching 36 and 72 unlocked.
TEST_F(PacketsManagerTest, AchievementsByNameAndTheThirtySixthAndSeventySecondUnlockOnce) {
    Characters& roster = test::BuildCharacters(Roster(66, {"Pepe_Pranks", "Eric_Egg"}));
    ASSERT_EQ(roster.CharactersInOrder.size(), 72u);
    PacketsManager& shop = Shop();
    Random::Seed(9);
    std::map<std::string, int> unlocks;
    std::map<std::size_t, Names> atCount;
    int guard = 0;
    while (!roster.LockedCharacters.empty() && guard++ < 20000) {
        // The calls are cleared before each pack, so whatever is recorded belongs to this draw and
        // can be filed under the number of characters unlocked after it.
        PlayGamesScript::ClearRecordedCalls();
        shop.Open();
        for (const auto& call : PlayGamesScript::RecordedCalls()) {
            if (call.operation != "UnlockAchievement") continue;
            ++unlocks[call.id];
            atCount[roster.UnlockedCharacters.size()].push_back(call.id);
        }
    }
    ASSERT_TRUE(roster.LockedCharacters.empty());
    EXPECT_EQ(unlocks[GPGSIds::achievement_pranked], 1);
    EXPECT_EQ(unlocks[GPGSIds::achievement_what_was_it_first], 1);
    EXPECT_EQ(unlocks[GPGSIds::achievement_almost_a_collector], 1);
    EXPECT_EQ(unlocks[GPGSIds::achievement_everyone_is_here], 1);
    // Four distinct identifiers, each seen once, means that later draws neither repeated one nor
    // unlocked anything else.
    EXPECT_EQ(unlocks.size(), 4u);
    auto has = [&](std::size_t count, const char* id) {
        const Names& ids = atCount[count];
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_TRUE(has(36, GPGSIds::achievement_almost_a_collector));
    EXPECT_TRUE(has(72, GPGSIds::achievement_everyone_is_here));
    EXPECT_TRUE(atCount[37].empty() || !has(37, GPGSIds::achievement_almost_a_collector));
}

TEST_F(PacketsManagerTest, PaymentIsTakenOnceAtTheCutAndSaved) {
    test::BuildCharacters(Roster(4));
    record().Coins = 100;
    PacketsManager& shop = Shop(100);
    // The shop keeps its own copy of the balance in money, so the coins must be in the record
    // before this frame runs.
    Step();  // Start copies the balance
    ASSERT_EQ(shop.money, 100);

    shop.BuyPack();
    StepSeconds(1.0f);
    EXPECT_EQ(record().Coins, 100) << "buying must not charge";

    // The price is taken here, at the cut. No cutter is attached in this test, so OpenPack is
    // called in its place, and the second call during the reveal has no effect on the balance or
    // the pack count.
    shop.OpenPack();
    shop.OpenPack();  // a second cut during the reveal
    EXPECT_EQ(record().Coins, 0);
    EXPECT_EQ(shop.money, 0);
    StepSeconds(4.0f);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);

    shop.OpenPack();  // nothing left to pay with
    StepSeconds(4.0f);
    EXPECT_EQ(record().Coins, 0);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);

    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    EXPECT_EQ(record().Coins, 0);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);
}

// With coins for two packs the price check cannot hide a second charge.
TEST_F(PacketsManagerTest, ASecondCutDuringTheRevealChargesNothingMore) {
    test::BuildCharacters(Roster(4));
    record().Coins = 250;
    PacketsManager& shop = Shop(100);
    Step();
    shop.BuyPack();
    StepSeconds(1.0f);
    shop.OpenPack();
    StepSeconds(0.5f);  // the reveal runs
    shop.OpenPack();
    shop.OpenPack();
    // One charge leaves 250 - 100 = 150; a second one would be affordable and would leave 50.
    EXPECT_EQ(record().Coins, 150);
    EXPECT_EQ(shop.money, 150);
    StepSeconds(4.0f);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    EXPECT_EQ(record().Coins, 150);
    EXPECT_EQ(record().Stats_AllPacksOpened, 1);
}

TEST_F(PacketsManagerTest, CutCompletesOnlyAboveTheThresholdAndBackWaitsForTheReveal) {
    test::BuildCharacters(Roster(4));
    record().Coins = 250;
    PacketsManager& shop = Shop(100);
    shop.lockedPackTime = 0.5f;
    GameObject& barObject = SceneManager::GetActiveScene().Create("CuttingBar");
    auto& bar = barObject.AddComponent<Scrollbar>();
    auto& cutter = shop.gameObject().AddComponent<PacketCutter>();
    cutter.progressBar = bar;
    // Cutter and shop refer to each other: the cutter reports a finished cut to the shop, and the
    // shop reaches the bar through the cutter. Both links are set before the first frame.
    cutter.packetsManager = shop;
    shop.packetCutter = cutter;
    Step();

    shop.BuyPack();
    StepSeconds(1.2f);
    ASSERT_FALSE(shop.packOpened);

    PressKey(KeyCode::Escape);  // waiting for the cut: ignored
    Step();
    EXPECT_FALSE(shop.canBack);
    EXPECT_FALSE(shop.packOpened);

    // The threshold itself is not enough: 0.7 held for a full second leaves the pack closed and
    // unpaid, and 0.71 completes the cut on the next frame.
    bar.SetValue(0.7f);
    StepSeconds(1.0f);
    EXPECT_FALSE(cutter.done);
    EXPECT_EQ(record().Coins, 250);

    bar.SetValue(0.71f);
    Step();
    EXPECT_TRUE(cutter.done);
    EXPECT_FALSE(bar.interactable);
    // The pack opens some frames after the cut is done, so the charge is checked after this wait
    // and not straight away.
    Step(20);
    EXPECT_TRUE(shop.packOpened);
    EXPECT_EQ(record().Coins, 150);
    EXPECT_FALSE(barObject.activeSelf());

    StepSeconds(3.5f);  // the reveal ends
    // Back is accepted again once the reveal is over. The backPack flag directs it to close the
    // reveal, which costs nothing.
    EXPECT_TRUE(shop.canBack);
    EXPECT_TRUE(shop.backPack);
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(shop.backPack);
    EXPECT_EQ(record().Coins, 150);
}

// A quick finger finishes the cut inside the half second before the scissors are offered; the end of
// that wait must not make Back leave for the main menu once the sticker is shown.
TEST_F(PacketsManagerTest, ACutFinishedBeforeTheScissorsAreOfferedStillLetsBackCloseTheReveal) {
    // An empty main menu is registered so that leaving would really change the active scene, which
    // the name comparison at the end would notice.
    SceneRegistry::Register("MainMenu", [](Scene&) {});
    test::BuildCharacters(Roster(4));
    record().Coins = 100;
    PacketsManager& shop = Shop(100);
    shop.lockedPackTime = 0.5f;
    auto& bar = SceneManager::GetActiveScene().Create("CuttingBar").AddComponent<Scrollbar>();
    auto& cutter = shop.gameObject().AddComponent<PacketCutter>();
    cutter.progressBar = bar;
    cutter.packetsManager = shop;
    shop.packetCutter = cutter;
    const std::string shopScene = SceneManager::ActiveSceneName();
    Step();

    shop.BuyPack();
    StepSeconds(0.55f);
    ASSERT_FALSE(shop.packOpened);
    // The cut is finished shortly after the purchase, while the timed wait begun by BuyPack is
    // still running. When that wait ends it must leave backMenu false, since Back has to close the
    // reveal first.
    bar.SetValue(0.95f);
    StepSeconds(0.2f);
    ASSERT_TRUE(shop.packOpened);
    ASSERT_EQ(record().Coins, 0);

    StepSeconds(3.5f);
    ASSERT_TRUE(shop.backPack);
    EXPECT_FALSE(shop.backMenu);
    PressKey(KeyCode::Escape);
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), shopScene);
    EXPECT_TRUE(shop.backMenu) << "the shop panel is back";
    SceneRegistry::Unregister("MainMenu");
}

TEST_F(PacketsManagerTest, TuningPanelMapsTheSliderToTenToOneHundredTenAndStoresItUnderItsKey) {
    Prefs::SetInt("PackPriceTest", 42);
    GameObject& object = SceneManager::GetActiveScene().Create("Tuning");
    // Kept inactive while the label, slider and kind are assigned, so the panel finds them in
    // place when it is activated.
    object.SetActive(false);
    auto& panel = object.AddComponent<MilestoneReward>();
    auto& label = object.CreateChild("Value").AddComponent<Text>();
    auto& slider = object.CreateChild("Slider").AddComponent<Scrollbar>();
    panel.value = label;
    panel.slider = slider;
    panel.tipoTest = MilestoneReward::pack;
    object.SetActive(true);
    Step();
    // The stored 42 is shown first; the slider's position doesn't overwrite it until the slider is
    // moved.
    EXPECT_EQ(label.text, "42");
    EXPECT_EQ(panel.v, 42);

    // The value is 10 + 100 * position with the fraction cut off, so 0.999 gives 109.9 and then
    // 109. The last pair also decides what lockValues stores below.
    const std::pair<float, int> cases[] = {{1.0f, 110}, {0.5f, 60}, {0.999f, 109}};
    for (const auto& [at, expected] : cases) {
        slider.SetValue(at);
        Step();
        EXPECT_EQ(panel.v, expected) << at;
        EXPECT_EQ(label.text, std::to_string(expected));
    }
    panel.lockValues();
    EXPECT_EQ(Prefs::GetInt("PackPriceTest"), 109);
    // The default of -1 comes back, so nothing was written under the other kind's key.
    EXPECT_EQ(Prefs::GetInt("MilestoneRewardTest", -1), -1);
}

TEST_F(PacketsManagerTest, TwoPacksInARowNeverShareADesign) {
    test::BuildCharacters(Roster(4));
    record().Coins = 1000;
    PacketsManager& shop = Shop(10);
    for (const char* design : {"PackA", "PackB", "PackC"})
        shop.packTemplates.emplace_back(design, [design] { return GameObject::New(design); });
    Step();
    Random::Seed(21);
    std::vector<int> used;
    for (int i = 0; i < 40; ++i) {
        shop.BuyPack();
        // Stops the test before the next lines use a pack that doesn't exist.
        ASSERT_FALSE(shop.isClosedPackNull());
        used.push_back(shop.lastPackIndx);
        // Removes the pack and lets the purchase's timing run out, so that the next BuyPack
        // creates a new one.
        Destroy(shop.closedPack.get());
        StepSeconds(0.6f);
    }
    // Neighbouring entries must differ, and the set of three shows that the choice still covers
    // all the designs rather than swapping between two.
    for (std::size_t i = 1; i < used.size(); ++i) EXPECT_NE(used[i], used[i - 1]) << "pack " << i;
    EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), 3u);
}

TEST_F(PacketsManagerTest, CoinLabelCountsUpOnePerFrameAfterAnAdvertReward) {
    test::BuildCharacters(Roster(4));
    record().Coins = 100;
    PacketsManager& shop = Shop(100);
    auto& label = shop.gameObject().CreateChild("Money").AddComponent<Text>();
    shop.moneyText = label;
    Step();
    ASSERT_EQ(label.text, "100");

    record().Coins += 50;
    shop.UpdateMoney();
    shop.UpdateMoney();  // a second call while counting must not double the pace
    // At one coin per frame the label is near 110 after ten frames, with one frame of slack either
    // way. Two counters running at once would have brought it to about 120.
    Step(10);
    const int shown = std::stoi(label.text);
    EXPECT_GE(shown, 109);
    EXPECT_LE(shown, 111);
    EXPECT_TRUE(shop.increasing);
    // With these 45 frames the total is 55, enough for the 50 coins to be counted, after which the
    // increasing flag drops.
    Step(45);
    EXPECT_EQ(label.text, "150");
    EXPECT_EQ(shop.money, 150);
    EXPECT_FALSE(shop.increasing);

    // A label above the balance jumps straight down to it.
    label.text = "900";
    shop.UpdateMoney();
    Step(2);
    EXPECT_EQ(label.text, "150");
}

TEST_F(PacketsManagerTest, RepeatedStickerUsesThePlainPanelTriggersAndNoBadge) {
    Characters& roster = test::BuildCharacters(Roster(2));
    // With nothing locked the draw has to be a repeat, which makes this test independent of the
    // random seed.
    LeaveLocked(roster, 0);
    record().Coins = 100;
    PacketsManager& shop = Shop(100);
    GameObject& anchor = SceneManager::GetActiveScene().Create("Anchor");
    shop.packAnchor = anchor;
    shop.stickerTemplate = Prefab("Sticker", [] {
        auto sticker = GameObject::New("Sticker");
        // The badge must be the first child, since the check below reads it with GetChild(0). It
        // starts hidden, so it would be visible only if the shop turned it on.
        GameObject& badge = sticker->CreateChild("NewSticker");
        badge.SetActive(false);
        return sticker;
    });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    for (const char* trigger : {"open", "open_share", "close", "close_share"}) {
        controller->AddState(trigger, 0.3f);
        controller->AddAnyStateTransition(trigger).OnTrigger(trigger).AllowSelf();
    }
    auto& panel = SceneManager::GetActiveScene().Create("PlayPanel").AddComponent<Animator>();
    panel.controller = controller;
    shop.playPanel = panel;
    Step();

    shop.OpenPack();
    StepSeconds(3.2f);
    ASSERT_TRUE(shop.backPack);
    ASSERT_TRUE(shop.stickerOpened);
    EXPECT_FALSE(shop.stickerOpened->GetChild(0).activeSelf());
    EXPECT_FALSE(shop.wasNew);
    shop.BackToHomePanel();
    StepSeconds(0.5f);
    // The log keeps the order of the triggers, so this rules out the two share variants as well as
    // any extra trigger.
    EXPECT_EQ(panel.triggerLog(), (Names{"open", "close"}));
    EXPECT_TRUE(shop.backMenu);
    EXPECT_FALSE(shop.stickerOpened) << "the reveal's sticker is gone";
}

}  // namespace
}  // namespace tw
