#pragma once
#include "engine/Ref.h"
#include "run/GameManager.h"

namespace tw {

/// The match manager of the guided first play: the match's own manager, claiming
/// GameManager::instance as well as its own `instance`, so that everything in the match that reads
/// the match manager (pickups, HUD, generator, player) reads this one. The time bar waits for the
/// guide to finish (`tutorialOver`); the back key pauses from the start, so a player can leave the
/// guide through the pause menu; the end records no last-matches entry, offers no
/// continue, saves locally and unlocks the tutorial's achievements.
class TutorialGameManager : public GameManager {
public:
    static inline Ref<TutorialGameManager> instance;

    /// False until the guided part ends.
    bool tutorialOver = false;

    void Awake() override;
    /// The guide is always a classic match.
    bool PlaysChosenSetup() const override { return false; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame() override { GameStarted = true; }
    /// The guide is done: the time bar runs from now on and the back key pauses.
    void finishTutorial();
    void AddMoney(int reward) { coins += reward; }
    /// There is no continue, and a tutorial is not a match for the last-matches list.
    bool checkContinueMatch() override { return false; }

protected:
    bool TimeOutShowsDeath() const override { return false; }
    void BeforeResultsWritten() override;
    bool PostsScore() const override { return false; }
    void AfterStatistics() override;
    void LogPlayedCharacter() override {}
    bool WaitsFrameAtEnd() const override { return true; }
};

}  // namespace tw
