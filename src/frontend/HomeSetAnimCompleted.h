#pragma once
#include "engine/AnimatorController.h"

namespace tw {

class Animator;

/// A behaviour on a state of the main menu's state machine: entering the state puts the scene
/// object "GameLogo" back to its full size (1, 1, 1).
class HomeSetAnimCompleted {
public:
    void OnStateEnter(Animator& animator) const;
    /// The enter action that carries this behaviour onto a state (AnimatorState::OnEnter).
    StateAction EnterAction() const;
};

}  // namespace tw
