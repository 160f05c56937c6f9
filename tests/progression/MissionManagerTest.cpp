/*
 * Drives the mission manager against a player's record: which missions are drawn, how a finished
 * match is counted, when a new day replaces them, how a reward is paid and what the panels show. A
 * test puts the record into a state, builds a manager from a list of templates, calls it or taps
 * its page, then reads the record. Where saving matters, the record is dropped and loaded again
 * from the file, so a change made only in memory fails. Clock, screen, preferences and progress
 * are shared state, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/InterfaceWorld.h"
#include "engine/LocalDate.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "progression/Characters.h"
#include "progression/MissionData.h"
#include "progression/MissionManager.h"
#include "progression/MissionSet.h"
#include "progression/MissionTestKit.h"
#include "progression/TestRoster.h"
#include "save/ProgressManager.h"
#include "support/GameWorld.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

using test::SmallTemplates;

// The day of the month is the part the record keeps, so tests compare MissionToday with 5.
constexpr LocalDate kToday{2025, 3, 5};

class MissionManagerTest : public test::GameWorld {
protected:
    // The date is pinned before a test builds a manager, because building one compares the stored
    // day with today's. The screen size is fixed so that tap points can be worked out from element
    // positions.
    void SetUp() override {
        GameWorld::SetUp();
        SystemClock::SetToday(kToday);
        Screen::SetSize(1080, 1920);
        EventSystem::Reset();
    }
    // The clock, event system and screen are reached through static calls and would outlive the
    // fixture, so they are put back for the tests that run next.
    void TearDown() override {
        GameWorld::TearDown();
        SystemClock::SetDateSource({});
        EventSystem::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    // The instance is looked up on each call, so this still gives the current record after Restart
    // has replaced it. A reference taken before a Restart must not be used after it.
    static GameProgress& record() { return ProgressManager::Instance().progress; }
    // Slots are numbered from 1. The returned MissionSlot refers to the record's own fields, so
    // assigning to slot(1).progress changes Mission1Progress.
    static MissionSlot slot(int n) { return MissionSlot::Of(record(), n); }
    // Returns a copy, so IDs taken before a Restart or a second draw can be compared with those
    // after it.
    static std::array<int, 3> Slots() { return {record().Mission1, record().Mission2, record().Mission3}; }

    /// A player who was given these missions today.
    static void Returning(int m1, int m2, int m3) {
        // Progress, completion, redemption and names are not touched here: a test that needs them
        // in the file sets them before this call or saves again.
        record().Mission1 = m1;
        record().Mission2 = m2;
        record().Mission3 = m3;
        record().MissionToday = kToday.day;
        ProgressManager::Instance().SaveProgress(false);
    }
    static void Complete(int n, int progress) {
        slot(n).completed = 1;
        slot(n).progress = progress;
    }

    /// The next start: the record read back from the save file.
    static GameProgress& Restart() {
        // Resetting first drops the values held in memory, so a change that was never saved does
        // not show up after loading.
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        return record();
    }

    /// The screen point of an interface element's centre (the canvas has one unit per pixel).
    static Vector2 ScreenCentre(GameObject& element) {
        // The vertical axis is flipped between interface and screen, hence the subtraction: with
        // height 1920, y 100 and h 40, the centre lies at 1920 - 120 = 1800.
        const RectF r = RectTransform::Of(element).screenRect();
        return {r.x + r.w * 0.5f, static_cast<float>(Screen::height()) - (r.y + r.h * 0.5f)};
    }
};

TEST_F(MissionManagerTest, FirstStartDrawsThreeDifferentTemplatesForToday) {
    test::BuildCharacters();
    const auto shipped = MissionData::LoadMissions();
    ASSERT_TRUE(shipped) << shipped.error;
    const int count = static_cast<int>(shipped.value->size());
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        Random::Seed(seed);
        // -1 marks an empty slot, and 0 is no day of any month, so the manager has to draw all
        // three slots again for each seed.
        record().Mission1 = record().Mission2 = record().Mission3 = -1;
        record().MissionToday = 0;
        MissionManager& mm = test::BuildMissionManager(*shipped.value);
        const auto ids = Slots();
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u) << "seed " << seed;
        for (int n = 1; n <= 3; ++n) {
            EXPECT_GE(slot(n).mission, 0);
            EXPECT_LT(slot(n).mission, count);
            EXPECT_EQ(slot(n).progress, 0);
            EXPECT_EQ(slot(n).completed, 0);
        }
        EXPECT_EQ(record().MissionToday, 5);
        Destroy(mm.gameObject());
        Step();
    }
    // The last seed's draw is read back from the file. The test never saves it, so matching IDs
    // show that the manager did.
    const auto drawn = Slots();
    const GameProgress& saved = Restart();
    EXPECT_EQ((std::array<int, 3>{saved.Mission1, saved.Mission2, saved.Mission3}), drawn);
    EXPECT_EQ(saved.MissionToday, 5);
}

TEST_F(MissionManagerTest, DrawsShapeAndCharacterMissionsOnlyWhenTheRosterAllows) {
    // The roster's unlocked characters are square or special: the circle mission (3) is never drawn;
    // without a roster only the plain templates are.
    auto drawnOver40Seeds = [this] {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Random::Seed(seed);
            record().Mission1 = -1;
            MissionManager& mm = test::BuildMissionManager(SmallTemplates());
            for (int id : Slots()) seen.insert(id);
            Destroy(mm.gameObject());
            Step();
        }
        return seen;
    };
    // The comparison is exact in both directions: a forbidden ID in the set fails, and so does an
    // allowed one that 40 seeds never drew. The case without a roster has to run first, because
    // BuildCharacters adds one for the rest of the test.
    EXPECT_EQ(drawnOver40Seeds(), (std::set<int>{0, 1, 2}));
    test::BuildCharacters();
    EXPECT_EQ(drawnOver40Seeds(), (std::set<int>{0, 1, 2, 4, 5}));
}

TEST_F(MissionManagerTest, NoDrawableTemplateLeavesTheSlotsEmptyInsteadOfDrawingForever) {
    // Only a character mission, and no roster to name it.
    const std::vector<Mission> onlyCharacter{
        test::WithCharacter(test::MakeMission(0, MissionType::steps, 10))};
    test::MissionPage page = test::MakeMissionPage();
    const bool quiet = Log::SetQuiet(true);
    MissionManager& mm = test::BuildMissionManager(onlyCharacter, &page);
    mm.CheckMissions(10, 0, 0, "Kuby Kuby", Shape::square);
    Log::SetQuiet(quiet);
    EXPECT_EQ(Slots(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(page.panels[0].description->text, "");
    EXPECT_FALSE(page.panels[0].redeemButton->activeSelf());
}

TEST_F(MissionManagerTest, CountsAFinishedMatchTowardTheSlotsItFits) {
    struct Case {
        const char* what;
        int id;
        int startProgress;
        bool startCompleted;
        const char* slotName;
        int randomMode, randy;
        int steps, jumps, crouchs;
        const char* character;
        Shape shape;
        bool completed;
        int progress;
    };
    // Cumulative missions add up and stop at the target: 550 + 60 is stored as 600, not 610.
    // One-run missions keep the best run: 15 followed by 10 stays 15, followed by 18 becomes 18.
    // In random mode with isRandomRandy set, the name and shape passed in give way to Random
    // Randy's: template 4 wants a square and completes although the match reports a circle.
    const std::vector<Case> cases{
        {"550 of 600 steps and 60 more", 0, 550, false, "", 0, 0, 60, 0, 0, "Kuby Kuby", Shape::square, true,
         600},
        {"550 of 600 steps and 40 more", 0, 550, false, "", 0, 0, 40, 0, 0, "Kuby Kuby", Shape::square, false,
         590},
        {"a steps mission counts steps only", 0, 0, false, "", 0, 0, 10, 90, 90, "Kuby Kuby", Shape::square,
         false, 10},
        {"one run of 19 jumps is kept as the best run", 1, 0, false, "", 0, 0, 50, 19, 0, "Kuby Kuby",
         Shape::square, false, 19},
        {"one run of 20 jumps", 1, 0, false, "", 0, 0, 50, 20, 0, "Kuby Kuby", Shape::square, true, 20},
        {"one-run counts do not add up", 1, 15, false, "", 0, 0, 0, 10, 0, "Kuby Kuby", Shape::square, false,
         15},
        {"a better run replaces the best", 1, 15, false, "", 0, 0, 0, 18, 0, "Kuby Kuby", Shape::square, false,
         18},
        {"crouches", 2, 45, false, "", 0, 0, 0, 0, 5, "Kuby Kuby", Shape::square, true, 50},
        {"circle mission played square", 3, 0, false, "", 0, 0, 0, 60, 0, "Kuby Kuby", Shape::square, false,
         0},
        {"circle mission played circle", 3, 0, false, "", 0, 0, 0, 60, 0, "Eric Egg", Shape::circle, true,
         50},
        {"another character", 5, 0, false, "Pepe Pranks", 0, 0, 100, 0, 0, "Kuby Kuby", Shape::square, false,
         0},
        {"the mission's character", 5, 0, false, "Pepe Pranks", 0, 0, 100, 0, 0, "Pepe Pranks",
         Shape::triangle, true, 100},
        {"Random Randy's look counts as him", 5, 0, false, "Random Randy", 1, 1, 100, 0, 0, "Kuby Kuby",
         Shape::circle, true, 100},
        {"random mode with a drawn character", 5, 0, false, "Random Randy", 1, 0, 100, 0, 0, "Kuby Kuby",
         Shape::square, false, 0},
        {"Random Randy's look is square", 4, 0, false, "", 1, 1, 300, 0, 0, "Eric Egg", Shape::circle, true,
         300},
        {"a completed slot", 0, 600, true, "", 0, 0, 600, 0, 0, "Kuby Kuby", Shape::square, true, 600},
    };
    // Slots 2 and 3 hold completed missions, so only slot 1 can change.
    Returning(0, 1, 2);
    Complete(2, 20);
    Complete(3, 50);
    test::BuildMissionManager(SmallTemplates());
    for (const Case& c : cases) {
        record().Mission1 = c.id;
        slot(1).progress = c.startProgress;
        slot(1).completed = c.startCompleted ? 1 : 0;
        slot(1).name = c.slotName;
        Prefs::SetInt("RandomCharacter", c.randomMode);
        Prefs::SetInt("isRandomRandy", c.randy);
        const int missionsBefore = record().Stats_MissionsCompleted;
        auto* mm = Find("MissionManager")->GetComponent<MissionManager>();
        mm->CheckMissions(c.steps, c.jumps, c.crouchs, c.character, c.shape);

        const GameProgress& saved = Restart();
        EXPECT_EQ(saved.Mission1, c.id) << c.what;
        EXPECT_EQ(saved.Mission1Completed, c.completed ? 1 : 0) << c.what;
        EXPECT_EQ(saved.Mission1Progress, c.progress) << c.what;
        // The statistic goes up by one when this match completes the slot, and not for a slot that
        // was already complete, as in the last case.
        EXPECT_EQ(saved.Stats_MissionsCompleted - missionsBefore, c.completed && !c.startCompleted ? 1 : 0)
            << c.what;
        EXPECT_EQ(saved.Mission2Progress, 20) << c.what;
        EXPECT_EQ(saved.Mission3Progress, 50) << c.what;
    }
}

TEST_F(MissionManagerTest, ReplacesTheMissionsWhenTheDayOfTheMonthChanges) {
    struct Case {
        const char* what;
        LocalDate date;
        bool replaced;
    };
    // Only the day of the month decides: the 5th of April or of March next year equals the stored
    // 5 and keeps the missions, while 4 April differs and replaces them.
    const std::vector<Case> cases{
        {"the same day", kToday, false},
        {"the 5th of the next month", {2025, 4, 5}, false},
        {"the 5th of the next year", {2026, 3, 5}, false},
        {"the next day", {2025, 3, 6}, true},
        {"the 4th of the next month", {2025, 4, 4}, true},
    };
    for (const Case& c : cases) {
        Returning(0, 1, 2);
        Complete(2, 20);
        slot(2).redeemed = 1;
        slot(3).progress = 30;
        record().MissionRefresh = 1;
        // Returning saved the record before these fields were set, so it is saved again; in the
        // cases that keep the missions, the reload could otherwise lose them.
        ProgressManager::Instance().SaveProgress(false);
        SystemClock::SetToday(c.date);
        MissionManager& mm = test::BuildMissionManager(SmallTemplates());

        const GameProgress& saved = Restart();
        EXPECT_EQ(saved.MissionToday, c.date.day) << c.what;
        EXPECT_EQ(saved.MissionRefresh, c.replaced ? 0 : 1) << c.what;
        EXPECT_EQ(saved.Mission2Completed, c.replaced ? 0 : 1) << c.what;
        EXPECT_EQ(saved.Mission2Redeemed, c.replaced ? 0 : 1) << c.what;
        EXPECT_EQ(saved.Mission3Progress, c.replaced ? 0 : 30) << c.what;
        // Kept missions have the same IDs. After a replacement the IDs may repeat, since without a
        // roster only templates 0 to 2 can be drawn for the three slots; the cleared progress and
        // flags are what show the change.
        if (!c.replaced) {
            EXPECT_EQ(Slots(), (std::array<int, 3>{0, 1, 2})) << c.what;
        }
        for (int id : Slots()) EXPECT_TRUE(id >= 0 && id <= 2) << c.what;
        Destroy(mm.gameObject());
        Step();
    }
}

TEST_F(MissionManagerTest, AMatchEndingAfterMidnightStartsTheNewDayBeforeCounting) {
    Returning(0, 1, 2);
    slot(1).progress = 550;
    MissionManager& mm = test::BuildMissionManager(SmallTemplates());
    // The date moves while the manager is already running, so the comparison made when it was
    // built is out of date and checkDayPassed has to notice the new day.
    SystemClock::SetToday({2025, 3, 6});
    mm.checkDayPassed();
    EXPECT_EQ(record().MissionToday, 6);
    EXPECT_EQ(slot(1).progress, 0);
    const auto fresh = Slots();
    // The stored day is now 6, so a second check on the same day must not draw again.
    mm.checkDayPassed();
    EXPECT_EQ(Slots(), fresh);
}

TEST_F(MissionManagerTest, CollectedRewardPaysOnceAndStaysCollectedAfterARestart) {
    Returning(0, 1, 2);
    Complete(1, 600);
    // With a reward of 150, the tap takes Coins from 600 to 750 and the all-time total from 1000
    // to 1150.
    record().Coins = 600;
    record().Stats_AllTimeCoins = 1000;
    ProgressManager::Instance().SaveProgress(false);
    test::MissionPage page = test::MakeMissionPage();
    test::BuildMissionManager(SmallTemplates(), &page);
    Step();
    // Panels count from 0 and slots from 1, so panels[0] shows slot 1.
    test::PanelParts& p = page.panels[0];
    ASSERT_TRUE(p.redeemButton->activeSelf());
    EXPECT_EQ(p.amount->text, "150");
    EXPECT_FALSE(p.reward->gameObject().activeSelf());

    Tap(ScreenCentre(*p.redeemButton));
    EXPECT_EQ(record().Coins, 750);
    EXPECT_EQ(record().Stats_AllTimeCoins, 1150);
    EXPECT_EQ(record().Mission1Redeemed, 1);
    EXPECT_FALSE(p.redeemButton->activeSelf());
    EXPECT_TRUE(p.completed->activeSelf());

    // A press that reaches the slot again (a second button, a stale binding) pays nothing.
    Find("MissionManager")->GetComponent<MissionManager>()->redeemReward(1);
    EXPECT_EQ(record().Coins, 750);

    // The page and manager were built on the old record, so they go before the progress is loaded
    // again; the new pair then has to learn from the file that the reward is collected.
    Destroy(page.canvas);
    Destroy(Find("MissionManager"));
    Step();
    EXPECT_EQ(Restart().Coins, 750);
    test::MissionPage again = test::MakeMissionPage();
    test::BuildMissionManager(SmallTemplates(), &again);
    EXPECT_TRUE(again.panels[0].completed->activeSelf());
    EXPECT_FALSE(again.panels[0].redeemButton->activeSelf());
    EXPECT_FALSE(again.panels[0].reward->gameObject().activeSelf());
    EXPECT_EQ(record().Stats_AllTimeCoins, 1150);
}

TEST_F(MissionManagerTest, RepairsAStoredTemplateIdTheTemplatesDoNotHave) {
    // Shown: the panel of slot 2 finds no template 99 and the slot is drawn anew.
    Returning(0, 99, 2);
    Complete(1, 600);
    test::MissionPage page = test::MakeMissionPage();
    MissionManager& mm = test::BuildMissionManager(SmallTemplates(), &page);
    EXPECT_EQ(record().Mission1, 0);
    EXPECT_EQ(record().Mission1Completed, 1);
    ASSERT_NE(mm.MissionSearch(record().Mission2), nullptr);
    EXPECT_EQ(page.panels[1].set->ID, record().Mission2);
    EXPECT_EQ(page.panels[1].description->text, "en " + std::to_string(record().Mission2));

    // Counted: a match finds slot 3 holding an ID past the end and draws it anew.
    Destroy(page.canvas);
    Step();
    // The canvas has been destroyed, so the manager's pointers are cleared before it is used again
    // without a page.
    mm.Miss1 = mm.Miss2 = mm.Miss3 = nullptr;
    record().Mission3 = 6;
    mm.CheckMissions(10, 0, 0, "Kuby Kuby", Shape::square);
    // The ID is read after a reload, so the repaired slot must have been saved as well.
    ASSERT_NE(mm.MissionSearch(Restart().Mission3), nullptr);
    EXPECT_EQ(record().Mission3Progress, 0);
}

TEST_F(MissionManagerTest, AdvertRefreshRedrawsOnlyTheUncompletedSlots) {
    test::BuildCharacters();
    Returning(0, 1, 2);
    slot(1).progress = 300;
    Complete(2, 20);
    slot(3).progress = 10;
    MissionManager& mm = test::BuildMissionManager(SmallTemplates());

    mm.setMissionsRefreshed();
    EXPECT_EQ(Restart().MissionRefresh, 1);

    // Slot 2 is complete and keeps ID 1 and its progress of 20; slots 1 and 3 lose their 300 and
    // 10. Three distinct IDs at the end show that the new draws also avoid the kept mission.
    mm.Assign3Missions(0);
    const GameProgress& saved = Restart();
    EXPECT_EQ(saved.Mission2, 1);
    EXPECT_EQ(saved.Mission2Completed, 1);
    EXPECT_EQ(saved.Mission2Progress, 20);
    EXPECT_EQ(saved.Mission1Progress, 0);
    EXPECT_EQ(saved.Mission3Progress, 0);
    EXPECT_EQ(std::set<int>({saved.Mission1, saved.Mission2, saved.Mission3}).size(), 3u);
}

TEST_F(MissionManagerTest, CharacterMissionTextsCarryTheDrawnNameInEveryLanguage) {
    test::BuildCharacters();
    const auto shipped = MissionData::LoadMissions();
    ASSERT_TRUE(shipped) << shipped.error;
    Returning(0, 1, 2);
    MissionManager& mm = test::BuildMissionManager(*shipped.value);
    // ID 28: one run of 100 steps with a character.
    mm.nameReplace(28, 2);
    // The second call finds a name already in the texts and must not add another behind it.
    mm.nameReplace(28, 2);
    EXPECT_EQ(record().Mission2Name, "Kuby Kuby");
    EXPECT_EQ(record().SelectedCharacter, "Kuby_Kuby");
    const Mission& m = *mm.MissionSearch(28);
    EXPECT_EQ(m.cond[1].name, "Kuby Kuby");
    EXPECT_EQ(m.Descriptions[0], "Climb 100 steps in a single run playing as: Kuby Kuby");
    EXPECT_EQ(m.Descriptions[3], "Grimpe 100 marches en une seule partie avec le personnage : Kuby Kuby");
    // The name has nine characters, and find returns its first position. Equality with size() - 9
    // therefore means that the name ends the text and appears just once.
    for (const std::string& text : m.Descriptions) EXPECT_EQ(text.find("Kuby Kuby"), text.size() - 9) << text;
}

TEST_F(MissionManagerTest, PanelsShowTheStoredNameInTheCurrentLanguageAndFollowAChange) {
    test::BuildCharacters();
    record().Language = "french";
    GameObject& localization = SceneManager::PersistentScene().Create("LocalizationManager");
    auto& texts = localization.AddComponent<LocalizationManager>();
    const auto shipped = MissionData::LoadMissions();
    ASSERT_TRUE(shipped) << shipped.error;
    Returning(28, 0, 1);
    // The stored name has to win over a fresh draw, even though a roster is there to draw from.
    slot(1).name = "Pepe Pranks";
    test::MissionPage page = test::MakeMissionPage();
    MissionManager& mm = test::BuildMissionManager(*shipped.value, &page);
    EXPECT_EQ(page.panels[0].description->text,
              "Grimpe 100 marches en une seule partie avec le personnage : Pepe Pranks");
    EXPECT_EQ(page.panels[1].description->text, "Grimpe 600 marches");

    // The language change is followed by refresh3Missions, after which the panels carry the German
    // texts; slot 1 still ends with the same stored name.
    texts.setLanguage(4);
    mm.refresh3Missions();
    EXPECT_EQ(page.panels[0].description->text,
              "Erklimme 100 Stufen in einer einzigen Runde mit dieser Figur: Pepe Pranks");
    EXPECT_EQ(page.panels[2].description->text, "Erklimme 800 Stufen");
}

TEST_F(MissionManagerTest, PanelShowsProgressRewardAndState) {
    struct Case {
        const char* what;
        int id;
        int progress;
        int completed, redeemed;
        const char* progressText;
        float fill;
        bool rewardShown, redeemShown, doneShown;
    };
    // Fill is progress divided by target, such as 12 / 20 = 0.6. A completed slot shows the full
    // target whatever number is stored, so progress 1 with the completed flag reads 20 / 20. In
    // each state exactly one of the reward, the redeem button and the completed mark is visible.
    const std::vector<Case> cases{
        {"cumulative under way", 0, 300, 0, 0, "300 / 600", 0.5f, true, false, false},
        {"one run not yet", 1, 0, 0, 0, "0 / 20", 0.0f, true, false, false},
        {"one run, best run so far", 1, 12, 0, 0, "12 / 20", 0.6f, true, false, false},
        {"one run done, to collect", 1, 20, 1, 0, "20 / 20", 1.0f, false, true, false},
        {"one run done in an older record's flag", 1, 1, 1, 1, "20 / 20", 1.0f, false, false, true},
        {"cumulative done, collected", 0, 600, 1, 1, "600 / 600", 1.0f, false, false, true},
    };
    Returning(0, 1, 2);
    test::MissionPage page = test::MakeMissionPage();
    test::BuildMissionManager(SmallTemplates(), &page);
    test::PanelParts& p = page.panels[0];
    for (const Case& c : cases) {
        record().Mission1 = c.id;
        slot(1).progress = c.progress;
        slot(1).completed = c.completed;
        slot(1).redeemed = c.redeemed;
        p.set->LoadInfo(0);
        EXPECT_EQ(p.description->text, "en " + std::to_string(c.id)) << c.what;
        EXPECT_EQ(p.progress->text, c.progressText) << c.what;
        EXPECT_FLOAT_EQ(p.fill->fillAmount, c.fill) << c.what;
        EXPECT_EQ(p.reward->gameObject().activeSelf(), c.rewardShown) << c.what;
        if (c.rewardShown) {
            EXPECT_EQ(p.reward->text, "150") << c.what;
        }
        EXPECT_EQ(p.redeemButton->activeSelf(), c.redeemShown) << c.what;
        if (c.redeemShown) {
            EXPECT_EQ(p.amount->text, "150") << c.what;
        }
        EXPECT_EQ(p.completed->activeSelf(), c.doneShown) << c.what;
    }

    // What a person sees of the last state: the texts drawn on the canvas, without the reward label.
    Step();
    test::RecordingContext context;
    std::vector<std::string> drawn;
    for (const auto& call : context.Draw())
        if (call.kind == "text")
            for (const std::string& line : call.lines) drawn.push_back(line);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "600 / 600"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "en 1"), drawn.end());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "150"), 2)
        << "panels 2 and 3 show their reward; panel 1's is hidden";
}

// In random-character mode the character of the match is the roster's last random draw. Drawing the
// name of a character mission must not change it: a match that ends after midnight draws the new
// day's missions (character missions among them) just before it is counted, and would then be
// credited to the mission's character instead of the one that was played.
TEST_F(MissionManagerTest, DrawingACharacterMissionDoesNotChangeWhoIsBeingPlayedInRandomMode) {
    Characters& roster = test::BuildCharacters();
    // Several characters have to be unlocked so that a mission's name can differ from the played
    // one.
    for (const char* name : {"Pepe_Pranks", "Cooler_Carlos", "Eric_Egg", "Barry_Balloon", "Blue_Bird"})
        roster.UnlockCharacter(name);
    Prefs::SetInt("RandomCharacter", 1);
    Prefs::SetInt("isRandomRandy", 0);
    const std::string played = roster.RandomUnlockedCharacter(true);  // the match's own draw
    const std::string playedName = roster.getSelectedCharacter().name;

    // Yesterday's missions give way to today's; only character missions, so every slot draws a name.
    record().Mission1 = 0;
    record().Mission2 = 1;
    record().Mission3 = 2;
    std::vector<Mission> templates;
    for (int id = 0; id < 6; ++id)
        templates.push_back(test::WithCharacter(test::MakeMission(id, MissionType::steps, 100, true)));
    // A few days' draws: some slot names another character than the played one with near certainty.
    bool changed = false;
    for (int round = 0; round < 20 && !changed; ++round) {
        // Storing yesterday's day, 4, makes each round a day change, so the slots are drawn
        // afresh; 20 rounds give up to 60 names.
        record().MissionToday = kToday.day - 1;
        MissionManager& mm = test::BuildMissionManager(templates);
        mm.checkDayPassed();
        changed = roster.getSelectedCharacter().name != playedName;
        EXPECT_EQ(roster.getSelectedCharacter().name, playedName)
            << "played " << played << ", but after the missions drew "
            << record().Mission1Name << " / " << record().Mission2Name << " / " << record().Mission3Name
            << " the match counts as " << roster.getSelectedCharacter().name;
        Destroy(mm.gameObject());
        Step();
    }
}

// A templates file that could not be read leaves the match scene's manager with no templates (the
// scene logs it and plays on). Ending a match then must not throw away the player's saved missions:
// their progress and an uncollected reward are lost for good otherwise, even once the file is back.
TEST_F(MissionManagerTest, AMatchWithoutTemplatesKeepsTheSavedMissions) {
    test::BuildCharacters();
    // Progress and completion are set first because Returning saves the record, which puts them in
    // the file that Restart reads.
    record().Mission1Progress = 550;
    Complete(2, 20);
    Returning(3, 7, 12);

    MissionManager& mm = test::BuildMissionManager({});  // what a refused missions file gives
    // With no templates there is no target to count toward: slot 1 stays at 550 rather than 610,
    // and IDs 3, 7 and 12 are kept, not treated as stale and redrawn.
    mm.CheckMissions(60, 5, 5, "Kuby Kuby", Shape::square);

    const GameProgress& saved = Restart();
    EXPECT_EQ(saved.Mission1, 3);
    EXPECT_EQ(saved.Mission1Progress, 550);
    EXPECT_EQ(saved.Mission2, 7);
    EXPECT_EQ(saved.Mission2Completed, 1);
    EXPECT_EQ(saved.Mission3, 12);
}

}  // namespace
}  // namespace tw
