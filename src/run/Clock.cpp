/*
 * On touch, winds back the match's elapsed time, then signals sound and HUD and removes the clock.
 */
#include "run/Clock.h"

#include "engine/GameObject.h"
#include "frontend/AudioManager.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/PlayerController.h"

namespace tw {

void Clock::OnTriggerEnter2D(Collider2D& other) {
    if (!PlayerController::WithControl(other)) return;
    // `time` counts up towards the bar's end, so giving back subtracts, stopping at 0: from 5, 3
    // leaves 2 and 8 leaves 0.
    if (GameManager* gm = GameManager::instance.get()) gm->time = Time >= gm->time ? 0.0f : gm->time - Time;
    if (AudioManager* audio = AudioManager::instance.get()) audio->triggerClockSound();
    if (HUDManager* hud = HUDManager::instance.get()) hud->ClockPicked();
    Destroy(gameObject());
}

}  // namespace tw
