/*
 * Plays the main menu as a player would, with taps, a drag and the back key, and checks the pages,
 * panels, stored choices and layout that result. A test prepares preferences or the record, calls
 * Launch, acts on the buttons held by MenuManager, steps long enough for the move to end and then
 * reads animator states, menu.state or screen rectangles. "TutorialLaunched" has to be set before
 * Launch where a test needs more than the play button. A visit to another scene builds the menu
 * anew, so Menu() must be asked again afterwards. Parameterised fixtures repeat the layout checks
 * over several screen shapes, and one of them saves pictures of the pages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AudioManager.h"
#include "frontend/CreditsCenterer.h"
#include "frontend/LogoCenterer.h"
#include "frontend/MenuManager.h"
#include "frontend/ReduceMotion.h"
#include "frontend/SceneLoader.h"
#include "progression/MissionManager.h"
#include "progression/MissionSet.h"
#include "progression/StatisticsRenderer.h"
#include "run/BackgroundBackgroundManager.h"
#include "run/GameManager.h"
#include "save/ProgressManager.h"
#include "services/HouseRewardCard.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneKit.h"
#include "progression/Characters.h"
#include "services/GamesServiceBackend.h"
#include "services/PlayGamesScript.h"
#include "services/ServiceScreens.h"
#include "support/ReducedMotion.h"
#include "MenuWorld.h"
#include "words/LocalizationManager.h"

namespace tw::test {
namespace {

class MainMenuWorld : public MenuWorld {
protected:
    // The quit request is kept in static state, and the exit test leaves it set; without the reset
    // a later test would start with a quit already requested.
    void TearDown() override {
        MenuWorld::TearDown();
        Platform::ResetQuit();
    }

    Animator& CanvasStates() { return *Get("Canvas").GetComponent<Animator>(); }
    // Reads the animator's current state, so after a tap or a key the panel needs time to move
    // before the name is worth comparing.
    static std::string PanelState(const Ref<GameObject>& panel) {
        return panel->GetComponent<Animator>()->currentStateName();
    }

    void Back() { PressKey(KeyCode::Escape); }
    // An inactive object counts as off screen wherever it lies. One pixel of slack on each side
    // absorbs rounding: on a screen 1080 wide, a right edge at 1081 passes and one at 1082 fails.
    bool OnScreen(GameObject& object) {
        const RectF r = RectTransform::Of(object).screenRect();
        return object.activeInHierarchy() && r.x >= -1 && r.y >= -1 && r.xMax() <= Screen::width() + 1 &&
               r.yMax() <= Screen::height() + 1;
    }

    /// The match's own way back to the menu, once the match is under way.
    void ReturnFromMatch() {
        // The caller must have pressed play already. The menu that comes back is a new scene, so a
        // MenuManager reference taken before this call must not be used after it.
        ASSERT_TRUE(StepUntil([] { return InScene("Game"); })) << "the match never opened";
        ASSERT_TRUE(GameManager::instance);
        GameManager::instance->LoadMainMenu();
        ASSERT_TRUE(StepUntil(InMenu)) << "the match never returned to the menu";
        Settle();
    }

    std::filesystem::path Output() {
        auto folder = std::filesystem::current_path() / "test-output" / "MainMenuSceneTest";
        // Accepts a folder that already exists, so asking for the path again for the next picture
        // is fine.
        std::filesystem::create_directories(folder);
        return folder;
    }
};

TEST_F(MainMenuWorld, TheFirstLaunchLeavesOnlyPlayUsableAndTheNextLaunchUnlocksEverything) {
    Launch();
    MenuManager& menu = Menu();
    EXPECT_TRUE(menu.play->interactable);
    for (const Ref<Button>& locked : {menu.album, menu.packs, menu.missions, menu.shop, menu.options})
        EXPECT_FALSE(locked->interactable) << locked->gameObject().name();
    // Compares sprites by identity, which tells the shared disabled face from the special ones for
    // missions, settings and shop.
    auto faceOf = [](const Ref<Button>& b) { return b->GetComponent<Image>()->sprite; };
    EXPECT_EQ(faceOf(menu.album), menu.disabledSprite);
    EXPECT_EQ(faceOf(menu.packs), menu.disabledSprite);
    EXPECT_EQ(faceOf(menu.missions), menu.disabledMissions);
    EXPECT_EQ(faceOf(menu.options), menu.disabledSettings);
    EXPECT_EQ(faceOf(menu.shop), menu.disabledShop);
    // A locked button does not answer a tap.
    Click(menu.options);
    // As long as the tests that do open a page wait, so a move started by the locked button would
    // have shown by now.
    StepSeconds(0.8f);
    EXPECT_EQ(Menu().state, menuState::main);
    EXPECT_TRUE(Get("HOME").activeSelf());

    // A later launch of a player who has played.
    TearDown();
    SetUp();
    // The fixture's steps are called by hand to get a second launch within one test; the
    // framework's own TearDown later closes this second world. The preference goes in after SetUp
    // and before Launch, where the starting menu finds it. `menu` belongs to the old world from
    // here on, hence `again`.
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    MenuManager& again = Menu();
    for (const Ref<Button>& b : again.HomeButtons()) EXPECT_TRUE(b->interactable) << b->gameObject().name();
    EXPECT_NE(faceOf(again.album), again.disabledSprite);
}

TEST_F(MainMenuWorld, ALockedButtonLooksDimmedAndAnswersAPressWithAShakeAndTheHint) {
    Launch();
    MenuManager& menu = Menu();
    auto captionColour = [](const Ref<Button>& b) { return b->gameObject().GetComponentInChildren<Text>()->color; };
    for (const Ref<Button>& locked : {menu.album, menu.packs, menu.missions, menu.shop}) {
        const Color c = captionColour(locked);
        // Both colours are rebuilt from red, green and blue alone, so a difference in alpha does
        // not matter.
        EXPECT_EQ(Color(c.r, c.g, c.b), Color(menu.disabledColor.r, menu.disabledColor.g, menu.disabledColor.b))
            << locked->gameObject().name();
    }
    EXPECT_EQ(captionColour(menu.play), Color::white()) << "play is not locked";

    ASSERT_TRUE(menu.lockedHint);
    EXPECT_FALSE(menu.lockedHint->activeSelf());
    RectTransform& album = RectTransform::Of(menu.album->gameObject());
    const Vector2 rest = album.anchoredPosition();
    Click(menu.album);
    ASSERT_TRUE(menu.lockedHint->activeInHierarchy()) << "a press on a locked button shows the hint";
    EXPECT_EQ(menu.lockedHint->GetComponentInChildren<Text>()->text,
              LocalizationManager::instance->getText("lockedHintText"));
    // The button swings through its resting place, so a single reading could land on zero. The
    // largest offset over the frames is kept instead.
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        widest = std::max(widest, std::abs(album.anchoredPosition().x - rest.x));
        EXPECT_EQ(album.anchoredPosition().y, rest.y);
    }
    // Positions are sampled once per frame and can miss the peak, so 0.4 of the full distance is
    // enough: a distance of 20 would need an offset above 8.
    EXPECT_GT(widest, 0.4f * menu.lockedShakeDistance) << "the button did not shake";
    EXPECT_EQ(album.anchoredPosition(), rest) << "the shake ends where the button rests";
    EXPECT_TRUE(InMenu()) << "a locked button opens nothing";
    EXPECT_TRUE(menu.lockedHint->activeSelf());
    // The 30 frames above have already used up part of the hint's time, so waiting its whole
    // length again is sure to pass the end.
    StepSeconds(menu.lockedHintSeconds);
    EXPECT_FALSE(menu.lockedHint->activeSelf()) << "the hint goes after a moment";

    // A second press during a shake starts it again from the resting place.
    RectTransform& settings = RectTransform::Of(menu.options->gameObject());
    const Vector2 settingsRest = settings.anchoredPosition();
    Click(menu.options);
    // A few frames bring the button away from its resting place. The ASSERT makes sure of that,
    // for otherwise the second press would not fall into a running shake.
    Step(5);
    ASSERT_NE(settings.anchoredPosition(), settingsRest);
    Click(menu.options);
    StepSeconds(1.0f);
    // If the second shake took the displaced position as its resting place, the button would end
    // beside where it began.
    EXPECT_EQ(settings.anchoredPosition(), settingsRest);
    // A full second after the press the hint is still up, so lockedHintSeconds has to be longer
    // than that for this check to hold.
    EXPECT_TRUE(menu.lockedHint->activeSelf());

    // Played once: the same buttons are plain buttons and no hint comes.
    TearDown();
    SetUp();
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    Click(Menu().shop);
    EXPECT_FALSE(Menu().lockedHint->activeSelf());
}

TEST_F(MainMenuWorld, TheFirstPlayIsTheTutorialWhichTheSettingsPageReplays) {
    Launch();
    EXPECT_EQ(kit::CaptionOf(*Menu().play).text, "Tutorial") << "before the first play, play reads as the tutorial";
    Click(Menu().play);
    ASSERT_TRUE(StepUntil([] { return InScene("Tutorial"); }));
    // The flag is already written when the tutorial opens, so a player who leaves it halfway still
    // finds the menu unlocked.
    EXPECT_EQ(Prefs::GetInt("TutorialLaunched"), 1);
    ASSERT_TRUE(AudioManager::instance);
    // The music may change some frames after the scene does, so the clip is waited for instead of
    // being read once.
    EXPECT_TRUE(StepUntil([] { return AudioManager::instance->juke->clip == AudioManager::instance->GameMusic; }))
        << "the game music never took over";

    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->LoadMainMenu();
    ASSERT_TRUE(StepUntil(InMenu));
    Settle();
    // The caption is read from the rebuilt menu, which found the flag set when it started.
    EXPECT_EQ(kit::CaptionOf(*Menu().play).text, "Play");
    Click(Menu().options);
    StepSeconds(0.8f);
    ASSERT_EQ(Menu().state, menuState::config);
    Click(Menu().tutorial);
    ASSERT_TRUE(StepUntil([] { return InScene("Tutorial"); })) << "the settings page's tutorial button";
    // The flag stays at 1: it marks that the tutorial was launched and does not count the replays.
    EXPECT_EQ(Prefs::GetInt("TutorialLaunched"), 1);
}

TEST_F(MainMenuWorld, TheBackKeyOnTheHomePageOpensAndClosesTheExitQuestionWhoseYesQuits) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    MenuManager& menu = Menu();
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.exitPanel), "In");
    // While the question is up, its own button answers and the page behind it does not. Closing
    // the question has to reverse this, as checked after the second press.
    EXPECT_TRUE(menu.exitYesButton->interactable);
    EXPECT_FALSE(menu.play->interactable);
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.exitPanel), "Hidden");
    EXPECT_TRUE(menu.play->interactable);

    Back();
    StepSeconds(0.4f);
    // Read before the tap, so that the request seen afterwards can only come from the yes button
    // and not from the back key.
    EXPECT_FALSE(Platform::QuitRequested());
    Click(menu.exitYesButton);
    EXPECT_TRUE(Platform::QuitRequested());
}

TEST_F(MainMenuWorld, AFailedSignInOffersToSignInUntilThePlayerDeclines) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch({1080, 1920}, false);
    MenuManager& menu = Menu();
    EXPECT_EQ(PanelState(menu.connectPanel), "In");
    // With the offer up the stored outcome reads 0, whereas a failed Login leaves 2 there, as seen
    // further down. A menu that starts on 0 has nothing new to offer for.
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 0);

    // With the offer up: the first press opens the exit question over it, the second closes the offer,
    // the third the exit question.
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.exitPanel), "In");
    EXPECT_EQ(PanelState(menu.connectPanel), "In");
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.connectPanel), "Hidden");
    EXPECT_EQ(PanelState(menu.exitPanel), "In");
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.exitPanel), "Hidden");
    EXPECT_EQ(Prefs::GetInt("Connects"), 0) << "pressing back is no answer";

    // The next menu start of the same launch finds no new outcome: no offer.
    Click(Menu().play);
    ReturnFromMatch();
    EXPECT_EQ(PanelState(Menu().connectPanel), "Hidden");

    // Another failed attempt offers again; declining ends the offers for good.
    ASSERT_TRUE(PlayGamesScript::instance);
    // The attempt is made while a menu is already open; the offer is looked for after a match,
    // when the next menu starts and reads the outcome.
    PlayGamesScript::instance->Login();
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 2);
    Click(Menu().play);
    ReturnFromMatch();
    ASSERT_EQ(PanelState(Menu().connectPanel), "In");
    StepSeconds(0.4f);
    Click(Menu().connectNoButton);
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(Menu().connectPanel), "Hidden");
    // This value records the refusal. Pressing back left it at 0, which is why the offer could
    // return then but not after this.
    EXPECT_EQ(Prefs::GetInt("Connects"), 2);
    EXPECT_TRUE(Menu().options->interactable);
    // Fails once more, so the hidden panel below is due to the stored refusal and not to a lack of
    // failed attempts.
    PlayGamesScript::instance->Login();
    Click(Menu().play);
    ReturnFromMatch();
    EXPECT_EQ(PanelState(Menu().connectPanel), "Hidden");
}

// A screen shape with the names of the canvas states in which its settings and missions pages have
// to end.
struct ShapeCase {
    PhoneShape shape;
    const char* settingsOpen;
    const char* missionsOpen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Without it a failure would print the parameter as raw bytes.
inline void PrintTo(const ShapeCase& c, std::ostream* out) { *out << Describe(c.shape); }

class MainMenuShapes : public MainMenuWorld, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(MainMenuShapes, PagesOpenWithTheMoveOfTheScreenShapeAndEndFullyOnScreen) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch(GetParam().shape);
    MenuManager& menu = Menu();
    Click(menu.options);
    StepSeconds(0.8f);
    // The state's name tells which move ran, and the rectangles below tell where it ended. Both
    // are needed, since the right animation can still leave a page partly outside an unusual
    // shape.
    EXPECT_EQ(CanvasStates().currentStateName(), GetParam().settingsOpen);
    EXPECT_EQ(menu.state, menuState::config);
    EXPECT_FALSE(menu.HOME->activeSelf()) << "the home page is switched off after the move";
    EXPECT_TRUE(OnScreen(*menu.SETTINGS));
    for (const Ref<Button>& b : menu.SettingsButtons()) EXPECT_TRUE(OnScreen(b->gameObject())) << b->gameObject().name();

    Click(menu.optionsBack);
    StepSeconds(0.8f);
    // Works only if leaving the settings switched the home page on again, as the missions button
    // sits there.
    Click(menu.missions);
    StepSeconds(0.8f);
    EXPECT_EQ(CanvasStates().currentStateName(), GetParam().missionsOpen);
    EXPECT_TRUE(OnScreen(*menu.MISSIONS));
    EXPECT_TRUE(OnScreen(menu.missionsAdButton->gameObject()));
    EXPECT_TRUE(OnScreen(menu.missionsMenu->gameObject()));
}

TEST_F(MainMenuWorld, TheStatisticsListScrollsToItsLastRowAndReopensAtTheTop) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch({1080, 2160});
    MenuManager& menu = Menu();
    Click(menu.options);
    StepSeconds(0.8f);
    Click(menu.stats);
    StepSeconds(1.5f);
    // The parent of the scrolled content is the window it is seen through; its rectangle stays put
    // while the content moves.
    GameObject& list = *menu.statsContent->parent();
    const RectF view = RectTransform::Of(list).screenRect();
    RectTransform& lastRow = RectTransform::Of(StatisticsRenderer::instance->stats.back()->gameObject());
    // Guards the test itself: if all rows fitted, the check after the drag would pass without any
    // scrolling.
    ASSERT_GT(lastRow.screenRect().yMax(), view.yMax() + 1.0f) << "this shape must not fit the rows, or nothing shows";

    // A finger drags the list up (y from the bottom of the screen grows upward).
    const Vector2 c = view.center();
    // Rectangles measure y downward and the finger upward, so the centre is flipped first. On a
    // screen 2160 tall with the centre 1000 from the top, the finger goes from 1010 to 1410, 400
    // pixels up.
    Swipe({c.x, Screen::height() - c.y - 150}, {c.x, Screen::height() - c.y + 250}, 12);
    StepSeconds(1.0f);
    EXPECT_LE(lastRow.screenRect().yMax(), view.yMax() + 1.0f) << "the last row was dragged into view";

    Back();
    StepSeconds(1.5f);
    Click(menu.stats);
    StepSeconds(0.5f);
    // The drag had moved the content away from zero, so this shows that opening the page resets
    // it.
    EXPECT_NEAR(RectTransform::Of(*menu.statsContent).anchoredPosition().y, 0.0f, 0.5f) << "a new visit starts at the top";
}

// The logo rises on screens wider than the design's (1.65 tall to 1 wide); the credits come down on taller
// ones. A window resized to a shape shows the menu as a launch at that shape does.
class MenuFit : public MainMenuShapes {
protected:
    // Expects the home page at rest and comes back to it at the end, so a test can call it twice.
    // The expected places depend on the current screen size alone, not on an earlier fit.
    void ExpectLogoAndCreditsFitTheScreen() {
        MenuManager& menu = Menu();
        const float r = float(Screen::height()) / float(Screen::width());
        GameObject* logo = menu.HOME->FindChild("GameLogo");
        ASSERT_NE(logo->GetComponent<LogoCenterer>(), nullptr);
        constexpr float kPlacedBelowTheTop = 230.0f;
        // At 1536 x 2048 r is 1.333, so the logo rises by 0.317 times offsetSize. At 1080 x 1920 r
        // is 1.778, the difference is negative and the logo stays 230 below the top.
        EXPECT_NEAR(RectTransform::Of(*logo).anchoredPosition().y + kPlacedBelowTheTop,
                    std::max(0.0f, 1.65f - r) * logo->GetComponent<LogoCenterer>()->offsetSize, 0.01f);

        Click(menu.options);
        StepSeconds(0.8f);
        Click(menu.credits);
        StepSeconds(0.8f);
        GameObject* area = menu.CREDITS->FindChild("CreditsArea");
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->GetComponent<CreditsCenterer>(), nullptr);
        // At 1080 x 2160 r is 2, which gives 0.35 * -600 = -210. At 1536 x 2048 the product is
        // about +190, and the minimum holds the area at 0.
        EXPECT_NEAR(RectTransform::Of(*area).offsetMax().y, std::min(0.0f, (r - 1.65f) * -600.0f), 0.05f);
        EXPECT_TRUE(OnScreen(*area->FindChild("CreditsCard")));
        // Two presses for two levels: from the credits to the settings, then from there to the
        // home page.
        Back();
        StepSeconds(0.8f);
        Back();
        StepSeconds(0.8f);
    }
};

TEST_P(MenuFit, TheLogoAndTheCreditsFitTheScreenShape) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch(GetParam().shape);
    ExpectLogoAndCreditsFitTheScreen();
}

TEST_P(MenuFit, AResizedScreenFitsThemAsALaunchAtItsShape) {
    Prefs::SetInt("TutorialLaunched", 1);
    // From the most different shape of the four, with the credits already fitted to it once.
    const PhoneShape from = GetParam().shape.width == 1536 ? PhoneShape{1080, 2160} : PhoneShape{1536, 2048};
    Launch(from);
    ExpectLogoAndCreditsFitTheScreen();
    engine().SetScreenSize(GetParam().shape.width, GetParam().shape.height);
    // Lets the new size reach the layout before anything is measured.
    Step(2);
    // The first visit has already moved the credits, so a fit that added to the old offset would
    // fail here. Going from 1080 x 2160 to 1536 x 2048, the top edge has to return from -210 to 0.
    ExpectLogoAndCreditsFitTheScreen();
}

// Three shapes share the ordinary moves; 1536 x 2048 is 4:3 and has states of its own. Both suites
// below use this list, so a new shape is tested for the page moves and for the fit.
const auto kShapeCases =
    ::testing::Values(ShapeCase{{1080, 1920}, "settings_open", "missions_open"},
                      ShapeCase{{1080, 2160}, "settings_open", "missions_open"},
                      ShapeCase{{1200, 2000}, "settings_open", "missions_open"},
                      ShapeCase{{1536, 2048}, "settings4:3_open", "missions4:3_open"});
// Describe's text becomes part of the test's name, so it has to differ for each shape and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Phones, MainMenuShapes, kShapeCases, [](const auto& info) { return Describe(info.param.shape); });
INSTANTIATE_TEST_SUITE_P(Phones, MenuFit, kShapeCases, [](const auto& info) { return Describe(info.param.shape); });

TEST_F(MainMenuWorld, ChangingTheLanguageRelabelsThePageAndTheMissionsAtOnce) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    MenuManager& menu = Menu();
    Click(menu.options);
    StepSeconds(0.8f);
    // The reference stays good through the change of language, because the page is relabelled in
    // place and not rebuilt.
    Text& title = *menu.SETTINGS->FindChild("Title/TitleText")->GetComponent<Text>();
    EXPECT_EQ(title.text, "Settings");
    Click(menu.languageButton);
    StepSeconds(0.4f);
    ASSERT_EQ(PanelState(menu.languagePanel), "In");
    Click(menu.languagePanelButtons[1]);  // Spanish
    // Checked without waiting for the chooser to close, so the new texts must not depend on the
    // end of that move. The same index 1 picks the button, the language and the mission's
    // description.
    EXPECT_EQ(title.text, "Ajustes");
    EXPECT_EQ(LocalizationManager::instance->getActualLanguageInt(), 1);
    EXPECT_EQ(ProgressManager::Instance().progress.Language, "spanish");
    // The slot holds just the mission's ID and its labels; the texts in all languages come from
    // the mission found by that ID.
    const Mission* shown = menu.mm->MissionSearch(menu.mm->Miss1->ID);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(menu.mm->Miss1->description->text, shown->Descriptions[1]);
    // Were the two descriptions equal, a label left in the old language would pass the check
    // above.
    EXPECT_NE(shown->Descriptions[1], shown->Descriptions[0]);
    // The chooser closed; the flag on the language button shows the new language.
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.languagePanel), "Hidden");
    EXPECT_TRUE(menu.stats->interactable);
}

TEST_F(MainMenuWorld, MutedMusicStaysMutedThroughAMatchAndTheMenuShowsIt) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    Click(Menu().options);
    StepSeconds(0.8f);
    Click(Menu().muteMusic);
    EXPECT_TRUE(AudioManager::instance->getMuteMusic());
    // Music and effects are muted separately: the effects button must keep its "on" face while the
    // music's changes.
    EXPECT_EQ(Menu().muteMusicImage->sprite, Menu().MusicOffButton);
    EXPECT_EQ(Menu().muteSFXImage->sprite, Menu().SFXOnButton);
    // The icons are compared at once, but the ON and OFF faces are given a frame to follow.
    Step();
    EXPECT_EQ(StateOf(*Menu().muteMusic), "OFF");
    EXPECT_EQ(StateOf(*Menu().muteSFX), "ON");
    Back();
    StepSeconds(0.8f);
    Click(Menu().play);
    ReturnFromMatch();
    // Asked of the audio manager and of the rebuilt menu, since either could have lost the choice
    // on the way through the match.
    EXPECT_TRUE(AudioManager::instance->getMuteMusic());
    EXPECT_EQ(Menu().muteMusicImage->sprite, Menu().MusicOffButton);
    EXPECT_EQ(Menu().muteSFXImage->sprite, Menu().SFXOnButton);
    Click(Menu().options);
    StepSeconds(0.8f);
    EXPECT_EQ(StateOf(*Menu().muteMusic), "OFF") << "a new menu reads the kept mute";
}

TEST_F(MainMenuWorld, ReturningFromAMatchShowsTheNewCoinsMissionsAndStatistics) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    Click(Menu().play);
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
    // Written during the match, after the old menu has gone, so the values can reach the screen
    // only through the menu that starts next.
    GameProgress& record = ProgressManager::Instance().progress;
    record.Coins = 1234;
    record.Stats_GamesPlayed = 7;
    record.Mission1Progress = 1;
    ReturnFromMatch();
    EXPECT_EQ(Get("Coins").GetComponent<Text>()->text, "1234");
    // Compares the leading character alone and leaves the rest of the progress label free.
    EXPECT_EQ(Menu().mm->Miss1->progress->text.substr(0, 1), "1");

    Click(Menu().options);
    StepSeconds(0.8f);
    Click(Menu().stats);
    StepSeconds(0.8f);
    ASSERT_TRUE(StatisticsRenderer::instance);
    EXPECT_EQ(StatisticsRenderer::instance->stats[0]->value->text, "7");
}

TEST_F(MainMenuWorld, EveryButtonAnswersAndTheBackKeyWalksBackToTheHomePage) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    MenuManager& menu = Menu();
    std::vector<std::string> opened;
    // Notes the address in place of opening it, so the test can show that no page was sent out of
    // the game. The lambda refers to the local `opened` and is set on this menu only; the menus
    // built later in the test do not have it.
    menu.openURL = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // Long enough for a page's move; the smaller panels are given 0.4 seconds instead.
    auto settle = [this] { StepSeconds(0.8f); };

    // Settings, and from there statistics and credits, each left by the back key.
    Click(menu.options);
    settle();
    ASSERT_EQ(menu.state, menuState::config);
    Click(menu.stats);
    settle();
    EXPECT_EQ(menu.state, menuState::stats);
    EXPECT_TRUE(OnScreen(*menu.STATS));
    Back();
    settle();
    EXPECT_EQ(menu.state, menuState::config);
    Click(menu.credits);
    settle();
    EXPECT_EQ(menu.state, menuState::credits);
    EXPECT_TRUE(OnScreen(*menu.CREDITS));
    // The credits page is left by its own button here, so the settings page is reached again both
    // by the key and by a tap.
    Click(menu.backCredits);
    settle();
    EXPECT_EQ(menu.state, menuState::config);
    EXPECT_TRUE(menu.stats->interactable);

    // The sign-in offer from the settings page, closed by the back key without leaving the page.
    Click(menu.signIn);
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.connectPanel), "In");
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.connectPanel), "Hidden");
    EXPECT_EQ(menu.state, menuState::config);
    // The language chooser likewise.
    Click(menu.languageButton);
    StepSeconds(0.4f);
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.languagePanel), "Hidden");
    EXPECT_EQ(menu.state, menuState::config);

    // The games service's screens and the privacy text open over the page; the back key closes each
    // and leaves the page as it was. This build has no rate or follow address: no such buttons.
    EXPECT_FALSE(menu.twitterButton);
    EXPECT_FALSE(menu.googlePlayButton);
    for (const Ref<Button>& button : {menu.achievements, menu.leaderboard, menu.privacyPolicy}) {
        Click(button);
        ASSERT_TRUE(ServiceScreens::instance && ServiceScreens::instance->isOpen()) << button->gameObject().name();
        Back();
        // One frame is enough here, as these screens have no closing move to wait for.
        Step();
        EXPECT_FALSE(ServiceScreens::instance->isOpen());
        EXPECT_EQ(menu.state, menuState::config);
    }
    // Holds after all three buttons: the two service screens and the privacy text are shown inside
    // the game.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");

    Back();
    settle();
    EXPECT_EQ(menu.state, menuState::main);
    EXPECT_TRUE(menu.HOME->activeSelf());
    EXPECT_FALSE(menu.SETTINGS->activeSelf());

    // Missions: the refresh offer, paid by the house reward card.
    Click(menu.missions);
    settle();
    ASSERT_EQ(menu.state, menuState::missions);
    Click(menu.missionsAdButton);
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.missionAdPanel), "In");
    Back();
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.missionAdPanel), "Hidden");
    EXPECT_EQ(menu.state, menuState::missions) << "the back key only closed the offer";
    Click(menu.missionsAdButton);
    StepSeconds(0.4f);
    Click(menu.adYesButton);
    ASSERT_TRUE(HouseRewardCard::instance && HouseRewardCard::instance->IsOpen());
    // The waiting time is read from the card itself, so the test follows a change of its length.
    // The extra 0.1 seconds carries it past the end, after which collecting pays out the refresh.
    StepSeconds(HouseRewardCard::instance->seconds + 0.1f);
    Click(HouseRewardCard::instance->collectButton);
    EXPECT_EQ(ProgressManager::Instance().progress.MissionRefresh, 1);
    StepSeconds(0.4f);
    // Used up: the notice instead of the offer.
    Click(menu.missionsAdButton);
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.refreshedAdPanel), "In");
    // Closing the notice is needed before the page's own menu button is tapped.
    Click(menu.refreshedYesButton);
    StepSeconds(0.4f);
    EXPECT_EQ(PanelState(menu.refreshedAdPanel), "Hidden");
    Click(menu.missionsMenu);
    settle();
    EXPECT_EQ(menu.state, menuState::main);

    // The album, the pack shop and the shop: their back keys return here.
    Click(menu.album);
    ASSERT_TRUE(StepUntil([] { return InScene("Album"); }));
    StepSeconds(1.0f);
    Back();
    // `menu` refers to the scene that was left, so from here on the buttons are taken from Menu()
    // after each return.
    ASSERT_TRUE(StepUntil(InMenu));
    Settle();
    Click(Menu().packs);  // the menu came back as a new scene
    ASSERT_TRUE(StepUntil([] { return InScene("Packs"); }));
    StepSeconds(1.5f);
    Back();
    ASSERT_TRUE(StepUntil(InMenu));
    Settle();
    Click(Menu().shop);  // the menu came back as a new scene
    ASSERT_TRUE(StepUntil([] { return InScene("Shop"); }));
    StepSeconds(1.5f);
    EXPECT_EQ(Get("Coins").GetComponent<Text>()->text,
              std::to_string(ProgressManager::Instance().progress.Coins));
    Back();
    ASSERT_TRUE(StepUntil(InMenu));
}

TEST_F(MainMenuWorld, TheMenuBackgroundLastsAcrossScenesAndStaysOutOfTheMatchView) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    ASSERT_TRUE(BackgroundBackgroundManager::instance);
    // Kept to compare addresses: a background that was destroyed and built again would normally be
    // another object, even with the same look.
    const BackgroundBackgroundManager* first = BackgroundBackgroundManager::instance.get();
    // A copy of the name, so later changes to the background's skin cannot alter what the match is
    // compared with.
    const std::string menuTheme = first->levelSkin.LevelName;
    EXPECT_FALSE(menuTheme.empty());
    Click(Menu().play);
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(GameManager::instance->_levelSkin.LevelName, menuTheme) << "the match draws another theme";
    GameManager::instance->LoadMainMenu();
    ASSERT_TRUE(StepUntil(InMenu));
    // The check is made after a full round trip, because both the match and the second menu are
    // chances to create another background.
    EXPECT_EQ(BackgroundBackgroundManager::instance.get(), first) << "one background for the whole run";
}

class MainMenuScreens : public MainMenuWorld, public ::testing::WithParamInterface<PhoneShape> {
protected:
    // Draws a single frame and takes the renderer out again, so the moves between pages run
    // undrawn. The picture is saved from that last drawn frame, in a file named after the page and
    // the screen shape, so the shapes do not overwrite each other.
    void Shoot(const std::string& page) {
        renderer->Install(engine());
        Step();
        engine().SetRenderer({});
        ASSERT_TRUE(renderer->SavePng((Output() / ("menu_" + page + "_" + Describe(GetParam()) + ".png")).string()));
    }
};

TEST_P(MainMenuScreens, HomeSettingsMissionsAndStatisticsPagesLookFinished) {
    Prefs::SetInt("TutorialLaunched", 1);
    // Filled in before Launch, so the statistics page has figures to show when it is opened.
    ProgressManager::Instance().progress.Stats_GamesPlayed = 12;
    ProgressManager::Instance().progress.Stats_GameTime = 3725;
    Launch(GetParam(), true, true);
    MenuManager& menu = Menu();
    Shoot("home");
    Click(menu.options);
    StepSeconds(0.8f);
    Shoot("settings");
    Click(menu.stats);
    StepSeconds(0.8f);
    Shoot("statistics");
    // The saved pictures are compared with nothing; what can fail here, apart from saving, are
    // these checks for empty texts and for slots outside the screen.
    for (const Ref<StatisticInfo>& row : StatisticsRenderer::instance->stats) EXPECT_FALSE(row->value->text.empty());
    Back();
    StepSeconds(0.8f);
    Back();
    StepSeconds(0.8f);
    Click(menu.missions);
    StepSeconds(0.8f);
    Shoot("missions");
    for (const Ref<MissionSet>& slot : {menu.mm->Miss1, menu.mm->Miss2, menu.mm->Miss3}) {
        EXPECT_FALSE(slot->description->text.empty());
        EXPECT_TRUE(OnScreen(slot->gameObject()));
    }
}

// One tall shape and the 4:3 one, which between them cover both sets of page moves.
INSTANTIATE_TEST_SUITE_P(Phones, MainMenuScreens,
                         ::testing::Values(PhoneShape{1080, 1920}, PhoneShape{1536, 2048}),
                         [](const auto& info) { return Describe(info.param); });

TEST_F(MainMenuWorld, TheSettingsToggleReducesMotionAndTheChoiceIsReadBackAtLaunch) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    MenuManager& menu = Menu();
    Click(menu.options);
    StepSeconds(0.8f);
    ASSERT_TRUE(menu.reduceMotion);
    // Reduced motion must be off at the start, or the first tap would switch it off and turn the
    // expectations round.
    EXPECT_FALSE(ReduceMotion::On());
    EXPECT_EQ(StateOf(*menu.reduceMotion), "OFF");

    Click(menu.reduceMotion);
    EXPECT_TRUE(ReduceMotion::On());
    EXPECT_EQ(StateOf(*menu.reduceMotion), "ON") << "the face shows the choice";
    // Reads the preferences again, so a choice that lived in memory alone would be lost here.
    Prefs::Reload();
    EXPECT_TRUE(ReduceMotion::On()) << "written to the preference file";

    Click(menu.reduceMotion);
    EXPECT_FALSE(ReduceMotion::On());
    EXPECT_EQ(StateOf(*menu.reduceMotion), "OFF");
    // Switching off has to be written as well; otherwise the reload would bring back the earlier
    // "on".
    Prefs::Reload();
    EXPECT_FALSE(ReduceMotion::On());
}

// The figure by the logo is the character the next match will use; in random mode the stickers take
// turns under a "Random" tag.
TEST_F(MainMenuWorld, TheHomeFigureIsTheNextMatchsCharacterOrARandomSlideshow) {
    // Each pass runs in a world of its own; SCOPED_TRACE adds the mode to failure messages, since
    // both passes share the same lines.
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random mode" : "a chosen character");
        Prefs::SetInt("TutorialLaunched", 1);
        Prefs::SetInt("RandomCharacter", random ? 1 : 0);
        Launch();
        ASSERT_TRUE(Characters::instance);
        Characters& roster = *Characters::instance;
        // With the roster unlocked the chosen character can be used, and the random mode has more
        // than one sticker to show.
        for (const Skin& skin : roster.CharactersArray) roster.UnlockCharacter(skin.codeName);
        // at() throws if the roster has fewer than six entries, so a short list stops the test
        // instead of reading past the end.
        const std::string chosen = roster.CharactersInOrder.at(5);
        roster.setSelectedCharacter(chosen);
        // The selection was made after the first menu had been built, so a new menu is needed to
        // pick it up.
        LoadScene("MainMenu");  // the menu as a return from the album builds it
        ASSERT_TRUE(StepUntil(InMenu));
        const Image& figure = *Get("Slideshow").GetComponent<Image>();
        std::set<const Sprite*> shown;
        // Samples the figure once a second for ten seconds. The set keeps different sprites only:
        // one entry means it stood still, and more than two means at least three characters took a
        // turn.
        for (int i = 0; i < 10; ++i) {
            StepSeconds(1.0f);
            shown.insert(figure.sprite.get());
        }
        // The tag exists in both modes; what differs is whether it is active.
        GameObject* tag = Get("GameLogo").FindChild("Halo")->FindChild("RandomTag");
        ASSERT_NE(tag, nullptr);
        if (random) {
            EXPECT_GT(shown.size(), 2u) << "the stickers take turns";
            EXPECT_TRUE(tag->activeInHierarchy());
        } else {
            ASSERT_EQ(shown.size(), 1u) << "one character, standing still";
            EXPECT_EQ(*shown.begin(), roster.CharactersDatabase.find(chosen)->second->mainSprite.get());
            EXPECT_FALSE(tag->activeInHierarchy());
        }
        // Gives the second pass a fresh world. After the last pass it leaves one standing for the
        // framework's own TearDown to close.
        TearDown();
        SetUp();
    }
}

TEST_F(MainMenuWorld, WithReducedMotionALockedButtonHoldsStillButStillShowsTheHint) {
    // Declared before Launch so the menu starts with reduced motion, and kept alive until the test
    // ends. The tutorial flag is not set, which is what keeps the album locked.
    ReducedMotion reduced;
    Launch();
    MenuManager& menu = Menu();
    RectTransform& album = RectTransform::Of(menu.album->gameObject());
    const Vector2 rest = album.anchoredPosition();
    Click(menu.album);
    for (int i = 0; i < 30; ++i) {
        Step();
        // Checked in every frame, since an ordinary shake also ends at the resting place and would
        // pass a single check at the end.
        ASSERT_EQ(album.anchoredPosition(), rest) << "frame " << i;
    }
    EXPECT_TRUE(menu.lockedHint->activeSelf());
}

}  // namespace
}  // namespace tw::test
