#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "frontend/AudioManager.h"
#include "frontend/MenuManager.h"
#include "frontend/SceneLoader.h"
#include "frontend/SceneTransition.h"
#include "run/GameManager.h"
#include "run/PlayerController.h"
#include "save/ProgressManager.h"
#include "services/GamesServiceBackend.h"
#include "MenuWorld.h"
#include "words/LocalizationManager.h"

namespace tw::test {
namespace {

/// A launch from the loading screen to the settled menu, then played only by taps and keys.
class MenuJourney : public MenuWorld {
protected:
    using MenuWorld::Click;
    void Click(const std::string& name) { Tap(TouchPointOf(name)); }

    PlayerController& Player() { return *Get("Player").GetComponent<PlayerController>(); }
    void Land() {
        for (int i = 0; i < 120 && Player().moving; ++i) Step();
        Step();
    }
    /// In a match that has just opened: a few right moves.
    void Climb(int moves) {
        StepSeconds(1.05f);  // the top bar slides in before touches count
        for (int i = 0; i < moves; ++i) {
            Gesture(Player().keyToPress);
            Land();
        }
    }
    void Die() {
        Gesture(Player().keyToPress == kMoveWalk ? kMoveJump : kMoveWalk);
        StepSeconds(2.6f);
    }
    /// The curtain of the scene in front of the player has gone off the screen.
    static bool CurtainCleared() {
        SceneTransition* curtain = SceneLoader::FindSceneTransition();
        return curtain && curtain->GetComponent<Animator>()->IsInState("Hidden");
    }
};

// A player who has played on an earlier launch meets the sign-in offer after a failed sign-in, and
// declines it.
TEST_F(MenuJourney, DecliningTheSignInOfferAfterAPlayedMatchLeavesTheHomeButtonsUsable) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch({1080, 1920}, false);
    MenuManager& menu = Menu();
    ASSERT_EQ(menu.connectPanel->GetComponent<Animator>()->currentStateName(), "In");
    StepSeconds(0.4f);
    Click(menu.connectNoButton);
    StepSeconds(0.5f);
    ASSERT_EQ(Prefs::GetInt("Connects"), 2);
    // The buttons show their unlocked looks, so they must answer as well.
    ASSERT_NE(menu.options->GetComponent<Image>()->sprite, menu.disabledSettings);
    for (const Ref<Button>& b : menu.HomeButtons()) EXPECT_TRUE(b->interactable) << b->gameObject().name();
    Click(menu.options);
    StepSeconds(0.8f);
    EXPECT_EQ(menu.state, menuState::config) << "the settings button does nothing after the offer";
}

// The match's album button opens the album, with the menu music.
TEST_F(MenuJourney, TheMatchAlbumButtonOpensTheAlbumWithTheMenuMusic) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    Click(Menu().play);
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
    AudioManager& audio = *AudioManager::instance;
    ASSERT_TRUE(StepUntil([&] { return audio.juke->clip == audio.GameMusic; }));
    Climb(2);
    Die();
    Click("AlbumButton");
    ASSERT_TRUE(StepUntil([] { return InScene("Album"); }));
    EXPECT_TRUE(StepUntil([&] { return audio.juke->clip == audio.MainMenuMusic; }));
}

// launch -> menu -> play -> game over -> home -> play -> pause -> home, twice round, all by taps.
TEST_F(MenuJourney, PlayingFromTheMenuAndComingBackByEveryWayLeavesAWorkingMenu) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click(Menu().play);
        ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
        Climb(3);
        Die();
        Click("HomeButton");
        ASSERT_TRUE(StepUntil(InMenu)) << "game over -> home";
        ASSERT_TRUE(StepUntil(CurtainCleared, 120)) << "the curtain hangs over the menu";
        StepSeconds(1.0f);

        Click(Menu().play);
        ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
        Climb(2);
        Click("PauseButton");
        StepSeconds(0.8f);
        ASSERT_TRUE(GameManager::instance && GameManager::instance->Paused);
        Click("HomeButton");
        ASSERT_TRUE(StepUntil(InMenu)) << "pause -> home";
        ASSERT_TRUE(StepUntil(CurtainCleared, 120)) << "the curtain hangs over the menu";
        StepSeconds(1.0f);

        MenuManager& menu = Menu();
        Click(menu.options);
        StepSeconds(0.8f);
        EXPECT_EQ(menu.state, menuState::config);
        PressKey(KeyCode::Escape);
        StepSeconds(0.8f);
        EXPECT_EQ(menu.state, menuState::main);
        EXPECT_TRUE(menu.HOME->activeSelf());
    }
}

