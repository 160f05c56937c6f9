// The menu's pages: which one is up, the moves between them and the buttons each leaves live.
#include "frontend/MenuManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "progression/MissionManager.h"
#include "progression/StatisticsRenderer.h"

namespace tw {

// The argument names the page being left: 0 for missions, 1 for settings; with other values no
// page is scheduled to go off. Home comes on at once and the old page stays active for
// kPageSwitchDelay, so both are up during the change. The name given to Invoke must match the one
// CancelInvoke uses in the turnOn methods, or a quick return could not drop the pending turn-off.
void MenuManager::mainState(int i) {
    state = menuState::main;
    turnOnHome();
    if (i == 0) Invoke("turnOffMissions", kPageSwitchDelay);
    if (i == 1) Invoke("turnOffSettings", kPageSwitchDelay);
}

// The page being left is fixed as settings, so opening stats from another page would need a
// selector like configState's.
void MenuManager::statsState() {
    state = menuState::stats;
    Invoke("turnOffSettings", kPageSwitchDelay);
    turnOnStats();
}

// Settings has three neighbours, so the caller says which it came from: 0 home, 1 stats, 2
// credits. A wrong number leaves the old page active beneath settings.
void MenuManager::configState(int i) {
    state = menuState::config;
    turnOnSettings();
    if (i == 0) Invoke("turnOffHome", kPageSwitchDelay);
    if (i == 1) Invoke("turnOffStats", kPageSwitchDelay);
    if (i == 2) Invoke("turnOffCredits", kPageSwitchDelay);
}

void MenuManager::missionsState() {
    state = menuState::missions;
    Invoke("turnOffHome", kPageSwitchDelay);
    turnOnMissions();
}

void MenuManager::creditsState() {
    state = menuState::credits;
    Invoke("turnOffSettings", kPageSwitchDelay);
    turnOnCredits();
}

// A page switched on drops its own pending turn-off: a player who comes back within the delay would
// otherwise see the page vanish under the finger.
void MenuManager::turnOnHome() {
    CancelInvoke("turnOffHome");
    SetActive(HOME, true);
}
void MenuManager::turnOffHome() { SetActive(HOME, false); }
void MenuManager::turnOnStats() {
    CancelInvoke("turnOffStats");
    SetActive(STATS, true);
}
void MenuManager::turnOffStats() { SetActive(STATS, false); }
void MenuManager::turnOnSettings() {
    CancelInvoke("turnOffSettings");
    SetActive(SETTINGS, true);
}
void MenuManager::turnOffSettings() { SetActive(SETTINGS, false); }
void MenuManager::turnOnMissions() {
    CancelInvoke("turnOffMissions");
    SetActive(MISSIONS, true);
}
void MenuManager::turnOffMissions() { SetActive(MISSIONS, false); }
void MenuManager::turnOnCredits() {
    CancelInvoke("turnOffCredits");
    SetActive(CREDITS, true);
}
void MenuManager::turnOffCredits() { SetActive(CREDITS, false); }

void MenuManager::statsTrigger(bool v) { FireCanvas(v ? "stats_open" : "stats_close"); }
void MenuManager::creditsTrigger(bool v) { FireCanvas(v ? "credits_open" : "credits_close"); }

// The 4:3 layout has its own pair of triggers, and the screen shape is asked on each call, for
// closing as well as opening.
void MenuManager::settingsTrigger(bool v) {
    if (IsFourThree())
        FireCanvas(v ? "settings4:3_open" : "settings4:3_close");
    else
        FireCanvas(v ? "settings_open" : "settings_close");
}

void MenuManager::missionsTrigger(bool v) {
    if (IsFourThree())
        FireCanvas(v ? "missions4:3_open" : "missions4:3_close");
    else
        FireCanvas(v ? "missions_open" : "missions_close");
}

// True means home is the live page and false means settings is; one group is locked as the other
// is freed.
void MenuManager::toggleButtonsOpts(bool v) {
    SetInteractable(HomeButtons(), v);
    SetInteractable(SettingsButtons(), !v);
}

// True gives the buttons back to settings, false gives them to the stats page.
void MenuManager::toggleButtonsStats(bool v) {
    SetInteractable(SettingsButtons(), v);
    SetInteractable(statsBack, !v);
}

// The sense is the reverse of toggleButtonsStats: true makes the credits page live and locks
// settings. OpenCredits therefore passes true and configMenuFromCredits false.
void MenuManager::toggleButtonsCredits(bool v) {
    SetInteractable(backCredits, v);
    SetInteractable(SettingsButtons(), !v);
}

void MenuManager::toggleButtonsMissions(bool v) {
    SetInteractable(HomeButtons(), v);
    SetInteractable(missionsMenu, !v);
    SetInteractable(missionsAdButton, !v);
}

// Only ever locks. With true, play keeps its present state, which can leave it as the one live
// button of the six; toggleConnectButtonsOut frees the same six.
void MenuManager::offAllButtons(bool t) {
    for (const Ref<Button>& b : {options, missions, shop, album, packs}) SetInteractable(b, false);
    if (!t) SetInteractable(play, false);
}

void MenuManager::mainMenuFromConfig() {
    toggleButtonsOpts(true);
    mainState(1);
    settingsTrigger(false);
    buttonSound();
}

// Argument 1 makes configState retire the stats page after the delay, so the closing animation
// fired here still has a page to play on.
void MenuManager::configMenuFromStats() {
    statsTrigger(false);
    toggleButtonsStats(true);
    configState(1);
    settingsTrigger(true);
    // Pairs with toggleTop(false) in OpenStats, so the list is held at the top again between
    // visits.
    if (StatisticsRenderer::instance) StatisticsRenderer::instance->toggleTop(true);
    buttonSound();
}

void MenuManager::configMenuFromCredits() {
    creditsTrigger(false);
    toggleButtonsCredits(false);
    configState(2);
    settingsTrigger(true);
    buttonSound();
}

void MenuManager::mainMenuFromMissions() {
    missionsTrigger(false);
    toggleButtonsMissions(true);
    mainState(0);
    buttonSound();
}

// false moves the live buttons from home to settings, and configState(0) then schedules home to go
// off.
void MenuManager::OpenSettings() {
    settingsTrigger(true);
    toggleButtonsOpts(false);
    configState(0);
    buttonSound();
}

void MenuManager::OpenStats() {
    statsTrigger(true);
    toggleButtonsStats(false);
    statsState();
    // The rows are filled on every visit (the page has woken now), so a match just played shows.
    if (StatisticsRenderer::instance) {
        StatisticsRenderer::instance->UpdateStats();
        // Opened at the top, then free to scroll: the rows are taller than the list on most screens.
        StatisticsRenderer::instance->toggleTop(false);
    }
    buttonSound();
}

void MenuManager::OpenCredits() {
    creditsTrigger(true);
    toggleButtonsCredits(true);
    creditsState();
    buttonSound();
}

void MenuManager::OpenMissions() {
    missionsTrigger(true);
    toggleButtonsMissions(false);
    missionsState();
    buttonSound();
}

}  // namespace tw
