#pragma once
#include "engine/Ref.h"
#include "run/InputHeritance.h"
#include "run/Replay.h"

namespace tw {

class PlayerController;

/// The match's touch reader: after a short start delay, a touch on the screen becomes a walk (tap), a
/// jump (quick swipe up) or a crouch (quick swipe down) for the player on "Player", one finger's
/// gesture at a time. A mainly horizontal swipe is no move, nor is a press on a button.
class InputManager : public InputHeritance {
public:
    /// Seconds after the scene start before touches are accepted.
    float animTime = 1.0f;
    Ref<PlayerController> player;
    bool inputEnabled = false;

    InputManager();
    void Start() override;
    void Update() override;

    void enableSwipe() { inputEnabled = true; }

    void Tap() override;
    void SwipeUp() override;
    void SwipeDown() override;

private:
    /// A recognised move reaches the player through the match's replay boundary.
    void Reach(ReplayInput move, void (PlayerController::*apply)());
};

}  // namespace tw