// An eager double tap on play must not leave the player stuck behind a curtain or in a broken scene.
TEST_F(MenuJourney, ADoubleTapOnPlayOpensOneWorkingMatch) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    Click(Menu().play);
    Click(Menu().play);
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
    ASSERT_TRUE(StepUntil(CurtainCleared, 120));
    Climb(2);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->score, 2);
    GameManager::instance->LoadMainMenu();
    ASSERT_TRUE(StepUntil(InMenu));
    ASSERT_TRUE(StepUntil(CurtainCleared, 120));
}

// The first launch: the first play is the tutorial, and coming back from it lifts the lock; the
// next play is a match.
TEST_F(MenuJourney, TheFirstPlayLiftsTheFirstLaunchLock) {
    Launch();
    ASSERT_FALSE(Menu().options->interactable);
    Click(Menu().play);
    ASSERT_TRUE(StepUntil([] { return InScene("Tutorial"); }));
    ASSERT_TRUE(GameManager::instance);
    GameManager::instance->LoadMainMenu();
    ASSERT_TRUE(StepUntil(InMenu));
    StepSeconds(1.5f);
    MenuManager& menu = Menu();
    for (const Ref<Button>& b : menu.HomeButtons()) EXPECT_TRUE(b->interactable) << b->gameObject().name();
    EXPECT_NE(menu.options->GetComponent<Image>()->sprite, menu.disabledSettings);
    Click(menu.play);
    ASSERT_TRUE(StepUntil([] { return InScene("Game"); }));
}

// A player who reads Spanish opens the credits: no English sentence may be left on the card.
TEST_F(MenuJourney, TheCreditsPageIsReadInTheChosenLanguage) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch();
    MenuManager& menu = Menu();
    menu.CREDITS->SetActive(true);
    Step();
    std::vector<std::pair<Text*, std::string>> english;
    for (Text* label : Get("CreditsCard").GetComponentsInChildren<Text>(true))
        english.emplace_back(label, label->text);
    menu.CREDITS->SetActive(false);

    Click(menu.options);
    StepSeconds(0.8f);
    Click(menu.languageButton);
    StepSeconds(0.4f);
    Click(menu.languagePanelButtons[1]);  // Spanish
    StepSeconds(0.4f);
    Click(menu.credits);
    StepSeconds(0.8f);
    ASSERT_EQ(menu.state, menuState::credits);
    for (const auto& [label, text] : english)
        EXPECT_NE(label->text, text) << label->gameObject().name() << " stays in English";
}

/// Every label of every page and panel of the menu, in every language, at every phone shape, fits its
/// box (a best-fit label at its smallest size included).
class MenuLabelsFit : public MenuJourney, public ::testing::WithParamInterface<PhoneShape> {};

TEST_P(MenuLabelsFit, NoMenuLabelOverflowsInAnyLanguage) {
    Prefs::SetInt("TutorialLaunched", 1);
    GamesServiceBackend::Install(std::make_shared<FixedGamesService>(true));
    OpenScene("Loading", GetParam(), false);
    ASSERT_TRUE(StepUntil(InMenu));
    StepSeconds(1.5f);
    MenuManager& menu = Menu();
    for (const Ref<GameObject>& page : {menu.HOME, menu.SETTINGS, menu.STATS, menu.MISSIONS, menu.CREDITS})
        page->SetActive(true);
    for (int language = 0; language < 6; ++language) {
        menu.changeLanguage(language);
        Step();
        for (Text* label : Get("Canvas").GetComponentsInChildren<Text>(true)) {
            if (label->text.empty()) continue;
            EXPECT_TRUE(label->Layout().fits)
                << "language " << language << ": " << label->gameObject().name() << " \"" << label->text << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, MenuLabelsFit, ::testing::ValuesIn(kPhoneShapes), ShapeName);

}  // namespace
}  // namespace tw::test
