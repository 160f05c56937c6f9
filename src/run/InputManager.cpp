/*
 * Turns recognised gestures into player moves by way of the match's replay boundary. In live play
 * the base reader calls Tap, SwipeUp or SwipeDown, which go through Reach; in a re-play, Update
 * hands the recorded moves straight to the player. Neither happens until enableSwipe has run,
 * animTime seconds after Start.
 */
#include "run/InputManager.h"

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "run/MatchReplay.h"
#include "run/PlayerController.h"

namespace tw {

InputManager::InputManager() {
    // Start schedules the call by this string, so the two must match.
    Invokable("enableSwipe", [this] { enableSwipe(); });
}

void InputManager::Start() {
    InputHeritance::Start();
    if (GameObject* holder = Find("Player")) player = holder->GetComponent<PlayerController>();
    Invoke("enableSwipe", animTime);
}

void InputManager::Update() {
    if (!inputEnabled) return;
    if (MatchReplay::Replaying()) {
        // The recorded moves, where the touch reader would have made them: after the interface.
        EventSystem::ProcessOncePerFrame();
        MatchReplay::instance->PlayMoves([this](ReplayInput move) {
            if (!player) return;
            if (move == ReplayInput::Walk) player->Tap();
            if (move == ReplayInput::Jump) player->SwipeUp();
            if (move == ReplayInput::Crouch) player->SwipeDown();
        });
        return;
    }
    InputHeritance::Update();
}

void InputManager::Reach(ReplayInput move, void (PlayerController::*apply)()) {
    MatchReplay* replay = MatchReplay::instance.get();
    if (!replay) {
        if (player) (player.get()->*apply)();
        return;
    }
    // The boundary records the move before applying it, and drops it during a re-play.
    replay->Move(move, [this, apply] {
        if (player) (player.get()->*apply)();
    });
}

void InputManager::Tap() { Reach(ReplayInput::Walk, &PlayerController::Tap); }

void InputManager::SwipeUp() { Reach(ReplayInput::Jump, &PlayerController::SwipeUp); }

void InputManager::SwipeDown() { Reach(ReplayInput::Crouch, &PlayerController::SwipeDown); }

}  // namespace tw
