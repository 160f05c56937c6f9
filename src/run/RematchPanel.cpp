/*
 * Counts from OnEnable up to maxTime, then declines the offer once and locks both buttons;
 * clearing `active` earlier stops the count.
 */
#include "run/RematchPanel.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "run/GameManager.h"

namespace tw {

void RematchPanel::OnEnable() {
    time = 0.0f;
    active = true;
}

void RematchPanel::Update() {
    if (!active) return;
    time += Time::deltaTime();
    // Equals time / maxTime: 2.5 of 10 seconds fill 0.25.
    if (adTimeBar) adTimeBar->fillAmount = 1.0f - (maxTime - time) / maxTime;
    if (time >= maxTime) {
        if (GameManager::instance) GameManager::instance->denyRematch();
        active = false;
        if (yes) yes->interactable = false;
        if (no) no->interactable = false;
    }
}

}  // namespace tw
