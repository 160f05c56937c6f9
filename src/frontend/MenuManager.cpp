/*
 * Sets up the main menu, answers the back key and carries out button actions. Awake fills in what
 * the scene data left empty and registers the delayed calls by name; Start relies on it for the
 * progress manager, then applies the first-launch lock, the connect offer and the mute pictures.
 * In Update, `state` picks the page and the panel flags decide whether a back press closes a panel
 * or leaves the page. Actions pass to the audio, language and scene managers, and the small
 * helpers at the end skip empty references, so a scene may leave buttons out.
 */
#include "frontend/MenuManager.h"

#include <chrono>
#include <cstdint>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/SceneRegistry.h"
#include "engine/Screen.h"
#include "frontend/AudioManager.h"
#include "frontend/MenuPrefs.h"
#include "frontend/SceneLoader.h"
#include "progression/MissionManager.h"
#include "save/ProgressManager.h"
#include "services/AdController.h"
#include "services/AdvertBackend.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

using namespace menu_prefs;

std::int32_t UnixSecondsNow() {
    using namespace std::chrono;
    // The cast drops the fraction, so 1.9 seconds after the epoch gives 1.
    return static_cast<std::int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

void MenuManager::Awake() {
    progressManager = &ProgressManager::Instance();
    // The scene data may point at the glyph on the button's face instead of the face itself.
    if (muteSFX && !muteSFXImage) muteSFXImage = muteSFX->GetComponent<Image>();
    // Looked up only when no picture is set; one named by the scene data is kept.
    if (muteMusic && !muteMusicImage) muteMusicImage = muteMusic->GetComponent<Image>();
    // Set only when empty, so a handler put in before Awake stays in use. The same goes for the
    // advert check below.
    if (!openURL) openURL = [](const std::string& url) { return Platform::OpenURL(url); };
    if (!rewardedAdReady)
        rewardedAdReady = [] { return AdController::instance && AdController::instance->isRewardeAdReady(); };

    // Delayed calls find their method by these strings, as LockedPress does with "hideLockedHint",
    // so a renamed entry must be renamed at its callers too.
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
    RegisterMissionReward();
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
            // The face is left out of the dimming because its sprite is already the locked one.
            // The other graphics take the disabled colour but keep their own opacity.
            const Graphic* face = b->GetComponent<Image>();
            for (Graphic* g : b->gameObject().GetComponentsInChildren<Graphic>(true))
                if (g != face) g->color = Color(disabledColor.r, disabledColor.g, disabledColor.b, g->color.a);
        }
        // Lets Update look for presses on locked buttons. IsLocked needs it as well as the
        // preference, so the shake belongs to a menu that started locked.
        m_lockedLook = true;
        // Written at each menu start until the first play, so the stored advert time moves forward
        // with every such start.
        progressManager->progress.lastTimeStampGameAd = UnixSecondsNow();
        progressManager->SaveProgress(false);
    }

    // Once kConnects is set, this block is skipped. Until then a kIsConnected of 2 opens the
    // connect panel, 1 records kConnects so later starts don't ask, and other values do nothing.
    if (Prefs::GetInt(kConnects) == 0) {
        const int connected = Prefs::GetInt(kIsConnected);
        if (connected == 2)
            toggleConnectPanel(true);
        else if (connected == 1)
            Prefs::SetInt(kConnects, 1);
    }
    // Cleared whatever it held, so a value is acted on at one start only unless it is written
    // again.
    Prefs::SetInt(kIsConnected, 0);
    Prefs::Flush();

    if (AudioManager::instance) {
        // Only the picture changes here; the mute setting itself is left as it is. Unmuted sound
        // keeps the sprite from the scene data.
        if (AudioManager::instance->getMuteMusic()) MusicButtonSwitch(true);
        if (AudioManager::instance->getMuteSFX()) SFXButtonSwitch(true);
    }
}

