/*
 * Swaps the live buttons between a page and the question over it. m_open makes a repeated Open or
 * Close do nothing. Open leaves the answers as they are, so they must start locked in the scene.
 */
#include "frontend/QuestionPanel.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"

namespace tw {
namespace {

void SetInteractable(const Ref<Button>& button, bool value) {
    if (button) button->interactable = value;
}

}  // namespace

void QuestionPanel::Fire(const char* trigger) {
    if (auto* states = GetComponent<Animator>()) states->SetTrigger(trigger);
}

void QuestionPanel::Open() {
    if (m_open) return;
    m_open = true;
    for (const Ref<Button>& button : behind) SetInteractable(button, false);
    Fire("in");
    StartRoutine("unlockAnswers", unlockAnswers());
}

Routine QuestionPanel::unlockAnswers() {
    co_await WaitSeconds{answersDelay};
    if (!m_open) co_return;
    SetInteractable(yes, true);
    SetInteractable(no, true);
}

void QuestionPanel::Close() {
    if (!m_open) return;
    m_open = false;
    // A question closed within answersDelay must not have its answers freed afterwards; the m_open
    // check in unlockAnswers guards the same case.
    StopRoutine("unlockAnswers");
    SetInteractable(yes, false);
    SetInteractable(no, false);
    for (const Ref<Button>& button : behind) SetInteractable(button, true);
    Fire("out");
}

bool QuestionPanel::Back() {
    if (!m_open) return false;
    Close();
    return true;
}

}  // namespace tw
