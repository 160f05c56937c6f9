/*
 * Links the player's moves to the tutorial's guide. The awaited move made without control ends the
 * waiting lesson, a forgiven wrong move brings hints, and certain move counts start the next
 * phase. Each path fetches the guide through its instance and does nothing when there is none.
 */
#include "tutorial/TutorialPlayerController.h"

#include "run/GameManager.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialManager.h"

namespace tw {

void TutorialPlayerController::MoveWithoutControl() {
    // A lesson is waiting: the move it asks for answers it; any other move does nothing.
    if (keyPressed != keyToPress) return;
    if (TutorialManager* guide = TutorialManager::instance.get()) guide->finishMessage();
}

void TutorialPlayerController::WrongMoveForgiven() {
    TutorialManager* guide = TutorialManager::instance.get();
    if (!guide) return;
    guide->ShowNeededMove(keyToPress);
    const TutorialGameManager* match = TutorialGameManager::instance.get();
    // Once the tutorial is over, the symbol above still appears but the hint and finger do not.
    if (match && match->tutorialOver) return;
    guide->wrongMove(keyToPress);
}

void TutorialPlayerController::AfterNextMove(int countBefore) {
    TutorialManager* guide = TutorialManager::instance.get();
    if (!guide) return;
    // Exact matches, so a count of 11 starts nothing.
    switch (countBefore) {
        case kWalkLessonDone:
            guide->completadosEscalonesNormales();
            break;
        case kJumpLessonDone:
            guide->completadosEscalonesSalto();
            break;
        case kCrouchLessonDone:
            guide->completadosEscalonesAgachado();
            break;
        default:
            break;
    }
}

}  // namespace tw