void MenuManager::Update() {
    // Catches an advert that closed without paying. A paid one has already cleared the pending
    // mark through setMissionMenuActive, so its refresh is not given back.
    if (m_missionAdvertPending && !AdvertBackend::Current().IsShowing()) EndMissionAdvert();
    if (m_lockedLook) AnswerLockedPresses();
    // Everything below belongs to the back key; work needed each frame has to stand above this
    // return.
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    switch (state) {
        case menuState::main:
            // The flag reads the other way round from its name: true means the exit question is
            // off screen. With no connect panel up, one press opens the question and sets false,
            // and the next closes it and sets true. The connect panel is considered only while the
            // flag is false.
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
        // Stats and credits step back to the settings page, not to the home page.
        case menuState::stats:
            configMenuFromStats();
            break;
        // One press undoes one layer: the language panel, then the connect panel, and the page
        // itself only when both are closed.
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
        // An open panel takes the press, the refresh offer before the already-refreshed notice, so
        // the page is left only when neither is up.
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
// Actions.

void MenuManager::Jugar() {
    if (AudioManager::instance) AudioManager::instance->ChangeToGame();
    // The first play is always the tutorial.
    if (Prefs::GetInt(kTutorialLaunched) == 0) {
        // NeverPlayed reads the same key, so this also ends the first-launch lock: it lifts when
        // play is pressed, not when the lessons are finished. The next press goes to "Game".
        Prefs::SetInt(kTutorialLaunched, 1);
        // Kept at once: a crash in the lessons must not send the player back to them.
        Prefs::Flush();
        LoadScene("Tutorial");
        return;
    }
    LoadScene("Game");
}

// Replays the lessons without writing the launched flag, so the lock and the choice made in Jugar
// are unaffected.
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
    // The value setSFXMute returns is taken as "muted now" and picks the picture, so button and
    // sound can't disagree after a toggle.
    if (AudioManager::instance) SFXButtonSwitch(AudioManager::instance->setSFXMute());
}

void MenuManager::ToggleMuteMusic() {
    if (AudioManager::instance) MusicButtonSwitch(AudioManager::instance->setMusicMute());
}

// `v` means muted: true shows the off picture. The sound itself is not touched, which lets Start
// use this to show a stored setting.
void MenuManager::SFXButtonSwitch(bool v) {
    if (muteSFXImage) muteSFXImage->sprite = v ? SFXOffButton : SFXOnButton;
}

void MenuManager::MusicButtonSwitch(bool v) {
    if (muteMusicImage) muteMusicImage->sprite = v ? MusicOffButton : MusicOnButton;
}

void MenuManager::changeLanguage(int i) {
    // The language is set before the missions are refreshed, so that their text can be drawn in
    // the new one.
    if (LocalizationManager::instance) LocalizationManager::instance->setLanguage(i);
    if (mm) mm->refresh3Missions();
}

void MenuManager::cancelExitButton() { exitGamePanel(false); }

void MenuManager::exit() { Platform::Quit(); }

// ---------------------------------------------------------------------------------------------------
// Helpers.

std::vector<Ref<Button>> MenuManager::HomeButtons() const { return {play, packs, album, options, missions, shop}; }

// Empty references are removed here, so the result can be shorter than the list above. HomeButtons
// does not do this, and its callers have to allow for empty entries.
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
    // Both sides are cast first, as integer division would drop the fraction. A 1200 by 1920
    // screen gives 1.6 and counts as 4:3, while 1080 by 1920 gives about 1.78 and does not.
    return static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()) < kTallScreenRatio;
}

void MenuManager::FireCanvas(const std::string& trigger) {
    // Looked up by name at each call, so no pointer is held to go stale. A missing object and a
    // missing animator end in the same warning, and the trigger is dropped.
    GameObject* canvas = Find("Canvas");
    Animator* animator = canvas ? canvas->GetComponent<Animator>() : nullptr;
    if (animator)
        animator->SetTrigger(trigger);
    else
        Log::Warning("MenuManager: no \"Canvas\" state machine for " + trigger);
}

void MenuManager::FirePanel(const Ref<GameObject>& panel, bool in) {
    if (!panel) return;
    // A panel without an animator is skipped silently, unlike the canvas above.
    if (Animator* animator = panel->GetComponent<Animator>()) animator->SetTrigger(in ? "in" : "out");
}

void MenuManager::LoadScene(const std::string& name) { SceneLoader::Change(name); }

void MenuManager::LoadIfThere(const std::string& name) {
    // Checked before the loader is called, so a missing scene leaves the player in the menu with a
    // log line.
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
    // This check is what lets the list version above take lists with empty entries.
    if (button) button->interactable = v;
}

void MenuManager::SetActive(const Ref<GameObject>& object, bool v) {
    if (object) object->SetActive(v);
}

void MenuManager::ShowSprite(const Ref<Button>& button, const SpritePtr& sprite) {
    // Without a replacement sprite the button keeps its present face instead of going blank.
    if (!button || !sprite) return;
    if (Image* image = button->GetComponent<Image>()) image->sprite = sprite;
}

void MenuManager::StartPanelRoutine(const std::string& name, Routine routine) {
    // The routine is moved on, so the caller's copy is spent. The name is what a later stop refers
    // to, as StopShake does for its own routine.
    StartRoutine(name, std::move(routine));
}

}  // namespace tw
