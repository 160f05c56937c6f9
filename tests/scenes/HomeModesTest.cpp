// The home page's mode choice, daily climb and daily gift, played as a person would: taps and keys.

#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "run/GameManager.h"
#include "run/MatchSetup.h"
#include "scenes/HomeModes.h"
#include "scenes/SceneKit.h"
#include "services/PlayGamesScript.h"
#include "services/ServiceScreens.h"

namespace tw::test {
namespace {

// Plays the home page against a fixed calendar day and compares three things: the texts on screen,
// the match that starts, and the progress record. Tests that need earlier scores build them in a
// ModeRecords value, copy it into the record and save before Launch, so the menu starts from them.
// The record, the coming match's setup and the pinned day are shared by the whole program, which
// is why the fixture sets the day before each test and clears it and the setup afterwards.
GameProgress& record() { return ProgressManager::Instance().progress; }

class HomeModesWorld : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        Prefs::SetInt("TutorialLaunched", 1);
        // The last day of a month, so that moving on by one day also crosses into a new month, as
        // the gift test does.
        PlayDay::SetDay(LocalDate{2027, 1, 31});
    }
    void TearDown() override {
        // Setup and day outlive the fixture object. Left as they are, a chosen mode or the pinned
        // date would leak into the next test.
        MatchSetup::Next() = {};
        PlayDay::SetDay(std::nullopt);
        MenuWorld::TearDown();
    }
    HomeModes& Modes() { return *Get("HOME").GetComponent<HomeModes>(); }
    Ref<Button> ButtonNamed(const std::string& name) { return Get(name).GetComponent<Button>(); }
    std::string TextOf(const std::string& name) { return Get(name).GetComponent<Text>()->text; }
};

TEST_F(HomeModesWorld, OnePressSwitchesTheModeAndPlayPlaysIt) {
    Launch();
    EXPECT_EQ(Modes().modeName->text, "Mode: Classic");
    Click(ButtonNamed("ModeButton"));
    Step(2);
    EXPECT_EQ(Modes().modeName->text, "Mode: Rush");
    EXPECT_EQ(HomeModes::ChosenMode(), MatchMode::Rush);

    Click(Menu().play);
    // Both conditions matter: the lines below dereference the GameManager instance, so being in
    // the scene is not enough.
    ASSERT_TRUE(StepUntil([] { return InScene("Game") && GameManager::instance; }));
    EXPECT_EQ(MatchSetup::Current().mode, MatchMode::Rush);
    EXPECT_TRUE(GameManager::instance->rushRules);
}

TEST_F(HomeModesWorld, TheDailyButtonClimbsTodaysStaircaseAndTheHomePageShowsTheDay) {
    ModeRecords modes;
    // Two neighbouring dates make the row of 2 expected below, and today's best is the 120 of the
    // 31st, not the 40 of the day before.
    modes.AddDaily("2027-01-30", 40);
    modes.AddDaily("2027-01-31", 120);
    modes.To(record());
    ASSERT_TRUE(ProgressManager::Instance().SaveProgress(false));
    Launch();
    EXPECT_EQ(TextOf("DailyBest"), "Today’s best: 120");
    EXPECT_EQ(TextOf("DailyRow"), "Days in a row: 2");
    Click(ButtonNamed("DailyButton"));
    ASSERT_TRUE(StepUntil([] { return InScene("Game") && GameManager::instance; }));
    EXPECT_EQ(MatchSetup::Current().mode, MatchMode::Daily);
    EXPECT_EQ(MatchSetup::Current().date, "2027-01-31");
    Step(2);
    EXPECT_EQ(GameManager::instance->highScore, 120) << "the climb races the day's best";
}

