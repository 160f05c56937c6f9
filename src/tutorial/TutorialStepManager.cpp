#include "tutorial/TutorialStepManager.h"

#include <array>

#include "engine/GameObject.h"
#include "run/CameraPlayer.h"
#include "run/GameManager.h"
#include "run/Step.h"

namespace tw {
namespace {

constexpr int kOpeningWalkSteps = 11;
/// What the lessons teach, in order, after the opening walk.
constexpr std::array<MoveCode, 17> kScript{kMoveJump,   kMoveWalk,   kMoveJump, kMoveWalk,   kMoveWalk,
                                           kMoveWalk,   kMoveJump,   kMoveWalk, kMoveCrouch, kMoveCrouch,
                                           kMoveCrouch, kMoveCrouch, kMoveWalk, kMoveCrouch, kMoveWalk,
                                           kMoveCrouch, kMoveCrouch};
constexpr int kSackInterval = 100;

}  // namespace

void TutorialStepManager::LayOpening() {
    for (int i = 0; i < kOpeningWalkSteps; ++i) GenerateStep(kMoveWalk);
    if (cameraPlayer) cameraPlayer->setTarget();
    for (MoveCode kind : kScript) GenerateStep(kind);
}

void TutorialStepManager::GenerateStep(MoveCode keyToPress) {
    // The step that ends the script is a walk step, whatever was drawn.
    StepManager::GenerateStep(n + 1 == tutorialEndStep ? kMoveWalk : keyToPress);
}

MoveCode TutorialStepManager::GetRandomKeyToPress(int normal) {
    (void)normal;
    return GetRandomKeyToPress();
}

void TutorialStepManager::Dress(Step& step, MoveCode kind) {
    if (n == tutorialEndStep) {
        // The script's last step carries a coin and counts toward neither the score nor the pickups.
        PlaceOn(step, Moneda, PickupOffset());
        stepbtwMoneda = 0;
        return;
    }
    if (IsFloor(kind)) ++nS;
    const int hs = GameManager::instance ? GameManager::instance->highScore : 0;
    const bool floor = IsFloor(step.KeyToPress);
    if (nS == hs) {
        if (nS != 0 && floor) PlaceOn(step, scoreFlag, {horizontalDisplacement, 0.0f, 0.0f});
    } else if (nS > 0 && nS % kSackInterval == 0) {
        if (floor) PlaceOn(step, sacoMonedas, SackOffset());
    } else if (floor && n > tutorialEndStep && n % kSackInterval != 0) {
        PickupRoll(step);
    }
    ++stepbtwReloj;
    ++stepbtwMoneda;
}

void TutorialStepManager::Trim() {
    // A step destroyed earlier in this frame is still the first child: a jump's two steps remove one.
    if (n > maxSteps && gameObject().childCount() > 0) Destroy(gameObject().GetChild(0));
}

}  // namespace tw
