#include "run/GameManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "frontend/AudioManager.h"
#include "frontend/KeyBindings.h"
#include "frontend/SceneLoader.h"
#include "progression/Characters.h"
#include "progression/MissionManager.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "progression/ReskinAnimator.h"
#include "progression/StatisticsManager.h"
#include "run/BackgroundManager.h"
#include "run/HUDManager.h"
#include "run/LevelSkinDraw.h"
#include "run/LevelSkins.h"
#include "run/MatchReplay.h"
#include "run/MatchSetup.h"
#include "run/MoveCode.h"
#include "run/NeededMoveCue.h"
#include "run/PlayerController.h"
#include "run/RematchPanel.h"
#include "run/StepManager.h"
#include "save/Counters.h"
#include "save/ProgressManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw {

namespace {

constexpr float kDelayStartFromPause = 0.8f;
constexpr float kPauseButtonTrueDelay = 0.5f;
constexpr float kHideHUDDelay = 0.5f;
constexpr float kGameOverMenuDelay = 1.15f;

HUDManager* HUD() { return HUDManager::instance.get(); }

/// The end of a match as the log names it, from the statistics' death cause.
const char* EndName(char16_t cause) {
    switch (cause) {
        case kMoveTimeOut: return "time";
        case kMoveJump: return "hole";
        case kMoveCrouch: return "obstacle";
        default: return "step";
    }
}

struct RushAchievement {
    int score;
    const char* id;
};
constexpr RushAchievement kRushAchievements[] = {
    {250, GPGSIds::achievement_rush_250},
    {500, GPGSIds::achievement_rush_500},
    {1000, GPGSIds::achievement_rush_1000},
};

/// The ReskinAnimator on the player's first child, or nullptr.
ReskinAnimator* PlayerReskin(const Ref<PlayerController>& player) {
    if (!player || player->gameObject().childCount() == 0) return nullptr;
    return player->gameObject().GetChild(0).GetComponent<ReskinAnimator>();
}

}  // namespace

GameManager::GameManager() {
    Invokable("pauseBackButton", [this] { pauseBackButton(true); });
    Invokable("DelayStartFromPause", [this] { DelayStartFromPause(); });
    Invokable("pauseButtonTrue", [this] { pauseButtonTrue(); });
    Invokable("pauseKeyRested", [this] { m_restingPauseKey = 0; });
}

void GameManager::Awake() {
    if (!ClaimInstance(instance, *this, false)) return;
    // Before the track is laid: the staircase draws from the match's own generator.
    rushRules = MatchSetup::Begin(PlaysChosenSetup() ? MatchSetup::Next() : MatchSetup{}).mode != MatchMode::Classic;
    m_reviveReward = RewardHandlers::OnReward(rewardedVideoType::revive, RewardStep::settle, [this] {
        if (SceneManager::ActiveSceneName() == "Game" && instance == this) continueMatch();
    });
    m_advertClosed = RewardHandlers::OnBetweenMatchClosed(RewardStep::show, [this] {
        if (instance == this) showGameOverMenu();
    });
    localTime = time;
    setRandomLevelSkin();
}

void GameManager::Start() {
    progressManager = &ProgressManager::Instance();
    LoadData();
    if (HUDManager* hud = HUD()) hud->Refresh();
}

ProgressManager& GameManager::Progress() { return ProgressManager::Instance(); }

void GameManager::OnDestroy() {
    if (instance == this) instance.reset();
    m_reviveReward.Drop();
    m_advertClosed.Drop();
}

void GameManager::setRandomLevelSkin() {
    if (LevelSkins.empty()) {
        Log::Warning("GameManager: no level skins to choose from; the match keeps the default theme");
        return;
    }
    _levelSkin = DrawLevelSkin(LevelSkins);
}

void GameManager::LoadData() {
    const GameProgress& record = Progress().progress;
    highScore = record.HighScore;
    coins = record.Coins;
    // Each mode races its own record: Rush its high score, a daily climb the best of its day.
    const MatchSetup& setup = MatchSetup::Current();
    if (rushRules) {
        const ModeRecords modes = ModeRecords::From(record);
        highScore = setup.mode == MatchMode::Daily ? modes.DailyBestOf(setup.date) : modes.rushBest;
    }
    // A re-play starts from the record its match started from, whatever the player's is now.
    if (MatchReplay::Replaying()) {
        highScore = MatchReplay::instance->replay().header.highScore;
        coins = MatchReplay::instance->replay().header.coins;
    }
}

