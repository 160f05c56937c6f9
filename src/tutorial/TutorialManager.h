#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

class FingerScript;
class GameObject;
class TutorialPlayerController;

/// Phases of the guided first play.
enum class tutorialStage { phase0 = 0, phase1 = 1, phase2 = 2, phase3 = 3, phase4 = 4 };

/// The guide of the tutorial scene: stops the player, shows an instruction and the animated finger for
/// the next kind of move, waits until the player makes that move once, then hands control back; a
/// closing sequence introduces the pause button and starts the ordinary match. Any phase can be skipped
/// with nextCorutine().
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
    /// Skips the rest of the current phase.
    void nextCorutine();

private:
    void SetControl(bool on);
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
