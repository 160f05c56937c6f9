/*
 * Drives MenuManager in a bare scene built in code and checks it through the triggers its
 * animators log, the interactable flags of its buttons, its state fields and the preferences. The
 * fixture registers the scene's builder, Open loads it and runs one frame, and the tests then call
 * the menu's methods or press Escape. Two parameterised suites run tables through the same
 * fixture, one for the back key and one for the sign-in outcome found at startup. Preferences the
 * startup has to see must be set before Open, and delayed effects are reached by stepping time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "frontend/MenuManager.h"
#include "support/GameWorld.h"
#include "support/ScopedLinks.h"

namespace tw::test {
namespace {

/// Every trigger the menu fires leads to a state of its name, so the trigger log shows what was fired.
std::shared_ptr<AnimatorController> Recorder(const std::vector<std::string>& triggers) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle");
    for (const std::string& t : triggers) {
        controller->AddState(t);
        // An any-state transition answers its trigger from wherever the machine stands. AllowSelf
        // covers a trigger repeated while its own state is current, as when the sign-in test fires
        // "out" three times in a row.
        controller->AddAnyStateTransition(t).OnTrigger(t).AllowSelf();
    }
    return controller;
}

/// A bare menu: the five pages, the buttons, the panels with state machines and the "Canvas".
class MenuManagerWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // A value of 1 gives the full home page back when a panel closes. With 0, closing the
        // sign-in offer leaves only the play button usable, which one test below checks.
        Prefs::SetInt("TutorialLaunched", 1);
        SceneRegistry::Register("MenuFixture", [this](Scene& scene) { Build(scene); });
    }
    void TearDown() override {
        // The registered builder captures this fixture, so it has to go before the fixture does.
        SceneRegistry::Unregister("MenuFixture");
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        GameWorld::TearDown();
    }

    // Runs one frame after loading so that the menu's startup work is done before a test looks at
    // it. Preferences set before this call are what the startup sees; later changes reach only
    // code that reads them afterwards.
    void Open() {
        LoadScene("MenuFixture");
        Step();
        menu = Find("MenuManager")->GetComponent<MenuManager>();
        ASSERT_TRUE(menu);
    }

    // Runs on each load of the fixture scene. The menu component is added first and its fields are
    // wired by hand afterwards, so everything it refers to must be in place before Open steps the
    // first frame.
    void Build(Scene& scene) {
        GameObject& canvas = scene.Create("Canvas");
        // Both the plain and the 4:3 trigger names are known to the machine. The tests keep the
        // default screen size, and the back key table expects the plain ones.
        canvas.AddComponent<Animator>().controller = Recorder(
            {"settings_open", "settings_close", "settings4:3_open", "settings4:3_close", "missions_open",
             "missions_close", "missions4:3_open", "missions4:3_close", "stats_open", "stats_close",
             "credits_open", "credits_close"});
        auto& m = scene.Create("MenuManager").AddComponent<MenuManager>();
        auto page = [&](const char* name) { return Ref<GameObject>(&canvas.CreateChild(name)); };
        m.HOME = page("HOME");
        m.SETTINGS = page("SETTINGS");
        m.STATS = page("STATS");
        m.MISSIONS = page("MISSIONS");
        m.CREDITS = page("CREDITS");
        int count = 0;
        auto button = [&](const std::string& name) { return Ref<Button>(&canvas.CreateChild(name).AddComponent<Button>()); };
        // The list holds the addresses of the fields so that the loop can assign them. The counter
        // gives each button a name of its own, Button0 to Button29 for the thirty fields.
        for (Ref<Button>* b : {&m.play, &m.packs, &m.album, &m.options, &m.missions, &m.shop, &m.statsBack, &m.stats,
                               &m.tutorial, &m.achievements, &m.leaderboard, &m.privacyPolicy, &m.optionsBack,
                               &m.languageButton, &m.twitterButton, &m.googlePlayButton, &m.credits, &m.backCredits,
                               &m.missionsMenu, &m.missionsAdButton, &m.adYesButton, &m.adNoButton,
                               &m.refreshedYesButton, &m.exitYesButton, &m.exitNoButton, &m.connectYesButton,
                               &m.connectNoButton, &m.muteSFX, &m.muteMusic, &m.signIn})
            *b = button("Button" + std::to_string(count++));
        m.languagePanelButtons = {button("English"), button("Spanish")};
        // As in the scene, a panel's own buttons wait locked until the panel comes in.
        for (const Ref<Button>& b : {m.adYesButton, m.adNoButton, m.refreshedYesButton, m.exitYesButton,
                                     m.exitNoButton, m.connectYesButton, m.connectNoButton})
            b->interactable = false;
        for (const Ref<Button>& b : m.languagePanelButtons) b->interactable = false;
        // Each panel has its own machine with just "in" and "out", so its log alone tells an
        // opening from a closing.
        auto panel = [&](const char* name) {
            GameObject& p = canvas.CreateChild(name);
            p.AddComponent<Animator>().controller = Recorder({"in", "out"});
            return Ref<GameObject>(&p);
        };
        m.exitPanel = panel("ExitPanel");
        m.languagePanel = panel("LanguagePanel");
        m.connectPanel = panel("ConnectPanel");
        m.missionAdPanel = panel("MissionAdPanel");
        m.refreshedAdPanel = panel("RefreshedAdPanel");
        // Records the address instead of opening it and returns true, so the menu takes every
        // opening as a success.
        m.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }

    // Holds what was fired since the last ClearLogs or, without one, since the scene was loaded.
    // MenuStart relies on the latter to see an "in" fired during startup.
    static std::vector<std::string> Fired(const Ref<GameObject>& object) {
        return object->GetComponent<Animator>()->triggerLog();
    }
    // Drops what the startup fired, so that later checks see only the triggers of the action under
    // test.
    void ClearLogs() {
        for (const Ref<GameObject>& o : {menu->exitPanel, menu->languagePanel, menu->connectPanel,
                                         menu->missionAdPanel, menu->refreshedAdPanel})
            o->GetComponent<Animator>()->ClearTriggerLog();
        Get("Canvas").GetComponent<Animator>()->ClearTriggerLog();
    }
    std::vector<std::string> CanvasFired() { return Get("Canvas").GetComponent<Animator>()->triggerLog(); }

    Ref<MenuManager> menu;
    std::vector<std::string> opened;
};

// One row of the back key table: the menu's flags before Escape, the one state machine whose log
// is compared, the triggers expected there in order, and the state afterwards.
struct BackKeyCase {
    const char* name;
    menuState state;
    // The first flag reads backwards: true means the exit panel is away and Escape may bring it
    // in, false means it is up and Escape sends it out. The other four are true while their panel
    // is open.
    bool exitPanelShown, connectOpen, languageOpen, adOfferUp, noticeUp;
    /// Which state machine gets which trigger: "Canvas", or the panel field's name.
    const char* where;
    std::vector<std::string> fired;
    menuState after;
};

class MenuBackKey : public MenuManagerWorld, public ::testing::WithParamInterface<BackKeyCase> {};

// Writes the flags directly instead of opening the panels, so each row starts from an exact
// combination without any delays. The logs are cleared last, just before the key press.
TEST_P(MenuBackKey, FollowsTheTable) {
    const BackKeyCase& c = GetParam();
    Open();
    menu->state = c.state;
    menu->exitPanelShown = c.exitPanelShown;
    menu->connectPanelShow = c.connectOpen;
    menu->languagePanelShow = c.languageOpen;
    menu->refreshPanel = c.adOfferUp;
    menu->alreadyRefreshPanel = c.noticeUp;
    ClearLogs();
    PressKey(KeyCode::Escape);

    const std::string where = c.where;
    // A name that matches none of the tests falls through to the refreshed ad panel, which the
    // table calls "notice". A misspelt name in a new row would therefore read that panel's log.
    const std::vector<std::string> fired = where == "Canvas"      ? CanvasFired()
                                           : where == "exit"      ? Fired(menu->exitPanel)
                                           : where == "connect"   ? Fired(menu->connectPanel)
                                           : where == "language"  ? Fired(menu->languagePanel)
                                           : where == "adOffer"   ? Fired(menu->missionAdPanel)
                                                                  : Fired(menu->refreshedAdPanel);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(menu->state, c.after);
    if (where == "Canvas") {
        for (const Ref<GameObject>& p : {menu->exitPanel, menu->connectPanel, menu->languagePanel})
            EXPECT_TRUE(Fired(p).empty()) << "a page move opened or closed a panel";
    }
    if (where == "connect") {
        EXPECT_FALSE(menu->connectPanelShow);
    }
    if (where == "language") {
        EXPECT_FALSE(menu->languagePanelShow);
    }
    // Right after the key press the flag is already the opposite of what the row set, whether the
    // panel opened or closed.
    if (where == "exit") {
        EXPECT_EQ(menu->exitPanelShown, !c.exitPanelShown);
    }
}

// Rows that share a state show which panel goes first. On the home page an open sign-in offer is
// closed even though exitPanelShown is false, which by itself would close the exit panel. In
// settings and missions an open panel is closed and the state stays; only with none open does
// Escape go home. Leaving stats or credits fires two triggers, the page's own close and then the
// opening of settings.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuBackKey,
    ::testing::Values(
        BackKeyCase{"HomeOpensExit", menuState::main, true, false, false, false, false, "exit", {"in"}, menuState::main},
        BackKeyCase{"HomeClosesSignInOfferFirst", menuState::main, false, true, false, false, false, "connect", {"out"},
                    menuState::main},
        BackKeyCase{"HomeClosesExit", menuState::main, false, false, false, false, false, "exit", {"out"},
                    menuState::main},
        BackKeyCase{"StatsBackToSettings", menuState::stats, true, false, false, false, false, "Canvas",
                    {"stats_close", "settings_open"}, menuState::config},
        BackKeyCase{"SettingsClosesLanguageChooser", menuState::config, true, false, true, false, false, "language",
                    {"out"}, menuState::config},
        BackKeyCase{"SettingsClosesSignInOffer", menuState::config, true, true, false, false, false, "connect", {"out"},
                    menuState::config},
        BackKeyCase{"SettingsBackHome", menuState::config, true, false, false, false, false, "Canvas",
                    {"settings_close"}, menuState::main},
        BackKeyCase{"MissionsClosesAdOffer", menuState::missions, true, false, false, true, false, "adOffer", {"out"},
                    menuState::missions},
        BackKeyCase{"MissionsClosesNotice", menuState::missions, true, false, false, false, true, "notice", {"out"},
                    menuState::missions},
        BackKeyCase{"MissionsBackHome", menuState::missions, true, false, false, false, false, "Canvas",
                    {"missions_close"}, menuState::main},
        BackKeyCase{"CreditsBackToSettings", menuState::credits, true, false, false, false, false, "Canvas",
                    {"credits_close", "settings_open"}, menuState::config}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuManagerWorld, APanelsButtonsWaitForItAndTheButtonsBehindWaitForItToLeave) {
    Open();
    menu->exitGamePanel(true);
    EXPECT_FALSE(menu->play->interactable);
    EXPECT_FALSE(menu->exitYesButton->interactable) << "the buttons behind lock at once, the panel's wait";
    // The checks at 0.3 s and at 0.3 + 0.1 = 0.4 s bracket the delay: at the first the panel's
    // buttons are still locked, at the second they answer.
    StepSeconds(0.3f);
    EXPECT_FALSE(menu->exitYesButton->interactable);
    StepSeconds(0.1f);
    EXPECT_TRUE(menu->exitYesButton->interactable);
    EXPECT_TRUE(menu->exitNoButton->interactable);

    // False marks the panel as up, as Escape would find it. Closing has to bring the flag back to
    // true, but not before the home buttons answer again: at 0.3 s it is still false, at 0.4 s it
    // is true.
    menu->exitPanelShown = false;
    menu->exitGamePanel(false);
    EXPECT_FALSE(menu->exitYesButton->interactable);
    StepSeconds(0.3f);
    EXPECT_FALSE(menu->play->interactable);
    EXPECT_FALSE(menu->exitPanelShown);
    StepSeconds(0.1f);
    for (const Ref<Button>& b : menu->HomeButtons()) EXPECT_TRUE(b->interactable);
    EXPECT_TRUE(menu->exitPanelShown);
}

TEST_F(MenuManagerWorld, ClosingTheSignInOfferBeforeTheFirstPlayLeavesOnlyPlayUsable) {
    Open();
    // Written after Open, so the closing has to go by the current preference and not by a value
    // remembered from startup. Each 0.4 s step below is long enough for a panel's move and the
    // unlocking that follows it.
    Prefs::SetInt("TutorialLaunched", 0);
    menu->toggleConnectPanel(true);
    StepSeconds(0.4f);
    menu->toggleConnectPanel(false);
    StepSeconds(0.4f);
    EXPECT_TRUE(menu->play->interactable);
    for (const Ref<Button>& b : {menu->packs, menu->album, menu->options, menu->missions, menu->shop})
        EXPECT_FALSE(b->interactable);
}

TEST_F(MenuManagerWorld, APageLeftBehindIsSwitchedOffAfterItsMoveUnlessThePlayerCameBack) {
    Open();
    menu->OpenSettings();
    EXPECT_TRUE(menu->SETTINGS->activeSelf());
    // Home must outlast the move, so it is still active at 0.7 s and gone at 0.8 s, while settings
    // is active from the start.
    StepSeconds(0.7f);
    EXPECT_TRUE(menu->HOME->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(menu->HOME->activeSelf());

    // Home, settings and home again, each within the delay: the home page stays, settings goes.
    menu->mainMenuFromConfig();
    StepSeconds(0.3f);
    menu->OpenSettings();
    StepSeconds(0.2f);
    menu->mainMenuFromConfig();
    // The turn-off of home that OpenSettings began comes due within this second, though the player
    // was back after 0.2 s. It has to find home current again and leave it alone, while settings,
    // the page left last, does go off.
    StepSeconds(1.0f);
    EXPECT_EQ(menu->state, menuState::main);
    EXPECT_TRUE(menu->HOME->activeSelf()) << "the earlier turn-off must not blank the page the player is on";
    EXPECT_FALSE(menu->SETTINGS->activeSelf());
}

// The two preferences as a launch finds them, whether the sign-in offer must come in, and the
// value of Connects the startup leaves behind.
struct StartCase {
    int connects, isConnected;
    bool offerShown;
    int connectsAfter;
};

class MenuStart : public MenuManagerWorld, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MenuStart, TurnsTheSignInOutcomeIntoTheOfferOrTheChoiceAndForgetsIt) {
    // Both values must be stored before Open, because the menu acts on them while it starts.
    Prefs::SetInt("Connects", GetParam().connects);
    Prefs::SetInt("IsConnected", GetParam().isConnected);
    Open();
    // Compares two booleans: the offer counts as shown only if the log is exactly one "in", so a
    // second trigger would fail a row that expects the offer.
    EXPECT_EQ(Fired(menu->connectPanel) == std::vector<std::string>{"in"}, GetParam().offerShown);
    EXPECT_EQ(Prefs::GetInt("Connects"), GetParam().connectsAfter);
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 0);
    // The reset reached the file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 0);
}

// An outcome of 1 is stored as the choice, taking Connects from 0 to 1. An outcome of 2 brings up
// the offer, but only while Connects is 0; with 1 or 2 already chosen nothing is shown and the
// choice stays. IsConnected ends at 0 in every row, so one outcome is not handled again at the
// next launch.
INSTANTIATE_TEST_SUITE_P(Menu, MenuStart,
                         ::testing::Values(StartCase{0, 0, false, 0}, StartCase{0, 1, false, 1},
                                           StartCase{0, 2, true, 0}, StartCase{2, 2, false, 2},
                                           StartCase{1, 2, false, 1}));

// An answer is stored only while Connects is 0: notLogIn writes 2, the logIn after it leaves that
// 2, and once the value is reset logIn writes 1. The panel is closed by each of the three calls,
// stored or not, hence three "out" triggers.
TEST_F(MenuManagerWorld, TheSignInAnswersAreKeptOnlyWhileUndecided) {
    Open();
    menu->notLogIn();
    EXPECT_EQ(Prefs::GetInt("Connects"), 2);
    menu->logIn();
    EXPECT_EQ(Prefs::GetInt("Connects"), 2) << "a later sign-in does not change the answer";
    Prefs::SetInt("Connects", 0);
    menu->logIn();
    EXPECT_EQ(Prefs::GetInt("Connects"), 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Connects"), 1);
    EXPECT_EQ(Fired(menu->connectPanel), (std::vector<std::string>{"out", "out", "out"}));
}

TEST_F(MenuManagerWorld, TheLinksOpenTheirPagesAndRememberFollowAndRate) {
    // In order: the page LaunchGooglePlay opens, then the app link and the web page that
    // LauchTwitterPage opens one after the other.
    ScopedLinks links({"https://store.example.com/game", "http://social.example.com/app",
                       "https://social.example.com/web"});
    Open();
    menu->LauchTwitterPage();
    ASSERT_EQ(opened.size(), 2u) << "the app link, then at once the web page";
    EXPECT_EQ(opened[0], "http://social.example.com/app");
    EXPECT_EQ(opened[1], "https://social.example.com/web");
    menu->LaunchGooglePlay();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2], "https://store.example.com/game");
    // Reloading reads the file again, so both marks must have been saved and not just set in
    // memory.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Follow"), 1);
    EXPECT_EQ(Prefs::GetInt("Rate"), 1);
}

TEST_F(MenuManagerWorld, LinksThatAreNotWebAddressesOpenNothingAndRecordNothing) {
    // Only a web page stands in for the social app when the app link is another scheme.
    ScopedLinks links({"market://details?id=game", "twitter://user", "https://social.example.com/web"});
    Open();
    // The market scheme is neither http nor https, so nothing is opened and Rate stays at 0.
    menu->LaunchGooglePlay();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Prefs::GetInt("Rate"), 0);
    menu->LauchTwitterPage();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://social.example.com/web");

    // Now no link is set at all. Follow is deleted because the web page opened just above may have
    // recorded it; the 0 at the end then shows that a call which opens nothing records nothing.
    OutboundLinks::Current() = {};
    Prefs::DeleteKey("Follow");
    menu->LauchTwitterPage();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Prefs::GetInt("Follow"), 0);
}

// Goes from settings to stats and back, to credits and back, then home and to missions and back.
// After a move, buttons of the page left must be locked and those of the page entered must answer.
// No time is stepped in between, so pages swap their buttons at once, unlike panels, whose buttons
// wait for them to come in.
TEST_F(MenuManagerWorld, OpeningAndLeavingPagesSwapWhichButtonsAnswer) {
    Open();
    menu->OpenSettings();
    for (const Ref<Button>& b : menu->HomeButtons()) EXPECT_FALSE(b->interactable);
    for (const Ref<Button>& b : menu->SettingsButtons()) EXPECT_TRUE(b->interactable);
    menu->OpenStats();
    EXPECT_FALSE(menu->stats->interactable);
    EXPECT_TRUE(menu->statsBack->interactable);
    menu->configMenuFromStats();
    EXPECT_TRUE(menu->stats->interactable);
    EXPECT_FALSE(menu->statsBack->interactable);
    menu->OpenCredits();
    EXPECT_TRUE(menu->backCredits->interactable);
    EXPECT_FALSE(menu->credits->interactable);
    menu->configMenuFromCredits();
    EXPECT_FALSE(menu->backCredits->interactable);
    EXPECT_TRUE(menu->credits->interactable);
    menu->mainMenuFromConfig();
    menu->OpenMissions();
    EXPECT_TRUE(menu->missionsMenu->interactable);
    EXPECT_FALSE(menu->play->interactable);
    menu->mainMenuFromMissions();
    EXPECT_TRUE(menu->play->interactable);
    EXPECT_FALSE(menu->missionsAdButton->interactable);
}

}  // namespace
}  // namespace tw::test