void GameManager::Update() {
    if (GameStarted && playerController && playerController->ControlActive && !Paused && !posibleContinue) {
        if (time < maxTime) {
            const float dt = Time::deltaTime();
            const float drained = dt * DrainFactor();
            BarSize = (maxTime - (time + drained)) / maxTime;
            time += drained;
            FullTime += dt;
        } else {
            TimeOut();
        }
    }
    if (GameStarted) HandleBackKey();
}

void GameManager::TimeOut() {
    if (TimeOutShowsDeath())
        if (ReskinAnimator* reskin = PlayerReskin(playerController)) reskin->death = true;
    if (playerController) {
        playerController->SaltoPequeño();
        playerController->CheckAchievements();
    }
    checkContinueMatch();
    EndGame();
}

void GameManager::HandleBackKey() {
    // Escape is the phone's back key, with its rest after each toggle. The player's pause keys toggle
    // as well, whenever the back key may or merely rests; each rests only after its own toggle.
    const bool back = Input::GetKeyDown(KeyCode::Escape);
    KeyCode pauseKey = KeyCode::None;
    for (KeyCode key : KeyBindings::Current().keys(KeyBindings::Move::pause))
        if (key != KeyCode::None && Input::GetKeyDown(key)) pauseKey = key;
    const bool backResting = !canBackPauseButton && IsInvoking("pauseBackButton");
    const bool byBack = back && canBackPauseButton;
    const bool byPauseKey = !byBack && pauseKey != KeyCode::None &&
                            static_cast<int>(pauseKey) != m_restingPauseKey && (canBackPauseButton || backResting);
    // The replay keeps the toggle itself: a re-play takes the recorded one in place of the keys.
    bool toggles = byBack || byPauseKey;
    if (MatchReplay* replay = MatchReplay::instance.get()) toggles = replay->BackKey(toggles);
    if (!toggles) return;
    if (Paused) {
        ContinueGame();
        CanvasTrigger("Pause_close");
    } else {
        PauseGame();
        CanvasTrigger("Game_close");
        CanvasTrigger("Pause_open");
    }
    if (!byPauseKey) {
        canBackPauseButton = false;
        Invoke("pauseBackButton", backPauseDelay);
        m_restingPauseKey = 0;
        CancelInvoke("pauseKeyRested");
    } else {
        m_restingPauseKey = static_cast<int>(pauseKey);
        CancelInvoke("pauseKeyRested");
        Invoke("pauseKeyRested", backPauseDelay);
    }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus)
        if (MatchReplay* replay = MatchReplay::instance.get(); replay && !replay->FocusLost()) return;
    // Before the first move the bar stands anyway; a dead player's match has nothing left to hold.
    if (hasFocus || !GameStarted || IsRoutineRunning("StopGame")) return;
    if (playerController && !playerController->ControlActive) return;
    if (Paused) {
        // The player pressed continue just before leaving: the resume on its way would restart the
        // match behind the player's back, so the pause menu comes back instead.
        if (!IsInvoking("DelayStartFromPause")) return;
        CancelInvoke("DelayStartFromPause");
        if (HUDManager* hud = HUD()) {
            hud->HideReadyCue();
            hud->TogglePauseMenuButton(true);
        }
        CanvasTrigger("Game_close");
        CanvasTrigger("Pause_open");
        return;
    }
    PauseGame();
    CanvasTrigger("Game_close");
    CanvasTrigger("Pause_open");
}

