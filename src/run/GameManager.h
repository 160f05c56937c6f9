#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "run/LevelSkin.h"
#include "run/RushTuning.h"
#include "services/RewardHandlers.h"

namespace tw {

class MissionManager;
class NeededMoveCue;
class PlayerController;
class ProgressManager;

/// The match scene's manager: chooses the theme, keeps the score, coins and counts of the match, runs
/// the 15-second time bar, pays milestone coins every 100 points, announces a beaten record, pauses on
/// the back key and on losing the focus, and at the end writes the results into the progress record and brings up the
/// game-over menu. Also holds the continue sequence and the operations the menus call.
class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;

    /// The themes to choose from (scene data).
    std::vector<LevelSkin> LevelSkins;
    /// The theme of this match.
    LevelSkin _levelSkin;
    Ref<PlayerController> playerController;
    /// The daily missions each finished match counts toward (scene data; a scene without one counts
    /// toward none).
    Ref<MissionManager> mm;
    /// Shows on the step where the match ended which move it needed (scene data; none in a scene
    /// without it).
    Ref<NeededMoveCue> neededMoveCue;
    ProgressManager* progressManager = nullptr;
    int score = 0;
    int highScore = 0;
    /// The stored balance plus the coins won in this match.
    int coins = 0;
    /// Coins won in this match (pickups and milestones).
    int coinsCollected = 0;
    int jumps = 0;
    int crouchs = 0;
    /// The new-record banner has been shown in this match.
    bool scoreSurpassed = false;
    /// Share of the time bar left: 1 full, 0 empty.
    float BarSize = 1.0f;
    /// Seconds used of the current bar.
    float time = 0.0f;
    /// Seconds the bar has run in this match.
    float FullTime = 0.0f;
    float maxTime = 15.0f;
    bool GameStarted = false;
    bool Paused = false;
    /// While set the bar does not run; nothing in the match sets it.
    bool posibleContinue = false;
    float localTime = 0.0f;
    bool canBackPauseButton = false;
    float backPauseDelay = 1.0f;
    bool matchContinued = false;
    int milestoneCoinsReward = 5;
    int milestoneCoinsRewardIncrement = 1;
    int maxMilestoneCoinsReward = 10;
    int minStepsToUpgrade = 500;
    /// Length of the last-matches list.
    int mediaValues = 10;
    /// The tuning of a Rush match and a daily climb (scene data); used when the match's mode is not
    /// classic, which Awake reads from the match's setup.
    RushTuning rush;
    bool rushRules = false;

    GameManager();
    /// Becomes `instance` (a second copy destroys its object) and draws the theme.
    void Awake() override;
    /// Reads the stored high score and coins; runs before the track is laid (scene order).
    void Start() override;
    /// The time bar and the back key.
    void Update() override;
    /// A running match that loses the focus pauses as the back key pauses it; only the player resumes.
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    void setRandomLevelSkin();
    void LoadData();
    void AddScore();
    void AddJump() { ++jumps; }
    void AddCrouch() { ++crouchs; }
    void AddCoin();
    void AddTime(float value);
    virtual void StartGame();
    /// Records the score in the last-matches list; never offers a continue.
    virtual bool checkContinueMatch();
    void EndGame();
    void PauseGame();
    void ContinueGame();
    /// The on-screen pause and continue buttons: through the match's replay boundary, which applies
    /// them (the *Now forms) after this frame's updates.
    void PauseButton();
    void ContinueButton();
    void PauseButtonNow();
    void ContinueButtonNow();
    void DelayStartFromPause();
    void continueMatch();
    void continueMatch2() { posibleContinue = false; }
    void rematch();
    void denyRematch();
    void showGameOverMenu();
    void ResetGame();
    void LoadMainMenu();
    void LoadAlbumScene();
    void buttonSound();
    void collectButtonSound();
    void SaveData();
    void pauseBackButton(bool v) { canBackPauseButton = v; }
    void pauseButtonTrue() { canBackPauseButton = true; }
    void ResetTime() { time = localTime; }
    /// What ended the match, as the log names it: "time", "hole", "obstacle" or "step".
    std::string EndedBy() const;
    /// How fast the time bar drains now: 1 in the classic match, Rush's factor of the score otherwise.
    float DrainFactor() const { return rushRules ? rush.Drain(score) : 1.0f; }
    /// The steps laid from now on wear the theme after this one (Rush's bands of height).
    void AdvanceLevelSkin();

