/*
 * Plays the guided first game as four coroutine stages: a tap lesson, a swipe-up lesson, a
 * swipe-down lesson and a closing run of messages. Start launches the first, and the three
 * completados calls launch the rest. A lesson takes control from the player, opens a waiting flag
 * and loops until finishMessage answers it with the matching done flag. nextCorutine swaps the
 * running stage for a skip routine that tidies the same objects. Both endings of the last stage
 * meet in HandOver, which frees the player and ends the guide.
 */
#include "tutorial/TutorialManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Singleton.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AudioManager.h"
#include "frontend/Fade.h"
#include "tutorial/FingerScript.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialPlayerController.h"
#include "words/LocalizedText.h"

namespace tw {

namespace {

Fade* FadeOf(const Ref<GameObject>& object) { return object ? object->GetComponent<Fade>() : nullptr; }

/// Fades the object in where it is (it must be active already).
void FadeIn(const Ref<GameObject>& object) {
    if (object && object->activeInHierarchy())
        if (Fade* fade = FadeOf(object)) fade->fadeIn();
}

/// "Show": switch the object on and fade it in.
void Show(const Ref<GameObject>& object) {
    if (!object) return;
    // Has to come first, because FadeIn ignores an object that is inactive in the hierarchy. Under
    // a parent that is off, no fade starts.
    object->SetActive(true);
    FadeIn(object);
}

/// "Hide": fade it out; it stays switched on, invisible. One that is off is hidden already.
void Hide(const Ref<GameObject>& object) {
    if (object && object->activeInHierarchy())
        if (Fade* fade = FadeOf(object)) fade->fadeOut();
}

void Activate(const Ref<GameObject>& object) {
    if (object) object->SetActive(true);
}

void DestroyIfThere(const Ref<GameObject>& object) {
    if (object) Destroy(object);
}

void MakeInteractable(const Ref<GameObject>& object) {
    if (!object) return;
    if (auto* button = object->GetComponent<Button>()) button->interactable = true;
}

}  // namespace

TutorialManager::TutorialManager() {
    Invokable("HideReminder", [this] { HideReminder(); });
    Invokable("HideMoveSymbol", [this] { HideMoveSymbol(); });
}

void TutorialManager::Awake() { ClaimInstance(instance, *this, false); }

void TutorialManager::Start() {
    if (GameObject* holder = Find("Player")) player = holder->GetComponent<TutorialPlayerController>();
    StartRoutine("comienzo", comienzo());
}

// The names given to these three routines are the ones nextCorutine stops; under another name a
// skipped lesson would go on running beside its replacement.
void TutorialManager::completadosEscalonesNormales() { StartRoutine("escalonesSalto", escalonesSalto()); }
void TutorialManager::completadosEscalonesSalto() { StartRoutine("escalonesAgachado", escalonesAgachado()); }
void TutorialManager::completadosEscalonesAgachado() { StartRoutine("final", final()); }

// Credits the move to whichever lesson is waiting and drops it when none is. The flags are tested
// in order, so a skipTap left true would swallow the swipe up: Tapped would be set again and the
// second lesson would wait on.
void TutorialManager::finishMessage() {
    if (skipTap)
        Tapped = true;
    else if (skipSwipeUp)
        SwippedUp = true;
    else if (skipSwipeDown)
        SwippedDown = true;
}

// Works only while a lesson is showing. The skip routines clear lessonShowing as they begin, so a
// second call during the tidying changes nothing.
void TutorialManager::nextCorutine() {
    if (!lessonShowing) return;
    switch (estado) {
        case tutorialStage::phase0:
            return;
        case tutorialStage::phase1:
            StopRoutine("comienzo");
            StartRoutine("stopPhase1Corutine", stopPhase1Corutine());
            return;
        case tutorialStage::phase2:
            StopRoutine("escalonesSalto");
            StartRoutine("stopPhase2Corutine", stopPhase2Corutine());
            return;
        case tutorialStage::phase3:
            StopRoutine("escalonesAgachado");
            StartRoutine("stopPhase3Corutine", stopPhase3Corutine());
            return;
        case tutorialStage::phase4:
            StopRoutine("final");
            StartRoutine("stopPhase4Corutine", stopPhase4Corutine());
            return;
    }
}

void TutorialManager::SetControl(bool on) {
    if (player) player->ControlActive = on;
}

void TutorialManager::EndLesson() {
    lessonShowing = false;
    SetControl(true);
}

bool TutorialManager::MatchPaused() { return TutorialGameManager::instance && TutorialGameManager::instance->Paused; }

// Looks at the pause only once the seconds are up: a step that falls due while the match is paused
// is held until play resumes.
Routine TutorialManager::Wait(float seconds) {
    co_await WaitSeconds{seconds};
    co_await WaitUntil{[] { return !MatchPaused(); }};
}

void TutorialManager::HandOver() {
    SetControl(true);
    if (TutorialGameManager::instance) TutorialGameManager::instance->finishTutorial();
    // Runs as its own routine, so the caller can go on to remove the closing messages while the
    // banner is still up.
    if (goBanner) StartRoutine("announceGo", announceGo());
}

Routine TutorialManager::announceGo() {
    Show(goBanner);
    if (goBanner)
        if (auto* pop = goBanner->GetComponent<AnimatedEntry>()) pop->StartAnimation();
    if (AudioManager::instance) AudioManager::instance->triggerReviveSound();
    co_await WaitSeconds{goSeconds};
    Hide(goBanner);
    co_await WaitSeconds{1.0f};
    DestroyIfThere(goBanner);
}

void TutorialManager::ShowNeededMove(MoveCode required) {
    if (!moveSymbol) return;
    moveSymbol->sprite = required == kMoveJump ? jumpSymbol : required == kMoveCrouch ? crouchSymbol : walkSymbol;
    moveSymbol->gameObject().SetActive(true);
    // Restarts the countdown. Without the cancel, a symbol shown just before the previous one was
    // due to go would be hidden almost at once.
    CancelInvoke("HideMoveSymbol");
    Invoke("HideMoveSymbol", moveSymbolSeconds);
}

void TutorialManager::wrongMove(MoveCode required) {
    if (!reminder || lessonShowing || estado == tutorialStage::phase4) return;
    const char* key = required == kMoveJump     ? "tutorialSwipeUp"
                      : required == kMoveCrouch ? "tutorialSwipeDown"
                                                : "tutorialTap";
    Show(reminder);
    if (auto* label = reminder->GetComponentInChildren<LocalizedText>()) {
        label->setId(key);
        label->setText();
    }
    if (reminderFinger) {
        Show(reminderFinger);
        if (auto* f = reminderFinger->GetComponent<FingerScript>())
            required == kMoveJump ? f->swipeUp() : required == kMoveCrouch ? f->swipeDown() : f->tap();
    }
    CancelInvoke("HideReminder");
    Invoke("HideReminder", reminderSeconds);
}

void TutorialManager::HideMoveSymbol() {
    CancelInvoke("HideMoveSymbol");
    if (moveSymbol) moveSymbol->gameObject().SetActive(false);
}

// Shows the text alone, without the finger wrongMove adds, and takes the move from the player's
// keyToPress. It does nothing while lessonShowing is true, so a skip must clear that first.
void TutorialManager::RemindNeededMove() {
    if (!reminder || !player || lessonShowing) return;
    const MoveCode required = player->keyToPress;
    Show(reminder);
    if (auto* label = reminder->GetComponentInChildren<LocalizedText>()) {
        label->setId(required == kMoveJump     ? "tutorialSwipeUp"
                     : required == kMoveCrouch ? "tutorialSwipeDown"
                                               : "tutorialTap");
        label->setText();
    }
    CancelInvoke("HideReminder");
    Invoke("HideReminder", reminderSeconds);
}

void TutorialManager::HideReminder() {
    CancelInvoke("HideReminder");
    Hide(reminder);
    Hide(reminderFinger);
}

FingerScript* TutorialManager::Finger() const {
    return finger ? finger->GetComponent<FingerScript>() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The phases. Every wait lets the world move on, so each object is tested again after it.

Routine TutorialManager::comienzo() {
    SetControl(false);
    // Set before the first wait, so that a skip is accepted during the introduction and finds the
    // right stage.
    estado = tutorialStage::phase1;
    lessonShowing = true;
    co_await Wait(1.0f);
    Show(introduction);
    co_await Wait(5.5f);
    Hide(introduction);
    co_await Wait(1.0f);
    Show(tap);
    Show(finger);
    if (FingerScript* f = Finger()) f->tap();
    // A tap in the first moments is not counted: the finger is shown for a while first.
    co_await Wait(1.5f);
    // Moves count from here on: the waits above add up to 1 + 5.5 + 1 + 1.5 = 9 seconds at least,
    // and a tap before that finds no open flag.
    skipTap = true;
    while (!Tapped) co_await NextFrame{};
    skipTap = false;
    Hide(tap);
    Hide(finger);
    EndLesson();
    co_await WaitSeconds{1.0f};
    // Parks the finger for the swipe-up lesson, unless that lesson has already begun and set it
    // moving.
    if (FingerScript* f = Finger(); f && estado == tutorialStage::phase1) {
        f->setNormal();
        f->setSwipeUpPos();
    }
    DestroyIfThere(tap);
    DestroyIfThere(introduction);
    co_await NextFrame{};
}

Routine TutorialManager::escalonesSalto() { return SwipeLesson(true); }
Routine TutorialManager::escalonesAgachado() { return SwipeLesson(false); }

Routine TutorialManager::SwipeLesson(bool up) {
    estado = up ? tutorialStage::phase2 : tutorialStage::phase3;
    SetControl(false);
    HideReminder();
    lessonShowing = true;
    if (FingerScript* f = Finger()) up ? f->swipeUp() : f->swipeDown();
    // These references are bound to members, not locals, so they hold across the waits, and the
    // loop below sees the change finishMessage makes.
    Ref<GameObject>& message = up ? swipeUp1 : swipeDown1;
    bool& waiting = up ? skipSwipeUp : skipSwipeDown;
    const bool& done = up ? SwippedUp : SwippedDown;
    co_await Wait(0.5f);
    Show(message);
    // Fading is enough here: the tap stage, played or skipped, leaves the finger switched on but
    // invisible.
    FadeIn(finger);
    co_await Wait(0.5f);
    waiting = true;
    while (!done) co_await NextFrame{};
    waiting = false;
    Hide(message);
    Hide(finger);
    EndLesson();
    co_await WaitSeconds{1.0f};
    FingerAfterSwipeLesson(up, false);
    DestroyIfThere(message);
    co_await NextFrame{};
}

// Readies the finger for the lesson after this one. With up true and estado still phase2 it moves
// to the swipe-down place; if estado is already phase3 it is left alone. A skip passes showNext to
// start the next gesture as well.
void TutorialManager::FingerAfterSwipeLesson(bool up, bool showNext) {
    // A quick player may be in the next lesson already, which has set the finger going itself.
    const tutorialStage lesson = up ? tutorialStage::phase2 : tutorialStage::phase3;
    if (FingerScript* f = Finger(); f && estado == lesson) {
        f->setNormal();
        if (up) {
            f->setSwipeDownPos();
            if (showNext) f->swipeDown();
        }
    }
    // The swipe-down lesson is the finger's last use, so it goes even when the closing stage has
    // already begun.
    if (!up) DestroyIfThere(finger);
}

// Unpaused, the waits bring the pause button in after 9.75 seconds, make it pressable at 11.75 and
// hand over at 12.25.
Routine TutorialManager::final() {
    estado = tutorialStage::phase4;
    SetControl(false);
    HideReminder();
    lessonShowing = true;
    co_await Wait(1.0f);
    Show(final2);
    co_await Wait(0.5f);
    Show(final3);
    co_await Wait(3.5f);
    Hide(final2);
    co_await Wait(0.5f);
    Hide(final3);
    co_await Wait(0.25f);
    Show(final1);
    co_await Wait(3.0f);
    Hide(final1);
    co_await Wait(1.0f);
    Activate(pauseButton);
    Activate(final4);
    // The icon is not switched on separately, so its fade runs only if it is already active in the
    // hierarchy.
    FadeIn(pauseButton);
    FadeIn(pauseButtonIcon);
    FadeIn(final4);
    co_await Wait(2.0f);
    MakeInteractable(pauseButton);
    Hide(final4);
    // Cleared before the last waits so that a skip is refused from here on; one accepted after
    // HandOver would run it a second time.
    lessonShowing = false;
    co_await Wait(0.5f);
    HandOver();
    co_await WaitSeconds{0.5f};
    for (const Ref<GameObject>& message : {final1, final2, final3, final4}) DestroyIfThere(message);
    co_await NextFrame{};
}

// ---------------------------------------------------------------------------------------------------
// Skipping. Each first clears its phase's waiting flag, so that a later awaited move reaches the next
// phase's flag.

Routine TutorialManager::stopPhase1Corutine() {
    lessonShowing = false;
    skipTap = false;
    // The skip may come before some of these were shown. Hide passes over inactive objects, so
    // each is switched on first; the finger must also stay on, because the next lesson only fades
    // it in.
    for (const Ref<GameObject>& object : {introduction, tap, finger}) {
        Activate(object);
        Hide(object);
    }
    co_await Wait(0.5f);
    SetControl(true);
    // Skipped before a word was read: one line says what the next step wants.
    RemindNeededMove();
    co_await WaitSeconds{1.0f};
    if (FingerScript* f = Finger(); f && estado == tutorialStage::phase1) {
        f->setNormal();
        f->setSwipeUpPos();
        f->swipeUp();
    }
    DestroyIfThere(tap);
    DestroyIfThere(introduction);
}

Routine TutorialManager::stopPhase2Corutine() { return StopSwipeLesson(true); }
Routine TutorialManager::stopPhase3Corutine() { return StopSwipeLesson(false); }

Routine TutorialManager::StopSwipeLesson(bool up) {
    lessonShowing = false;
    (up ? skipSwipeUp : skipSwipeDown) = false;
    Ref<GameObject>& message = up ? swipeUp1 : swipeDown1;
    for (const Ref<GameObject>& object : {message, finger}) {
        Activate(object);
        Hide(object);
    }
    // Control stays off for this half second, while the message and finger fade.
    co_await Wait(0.5f);
    SetControl(true);
    co_await WaitSeconds{1.0f};
    FingerAfterSwipeLesson(up, true);
    DestroyIfThere(message);
    if (!up) co_await NextFrame{};
}

Routine TutorialManager::stopPhase4Corutine() {
    lessonShowing = false;
    // Gives the pause button at once instead of after the messages, leaving the same end state as
    // the full stage.
    for (const Ref<GameObject>& object : {final1, final2, final3, pauseButton, final4}) Activate(object);
    for (const Ref<GameObject>& object : {final1, final2, final3}) Hide(object);
    FadeIn(pauseButton);
    FadeIn(pauseButtonIcon);
    MakeInteractable(pauseButton);
    Hide(final4);
    co_await Wait(0.5f);
    HandOver();
    co_await WaitSeconds{0.5f};
    for (const Ref<GameObject>& message : {final1, final2, final3, final4}) DestroyIfThere(message);
    co_await NextFrame{};
}

}  // namespace tw