void GameManager::CanvasTrigger(const char* trigger) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return;
    if (Animator* animator = canvas->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

void GameManager::AddScore() {
    AddTo(score, 1);
    if (score % 100 == 0) {
        if (HUDManager* hud = HUD()) hud->Milestone(milestoneCoinsReward);
        AddTo(coins, milestoneCoinsReward);
        AddTo(coinsCollected, milestoneCoinsReward);
        if (score >= minStepsToUpgrade && milestoneCoinsReward < maxMilestoneCoinsReward)
            milestoneCoinsReward += milestoneCoinsRewardIncrement;
    }
    if (rushRules) {
        if (rush.chimeEvery > 0 && score % rush.chimeEvery == 0)
            if (HUDManager* hud = HUD()) hud->HeightMark(score, score % 100 == 0);
        if (rush.themeEvery > 0 && score % rush.themeEvery == 0) ApplyBackgroundTheme();
    }
    if (!scoreSurpassed && highScore > 0 && score > highScore) {
        scoreSurpassed = true;
        if (HUDManager* hud = HUD()) {
            hud->newHiScore();
            hud->setHiScoreColor();
        }
        if (AudioManager::instance) AudioManager::instance->triggerNewStickerSound();
    }
    if (HUDManager* hud = HUD()) hud->Refresh();
}

void GameManager::AdvanceLevelSkin() {
    if (LevelSkins.size() < 2) return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < LevelSkins.size(); ++i)
        if (LevelSkins[i].LevelName == _levelSkin.LevelName) at = i;
    _levelSkin = LevelSkins[(at + 1) % LevelSkins.size()];
    // The band after this one is drawn while this one is climbed.
    DrawLevelSkinArtAhead(LevelSkins[(at + 2) % LevelSkins.size()]);
}

void GameManager::ApplyBackgroundTheme() {
    if (GameObject* background = GameObject::Find("Background"))
        if (auto* manager = background->GetComponent<BackgroundManager>()) manager->ApplyBackgrounds();
}

void GameManager::AddCoin() {
    AddTo(coins, 1);
    AddTo(coinsCollected, 1);
    if (HUDManager* hud = HUD()) hud->Refresh();
}

void GameManager::AddTime(float value) { time = value >= time ? 0.0f : time - value; }

void GameManager::StartGame() {
    GameStarted = true;
    canBackPauseButton = true;
}

bool GameManager::checkContinueMatch() {
    if (matchContinued || MatchReplay::Replaying()) return false;
    GameProgress& record = Progress().progress;
    const std::vector<int32_t> previous =
        record.lastMatchesScore ? *record.lastMatchesScore : std::vector<int32_t>{};
    const auto window = static_cast<std::size_t>(std::max(mediaValues, 0));
    // A full window drops its oldest entry; the new score goes at the end.
    auto first = previous.begin();
    auto last = previous.end();
    if (previous.size() >= window && window > 0) {
        first = previous.begin() + 1;
        last = previous.begin() + static_cast<std::ptrdiff_t>(window);
    }
    auto scores = std::make_shared<std::vector<int32_t>>(first, last);
    scores->push_back(score);
    record.lastMatchesScore = std::move(scores);
    Progress().SaveProgress(false);
    return false;
}

void GameManager::EndGame() {
    if (MatchReplay* replay = MatchReplay::instance.get()) replay->MatchEnded();
    // A match played across midnight counts toward the new day's missions.
    if (mm) mm->checkDayPassed();
    // Every end (the time-out too) retires the back key; a pending unblock must not revive it.
    canBackPauseButton = false;
    CancelInvoke("pauseBackButton");
    CancelInvoke("pauseKeyRested");
    m_restingPauseKey = 0;
    // One end per death: a second call while the routine runs would write the results twice.
    if (IsRoutineRunning("StopGame")) return;
    ShowNeededMove();
    StartRoutine("StopGame", StopGame());
}

