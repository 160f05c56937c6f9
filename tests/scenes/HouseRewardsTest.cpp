// The desktop's rewards through the real scenes: free coins from the house reward card in the pack
// shop, new missions on the missions page, and the shop that sells characters outright.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "collection/AdsPacketsManager.h"
#include "collection/CharacterShop.h"
#include "engine/FocusNavigator.h"
#include "engine/ScrollRect.h"
#include "collection/PacketsManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "progression/Characters.h"
#include "progression/MissionManager.h"
#include "save/DataSerializer.h"
#include "save/ProgressManager.h"
#include "scenes/MenuWorld.h"
#include "services/AdvertBackend.h"
#include "services/GPGSIds.h"
#include "services/HouseRewardCard.h"
#include "services/PlayGamesScript.h"
#include "support/FaultyFileOps.h"

namespace tw {
namespace {

// Plays the coin offer, the missions page and the character shop through their scenes, then
// compares the screen, the record in memory and the save file. HouseRewards holds the shared
// tools; NewMissions and ShopCounter build on it and add the way into their own page. Free coins
// and new missions both pass through the one HouseRewardCard: the offer is accepted, the card
// counts down, and Collect grants the reward, while closing it early grants nothing. Tests also
// write to the live record directly, so memory and file may differ until something saves.
GameProgress& Record() { return ProgressManager::Instance().progress; }

/// The record as the save file holds it now.
GameProgress Reloaded() {
    // Reads the file past ProgressManager, so the live record stays untouched and the two can be
    // compared. Binary mode keeps the bytes as they were written, without newline translation.
    std::ifstream file(ProgressManager::Instance().SavePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DataSerializer::Deserialize(bytes);
}

class HouseRewards : public test::MenuWorld {
protected:
    void TearDown() override {
        MenuWorld::TearDown();
        // The backend and the recorded calls are static, so they are reset here; otherwise calls
        // made in one test would still be listed in the next.
        AdvertBackend::Install(nullptr);
        PlayGamesScript::ClearRecordedCalls();
    }

    HouseRewardCard& Card() {
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. The card must therefore exist before this is called.
        EXPECT_TRUE(HouseRewardCard::instance);
        return *HouseRewardCard::instance;
    }
    /// Waits the card out and presses its Collect button.
    void WaitAndCollect() {
        // A tenth of a second past the countdown, so the wait doesn't end exactly on the boundary.
        // The assert below ends this helper alone; the calling test runs on.
        StepSeconds(Card().seconds + 0.1f);
        ASSERT_TRUE(Card().collectButton->gameObject().activeInHierarchy());
        Click(Card().collectButton);
        Step();
    }
    AdsPacketsManager& Panel() { return *Get("PacketsManager").GetComponent<AdsPacketsManager>(); }
};

TEST_F(HouseRewards, FreeCoinsArePaidPerCollectedCardSavedAndTheBatchThenWaits) {
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    // Later checks are relative to these two values, so the test doesn't depend on what a new
    // record starts with.
    const int coins = Record().Coins, allTime = Record().Stats_AllTimeCoins;
    AdsPacketsManager& panel = Panel();

    Tap(TouchPointOf("CoinsButton"));
    StepSeconds(0.5f);
    ASSERT_TRUE(panel.adPanelShown);
    EXPECT_TRUE(panel.y->gameObject().activeInHierarchy()) << "the card is always ready";
    EXPECT_EQ(panel.viewsLeftText->text, "3 of 3 left, then a new batch in 3 hours");

    // Closed before its countdown ends: nothing paid, the offer still up, nothing written.
    Tap(TouchPointOf("YesButton"));
    Step();
    ASSERT_TRUE(Card().IsOpen());
    EXPECT_TRUE(Card().countdownText->gameObject().activeInHierarchy());
    EXPECT_EQ(Card().countdownText->text, "5");
    EXPECT_EQ(Card().foundText->text, std::to_string(Characters::instance->UnlockedCharacters.size()) + " / " +
                                          std::to_string(Characters::instance->CharactersInOrder.size()) + " found");
    EXPECT_FALSE(Card().collectButton->gameObject().activeInHierarchy());
    // Two of the five seconds shown, so the card is closed while Collect is still hidden.
    StepSeconds(2.0f);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Card().IsOpen());
    EXPECT_TRUE(panel.adPanelShown) << "the key closed the card only";
    EXPECT_EQ(Record().Coins, coins);
    EXPECT_EQ(Reloaded().Coins, coins);
    EXPECT_EQ(Record().remainingAds, 3);

    // Waited out and collected: 50 coins, saved, the offer closed.
    Tap(TouchPointOf("YesButton"));
    Step();
    WaitAndCollect();
    EXPECT_EQ(Record().Coins, coins + 50);
    EXPECT_EQ(Record().Stats_AllTimeCoins, allTime + 50);
    // One reload serves all three checks: the coins, the all-time total and the view used up (3
    // down to 2) must already be in the file together.
    const GameProgress saved = Reloaded();
    EXPECT_EQ(saved.Coins, coins + 50);
    EXPECT_EQ(saved.Stats_AllTimeCoins, allTime + 50);
    EXPECT_EQ(saved.remainingAds, 2);
    EXPECT_FALSE(panel.adPanelShown);
    StepSeconds(2.0f);
    // The shop's money text is compared only after two more seconds of frames, not right after the
    // payment.
    EXPECT_EQ(Get("PacketsManager").GetComponent<PacketsManager>()->moneyText->text, std::to_string(coins + 50));

    // The rest of the batch, then the wait: the button shows the countdown instead.
    for (int view = 0; view < 2; ++view) {
        // Each round has to reopen the offer, because collecting closed it. Two rounds take the
        // views from 2 to 0 and the coins from +50 to +150.
        StepSeconds(0.5f);
        Tap(TouchPointOf("CoinsButton"));
        StepSeconds(0.5f);
        Tap(TouchPointOf("YesButton"));
        Step();
        WaitAndCollect();
    }
    EXPECT_EQ(Record().Coins, coins + 150);
    EXPECT_EQ(Reloaded().remainingAds, 0);
    EXPECT_FALSE(panel.able);
    StepSeconds(1.5f);
    Tap(TouchPointOf("CoinsButton"));
    StepSeconds(0.5f);
    EXPECT_TRUE(panel.alreadyAdPanelShown);
    EXPECT_FALSE(panel.adPanelShown);
    // The wait is three hours and a few seconds of it have passed, so the hours read 02. The
    // minutes and seconds are left out of the check because they depend on the moment it runs.
    EXPECT_EQ(panel.timeLeft->text.substr(0, 3), "02:") << panel.timeLeft->text;
}

// A batch half used is not filled again by leaving the shop and coming back.
TEST_F(HouseRewards, AReturnToTheShopKeepsTheViewsLeftOfTheBatch) {
    // Set before the scene opens, since the shop's start-up is what is under test: it must leave
    // the 1 alone and not raise it to a full batch of 3.
    Record().remainingAds = 1;
    Record().lastTimeStampCoins = 0;
    OpenScene("Packs", {1080, 1920}, false);
    Step(30);
    EXPECT_TRUE(Panel().able);
    EXPECT_EQ(Record().remainingAds, 1);
}

class NewMissions : public HouseRewards {
protected:
    // A copy by value of the three slots, so a set read before the card stays as it was when the
    // record's missions change.
    struct Slots {
        int id[3];
        std::string name[3];
    };
    static Slots Read() {
        const GameProgress& r = Record();
        return {{r.Mission1, r.Mission2, r.Mission3}, {r.Mission1Name, r.Mission2Name, r.Mission3Name}};
    }
    void OpenMissionsPage() {
        Prefs::SetInt("TutorialLaunched", 1);
        Launch();
        Click(Menu().missions);
        StepSeconds(0.8f);
        // Fails here if the page never opened, but returns only from this helper; the test that
        // called it goes on.
        ASSERT_EQ(Menu().state, menuState::missions);
    }
    // Goes as far as the opened card. The caller then decides whether to close it or to wait and
    // collect.
    void AcceptOffer() {
        Click(Menu().missionsAdButton);
        StepSeconds(0.4f);
        Click(Menu().adYesButton);
        Step();
    }
};

TEST_F(NewMissions, ASkippedCardChangesNothingAndTheBackButtonStillWorks) {
    OpenMissionsPage();
    const Slots before = Read();
    AcceptOffer();
    ASSERT_TRUE(Card().IsOpen());
    Click(Card().closeButton);
    StepSeconds(0.5f);
    const Slots after = Read();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(after.id[k], before.id[k]) << "slot " << k + 1;
    EXPECT_EQ(Record().MissionRefresh, 0);
    // The file is checked as well as memory, so a skipped card can't have used up the day's swap
    // on disk.
    EXPECT_EQ(Reloaded().MissionRefresh, 0);
    Click(Menu().missionsMenu);
    StepSeconds(0.8f);
    EXPECT_EQ(Menu().state, menuState::main);
}

TEST_F(NewMissions, ACollectedCardRedrawsTheUncompletedMissionsOnceADay) {
    OpenMissionsPage();
    // Written straight into the live record once the page is open, and before the offer is
    // accepted, so the redraw finds slot 2 finished.
    Record().Mission2Completed = 1;  // a finished mission keeps its slot
    Image& face = *Menu().missionsAdButton->GetComponent<Image>();
    // The colour is copied while face is a reference: after the swap, face.color gives the new
    // tint and fresh still holds the old one.
    const Color fresh = face.color;
    EXPECT_FALSE(Get("MISSIONS").FindChild("RefreshNote")->activeSelf()) << "nothing to say before the swap";
    const Slots before = Read();
    AcceptOffer();
    ASSERT_TRUE(Card().IsOpen());
    WaitAndCollect();

    const Slots after = Read();
    EXPECT_EQ(after.id[1], before.id[1]) << "the completed slot stays";
    // One changed slot is enough. A draw may land on the mission the slot already had, so asking
    // both to differ could fail by chance.
    EXPECT_TRUE(after.id[0] != before.id[0] || after.id[2] != before.id[2]) << "the others are drawn again";
    const GameProgress saved = Reloaded();
    EXPECT_EQ(saved.MissionRefresh, 1);
    EXPECT_EQ(saved.Mission1, after.id[0]);
    EXPECT_EQ(saved.Mission3, after.id[2]);

    // Used up for today: the button greys, a line says when it comes back, a press gives the notice and
    // no second card, and the page's buttons answer.
    StepSeconds(0.5f);
    // Compares the opacity with its earlier value instead of a fixed number; below 60 percent
    // counts as greyed.
    EXPECT_LT(face.color.a, fresh.a * 0.6f);
    GameObject& note = *Get("MISSIONS").FindChild("RefreshNote");
    EXPECT_TRUE(note.activeSelf());
    EXPECT_EQ(note.GetComponentInChildren<Text>()->text, "New missions again tomorrow");
    Click(Menu().missionsAdButton);
    StepSeconds(0.4f);
    EXPECT_FALSE(Card().IsOpen());
    // The same button now leads to the notice, which has to be dismissed before the page's back
    // button is tried.
    EXPECT_TRUE(Menu().alreadyRefreshPanel);
    Click(Menu().refreshedYesButton);
    StepSeconds(0.4f);
    Click(Menu().missionsMenu);
    StepSeconds(0.8f);
    EXPECT_EQ(Menu().state, menuState::main);
}

// A finished mission's reward is flagged on the home page until it is collected, and the missions page
// shows the balance it lands in.
TEST_F(NewMissions, AWaitingRewardDotsTheMissionsButtonAndTheBalanceTakesItOnThePage) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    GameObject& dot = *Menu().missions->gameObject().FindChild("RewardDot");
    Step();
    EXPECT_FALSE(dot.activeSelf()) << "no reward waits at the start";
    // A long match's end finishes the missions it can.
    Get("MissionManager").GetComponent<MissionManager>()->CheckMissions(5000, 5000, 5000, "Kuby Kuby", Shape::square);
    int finished = 0;
    // Counts down so that the lowest finished slot wins: with 2 and 3 finished, the result is 2.
    // Zero is left when none is, and the assert below stops there.
    for (int n = 3; n >= 1; --n)
        if (MissionSlot::Of(Record(), n).completed != 0) finished = n;
    ASSERT_NE(finished, 0) << "no mission finished";
    Step();
    EXPECT_TRUE(dot.activeSelf());

