#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "frontend/ControlsPage.h"
#include "services/RewardHandlers.h"

namespace tw {

class Animator;
class GameObject;
class LocalizedText;
class MissionManager;
class ProgressManager;

/// The pages of the main menu. The values are the design's own.
enum class menuState { main = 0, stats = 1, config = 2, missions = 3, credits = 4 };

/// Drives the main menu: the page state, the page moves on the "Canvas" state machine, the page
/// objects switched on at once and off after the move, which buttons answer while pages and panels
/// move, the five modal panels, the back key, the first-launch lock, the sign-in offer and the
/// buttons' actions. Found as the component of the scene object named "MenuManager".
class MenuManager : public Component {
public:
    using SpritePtr = std::shared_ptr<const Sprite>;

    /// Seconds after a page move before the page left behind is switched off.
    static constexpr float kPageSwitchDelay = 0.75f;
    /// Seconds a panel's buttons wait while the panel moves in or out.
    static constexpr float kPanelButtonsDelay = 0.35f;
    /// Screens whose height over width is below this use the 4:3 page moves.
    static constexpr float kTallScreenRatio = 1.62f;
    /// Scene time after which the social profile's web page is no longer opened as well.
    static constexpr float kSocialWebFallbackSeconds = 1.0f;

    // Scene data: pages, buttons, panels, sprites.
    Ref<GameObject> HOME, MISSIONS, STATS, SETTINGS, CREDITS;
    Ref<Button> play, packs, album, options, missions, shop;
    Ref<Button> statsBack;
    Ref<Button> stats, tutorial, achievements, leaderboard, privacyPolicy, optionsBack, languageButton,
        twitterButton, googlePlayButton, credits;
    Ref<Button> backCredits;
    Ref<Button> missionsMenu, missionsAdButton;
    Ref<GameObject> missionAdPanel;
    Ref<Button> adYesButton, adNoButton;
    Ref<GameObject> refreshedAdPanel;
    Ref<Button> refreshedYesButton;
    bool adPanelShow = true;
    bool missionsAlreadyRefreshedShow = true;
    Ref<GameObject> exitPanel;
    Ref<Button> exitYesButton, exitNoButton;
    /// The exit question is off screen and the next back key on the home page opens it.
    bool exitPanelShown = true;
    Ref<GameObject> languagePanel;
    std::vector<Ref<Button>> languagePanelButtons;
    bool languagePanelShow = false;
    Ref<GameObject> connectPanel;
    Ref<LocalizedText> connectPanelText;
    Ref<Button> connectYesButton, connectNoButton;
    bool connectPanelShow = false;
    Ref<GameObject> statsContent;
    SpritePtr disabledSprite, disabledSettings, disabledMissions, disabledShop;
    /// The captions and glyphs of the locked home buttons take this colour: they read as switched off.
    Color disabledColor = Color::Hex(0x9A94AE);
    /// Before the first play a press on a locked home button shakes it for `lockedShakeSeconds`, by up
    /// to `lockedShakeDistance` units, and shows `lockedHint` ("Play the tutorial first") for
    /// `lockedHintSeconds`.
    Ref<GameObject> lockedHint;
    float lockedHintSeconds = 2.0f;
    float lockedShakeSeconds = 0.4f;
    float lockedShakeDistance = 20.0f;
    menuState state = menuState::main;
    bool refreshPanel = false;
    bool alreadyRefreshPanel = false;
    Ref<Button> muteSFX, muteMusic;
    /// The settings page's "Reduce motion" toggle.
    Ref<Button> reduceMotion;
    Ref<Slider> musicVolumeSlider, sfxVolumeSlider;
    /// Opens the controls page over the settings page.
    Ref<Button> controlsButton;
    Ref<ControlsPage> controlsPage;
    Ref<Image> muteSFXImage, muteMusicImage;
    SpritePtr SFXOnButton, SFXOffButton, MusicOnButton, MusicOffButton;
    Ref<MissionManager> mm;
    ProgressManager* progressManager = nullptr;

    /// The settings page's sign-in button (it opens the sign-in offer); one of the settings buttons.
    Ref<Button> signIn;
    /// Whether a rewarded advert can be shown (the advert manager's answer unless the scene sets it).
    std::function<bool()> rewardedAdReady;
    /// Opens an outbound link (the platform's handler; tests put a recorder in).
    std::function<bool(const std::string&)> openURL;

    void Awake() override;
    void Start() override;
    /// The back key.
    void Update() override;