    int getScore() const { return score; }
    int getHighScore() const { return highScore; }
    int getMoney() const { return coins; }
    float getBarSize() const { return BarSize; }
    int GetCoins() const { return coins; }
    void SetCoins(int c) { coins = c; }
    const LevelSkin& getSkin() const { return _levelSkin; }

protected:
    /// The back key toggles the pause (when canBackPauseButton), then rests for backPauseDelay. The
    /// player's other pause keys toggle it too, each resting for backPauseDelay after its own toggle but
    /// not for another key's: Escape to pause and P to resume at once both work.
    void HandleBackKey();
    // Where a variant of the match manager (the tutorial's) differs; the defaults are the match.
    /// Whether the match plays the setup the menu or the command line chose (else a classic one).
    virtual bool PlaysChosenSetup() const { return true; }
    /// Whether the time-out gives the character its death look.
    virtual bool TimeOutShowsDeath() const { return true; }
    /// The end routine, before this match's results go into the record.
    virtual void BeforeResultsWritten() {}
    /// The end routine, when the match beat the stored high score.
    virtual void OnNewRecord() {}
    /// The end routine, after the match went into the lifetime statistics.
    virtual void AfterStatistics();
    virtual void LogPlayedCharacter();
    /// Whether the match's score goes on the leaderboard (a lesson's climb does not).
    virtual bool PostsScore() const { return true; }
    /// Whether the end routine waits one more frame after the final save.
    virtual bool WaitsFrameAtEnd() const { return false; }

    /// What ended the match, as the statistics count it: 't' for the time bar, else the move the
    /// player failed.
    char16_t DeathCause() const;

private:
    void TimeOut();
    /// The symbol of the move the step ahead needed, on that step (the end of a match).
    void ShowNeededMove();
    /// Fires a trigger on the state machine of the scene object named "Canvas".
    static void CanvasTrigger(const char* trigger);
    /// Changes to `scene` when it exists, through the scene loader when there is one (directly
    /// otherwise, as a match opened on its own has no loader); logs when the scene is not there.
    static void LoadSceneIfThere(const char* scene);
    /// The change to the menu music, then the scene, for the menus' ways out of the match.
    static void LoadWithMenuMusic(const char* scene);
    Routine StopGame();
    Routine fillBar();
    /// Adds the match to the lifetime statistics and to the daily missions (end routine, steps 3 and 4).
    void CountMatchInStatistics();
    void CountMatchInMissions();
    /// The end of a Rush match or daily climb in the mode records, its achievements and board.
    void CountMatchInModes();
    /// The background shows the theme the steps wear.
    void ApplyBackgroundTheme();
    /// The record's owner, looked up on each use so that a replaced instance is never read stale.
    static ProgressManager& Progress();

    /// Coins of this match already added to the all-time total (a continued match ends twice).
    int m_allTimeCoinsCounted = 0;
    /// The pause key that toggled the pause last and rests for backPauseDelay (the back key rests through
    /// canBackPauseButton); KeyCode::None when none rests.
    int m_restingPauseKey = 0;
    /// The match's part of an advert's end: a revive continues it, the between-match advert's close
    /// shows the game-over menu. Held only by the match's instance.
    RewardHandlers::Registration m_reviveReward;
    RewardHandlers::Registration m_advertClosed;
};

}  // namespace tw