    Click(Menu().missions);
    StepSeconds(0.8f);
    ASSERT_EQ(Menu().state, menuState::missions);
    const int coins = Record().Coins;
    Text& balance = *Get("MISSIONS").FindChild("CoinPlate")->FindChild("Coins")->GetComponent<Text>();
    EXPECT_EQ(balance.text, std::to_string(coins));
    Button& redeem =
        *Get("Mission" + std::to_string(finished)).FindChild("RedeemButton")->GetComponent<Button>();
    ASSERT_TRUE(redeem.gameObject().activeInHierarchy());
    Click(&redeem);
    Step();
    // Just greater, not an exact sum, because the reward depends on which mission happened to
    // finish.
    EXPECT_GT(Record().Coins, coins);
    EXPECT_EQ(balance.text, std::to_string(Record().Coins));
    // The long match may have finished more than one mission, and the dot stays lit while any
    // reward waits. Slots already redeemed are passed over, among them the one pressed above.
    for (int n = 1; n <= 3; ++n) {
        const MissionSlot slot = MissionSlot::Of(Record(), n);
        if (slot.completed != 0 && slot.redeemed == 0)
            Click(Get("Mission" + std::to_string(n)).FindChild("RedeemButton")->GetComponent<Button>());
    }
    Click(Menu().missionsMenu);
    StepSeconds(0.8f);
    ASSERT_EQ(Menu().state, menuState::main);
    EXPECT_FALSE(dot.activeSelf()) << "all collected: nothing waits";
}

class ShopCounter : public HouseRewards {
protected:
    /// From the main menu's Shop button, with `coins` to spend.
    CharacterShop& OpenShop(int coins) {
        Prefs::SetInt("TutorialLaunched", 1);
        Launch();
        // Set after Launch and before the shop opens, so its prices are drawn for this balance. It
        // is not saved here: until something saves, the file keeps the older amount.
        Record().Coins = coins;
        Click(Menu().shop);
        EXPECT_TRUE(StepUntil([] { return InScene("Shop"); }));
        StepSeconds(1.0f);
        return *Get("CharacterShop").GetComponent<CharacterShop>();
    }
    static RectF Rect(GameObject& object) { return RectTransform::Of(object).screenRect(); }
    /// How far the button's middle is from the middle of the question's card, in pixels.
    static float OffCentre(CharacterShop& shop, const Ref<Button>& button) {
        const RectF card = Rect(*shop.panel->FindChild("QuestionCard"));
        const RectF face = Rect(button->gameObject());
        // Signed, so it also tells the side: positive is right of the card's middle, negative is
        // left. A button centred at 700 on a card centred at 540 gives 160.
        return (face.x + face.w * 0.5f) - (card.x + card.w * 0.5f);
    }
    static CharacterShop::Item& First(CharacterShop& shop) {
        // The list must not be empty, as front() has no valid result then. The reference is to the
        // live tile, so later reads show its current state.
        EXPECT_FALSE(shop.items.empty());
        return shop.items.front();
    }
};

TEST_F(ShopCounter, ABoughtCharacterIsUnlockedAsFromAPackInOneSaveAndNeverSoldTwice) {
    CharacterShop& shop = OpenShop(1200);
    Characters& roster = *Characters::instance;
    const std::size_t locked = roster.LockedCharacters.size();
    EXPECT_EQ(shop.items.size(), locked) << "every locked character is on sale";
    const std::string name = First(shop).codeName;
    EXPECT_EQ(First(shop).priceText->text, std::to_string(shop.price));
    // 1200 coins cover the price, so the tile wears its ready face; the test with 380 coins
    // expects the grey one.
    EXPECT_EQ(First(shop).priceFace->sprite, shop.priceFaceReady);

    Click(First(shop).priceButton);
    ASSERT_TRUE(shop.PanelOpen());
    std::string shown = name;
    // The code name is the key, with underscores; the texts show spaces, so "Kuby_Kuby" would read
    // "Kuby Kuby".
    std::replace(shown.begin(), shown.end(), '_', ' ');
    EXPECT_EQ(shop.panelText->text, "Buy " + shown + " for 500 coins?");
    EXPECT_TRUE(roster.LockedCharacters.size() == locked) << "nothing is bought before the yes";
    ASSERT_TRUE(shop.reveal);
    EXPECT_FALSE(shop.reveal->activeInHierarchy()) << "no reveal before the purchase";

    int saves = 0;
    {
        // Lives for the yes press alone, so its trace holds the file operations of this purchase
        // and none from the launch or the opening of the shop.
        test::FaultyFileOps files;
        Click(shop.yesButton);
        // A save shows up as a rename from the temporary file name, so counting those renames
        // counts saves. Writing coins and unlock separately would give 2.
        for (const std::string& op : files.trace())
            if (op.rfind("Rename", 0) == 0 && op.find("Tarnwhistle.dat.tmp-") != std::string::npos &&
                op.find(" -> ") != std::string::npos)
                ++saves;
    }
    EXPECT_EQ(saves, 1) << "coins and unlock go to the file together";
    EXPECT_TRUE(roster.isCharacterUnlocked(name));
    // With the price at 500, 700 coins remain, in memory and, as checked next, in the file.
    EXPECT_EQ(Record().Coins, 1200 - shop.price);
    const GameProgress saved = Reloaded();
    EXPECT_EQ(saved.Coins, 1200 - shop.price);
    EXPECT_NE(std::find(saved.UnlockedCharacters->begin(), saved.UnlockedCharacters->end(), name),
              saved.UnlockedCharacters->end());
    EXPECT_EQ(shop.panelText->text, shown + " is in your album now!");
    // Revealed as a pack reveals: the character's own sticker pops in, in its light.
    EXPECT_TRUE(shop.reveal->activeInHierarchy());
    EXPECT_EQ(shop.revealSticker->sprite, roster.CharactersDatabase.find(name)->second->mainSprite);
    const Transform& sticker = shop.revealSticker->transform();
    Step();
    // Copied after a single frame, because sticker is a live reference that will read about 1 once
    // the animation is done.
    const float early = sticker.localScale.x;
    StepSeconds(0.6f);
    EXPECT_LT(early, 0.9f) << "it pops in";
    EXPECT_NEAR(sticker.localScale.x, 1.0f, 0.01f);
    EXPECT_TRUE(shop.playButton->gameObject().activeSelf());
    EXPECT_TRUE(RectF::Intersect(Rect(shop.okButton->gameObject()), Rect(shop.playButton->gameObject())).empty())
        << "OK and Play side by side";
    EXPECT_GT(OffCentre(shop, shop.okButton), 0.0f);
    // Equal distances with opposite signs: the pair is centred on the card to within a pixel, with
    // OK on the right as the line above requires.
    EXPECT_NEAR(OffCentre(shop, shop.okButton), -OffCentre(shop, shop.playButton), 1.0f);

    // Owned now: the tile says so and neither a press nor a direct purchase takes coins again.
    Click(shop.okButton);
    Step();
    EXPECT_FALSE(shop.PanelOpen());
    EXPECT_FALSE(shop.reveal->activeInHierarchy());
    // The bought tile keeps its place at the front of the list, so First still returns it, now
    // with the note where its price was.
    EXPECT_TRUE(First(shop).ownedNote->gameObject().activeInHierarchy());
    EXPECT_EQ(First(shop).ownedNote->text, "Yours!");
    EXPECT_FALSE(First(shop).priceButton->gameObject().activeInHierarchy());
    shop.Press(name);
    EXPECT_FALSE(shop.PanelOpen());
    // Press is the path through the question and Buy the one past it; both have to refuse by
    // themselves, or coins could be taken again for an owned character.
    EXPECT_FALSE(shop.Buy(name));
    EXPECT_EQ(Record().Coins, 1200 - shop.price);
}

// Keys alone reach a character scrolled out of the list's view, and buy it.
TEST_F(ShopCounter, TheRingWalksDownTheListScrollingItAndBuysTheLast) {
    CharacterShop& shop = OpenShop(5000);
    // With three columns, a fourth item guarantees a second row, so the walk below includes at
    // least one step down.
    ASSERT_GE(shop.items.size(), 4u);
    FocusNavigator& ring = *FocusNavigator::Current();
    Step();
    EXPECT_EQ(ring.focused(), First(shop).priceButton.get()) << "the shop opens on the first price";
    const CharacterShop::Item& last = shop.items.back();
    GameObject& view = Get("ShopView");
    // An overlap of up to one pixel in height still counts as out of view, which allows for
    // rounding at the edge.
    ASSERT_FALSE(RectF::Intersect(Rect(view), Rect(last.priceButton->gameObject())).h > 1.0f)
        << "the last price starts out of view";
    // The mouse opened the shop: the first key only brings the ring back. Then rows down, then along.
    PressKey(KeyCode::Down);
    ASSERT_EQ(ring.focused(), First(shop).priceButton.get());
    const std::size_t lastIndex = shop.items.size() - 1, columns = 3;
    // Whole rows first, then the remainder along the row. With 11 items the last index is 10: 10 /
    // 3 gives three steps down and 10 % 3 one step right.
    for (std::size_t row = 0; row < lastIndex / columns; ++row) PressKey(KeyCode::Down);
    for (std::size_t column = 0; column < lastIndex % columns; ++column) PressKey(KeyCode::Right);
    ASSERT_EQ(ring.focused(), last.priceButton.get());
    const RectF shown = Rect(last.priceButton->gameObject());
    const RectF window = Rect(view);
    EXPECT_GE(shown.y, window.y - 0.5f);
    EXPECT_LE(shown.yMax(), window.yMax() + 0.5f) << "the list scrolled the focused price wholly into view";

    PressKey(KeyCode::Return);
    ASSERT_TRUE(shop.PanelOpen());
    // Enter pressed twice on a price therefore buys nothing; Yes takes a deliberate step to the
    // left.
    EXPECT_EQ(ring.focused(), shop.noButton.get()) << "the question opens on No";
    PressKey(KeyCode::Left);
    ASSERT_EQ(ring.focused(), shop.yesButton.get());
    PressKey(KeyCode::Return);
    EXPECT_TRUE(Characters::instance->isCharacterUnlocked(last.codeName));
    EXPECT_EQ(Record().Coins, 5000 - shop.price);
}

TEST_F(ShopCounter, WithTooFewCoinsThePriceIsGreyAndThePressSaysHowManyAreMissing) {
    CharacterShop& shop = OpenShop(380);
    const std::string name = First(shop).codeName;
    // Read from the file because the 380 exists only in memory; the refused purchase must leave
    // this older amount as it was.
    const std::int32_t savedCoins = Reloaded().Coins;
    EXPECT_EQ(First(shop).priceFace->sprite, shop.priceFaceGrey);
    Click(First(shop).priceButton);
    ASSERT_TRUE(shop.PanelOpen());
    // The price of 500 less the 380 in hand leaves 120 missing.
    EXPECT_NE(shop.panelText->text.find("120 more coins"), std::string::npos) << shop.panelText->text;
    EXPECT_FALSE(shop.yesButton->gameObject().activeSelf());
    EXPECT_FALSE(shop.playButton->gameObject().activeSelf());
    // The same OK button stands to the right when Play is beside it after a purchase, so its place
    // has to follow which buttons are shown.
    EXPECT_NEAR(OffCentre(shop, shop.okButton), 0.0f, 1.0f) << "a lone OK sits in the middle of the card";
    EXPECT_FALSE(shop.Buy(name));
    EXPECT_FALSE(Characters::instance->isCharacterUnlocked(name));
    EXPECT_EQ(Record().Coins, 380);
    EXPECT_EQ(Reloaded().Coins, savedCoins);

    // Back closes the message first, then leaves for the menu.
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(shop.PanelOpen());
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(StepUntil([] { return InScene("MainMenu"); }));
}

TEST_F(ShopCounter, PlayAfterAPurchaseStartsAMatchWithTheCharacterJustBought) {
    // Exactly the price: a balance equal to the cost must be enough.
    CharacterShop& shop = OpenShop(500);
    const std::string name = First(shop).codeName;
    Click(First(shop).priceButton);
    Click(shop.yesButton);
    ASSERT_TRUE(shop.playButton->gameObject().activeSelf());
    Click(shop.playButton);
    // Checked straight after the press, before the scene changes: the choice has to be in both the
    // roster and the record by the time the match starts.
    EXPECT_EQ(Characters::instance->selectedCharacterName, name);
    EXPECT_EQ(Record().SelectedCharacter, name);
    EXPECT_TRUE(StepUntil([] { return InScene("Game"); }));
}

// The purchase that makes the 36th character earns the collector's achievement, as a pack would.
TEST_F(ShopCounter, TheThirtySixthCharacterEarnsTheCollectorAchievement) {
    CharacterShop& shop = OpenShop(600);
    Characters& roster = *Characters::instance;
    while (roster.UnlockedCharacters.size() < 35) roster.ForceUnlockCharacter(roster.LockedCharacters.front());
    // Cleared after the roster is filled up to 35, so an achievement call caused by those unlocks
    // can't pass for the one the purchase must make.
    PlayGamesScript::ClearRecordedCalls();
    // The unlocks above went round the shop, so its items are brought up to date before one that
    // is still locked is looked for.
    shop.Refresh();
    const auto it = std::find_if(shop.items.begin(), shop.items.end(),
                                 [&](const auto& item) { return !roster.isCharacterUnlocked(item.codeName); });
    ASSERT_NE(it, shop.items.end());
    // Buys directly, without the question panel, and takes the roster from 35 to 36. The 600 coins
    // cover the one purchase.
    ASSERT_TRUE(shop.Buy(it->codeName));
    const auto& calls = PlayGamesScript::RecordedCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& call) {
        return call.operation == "UnlockAchievement" && call.id == GPGSIds::achievement_almost_a_collector;
    }));
}

}  // namespace
}  // namespace tw