    // Pages.
    void mainState(int i);
    void statsState();
    void configState(int i);
    void missionsState();
    void creditsState();
    void turnOnHome();
    void turnOffHome();
    void turnOnStats();
    void turnOffStats();
    void turnOnSettings();
    void turnOffSettings();
    void turnOnMissions();
    void turnOffMissions();
    void turnOnCredits();
    void turnOffCredits();
    void statsTrigger(bool v);
    void creditsTrigger(bool v);
    void settingsTrigger(bool v);
    void missionsTrigger(bool v);
    void toggleButtonsOpts(bool v);
    void toggleButtonsStats(bool v);
    void toggleButtonsCredits(bool v);
    void toggleButtonsMissions(bool v);
    void offAllButtons(bool t);
    void mainMenuFromConfig();
    void configMenuFromStats();
    void configMenuFromCredits();
    void mainMenuFromMissions();

    // The forward page moves the page buttons make (each the mirror of its back move).
    void OpenSettings();
    void OpenStats();
    void OpenCredits();
    void OpenMissions();

    // Panels.
    void exitGamePanel(bool v);
    void toggleLanguagePanel(bool v);
    void toggleConnectPanel(bool v);
    void toggleAdPanel(bool v);
    void toggleAlreadyRefreshedPanel(bool v);

    Routine toggleExitButtonsIn();
    Routine toggleExitButtonsOut();
    Routine toggleConnectButtonsIn();
    Routine toggleConnectButtonsOut(bool tutorial);
    Routine toggleLanguageButtonsIn();
    Routine toggleLanguageButtonsOut();
    Routine toggleCreditsButtonsIn();
    Routine toggleCreditsButtonsOut();
    Routine toggleMissionAdButtonsIn();
    Routine toggleMissionAdButtonsOut();
    Routine toggleRefreshedMissionAdButtonsIn();
    Routine toggleRefreshedMissionAdButtonsOut();

    // Actions.
    void Jugar();
    void Tutorial();
    void Collection();
    void Packs();
    void Shop();
    void ShopButton();
    void buttonSound();
    void collectButtonSound();
    void ToggleMuteSFX();
    void ToggleMuteMusic();
    void SFXButtonSwitch(bool v);
    void MusicButtonSwitch(bool v);
    void changeLanguage(int i);
    void refreshMissionsButton();
    void watchMissionAd();
    void denyWatchMissionAd();
    void setMissionMenuActive();
    void logIn();
    void notLogIn();
    void cancelExitButton();
    void exit();
    void ShowLeaderboard();
    void ShowAchievements();
    void LauchTwitterPage();
    void LaunchGooglePlay();
    void LauchPrivacyPolicy();

    /// The home buttons and the settings buttons, as the button toggles switch them.
    std::vector<Ref<Button>> HomeButtons() const;
    std::vector<Ref<Button>> SettingsButtons() const;
    /// Answers a press on a locked home button: the shake and the hint.
    void LockedPress(const Ref<Button>& button);
    /// `button` is a home button under the first-launch lock and takes no click now.
    bool IsLocked(const Ref<Button>& button) const;

    /// The first-launch lock applies: the game was never played ("TutorialLaunched" is 0).
    static bool NeverPlayed();
    /// Whether the screen counts as 4:3 for the page moves (height over width below 1.62).
    static bool IsFourThree();

private:
    void FireCanvas(const std::string& trigger);
    void FirePanel(const Ref<GameObject>& panel, bool in);
    void LoadScene(const std::string& name);
    /// Loads `name` when the scene exists, else logs that it is not there yet.
    void LoadIfThere(const std::string& name);
    static void SetInteractable(const std::vector<Ref<Button>>& buttons, bool v);
    static void SetInteractable(const Ref<Button>& button, bool v);
    static void SetActive(const Ref<GameObject>& object, bool v);
    static void ShowSprite(const Ref<Button>& button, const SpritePtr& sprite);
    void StartPanelRoutine(const std::string& name, Routine routine);
    /// The five home buttons the first-launch lock covers.
    std::vector<Ref<Button>> LockableButtons() const;
    /// Presses that land on a locked home button this frame.
    void AnswerLockedPresses();
    Routine shakeLocked(Ref<Button> button);
    void StopShake();

    /// The locked looks were put on when the scene started.
    bool m_lockedLook = false;
    Ref<Button> m_shaking;
    Vector2 m_shakeRest;

    /// The missions advert has ended without its reward (skipped or never shown): gives the day's
    /// refresh back and the page its buttons.
    void EndMissionAdvert();
    /// A missions advert was asked for and has not paid yet.
    bool m_missionAdvertPending = false;
    /// After the missions' redraw, a finished missions advert hands the page its buttons back.
    RewardHandlers::Registration m_missionReward;
    void RegisterMissionReward();

    /// Scene time at the last LauchTwitterPage.
    float m_twitterNote = 0.0f;
};

}  // namespace tw
