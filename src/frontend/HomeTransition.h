#pragma once
#include <string>

#include "engine/AnimatorController.h"

namespace tw {

class Animator;

/// A behaviour on a state of the main menu's "Canvas" state machine: entering the state resets the
/// trigger, so that a "fast_home" still pending does not fire a second time.
class HomeTransition {
public:
    std::string trigger = "fast_home";

    void OnStateEnter(Animator& animator) const;
    /// The enter action that carries this behaviour onto a state (AnimatorState::OnEnter).
    StateAction EnterAction() const;
};

}  // namespace tw
