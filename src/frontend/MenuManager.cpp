#include "frontend/MenuManager.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/Animator.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "frontend/AudioManager.h"
#include "frontend/OutboundLinks.h"
#include "frontend/ReduceMotion.h"
#include "frontend/SceneLoader.h"
#include "progression/MissionManager.h"
#include "progression/StatisticsRenderer.h"
#include "save/ProgressManager.h"
#include "services/AdController.h"
#include "services/AdvertBackend.h"
#include "services/PlayGamesScript.h"
#include "services/ServiceScreens.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

constexpr const char* kTutorialLaunched = "TutorialLaunched";
constexpr const char* kConnects = "Connects";
constexpr const char* kIsConnected = "IsConnected";

std::int32_t UnixSecondsNow() {
    using namespace std::chrono;
    return static_cast<std::int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

void MenuManager::Awake() {
    progressManager = &ProgressManager::Instance();
    // The scene data may point at the glyph on the button's face instead of the face itself.
    if (muteSFX && !muteSFXImage) muteSFXImage = muteSFX->GetComponent<Image>();
    if (muteMusic && !muteMusicImage) muteMusicImage = muteMusic->GetComponent<Image>();
    if (!openURL) openURL = [](const std::string& url) { return Platform::OpenURL(url); };
    if (!rewardedAdReady)
        rewardedAdReady = [] { return AdController::instance && AdController::instance->isRewardeAdReady(); };

    Invokable("turnOnHome", [this] { turnOnHome(); });
    Invokable("turnOffHome", [this] { turnOffHome(); });
    Invokable("turnOnStats", [this] { turnOnStats(); });
    Invokable("turnOffStats", [this] { turnOffStats(); });
    Invokable("turnOnSettings", [this] { turnOnSettings(); });
    Invokable("turnOffSettings", [this] { turnOffSettings(); });
    Invokable("turnOnMissions", [this] { turnOnMissions(); });
    Invokable("turnOffMissions", [this] { turnOffMissions(); });
    Invokable("turnOnCredits", [this] { turnOnCredits(); });
    Invokable("turnOffCredits", [this] { turnOffCredits(); });
    Invokable("hideLockedHint", [this] { SetActive(lockedHint, false); });
}

void MenuManager::Start() {
    if (NeverPlayed()) {
        ShowSprite(album, disabledSprite);
        ShowSprite(packs, disabledSprite);
        ShowSprite(missions, disabledMissions);
        ShowSprite(options, disabledSettings);
        ShowSprite(shop, disabledShop);
        for (const Ref<Button>& b : LockableButtons()) {
            SetInteractable(b, false);
            // The face is greyed by its locked picture; the caption and glyph on it dim as well.
            if (!b) continue;
            const Graphic* face = b->GetComponent<Image>();
            for (Graphic* g : b->gameObject().GetComponentsInChildren<Graphic>(true))
                if (g != face) g->color = Color(disabledColor.r, disabledColor.g, disabledColor.b, g->color.a);
        }
        m_lockedLook = true;
        progressManager->progress.lastTimeStampGameAd = UnixSecondsNow();
        progressManager->SaveProgress(false);
    }

    if (Prefs::GetInt(kConnects) == 0) {
        const int connected = Prefs::GetInt(kIsConnected);
        if (connected == 2)
            toggleConnectPanel(true);
        else if (connected == 1)
            Prefs::SetInt(kConnects, 1);
    }
    Prefs::SetInt(kIsConnected, 0);
    Prefs::Flush();

    if (AudioManager::instance) {
        if (AudioManager::instance->getMuteMusic()) MusicButtonSwitch(true);
        if (AudioManager::instance->getMuteSFX()) SFXButtonSwitch(true);
    }
}

void MenuManager::Update() {
    if (m_missionAdvertPending && !AdvertBackend::Current().IsShowing()) EndMissionAdvert();
    if (m_lockedLook) AnswerLockedPresses();
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    switch (state) {
        case menuState::main:
            if (exitPanelShown) {
                exitGamePanel(true);
                exitPanelShown = false;
            } else if (connectPanelShow) {
                toggleConnectPanel(false);
                connectPanelShow = false;
            } else {
                exitGamePanel(false);
                exitPanelShown = true;
            }
            break;
        case menuState::stats:
            configMenuFromStats();
            break;
        case menuState::config:
            if (languagePanelShow) {
                toggleLanguagePanel(false);
                languagePanelShow = false;
            } else if (connectPanelShow) {
                toggleConnectPanel(false);
                connectPanelShow = false;
            } else {
                mainMenuFromConfig();
            }
            break;
        case menuState::missions:
            if (refreshPanel)
                toggleAdPanel(false);
            else if (alreadyRefreshPanel)
                toggleAlreadyRefreshedPanel(false);
            else
                mainMenuFromMissions();
            break;
        case menuState::credits:
            configMenuFromCredits();
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Pages.

void MenuManager::mainState(int i) {
    state = menuState::main;
    turnOnHome();
    if (i == 0) Invoke("turnOffMissions", kPageSwitchDelay);
    if (i == 1) Invoke("turnOffSettings", kPageSwitchDelay);
}

void MenuManager::statsState() {
    state = menuState::stats;
    Invoke("turnOffSettings", kPageSwitchDelay);
    turnOnStats();
}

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

void MenuManager::toggleButtonsOpts(bool v) {
    SetInteractable(HomeButtons(), v);
    SetInteractable(SettingsButtons(), !v);
}

void MenuManager::toggleButtonsStats(bool v) {
    SetInteractable(SettingsButtons(), v);
    SetInteractable(statsBack, !v);
}

void MenuManager::toggleButtonsCredits(bool v) {
    SetInteractable(backCredits, v);
    SetInteractable(SettingsButtons(), !v);
}

void MenuManager::toggleButtonsMissions(bool v) {
    SetInteractable(HomeButtons(), v);
    SetInteractable(missionsMenu, !v);
    SetInteractable(missionsAdButton, !v);
}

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

void MenuManager::configMenuFromStats() {
    statsTrigger(false);
    toggleButtonsStats(true);
    configState(1);
    settingsTrigger(true);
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

// ---------------------------------------------------------------------------------------------------
// Panels.

void MenuManager::exitGamePanel(bool v) {
    FirePanel(exitPanel, v);
    if (v)
        StartPanelRoutine("toggleExitButtonsIn", toggleExitButtonsIn());
    else
        StartPanelRoutine("toggleExitButtonsOut", toggleExitButtonsOut());
}

void MenuManager::toggleLanguagePanel(bool v) {
    languagePanelShow = v;
    FirePanel(languagePanel, v);
    if (v)
        StartPanelRoutine("toggleLanguageButtonsIn", toggleLanguageButtonsIn());
    else
        StartPanelRoutine("toggleLanguageButtonsOut", toggleLanguageButtonsOut());
}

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

Routine MenuManager::toggleExitButtonsIn() {
    SetInteractable(HomeButtons(), false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(exitYesButton, true);
    SetInteractable(exitNoButton, true);
}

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

Routine MenuManager::toggleConnectButtonsOut(bool tutorial) {
    SetInteractable(connectYesButton, false);
    SetInteractable(connectNoButton, false);
    co_await WaitSeconds{kPanelButtonsDelay};
    SetInteractable(play, true);
    if (!tutorial)
        for (const Ref<Button>& b : {packs, album, options, missions, shop}) SetInteractable(b, true);
}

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
    refreshPanel = false;
}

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

// ---------------------------------------------------------------------------------------------------
// Actions.

void MenuManager::Jugar() {
    if (AudioManager::instance) AudioManager::instance->ChangeToGame();
    // The first play is always the tutorial.
    if (Prefs::GetInt(kTutorialLaunched) == 0) {
        Prefs::SetInt(kTutorialLaunched, 1);
        // Kept at once: a crash in the lessons must not send the player back to them.
        Prefs::Flush();
        LoadScene("Tutorial");
        return;
    }
    LoadScene("Game");
}

void MenuManager::Tutorial() {
    if (AudioManager::instance) AudioManager::instance->ChangeToGame();
    LoadScene("Tutorial");
}

void MenuManager::Collection() { LoadIfThere("Album"); }
void MenuManager::Packs() { LoadIfThere("Packs"); }
void MenuManager::Shop() { LoadIfThere("Shop"); }

void MenuManager::ShopButton() {
    offAllButtons(false);
    Shop();
}

void MenuManager::buttonSound() {
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
}

void MenuManager::collectButtonSound() {
    if (AudioManager::instance) AudioManager::instance->triggerCollectButtonsSound();
}

void MenuManager::ToggleMuteSFX() {
    if (AudioManager::instance) SFXButtonSwitch(AudioManager::instance->setSFXMute());
}

void MenuManager::ToggleMuteMusic() {
    if (AudioManager::instance) MusicButtonSwitch(AudioManager::instance->setMusicMute());
}

void MenuManager::SFXButtonSwitch(bool v) {
    if (muteSFXImage) muteSFXImage->sprite = v ? SFXOffButton : SFXOnButton;
}

void MenuManager::MusicButtonSwitch(bool v) {
    if (muteMusicImage) muteMusicImage->sprite = v ? MusicOffButton : MusicOnButton;
}

void MenuManager::changeLanguage(int i) {
    if (LocalizationManager::instance) LocalizationManager::instance->setLanguage(i);
    if (mm) mm->refresh3Missions();
}

void MenuManager::refreshMissionsButton() {
    if (progressManager->progress.MissionRefresh == 1)
        toggleAlreadyRefreshedPanel(true);
    else if (rewardedAdReady && rewardedAdReady())
        toggleAdPanel(true);
}

void MenuManager::watchMissionAd() {
    toggleAdPanel(false);
    SetInteractable(missionsMenu, false);
    // The day's refresh is marked in the record now but first saved by the redraw the reward makes, so
    // that the mark and the new missions land in one save; a skipped or refused advert takes it back.
    progressManager->progress.MissionRefresh = 1;
    m_missionAdvertPending = true;
    if (AdController::instance) AdController::instance->showRewardedVideo(rewardedVideoType::missions);
    if (!AdvertBackend::Current().IsShowing()) EndMissionAdvert();
}

void MenuManager::EndMissionAdvert() {
    if (!m_missionAdvertPending) return;
    m_missionAdvertPending = false;
    // Still pending here means no reward came: the refresh is the player's again.
    progressManager->progress.MissionRefresh = 0;
    progressManager->SaveProgress(false);
    setMissionMenuActive();
}

void MenuManager::denyWatchMissionAd() { toggleAdPanel(false); }

void MenuManager::setMissionMenuActive() {
    // After a finished missions advert (which has redrawn the missions) the refresh stays spent.
    m_missionAdvertPending = false;
    SetInteractable(missionsMenu, true);
    SetInteractable(missionsAdButton, true);
}

void MenuManager::logIn() {
    if (Prefs::GetInt(kConnects) == 0) {
        Prefs::SetInt(kConnects, 1);
        Prefs::Flush();
    }
    if (PlayGamesScript::instance) PlayGamesScript::instance->Login();
    toggleConnectPanel(false);
}

void MenuManager::notLogIn() {
    if (Prefs::GetInt(kConnects) == 0) {
        Prefs::SetInt(kConnects, 2);
        Prefs::Flush();
    }
    toggleConnectPanel(false);
}

void MenuManager::cancelExitButton() { exitGamePanel(false); }

void MenuManager::exit() { Platform::Quit(); }

void MenuManager::ShowLeaderboard() { PlayGamesScript::ShowLeaderboardUI(); }
void MenuManager::ShowAchievements() { PlayGamesScript::ShowAchievementsUI(); }

void MenuManager::LauchTwitterPage() {
    const OutboundLinks& links = OutboundLinks::Current();
    if (!links.hasSocial()) return;
    m_twitterNote = Time::timeSinceLevelLoad();
    Prefs::SetInt("Follow", 1);
    Prefs::Flush();
    if (Platform::IsWebLink(links.socialApp)) openURL(links.socialApp);
    if (Platform::IsWebLink(links.socialWeb) &&
        (!Platform::IsWebLink(links.socialApp) ||
         Time::timeSinceLevelLoad() - m_twitterNote <= kSocialWebFallbackSeconds))
        openURL(links.socialWeb);
}

void MenuManager::LaunchGooglePlay() {
    const OutboundLinks& links = OutboundLinks::Current();
    if (!links.hasStore()) return;
    Prefs::SetInt("Rate", 1);
    Prefs::Flush();
    openURL(links.store);
}

// An offline game has no policy page to send the player to: it says what it keeps, in the game.
void MenuManager::LauchPrivacyPolicy() {
    if (ServiceScreens::instance) ServiceScreens::instance->Show(ServiceScreens::Sheet::privacy);
}

// ---------------------------------------------------------------------------------------------------
// Helpers.

std::vector<Ref<Button>> MenuManager::HomeButtons() const { return {play, packs, album, options, missions, shop}; }

std::vector<Ref<Button>> MenuManager::SettingsButtons() const {
    std::vector<Ref<Button>> buttons{stats,     optionsBack,   achievements,     leaderboard, privacyPolicy,
                                     tutorial,  languageButton, muteSFX,         muteMusic,   twitterButton,
                                     googlePlayButton, credits, signIn, reduceMotion, controlsButton};
    // A build without the rate or follow address has no such button.
    std::erase_if(buttons, [](const Ref<Button>& b) { return !b; });
    return buttons;
}

bool MenuManager::NeverPlayed() { return Prefs::GetInt(kTutorialLaunched) == 0; }

bool MenuManager::IsFourThree() {
    return static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()) < kTallScreenRatio;
}

void MenuManager::FireCanvas(const std::string& trigger) {
    GameObject* canvas = Find("Canvas");
    Animator* animator = canvas ? canvas->GetComponent<Animator>() : nullptr;
    if (animator)
        animator->SetTrigger(trigger);
    else
        Log::Warning("MenuManager: no \"Canvas\" state machine for " + trigger);
}

void MenuManager::FirePanel(const Ref<GameObject>& panel, bool in) {
    if (!panel) return;
    if (Animator* animator = panel->GetComponent<Animator>()) animator->SetTrigger(in ? "in" : "out");
}

void MenuManager::LoadScene(const std::string& name) { SceneLoader::Change(name); }

void MenuManager::LoadIfThere(const std::string& name) {
    if (!SceneRegistry::Has(name)) {
        Log::Info("MenuManager: the scene \"" + name + "\" is not in this build yet");
        return;
    }
    LoadScene(name);
}

void MenuManager::SetInteractable(const std::vector<Ref<Button>>& buttons, bool v) {
    for (const Ref<Button>& b : buttons) SetInteractable(b, v);
}

void MenuManager::SetInteractable(const Ref<Button>& button, bool v) {
    if (button) button->interactable = v;
}

void MenuManager::SetActive(const Ref<GameObject>& object, bool v) {
    if (object) object->SetActive(v);
}

void MenuManager::ShowSprite(const Ref<Button>& button, const SpritePtr& sprite) {
    if (!button || !sprite) return;
    if (Image* image = button->GetComponent<Image>()) image->sprite = sprite;
}

std::vector<Ref<Button>> MenuManager::LockableButtons() const { return {options, missions, shop, album, packs}; }

bool MenuManager::IsLocked(const Ref<Button>& button) const {
    if (!m_lockedLook || !button || button->interactable || !NeverPlayed()) return false;
    for (const Ref<Button>& b : LockableButtons())
        if (b.get() == button.get()) return true;
    return false;
}

void MenuManager::AnswerLockedPresses() {
    for (const Touch& touch : Input::touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        // What the finger lands on first: a panel over the page takes the press.
        const Graphic* hit = EventSystem::Raycast(touch.position);
        if (!hit) continue;
        for (const Ref<Button>& b : LockableButtons()) {
            if (!IsLocked(b)) continue;
            for (const GameObject* o = &hit->gameObject(); o; o = o->parent())
                if (o == &b->gameObject()) {
                    LockedPress(b);
                    break;
                }
        }
    }
}

void MenuManager::LockedPress(const Ref<Button>& button) {
    if (!button) return;
    buttonSound();
    StopShake();
    if (!ReduceMotion::On()) StartRoutine("shakeLocked", shakeLocked(button));
    if (lockedHint) {
        lockedHint->SetActive(true);
        CancelInvoke("hideLockedHint");
        Invoke("hideLockedHint", lockedHintSeconds);
    }
}

void MenuManager::StopShake() {
    StopRoutine("shakeLocked");
    if (m_shaking) RectTransform::Of(m_shaking->gameObject()).SetAnchoredPosition(m_shakeRest);
    m_shaking.reset();
}

Routine MenuManager::shakeLocked(Ref<Button> button) {
    m_shaking = button;
    m_shakeRest = RectTransform::Of(button->gameObject()).anchoredPosition();
    // Three swings side to side, dying away: a head shake.
    for (float t = 0.0f; t < lockedShakeSeconds;) {
        co_await NextFrame{};
        if (!button) co_return;
        t += Time::deltaTime();
        const float u = std::min(t / lockedShakeSeconds, 1.0f);
        const float swing = lockedShakeDistance * (1.0f - u) * std::sin(u * 6.0f * std::numbers::pi_v<float>);
        RectTransform::Of(button->gameObject()).SetAnchoredPosition(m_shakeRest + Vector2{swing, 0.0f});
    }
    RectTransform::Of(button->gameObject()).SetAnchoredPosition(m_shakeRest);
    m_shaking.reset();
}

void MenuManager::StartPanelRoutine(const std::string& name, Routine routine) {
    StartRoutine(name, std::move(routine));
}

}  // namespace tw
