#include "tutorial/TutorialGameManager.h"

#include "run/MoveCode.h"
#include "save/ProgressManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw {
namespace {

constexpr int kLongJumpScore = 999;
constexpr int kRichBoyCoins = 9999;

}  // namespace

void TutorialGameManager::Awake() {
    GameManager::Awake();
    // The base claims GameManager::instance; a second copy has destroyed itself instead.
    if (GameManager::instance.get() == this) instance = Ref<TutorialGameManager>(*this);
}

void TutorialGameManager::OnDestroy() {
    GameManager::OnDestroy();
    if (instance == this) instance.reset();
}

void TutorialGameManager::Start() {
    GameManager::Start();
    // The back key pauses the guide too: the pause menu's home button is the way out of it.
    canBackPauseButton = true;
}

void TutorialGameManager::Update() {
    // No bar before the guide is done.
    if (!tutorialOver) {
        HandleBackKey();
        return;
    }
    if (GameStarted) GameManager::Update();
}

void TutorialGameManager::finishTutorial() {
    canBackPauseButton = true;
    tutorialOver = true;
    // The lesson learnt once, taking it again is feeling like a kid.
    if (!PlayGamesScript::UnlockAchievement(GPGSIds::achievement_leeson_learnt))
        PlayGamesScript::UnlockAchievement(GPGSIds::achievement_feel_like_a_child);
}

void TutorialGameManager::BeforeResultsWritten() {
    if (score > kLongJumpScore) PlayGamesScript::UnlockAchievement(GPGSIds::achievement_a_nice_long_jump);
    // The lifetime total before this match's coins go in.
    if (ProgressManager::Instance().progress.Stats_AllTimeCoins > kRichBoyCoins)
        PlayGamesScript::UnlockAchievement(GPGSIds::achievement_rich_boy);
}

void TutorialGameManager::AfterStatistics() {
    if (DeathCause() == kMoveTimeOut)
        PlayGamesScript::UnlockAchievement(GPGSIds::achievement_a_matter_of_time);
}

}  // namespace tw
