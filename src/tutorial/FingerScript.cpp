/*
 * Moves the finger and triggers its animation. The gesture methods first place it through Place,
 * then fire the trigger, so place() already holds the new point when the animation is asked for.
 * The set...Pos methods only move it, which lets a caller prepare the next gesture without playing
 * it.
 */
#include "tutorial/FingerScript.h"

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace tw {

void FingerScript::Start() {
    // A gesture placed before Start counts here too: after an early tap() this is -677.
    originalHeight = transform().localPosition.y;
    // Until a phase places it, the finger rests where the scene put it.
    if (!m_placed) m_place = transform().localPosition;
}

void FingerScript::tap() {
    setTapPos();
    Fire("tap");
}

void FingerScript::swipeUp() {
    setSwipeUpPos();
    Fire("up");
}

void FingerScript::swipeDown() {
    setSwipeDownPos();
    Fire("down");
}

void FingerScript::setTapPos() { Place(kTapPos); }
void FingerScript::setSwipeUpPos() { Place(kSwipeUpPos); }
void FingerScript::setSwipeDownPos() { Place(kSwipeDownPos); }
void FingerScript::setNormal() { Fire("end"); }

void FingerScript::Place(Vector3 position) {
    m_place = position;
    m_placed = true;
    transform().localPosition = position;
    transform().localEulerAngles = kPlacedRotation;
}

void FingerScript::Fire(std::string_view trigger) {
    if (auto* animator = GetComponent<Animator>())
        animator->SetTrigger(trigger);
    else
        Log::Warning("FingerScript on \"" + gameObject().name() + "\" has no Animator for " +
                     std::string(trigger));
}

}  // namespace tw