TEST_F(HomeModesWorld, TheGiftIsCollectedByKeysOnceADayInOneSave) {
    Launch();
    const int coins = record().Coins;
    ASSERT_TRUE(Modes().giftBadge->activeSelf()) << "a gift waits";
    Click(ButtonNamed("GiftButton"));
    Settle();
    EXPECT_EQ(TextOf("GiftReward"), "+50 coins");
    // The mouse opened the card: the ring waits on its default, Collect, and the first Enter presses it.
    FocusNavigator& ring = *FocusNavigator::Current();
    // An assert, because Enter goes to whatever holds the focus; with another button focused the
    // checks below would say nothing about Collect.
    ASSERT_EQ(ring.focused(), Modes().giftCollect.get());
    PressKey(KeyCode::Return);
    Step(2);
    EXPECT_EQ(record().Coins, coins + 50);
    EXPECT_EQ(kit::CaptionOf(*Modes().giftCollect).text, "Collected");
    EXPECT_FALSE(Modes().giftCollect->interactable);
    // What the card said is already on disk.
    ProgressManager::ResetInstance();
    // The new instance has to read the file, and record() asks for the instance anew at each call,
    // so the next two checks see what was saved.
    ProgressManager::Instance().LoadProgress();
    EXPECT_EQ(record().Coins, coins + 50);
    EXPECT_EQ(ModeRecords::From(record()).giftLast, "2027-01-31");

    PressKey(KeyCode::Escape);
    Settle();
    EXPECT_FALSE(Get("GiftPanel").GetChild(1).activeSelf()) << "the back key closed the card";
    EXPECT_FALSE(Get("ExitPanel").GetChild(1).activeSelf()) << "and asked nothing of the menu behind";
    EXPECT_FALSE(Modes().giftBadge->activeSelf());
    EXPECT_FALSE(Modes().CollectGift()) << "nothing twice on the same day";

    // The next day, the month's end behind it, gives day two.
    PlayDay::SetDay(LocalDate{2027, 2, 1});
    Modes().OpenGift();
    Settle();
    EXPECT_EQ(TextOf("GiftDay"), "Day 2 / 7");
    EXPECT_TRUE(Modes().CollectGift());
    // 50 from the first day plus 75 for day two makes 125 over the starting balance.
    EXPECT_EQ(record().Coins, coins + 125);
}

TEST_F(HomeModesWorld, TheLeaderboardHasRushTodayAndTheLastThirtyDaysBoards) {
    ModeRecords modes;
    modes.AddRush(310, 60, "2027-01-20", "Kuby_Kuby");
    modes.AddRush(520, 90, "2027-01-25", "Kuby_Kuby");
    // Today's board ranks by score but names the try by order of play: 95 was the second of the
    // three, so row 1 reads "Try 2" and 40 drops to row 3.
    for (int score : {40, 95, 60}) modes.AddDaily("2027-01-31", score);
    modes.AddDaily("2027-01-29", 70);  // an earlier day, played afterwards, leaves today's tries
    modes.To(record());
    ASSERT_TRUE(ProgressManager::Instance().SaveProgress(false));
    Launch();
    PlayGamesScript::ShowLeaderboardUI();
    ServiceScreens& screens = *ServiceScreens::instance;
    auto cell = [&](int row, const char* part) {
        GameObject* found = screens.sheet()->FindChild("Panel/Score_" + std::to_string(row) + "/" + part);
        // A missing row gives a readable mismatch instead of a null dereference.
        return found ? found->GetComponent<Text>()->text : std::string("<none>");
    };
    auto tab = [&](const char* key) {
        Click(screens.sheet()->FindChild(std::string("Panel/Board_") + key)->GetComponent<Button>());
        Step(2);
    };
    tab("boardRush");
    EXPECT_EQ(cell(1, "Score"), "520");
    EXPECT_EQ(cell(1, "Date"), "2027-01-25");
    EXPECT_EQ(cell(2, "Score"), "310");
    tab("boardToday");
    EXPECT_EQ(cell(1, "Score"), "95");
    EXPECT_EQ(cell(1, "Date"), "Try 2");
    EXPECT_EQ(cell(3, "Score"), "40");
    tab("boardDays");
    EXPECT_EQ(cell(1, "Date"), "2027-01-31") << "the newest day first";
    EXPECT_EQ(cell(1, "Score"), "95");
    EXPECT_EQ(cell(2, "Score"), "70");
    tab("boardClassic");
    // Just rush and daily scores were seeded, so the classic board has no rows to draw.
    EXPECT_NE(screens.sheet()->FindChild("Panel/Empty"), nullptr) << "no classic score yet";
    screens.Close();
}

}  // namespace
}  // namespace tw::test