Routine GameManager::StopGame() {
    if (playerController) playerController->ControlActive = false;
    co_await NextFrame{};

    BeforeResultsWritten();
    const bool newRecord = score > highScore;
    Log::Info("match over: mode " + std::string(ModeName(MatchSetup::Current().mode)) + ", score " +
              std::to_string(score) + ", ended by " + EndedBy());
    if (HUDManager* hud = HUD()) {
        hud->setMatchScore(newRecord, score);
        hud->setMatchEnd(DeathCause(), coinsCollected);
    }
    // A re-play shows its end and writes nothing: the record, the statistics and the missions are
    // the player's own.
    if (MatchReplay::Replaying()) {
        co_await NextFrame{};
        if (HUDManager* hud = HUD()) {
            hud->HideHUD(kHideHUDDelay);
            hud->ShowGameOverMenu(kGameOverMenuDelay);
        }
        co_return;
    }
    if (newRecord) {
        highScore = score;
        OnNewRecord();
    }
    GameProgress& record = Progress().progress;
    record.Coins = coins;
    if (rushRules)
        CountMatchInModes();
    else
        record.HighScore = highScore;
    // Only the coins not yet counted: a continued match ends a second time with the same collection.
    AddTo(record.Stats_AllTimeCoins, std::int64_t{coinsCollected} - m_allTimeCoinsCounted);
    m_allTimeCoinsCounted = coinsCollected;
    Progress().SaveProgress(false);
    co_await NextFrame{};

    if (HUDManager* hud = HUD()) hud->Refresh();
    CountMatchInStatistics();
    AfterStatistics();
    FullTime = 0.0f;
    co_await NextFrame{};

    CountMatchInMissions();
    co_await NextFrame{};

    if (HUDManager* hud = HUD()) {
        hud->HideHUD(kHideHUDDelay);
        hud->ShowGameOverMenu(kGameOverMenuDelay);
    }
    co_await NextFrame{};

    SaveData();
    if (WaitsFrameAtEnd()) co_await NextFrame{};
}

void GameManager::ShowNeededMove() {
    if (!neededMoveCue || !playerController || !playerController->stepManager) return;
    const Step* current = playerController->stepManager->currentStep.get();
    const Step* needing = current ? current->nextStep.get() : nullptr;
    if (needing) neededMoveCue->Show(playerController->keyToPress, needing->transform().position());
}

std::string GameManager::EndedBy() const { return EndName(DeathCause()); }

char16_t GameManager::DeathCause() const {
    if (time >= maxTime) return kMoveTimeOut;
    return playerController ? playerController->keyToPress : kMoveNone;
}

void GameManager::CountMatchInModes() {
    GameProgress& record = Progress().progress;
    ModeRecords modes = ModeRecords::From(record);
    const MatchSetup& setup = MatchSetup::Current();
    if (setup.mode == MatchMode::Daily) {
        modes.AddDaily(setup.date, score);
    } else {
        modes.AddRush(score, static_cast<int>(FullTime), PlayDay::Text(PlayDay::LocalToday()),
                      record.SelectedCharacter);
        for (const RushAchievement& a : kRushAchievements)
            if (score >= a.score) PlayGamesScript::UnlockAchievement(a.id);
    }
    modes.To(record);
}

void GameManager::CountMatchInStatistics() {
    const std::string& played = Progress().progress.SelectedCharacter;
    if (StatisticsManager::instance)
        StatisticsManager::instance->SaveStatistics(score, jumps, crouchs, static_cast<int>(FullTime),
                                                    DeathCause(), played, PostsScore());
    LogPlayedCharacter();
}

void GameManager::AfterStatistics() {
    // A match whose character the player left to chance: who are you?
    if (Prefs::GetInt("RandomCharacter") == 1) PlayGamesScript::UnlockAchievement(GPGSIds::achievement_who_are_you);
}

void GameManager::LogPlayedCharacter() {
    const std::string& played = Progress().progress.SelectedCharacter;
    Log::Info("Character played: " + (played.empty() ? std::string("(none selected)") : played));
}

void GameManager::CountMatchInMissions() {
    // A roster that never loaded has no character to count the match for.
    if (!mm || !Characters::instance || !Characters::instance->isLoadedCharacters()) return;
    const Skin& played = Characters::instance->getSelectedCharacter();
    mm->CheckMissions(score, jumps, crouchs, played.name, played.shape);
}

void GameManager::PauseButton() {
    if (MatchReplay* replay = MatchReplay::instance.get())
        replay->Button(ReplayInput::PauseButton);
    else
        PauseButtonNow();
}

void GameManager::ContinueButton() {
    if (MatchReplay* replay = MatchReplay::instance.get())
        replay->Button(ReplayInput::ContinueButton);
    else
        ContinueButtonNow();
}

void GameManager::PauseButtonNow() {
    // A dead player's match cannot be paused.
    if (Paused || (playerController && !playerController->ControlActive)) return;
    PauseGame();
    CanvasTrigger("Game_close");
    CanvasTrigger("Pause_open");
}

