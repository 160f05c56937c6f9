/*
 * Resets the trigger through an action holding its own copy, so later changes to `trigger` do not
 * reach it.
 */
#include "frontend/HomeTransition.h"

#include "engine/Animator.h"

namespace tw {

void HomeTransition::OnStateEnter(Animator& animator) const { animator.ResetTrigger(trigger); }

StateAction HomeTransition::EnterAction() const {
    return [behaviour = *this](Animator& animator) { behaviour.OnStateEnter(animator); };
}

}  // namespace tw
