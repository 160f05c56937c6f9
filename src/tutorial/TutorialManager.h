#pragma once
#include <memory>
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "run/MoveCode.h"

namespace tw {

class FingerScript;
class GameObject;
class TutorialPlayerController;

/// Phases of the guided first play.
enum class tutorialStage { phase0 = 0, phase1 = 1, phase2 = 2, phase3 = 3, phase4 = 4 };

/// The guide of the tutorial scene: stops the player, shows an instruction and the animated finger for
/// the next kind of move, waits until the player makes that move once, then hands control back; a
/// closing sequence introduces the pause button and starts the ordinary match, announced by a "Go!"
/// banner and a sound. A lesson can be skipped with nextCorutine() while it is on the screen; a wrong
/// move between lessons shows the hint and the finger of the move asked for again. The back key pauses
/// the guide too (the pause menu is the way out), and the guide holds its next step while paused.
class TutorialManager : public Component {
public:
    static inline Ref<TutorialManager> instance;

    /// The controller on the scene object named "Player", looked up when the scene starts.
    Ref<TutorialPlayerController> player;
    Ref<GameObject> introduction;
    Ref<GameObject> pauseButton;
    Ref<GameObject> pauseButtonIcon;
    /// The pointing finger (carries FingerScript).
    Ref<GameObject> finger;
    Ref<GameObject> tap;
    Ref<GameObject> swipeUp1;
    Ref<GameObject> swipeDown1;
    Ref<GameObject> final1;
    Ref<GameObject> final2;
    Ref<GameObject> final3;
    Ref<GameObject> final4;
    tutorialStage estado = tutorialStage::phase0;
    /// The phase is waiting for that move.
    bool skipTap = false;
    bool skipSwipeUp = false;
    bool skipSwipeDown = false;
    /// The awaited move has been made.
    bool Tapped = false;
    bool SwippedUp = false;
    bool SwippedDown = false;

    /// Shown, with a sound, the moment the time bar starts after the closing messages.
    Ref<GameObject> goBanner;
    /// A lesson's hint shown again after a wrong move (its label takes that lesson's text key), with a
    /// finger of its own: the lessons' finger is gone after the last move lesson.
    Ref<GameObject> reminder;
    Ref<GameObject> reminderFinger;
    /// How long the hint stays after the last wrong move.
    float reminderSeconds = 2.5f;
    /// The needed move's symbol, over the figure for a moment after a forgiven wrong move (scene data:
    /// the image and the three moves' pictures).
    Ref<Image> moveSymbol;
    std::shared_ptr<const Sprite> walkSymbol, jumpSymbol, crouchSymbol;
    float moveSymbolSeconds = 0.9f;
    /// Seconds the "Go!" banner stays before it fades.
    float goSeconds = 1.2f;
    /// A lesson is on the screen and can be skipped: from its start until it hands control back.
    bool lessonShowing = false;

    void Awake() override;
    /// Looks up the player and starts the walk phase.
    void Start() override;

    /// After the 10th move: the jump phase.
    void completadosEscalonesNormales();
    /// After the 15th move: the crouch phase.
    void completadosEscalonesSalto();
    /// After the 25th move: the closing messages.
    void completadosEscalonesAgachado();
    /// The awaited move arrived while the player had no control.
    void finishMessage();
    /// Skips the rest of the current lesson; does nothing once the lesson has handed control back, so a
    /// late skip never reaches into the next lesson.
    void nextCorutine();
    /// A wrong move made with control during the guided part (the tutorial forgives it): the hint and
    /// the finger for `required` come back for a while.
    void wrongMove(MoveCode required);

    TutorialManager();
    /// Forgiven, but seen: the symbol of the move the step needed, for a moment.
    void ShowNeededMove(MoveCode required);

private:
    void SetControl(bool on);
    /// Control back to the player: the lesson is over and can no longer be skipped.
    void EndLesson();
    static bool MatchPaused();
    /// Waits `seconds`, then for as long as the match is paused.
    Routine Wait(float seconds);
    /// The guide is done: the ordinary match's time bar starts, announced.
    void HandOver();
    Routine announceGo();
    void HideReminder();
    void HideMoveSymbol();
    /// The reminder's line alone, for the move the figure's next step needs.
    void RemindNeededMove();
    FingerScript* Finger() const;

    Routine comienzo();
    Routine escalonesSalto();
    Routine escalonesAgachado();
    Routine final();
    Routine stopPhase1Corutine();
    Routine stopPhase2Corutine();
    Routine stopPhase3Corutine();
    Routine stopPhase4Corutine();
    /// The jump (`up`) and the crouch lessons differ only in their gesture, their message and what
    /// the finger does once they are over.
    Routine SwipeLesson(bool up);
    Routine StopSwipeLesson(bool up);
    /// The finger after a swipe lesson: ready for the crouch after the jump, gone after the crouch.
    void FingerAfterSwipeLesson(bool up, bool showNext);
};

}  // namespace tw
