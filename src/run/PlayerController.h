#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "run/MoveCode.h"

namespace tw {

class Animator;
class Collider2D;
class GameObject;
class Rigidbody2D;
class StepManager;

/// The player on the scene object named "Player" (tagged "Player"): holds the move the next step
/// requires, judges every move the touch input reports, carries the player along an arc onto the next
/// step, or throws the body off the staircase with an impulse chosen by the pair (move made, move
/// required) and ends the match. Also brings the player back after a continue.
class PlayerController : public Component {
public:
    /// "Estado" values of the figure's state machine.
    static constexpr int kEstadoWalkLanded = 0;
    static constexpr int kEstadoMoving = 1;
    static constexpr int kEstadoCrouchLanded = 2;
    static constexpr int kEstadoDead = 3;
    static constexpr int kEstadoCrouchMoving = 4;
    /// Correct presses in a row that unlock a run achievement.
    static constexpr int kRunForAchievement = 5;

    MoveCode keyToPress = 0;
    MoveCode keyPressed = 0;
    Ref<StepManager> stepManager;
    /// 1 after the opening request, then one more per accepted move.
    int nSteps = 0;
    bool ControlActive = true;
    /// Where the last move landed (where a continue brings the player back).
    Vector3 deathPosition;
    Vector3 startPosSlerp;
    Vector3 finalPosSlerp;
    /// Seconds of a walk or crouch move; a jump takes 1.35 times as long.
    float travelTime = 1.0f;
    /// Speed of the player object's own state machine.
    float jumpAnimSpeed = 1.0f;
    float startTime = 0.0f;
    /// x offset from a step's origin to where the player stands on it (scene data).
    float stepCenterDistance = 0.0f;
    bool moving = false;
    /// The Skin object's state machine ("Estado").
    Ref<Animator> skinAnim;
    /// The player object's own state machine (trigger "jump").
    Ref<Animator> playerAnim;
    /// The character's picture object (scene data).
    Ref<GameObject> Skin;
    int consecutivesJumps = 0;
    int consecutivesCrouchs = 0;
    float originalTravelTime = 0.0f;
    bool consecutivesJumpsDone = false;
    bool consecutivesCrouchesDone = false;

    PlayerController();
    void Start() override;

    void Tap();
    void SwipeUp();
    void SwipeDown();
    void CheckAchievements();
    /// The time-out death reaction.
    void SaltoPequeño();
    /// Puts the player 20 units above the last landing and lets it fall back (after a continue).
    void continueMatch();

    MoveCode KeyPressed() const { return keyPressed; }
    MoveCode KeyToPress() const { return keyToPress; }
    Vector3 getDeathPosition() const { return deathPosition; }

    /// The controller of the body that `other` belongs to when that body is the player (tag "Player")
    /// and has control; nullptr otherwise. What the pickups ask of whoever touches them.
    static PlayerController* WithControl(const Collider2D& other);
    /// The controller of the body that `other` belongs to, whatever its tag or state; nullptr if none.
    static PlayerController* Of(const Collider2D& other);

protected:
    // Where a variant of the player (the tutorial's) differs from the match's; the defaults are the match.
    /// A move that arrives without control while the match is not paused.
    virtual void MoveWithoutControl() {}
    /// Whether presses made during an arc still count toward the run achievements.
    virtual bool CountsRunsDuringArc() const { return true; }
    /// Whether a wrong move is let pass instead of killing.
    virtual bool ForgivesWrongMove() const { return false; }
    /// A wrong move with control that was let pass.
    virtual void WrongMoveForgiven() {}
    virtual void PlayDeathSound();
    /// The end of getNextMove; `countBefore` is nSteps before its increment.
    virtual void AfterNextMove(int countBefore) { (void)countBefore; }

private:
    void Logic();
    void CountRun();
    void getNextMove();
    void GoToNextStep();
    void Die();
    void BlockX();
    void SetEstado(int value);
    void SetDeathLook(bool death);
    Rigidbody2D* Body() const;
    Routine setFirstStep();
    Routine JumpToNextStep();
    Routine caida();

    /// Counts the arcs begun, so that a landing arc leaves the figure to a newer one already running.
    int m_arcCount = 0;
};

}  // namespace tw
