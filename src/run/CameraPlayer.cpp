/*
 * Follows a target step by covering part of the remaining gap each frame. setTarget chooses the
 * step, LateUpdate does the moving.
 */
#include "run/CameraPlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "run/StepManager.h"

namespace tw {
namespace {

/// The camera stands this far back along z.
constexpr float kDepth = -10.0f;

Ref<StepManager> LookUpStepManager() {
    GameObject* holder = Find("StepManager");
    return holder ? Ref<StepManager>(holder->GetComponent<StepManager>()) : Ref<StepManager>();
}

}  // namespace

void CameraPlayer::Start() { stepManager = LookUpStepManager(); }

void CameraPlayer::setTarget() {
    // Start may have found no manager, so the lookup is repeated while the reference is empty.
    if (!stepManager) stepManager = LookUpStepManager();
    if (!stepManager) return;
    const Step* current = stepManager->currentStep.get();
    // With no next step the old target stays.
    if (current && current->nextStep) target = Ref<GameObject>(current->nextStep->gameObject());
}

void CameraPlayer::LateUpdate() {
    if (!target) return;
    // Speed 3 at 0.02 s covers 0.06 of the gap; the cap at 1 stops a long frame from overshooting.
    const float share = std::clamp(speed * Time::deltaTime(), 0.0f, 1.0f);
    const Vector3 goal = target->transform().position() + Vector3(horizontalOffset, verticalOffset, kDepth);
    const Vector3 from = transform().position();
    transform().SetPosition(from + (goal - from) * share);
}

}  // namespace tw
