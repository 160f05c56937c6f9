/*
 * Holds back the inherited touch reading until a timer enables it, then passes taps and vertical
 * swipes to the player.
 */
#include "run/InputManager.h"

#include "engine/GameObject.h"
#include "run/PlayerController.h"

namespace tw {

InputManager::InputManager() {
    Invokable("enableSwipe", [this] { enableSwipe(); });
}

void InputManager::Start() {
    // Sets minSwipeDist from the screen width; without this call the fixed default would stay.
    InputHeritance::Start();
    if (GameObject* holder = Find("Player")) player = holder->GetComponent<PlayerController>();
    Invoke("enableSwipe", animTime);
}

void InputManager::Update() {
    if (!inputEnabled) return;
    InputHeritance::Update();
}

void InputManager::Tap() {
    if (player) player->Tap();
}

void InputManager::SwipeUp() {
    if (player) player->SwipeUp();
}

void InputManager::SwipeDown() {
    if (player) player->SwipeDown();
}

}  // namespace tw