void GameManager::ContinueButtonNow() {
    if (!Paused) return;
    ContinueGame();
    CanvasTrigger("Pause_close");
}

void GameManager::PauseGame() {
    Paused = true;
    if (ReskinAnimator* reskin = PlayerReskin(playerController)) reskin->clamp();
    if (HUDManager* hud = HUD()) hud->TogglePauseMenuButton(true);
}

void GameManager::ContinueGame() {
    Invoke("DelayStartFromPause", kDelayStartFromPause);
    if (HUDManager* hud = HUD()) {
        hud->TogglePauseMenuButton(false);
        // The wait before the match moves again reads as meant.
        hud->ShowReadyCue();
    }
}

void GameManager::DelayStartFromPause() {
    if (HUDManager* hud = HUD()) hud->HideReadyCue();
    // A second resume asked for within the delay (continue button, then back key) must not release
    // the frame a second time: clamp() toggles, so that would freeze the figure in a running match.
    if (!Paused) return;
    Paused = false;
    if (ReskinAnimator* reskin = PlayerReskin(playerController)) reskin->clamp();
}

void GameManager::continueMatch() {
    matchContinued = true;
    BarSize = 0.001f;
    time = 0.0f;
    if (HUDManager* hud = HUD()) hud->HideGameOverAd();
    if (playerController) playerController->continueMatch();
    StartRoutine("fillBar", fillBar());
}

Routine GameManager::fillBar() {
    float v = 0.05f;
    const float a = 0.01f;
    while (BarSize < 1.0f) {
        v = std::min(v + a, 1.0f - BarSize);
        BarSize += v;
        // Done once full: the running bar lowers BarSize again before the next check, and a fill that
        // went on would pin it to full at the end of every frame for the rest of the match.
        if (BarSize >= 1.0f) break;
        co_await EndOfFrame{};
    }
}

void GameManager::rematch() {
    HUDManager* hud = HUD();
    if (hud) hud->HideGameOverAd();
    if (hud && hud->getRematchPanel()) {
        if (auto* panel = hud->getRematchPanel()->GetComponent<RematchPanel>()) panel->active = false;
    }
    Invoke("pauseButtonTrue", kPauseButtonTrueDelay);
}

void GameManager::denyRematch() {
    if (HUDManager* hud = HUD()) hud->HideGameOverAd();
    EndGame();
}

void GameManager::showGameOverMenu() {
    if (HUDManager* hud = HUD()) {
        hud->HideHUD(kHideHUDDelay);
        hud->ShowGameOverMenu(kGameOverMenuDelay);
    }
}

void GameManager::ResetGame() { LoadSceneIfThere("Game"); }

void GameManager::LoadMainMenu() { LoadWithMenuMusic("MainMenu"); }

void GameManager::LoadAlbumScene() { LoadWithMenuMusic("Album"); }

void GameManager::LoadWithMenuMusic(const char* scene) {
    // A scene that is not there leaves the match as it is, its music included; so does a change already
    // under way.
    const bool changing = SceneLoader::instance && SceneLoader::instance->IsLoadingScene();
    if (SceneRegistry::Has(scene) && !changing && AudioManager::instance) AudioManager::instance->ChangeToMenu();
    LoadSceneIfThere(scene);
}

void GameManager::LoadSceneIfThere(const char* scene) {
    if (!SceneRegistry::Has(scene)) {
        Log::Info(std::string("Scene '") + scene + "' is not there; staying in the match");
        return;
    }
    // One way out of a match: a second press of the menus (another button, mashed keys) while the curtain
    // comes down would start a second change behind the first.
    if (SceneLoader::instance && SceneLoader::instance->IsLoadingScene()) return;
    // Behind the curtain (which also saves) when the loader runs; a match opened on its own loads directly.
    SceneLoader::Change(scene);
}

void GameManager::buttonSound() {
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
}

void GameManager::collectButtonSound() {
    if (AudioManager::instance) AudioManager::instance->triggerCollectButtonsSound();
}

void GameManager::SaveData() {
    Progress().SaveProgress(true);
    if (HUDManager* hud = HUD()) hud->Refresh();
}

}  // namespace tw
