// The menu's small panels over the pages (exit, language, sign-in, missions advert) and the moves of
// their buttons.
#include "frontend/MenuManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace tw {

// The animation and the button routine start together; the routine's wait keeps the answers locked
// while the panel moves.
void MenuManager::exitGamePanel(bool v) {
    FirePanel(exitPanel, v);
    if (v)
        StartPanelRoutine("toggleExitButtonsIn", toggleExitButtonsIn());
    else
        StartPanelRoutine("toggleExitButtonsOut", toggleExitButtonsOut());
}

void MenuManager::toggleLanguagePanel(bool v) {
    // The flag changes at once, ahead of the buttons, which follow only after kPanelButtonsDelay.
    languagePanelShow = v;
    FirePanel(languagePanel, v);
    if (v)
        StartPanelRoutine("toggleLanguageButtonsIn", toggleLanguageButtonsIn());
    else
        StartPanelRoutine("toggleLanguageButtonsOut", toggleLanguageButtonsOut());
}

// NeverPlayed() is asked as the panel closes and its answer is handed to the routine, so a change
// during the wait does not alter which buttons come back.
void MenuManager::toggleConnectPanel(bool v) {
    connectPanelShow = v;
    FirePanel(connectPanel, v);
    if (v)
        StartPanelRoutine("toggleConnectButtonsIn", toggleConnectButtonsIn());
    else
        StartPanelRoutine("toggleConnectButtonsOut",
                          toggleConnectButtonsOut(NeverPlayed()));
}

void MenuManager::toggleAdPanel(bool v) {
    adPanelShow = v;
    FirePanel(missionAdPanel, v);
    if (v)
        StartPanelRoutine("toggleMissionAdButtonsIn", toggleMissionAdButtonsIn());
    else
        StartPanelRoutine("toggleMissionAdButtonsOut", toggleMissionAdButtonsOut());
}

void MenuManager::toggleAlreadyRefreshedPanel(bool v) {
    missionsAlreadyRefreshedShow = v;
    FirePanel(refreshedAdPanel, v);
    if (v)
        StartPanelRoutine("toggleRefreshedMissionAdButtonsIn", toggleRefreshedMissionAdButtonsIn());
    else
        StartPanelRoutine("toggleRefreshedMissionAdButtonsOut", toggleRefreshedMissionAdButtonsOut());
}

// The page behind is locked before the wait and the answers are freed after it, so neither set
// takes a press during the delay. The other In routines keep the same order.
Routine MenuManager::toggleExitButtonsIn() {
    SetInteractable(HomeButtons(), false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(exitYesButton, true);
    SetInteractable(exitNoButton, true);
}

// The mirror of the In routine: the answers lock first, and home is freed only after the wait, so
// a second press cannot reach an answer while the panel leaves.
Routine MenuManager::toggleExitButtonsOut() {
    SetInteractable(exitYesButton, false);
    SetInteractable(exitNoButton, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(HomeButtons(), true);
    exitPanelShown = true;
}

Routine MenuManager::toggleConnectButtonsIn() {
    SetInteractable(HomeButtons(), false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(connectYesButton, true);
    SetInteractable(connectNoButton, true);
}

// With tutorial true only play is freed, leaving a new player one way on; with false the other
// five home buttons come back too.
Routine MenuManager::toggleConnectButtonsOut(bool tutorial) {
    SetInteractable(connectYesButton, false);
    SetInteractable(connectNoButton, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(play, true);
    if (!tutorial)
        for (const Ref<Button>& b : {packs, album, options, missions, shop}) SetInteractable(b, true);
}

// This panel lies over settings, not home, so it is the settings buttons that are locked here and
// freed by the Out routine.
Routine MenuManager::toggleLanguageButtonsIn() {
    SetInteractable(SettingsButtons(), false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(languagePanelButtons, true);
}

Routine MenuManager::toggleLanguageButtonsOut() {
    SetInteractable(languagePanelButtons, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(SettingsButtons(), true);
}

// Does the same swap as toggleButtonsCredits(true), but with a wait between locking settings and
// freeing the back button.
Routine MenuManager::toggleCreditsButtonsIn() {
    SetInteractable(SettingsButtons(), false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(backCredits, true);
}

Routine MenuManager::toggleCreditsButtonsOut() {
    SetInteractable(backCredits, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(SettingsButtons(), true);
}

Routine MenuManager::toggleMissionAdButtonsIn() {
    SetInteractable(missionsAdButton, false);
    SetInteractable(missionsMenu, false);
    // Raised before the wait and lowered only at the end of the Out routine, so it spans both
    // animations. On closing, adPanelShow is already false while this stays true for another
    // kPanelButtonsDelay.
    refreshPanel = true;
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(adYesButton, true);
    SetInteractable(adNoButton, true);
}

Routine MenuManager::toggleMissionAdButtonsOut() {
    SetInteractable(adYesButton, false);
    SetInteractable(adNoButton, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(missionsAdButton, true);
    SetInteractable(missionsMenu, true);
    // Lowered last, once the missions buttons are live again, so a reader that sees false finds
    // the page usable.
    refreshPanel = false;
}

// Follows the advert panel's pattern with a single answer to free, and with alreadyRefreshPanel as
// the flag that spans opening and closing.
Routine MenuManager::toggleRefreshedMissionAdButtonsIn() {
    SetInteractable(missionsAdButton, false);
    SetInteractable(missionsMenu, false);
    alreadyRefreshPanel = true;
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(refreshedYesButton, true);
}

Routine MenuManager::toggleRefreshedMissionAdButtonsOut() {
    SetInteractable(refreshedYesButton, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(missionsAdButton, true);
    SetInteractable(missionsMenu, true);
    alreadyRefreshPanel = false;
}

}  // namespace tw
