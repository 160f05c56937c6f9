/*
 * Sets the logo's scale on each entry to the state, and does nothing when Find returns no object.
 */
#include "frontend/HomeSetAnimCompleted.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace tw {

void HomeSetAnimCompleted::OnStateEnter(Animator& animator) const {
    (void)animator;
    if (GameObject* logo = Find("GameLogo")) logo->transform().localScale = Vector3::one();
}

StateAction HomeSetAnimCompleted::EnterAction() const {
    // Captures a copy, so the action does not depend on this object's lifetime.
    return [behaviour = *this](Animator& animator) { behaviour.OnStateEnter(animator); };
}

}  // namespace tw
