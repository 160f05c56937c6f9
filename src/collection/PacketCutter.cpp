/*
 * Turns the cut bar's value into one opened pack: Update watches the bar, finishOpenPack runs it
 * to the end, and CallOpenPacket hands over to PacketsManager, which takes the payment. Both done
 * and packOpened must be false for a cut to start, so a new pack needs ResetCutter as well as a
 * cleared packOpened.
 */
#include "collection/PacketCutter.h"

#include "collection/PacketsManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Scrollbar.h"
#include "frontend/AudioManager.h"
#include "frontend/BoneCurve.h"

namespace tw {

void PacketCutter::Awake() { packetsManager = GetComponent<PacketsManager>(); }

void PacketCutter::Update() {
    if (!packetsManager || !progressBar) return;
    const bool held = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::Return);
    if (held && !done && !packetsManager->packOpened && progressBar->interactable &&
        progressBar->isActiveAndEnabled())
        progressBar->SetValue(progressBar->value() + holdCutSpeed * Time::unscaledDeltaTime());
    if (!done && !packetsManager->packOpened && progressBar->value() > kCutThreshold) {
        // Set here, not a frame later inside the routine, so that one cut starts one routine.
        done = true;
        StartRoutine("finishOpenPack", finishOpenPack());
    }
    // Scales the bar's 0 to 1 onto 0 to 6, so a bar at 0.5 bends the curve to 3.
    if (!packetsManager->packOpened && boneCurve) boneCurve->progress = progressBar->value() * 6.0f;
}

Routine PacketCutter::finishOpenPack() {
    if (progressBar) progressBar->interactable = false;
    done = true;
    if (AudioManager::instance) AudioManager::instance->triggerOpenPackSound();
    // From just above 0.7, steps of 0.02 take about 15 frames, so the pace follows the frame rate
    // and not the clock.
    while (progressBar && progressBar->value() < 1.0f) {
        progressBar->SetValue(progressBar->value() + kFinishStep);
        co_await NextFrame{};
    }
    CallOpenPacket();
}

void PacketCutter::ResetCutter() {
    done = false;
    if (!progressBar) return;
    progressBar->SetValue(0.0f);
    progressBar->interactable = true;
    progressBar->gameObject().SetActive(true);
}

float PacketCutter::getCutProgress() const { return progressBar ? progressBar->value() : 0.0f; }

void PacketCutter::SetBoneCurve(BoneCurve* bc) { boneCurve = bc; }

void PacketCutter::CallOpenPacket() {
    if (packetsManager) packetsManager->packOpened = true;
    if (progressBar) progressBar->gameObject().SetActive(false);
    if (packetsManager) packetsManager->OpenPack();
}

}  // namespace tw
