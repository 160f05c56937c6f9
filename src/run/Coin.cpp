/*
 * A touch by a player with control goes to the match's count, then sound and HUD, skipping absent
 * managers, before the coin goes.
 */
#include "run/Coin.h"

#include "engine/GameObject.h"
#include "frontend/AudioManager.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/PlayerController.h"

namespace tw {

void Coin::OnTriggerEnter2D(Collider2D& other) {
    if (!PlayerController::WithControl(other)) return;
    // Raises the running total and this match's collection alike, and refreshes the HUD before
    // CoinPicked() runs.
    if (GameManager* gm = GameManager::instance.get()) gm->AddCoin();
    if (AudioManager* audio = AudioManager::instance.get()) audio->triggerCoinSound();
    if (HUDManager* hud = HUDManager::instance.get()) hud->CoinPicked();
    Destroy(gameObject());
}

}  // namespace tw
