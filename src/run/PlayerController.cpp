/*
 * Turns the player's moves into steps, score or death. Tap and the swipes store the move and call
 * Logic, which compares it with keyToPress, the move needed by the step ahead. A match starts an
 * arc to that step, scores and loads the next required move; a mismatch throws the body and either
 * ends the match or leaves it open for a continue. The arc coroutine clears moving when it lands,
 * and its landing point is where continueMatch later puts the figure back.
 */
#include "run/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "frontend/AudioManager.h"
#include "progression/ReskinAnimator.h"
#include "run/GameManager.h"
#include "run/MatchReplay.h"
#include "run/Step.h"
#include "run/StepManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw {
namespace {

constexpr const char* kEstado = "Estado";
constexpr float kDeathGravityScale = 6.0f;
/// The death reaction's gravity is raised once more after the impulse.
constexpr float kDeathGravityGrowth = 1.5f;
constexpr float kBlockXDelay = 0.47f;
constexpr float kWalkArcDepth = 0.8f;
constexpr float kJumpArcDepth = 3.0f;
constexpr float kJumpTravelFactor = 1.35f;
constexpr float kLandingSqrDistance = 0.01f;
constexpr float kTimeOutGravityScale = 7.0f;
constexpr Vector2 kTimeOutImpulse{4.8f, 12.0f};
constexpr float kContinueDropHeight = 20.0f;
constexpr float kFallAcceleration = 0.05f;
constexpr float kFallStartSpeed = 1.0f;
constexpr float kContinueSettleSeconds = 0.1f;

/// How the body is thrown for a wrong move: gravity scale, impulse, and whether x freezes later.
struct DeathThrow {
    float gravityScale = kDeathGravityScale;
    Vector2 impulse;
    bool freezeX = false;
};

// The branches cover all six wrong pairings of walk, jump and crouch. Any other pair, such as a
// required move of kMoveNone, gets the default gravity and a zero impulse, which Die does not
// apply.
DeathThrow ThrowFor(MoveCode made, MoveCode required) {
    // A failed jump drops into the hole it should have cleared.
    if ((made == kMoveCrouch || made == kMoveWalk) && required == kMoveJump) return {8.0f, {4.59375f, 26.25f}, true};
    if (made == kMoveCrouch && required == kMoveWalk) return {7.0f, {4.8f, 12.0f}, false};
    if (made == kMoveWalk && required == kMoveCrouch) return {8.0f, {9.0f, 30.0f}, false};
    if (made == kMoveJump && required == kMoveCrouch) return {8.0f, {7.2f, 36.0f}, false};
    if (made == kMoveJump && required == kMoveWalk) return {8.0f, {10.8f, 27.0f}, false};
    return {};
}

// The arc decides when a move lands, and so whether the next press scores: its trigonometry is our
// own arithmetic (IEEE-exact operations only), never the C library's, whose last bits differ between
// versions.
constexpr double kPi = 3.14159265358979323846;

/// sin(x) for any finite x: reduced to [-pi/2, pi/2], then its Taylor series to x^17.
double ArcSin(double x) {
    // The cast truncates toward zero and leaves x between -2 pi and 2 pi, so one correction each
    // way is enough. For 3 pi / 2 nothing is taken off here, and the next line makes it -pi / 2.
    x -= 2.0 * kPi * static_cast<double>(static_cast<int64_t>(x / (2.0 * kPi)));
    if (x > kPi) x -= 2.0 * kPi;
    if (x < -kPi) x += 2.0 * kPi;
    // sin(pi - x) equals sin(x), so folding the outer quarters inward keeps the result while the
    // series stays in the range where it converges quickly.
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 8; ++n) {
        // Each term comes from the one before: n = 1 divides by 2 * 3 and gives -x^3 / 6, and n =
        // 8 reaches x^17.
        term *= -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double ArcCos(double x) { return ArcSin(x + kPi / 2); }

/// acos(x) for x in [-1, 1] (Abramowitz and Stegun 4.4.46, error below 2e-8).
double ArcAcos(double x) {
    const bool negative = x < 0.0;
    const double a = negative ? -x : x;
    const double poly =
        1.5707963050 +
        a * (-0.2145988016 +
             a * (0.0889789874 +
                  a * (-0.0501743046 + a * (0.0308918810 + a * (-0.0170881256 + a * (0.0066700901 + a * -0.0012624911))))));
    const double r = std::sqrt(1.0 - a) * poly;
    // The polynomial covers only 0 to 1; negative inputs use acos(-a) = pi - acos(a).
    return negative ? kPi - r : r;
}

/// The standard vector slerp: the direction turns at a uniform angular rate, the length follows
/// linearly.
Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    const float la = a.magnitude();
    const float lb = b.magnitude();
    // A zero vector has no direction to turn and would divide by zero below.
    if (la <= 0.0f || lb <= 0.0f) return Vector3::Lerp(a, b, t);
    const Vector3 ua = a / la;
    const Vector3 ub = b / lb;
    // Rounding can push the dot product of two unit vectors just past 1, which would put a
    // negative number under the square root in ArcAcos.
    const float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
    const float theta = static_cast<float>(ArcAcos(dot));
    const float length = la + (lb - la) * t;
    const float sinTheta = static_cast<float>(ArcSin(theta));
    Vector3 dir;
    // The sine nears zero both for equal and for opposite directions, and the general formula
    // divides by it. The sign of dot tells the two cases apart.
    if (sinTheta < 1e-5f) {
        if (dot > 0.0f) {
            dir = Vector3::Lerp(ua, ub, t);
        } else {
            // Opposite directions: turn through the plane of the screen.
            Vector3 axis{-ua.y, ua.x, 0.0f};
            // A direction straight along z has no perpendicular of this form, so the x axis stands
            // in.
            if (axis.sqrMagnitude() <= 0.0f) axis = {1.0f, 0.0f, 0.0f};
            axis = axis / axis.magnitude();
            const double angle = kPi * static_cast<double>(t);
            dir = ua * static_cast<float>(ArcCos(angle)) + axis * static_cast<float>(ArcSin(angle));
        }
    } else {
        dir = (ua * static_cast<float>(ArcSin((1.0f - t) * theta)) + ub * static_cast<float>(ArcSin(t * theta))) /
              sinTheta;
    }
    const float dl = dir.magnitude();
    return dl > 0.0f ? dir * (length / dl) : dir;
}

GameManager* Match() { return GameManager::instance.get(); }

AudioManager* Audio() { return AudioManager::instance.get(); }

bool IsCrouch(const Step* step) { return step && step->KeyToPress == kMoveCrouch; }

}  // namespace

PlayerController::PlayerController() {
    // Registers the name that Die schedules and continueMatch cancels; the strings must stay the
    // same.
    Invokable("BlockX", [this] { BlockX(); });
}

// Looks on the object of the attached body when there is one, so a collider on a child object
// still leads to the player.
PlayerController* PlayerController::Of(const Collider2D& other) {
    const Rigidbody2D* body = other.attachedRigidbody();
    const GameObject& object = body ? body->gameObject() : other.gameObject();
    return object.GetComponent<PlayerController>();
}

PlayerController* PlayerController::WithControl(const Collider2D& other) {
    PlayerController* pc = Of(other);
    if (!pc || !pc->gameObject().CompareTag("Player") || !pc->ControlActive) return nullptr;
    return pc;
}

void PlayerController::Start() {
    if (GameObject* holder = Find("StepManager")) stepManager = holder->GetComponent<StepManager>();
    StartRoutine("setFirstStep", setFirstStep());
    if (!Skin && gameObject().childCount() > 0) Skin = Ref<GameObject>(gameObject().GetChild(0));
    if (Skin) skinAnim = Skin->GetComponent<Animator>();
    // Taken before any arc runs, since a jump stretches travelTime and the landing restores it
    // from this copy.
    originalTravelTime = travelTime;
    playerAnim = GetComponent<Animator>();
    if (playerAnim) playerAnim->speed = jumpAnimSpeed;
}

Routine PlayerController::setFirstStep() {
    // The generator lays the opening during this frame's start step.
    co_await EndOfFrame{};
    getNextMove();
}

// The opening call, with nSteps at 0, only reads the first required move. The call after the first
// correct press finds nSteps at 1, so it advances the stairs and starts the game. Later calls just
// advance and read.
void PlayerController::getNextMove() {
    if (!stepManager) return;
    if (nSteps > 0) {
        stepManager->AdvanceStep(1);
        if (nSteps == 1)
            if (GameManager* gm = Match()) gm->StartGame();
    }
    const Step* current = stepManager->currentStep.get();
    if (current && current->nextStep) keyToPress = current->nextStep->KeyToPress;
    ++nSteps;
    AfterNextMove(nSteps - 1);
}

void PlayerController::Tap() {
    keyPressed = kMoveWalk;
    Logic();
}

void PlayerController::SwipeUp() {
    keyPressed = kMoveJump;
    Logic();
}

void PlayerController::SwipeDown() {
    keyPressed = kMoveCrouch;
    Logic();
}

void PlayerController::Logic() {
    GameManager* gm = Match();
    if (gm && gm->Paused) return;
    if (!ControlActive) {
        MoveWithoutControl();
        return;
    }

    if (keyPressed == keyToPress) {
        const bool startsArc = !moving;
        // A correct press during an arc neither moves nor scores, and at most extends a run. A
        // wrong press is judged even in mid-arc.
        if (startsArc || CountsRunsDuringArc()) CountRun();
        if (startsArc) {
            moving = true;
            GoToNextStep();
            if ((gm = Match())) {
                gm->AddScore();
                if (keyToPress == kMoveCrouch) gm->AddCrouch();
                if (keyToPress == kMoveJump) gm->AddJump();
            }
            // Comes last because it replaces keyToPress, which the arc, the sound and the crouch
            // and jump tallies above still need for the move just made.
            getNextMove();
        }
    } else if (!ForgivesWrongMove()) {
        Die();
    } else {
        WrongMoveForgiven();
    }

    // The step the player now stands on (or heads for) must not catch the falling body.
    if (!stepManager) return;
    Step* current = stepManager->currentStep.get();
    if (!current) return;
    GameObject& object = current->gameObject();
    // Reached after right and wrong moves alike. A step without a box of its own has its first
    // child's box switched off instead, provided the step's sprite is enabled.
    if (auto* floor = object.GetComponent<BoxCollider2D>()) {
        floor->SetEnabled(false);
    } else if (const auto* display = object.GetComponent<SpriteRenderer>();
               display && display->enabled() && object.childCount() > 0) {
        if (auto* obstacle = object.GetChild(0).GetComponent<BoxCollider2D>()) obstacle->SetEnabled(false);
    }
}

// A crouch breaks a run of jumps and a jump breaks a run of crouches, while a walk breaks both.
// The done flags are not cleared here, so a run that reached kRunForAchievement still counts after
// it breaks.
void PlayerController::CountRun() {
    if (keyPressed == kMoveCrouch) {
        consecutivesJumps = 0;
        if (++consecutivesCrouchs >= kRunForAchievement) consecutivesCrouchesDone = true;
    } else if (keyPressed == kMoveJump) {
        consecutivesCrouchs = 0;
        if (++consecutivesJumps >= kRunForAchievement) consecutivesJumpsDone = true;
    } else {
        consecutivesJumps = 0;
        consecutivesCrouchs = 0;
    }
}

void PlayerController::PlayDeathSound() {
    if (AudioManager* audio = Audio()) audio->triggerDeathSound();
}

void PlayerController::Die() {
    PlayDeathSound();
    if (GameManager* gm = Match()) gm->canBackPauseButton = false;

    if (Rigidbody2D* body = Body()) {
        body->bodyType = BodyType::Dynamic;
        body->gravityScale = kDeathGravityScale;
        const DeathThrow how = ThrowFor(keyPressed, keyToPress);
        body->gravityScale = how.gravityScale;
        if (how.impulse != Vector2{}) body->AddImpulse(how.impulse);
        if (how.freezeX) Invoke("BlockX", kBlockXDelay);
        // A jump made at a plain step is thrown with gravity 8 and impulse (10.8, 27), then falls
        // with gravity 12.
        body->gravityScale *= kDeathGravityGrowth;
    }
    SetEstado(kEstadoDead);
    SetDeathLook(true);

    GameManager* gm = Match();
    // While a continue is on offer the match is not over, so the achievements and EndGame wait.
    const bool continueOffered = gm && gm->checkContinueMatch();
    if (!continueOffered) {
        CheckAchievements();
        if ((gm = Match())) gm->EndGame();
    }
}

void PlayerController::BlockX() {
    if (Rigidbody2D* body = Body()) body->freezePositionX = true;
}

void PlayerController::GoToNextStep() {
    // For a jump the next step is the hole itself, so the stairs advance here and again in
    // getNextMove: from step 5 over a hole at 6, the current step becomes 6 and then 7.
    if (keyToPress == kMoveJump && stepManager) stepManager->AdvanceStep(1);
    StartRoutine("JumpToNextStep", JumpToNextStep());
    if (AudioManager* audio = Audio()) {
        if (keyToPress == kMoveCrouch)
            audio->triggerCrouchSound();
        else if (keyToPress == kMoveJump)
            audio->triggerJumpSound();
        else if (keyToPress == kMoveWalk)
            audio->triggerStepSound();
    }
}

// Moves the figure along an arc, one position per frame, until it lands. Without a step to head
// for, the end equals the start and the arc lands on its first pass.
Routine PlayerController::JumpToNextStep() {
    const int arc = ++m_arcCount;
    if (playerAnim) playerAnim->SetTrigger("jump");
    const Step* current = stepManager ? stepManager->currentStep.get() : nullptr;
    const Step* target = current ? current->nextStep.get() : nullptr;
    startPosSlerp = transform().position();
    finalPosSlerp = target ? target->transform().position() + Vector3(stepCenterDistance, 0.0f, 0.0f)
                           : startPosSlerp;
    startTime = Time::time();
    float depth = kWalkArcDepth;
    if (keyPressed == kMoveJump) {
        depth = kJumpArcDepth;
        travelTime *= kJumpTravelFactor;
    }
    // This arc's own duration: a newer arc may change travelTime while this one lands.
    const float duration = travelTime;
    // Leaving a crouch step uses the crouched state just as heading for one does.
    SetEstado(IsCrouch(current) || keyToPress == kMoveCrouch ? kEstadoCrouchMoving : kEstadoMoving);

    const Vector3 start = startPosSlerp;
    const Vector3 end = finalPosSlerp;
    // Slerp swings around this point below the midpoint, which lifts the path. For level steps 2
    // units apart and a depth of 0.8 the radius is about 1.28, so the figure rises about 0.48.
    const Vector3 centre = (start + end) * 0.5f - Vector3(0.0f, depth, 0.0f);
    for (;;) {
        const float t = duration > 0.0f ? std::clamp((Time::time() - startTime) / duration, 0.0f, 1.0f) : 1.0f;
        transform().SetPosition(centre + Slerp(start - centre, end - centre, t));
        // Within 0.1 units counts as landed, so an arc can finish slightly before its full
        // duration; the snap to end removes the remainder.
        if ((transform().position() - end).sqrMagnitude() < kLandingSqrDistance) {
            transform().SetPosition(end);
            transform().SetEulerAngles(Vector3::zero());
            // Back to the walk's duration before the next move can start: a jump begun in the landing
            // frame would otherwise stretch the stretched time again.
            travelTime = originalTravelTime;
            moving = false;
            // The frame's wait lets a press start a new arc and raise m_arcCount before the check
            // below, so this routine won't overwrite the new arc's state.
            co_await NextFrame{};
            break;
        }
        co_await NextFrame{};
    }

    // A move begun in the frame of this landing owns the figure now.
    if (arc != m_arcCount) co_return;
    const Step* landing = stepManager ? stepManager->currentStep.get() : nullptr;
    SetEstado(IsCrouch(landing) ? kEstadoCrouchLanded : kEstadoWalkLanded);
    // An arc overtaken by a newer one has already returned, so it leaves this continue point
    // alone.
    deathPosition = finalPosSlerp;
}

void PlayerController::CheckAchievements() {
    // A re-played match earns the watching player nothing.
    if (MatchReplay::Replaying()) return;
    if (consecutivesCrouchesDone) PlayGamesScript::UnlockAchievement(GPGSIds::achievement_im_too_old_for_this);
    if (consecutivesJumpsDone) PlayGamesScript::UnlockAchievement(GPGSIds::achievement_jump_jump_jump);
}

// The throw with fixed values: unlike Die it plays no sound, keeps gravity at 7, schedules no
// BlockX, and neither asks about a continue nor ends the match.
void PlayerController::SaltoPequeño() {
    if (Rigidbody2D* body = Body()) {
        body->bodyType = BodyType::Dynamic;
        body->gravityScale = kTimeOutGravityScale;
        body->AddImpulse(kTimeOutImpulse);
    }
    SetEstado(kEstadoDead);
}

void PlayerController::continueMatch() {
    ControlActive = true;
    // A continue taken within 0.47 seconds of the death would otherwise have its x frozen again
    // after it is released below.
    CancelInvoke("BlockX");
    if (Rigidbody2D* body = Body()) {
        body->gravityScale = 0.0f;
        body->bodyType = BodyType::Static;
        // The next death must be thrown sideways again.
        body->freezePositionX = false;
    }
    // The body is static by now, so caida lowers the figure from this height by setting its
    // position.
    transform().SetPosition(deathPosition + Vector3(0.0f, kContinueDropHeight, 0.0f));
    transform().SetEulerAngles(Vector3::zero());
    SetDeathLook(false);
    SetEstado(kEstadoWalkLanded);
    StartRoutine("caida", caida());
}

// The speed is per frame, not per second: 1.05 units on the first pass, 1.10 on the second. A drop
// of 20 units takes 15 passes, the last one cut to the 0.75 left so the figure does not sink below
// the step. The match resumes only after the short settling wait.
Routine PlayerController::caida() {
    float v = kFallStartSpeed;
    while (transform().position().y > deathPosition.y) {
        const Vector3 p = transform().position();
        v = std::min(v + kFallAcceleration, p.y - deathPosition.y);
        transform().SetPosition({p.x, p.y - v, p.z});
        co_await EndOfFrame{};
    }
    co_await WaitSeconds{kContinueSettleSeconds};
    if (GameManager* gm = Match()) gm->continueMatch2();
}

void PlayerController::SetEstado(int value) {
    if (skinAnim) skinAnim->SetInteger(kEstado, value);
}

void PlayerController::SetDeathLook(bool death) {
    if (gameObject().childCount() == 0) return;
    // Uses the first child even when Skin was set to another object.
    if (auto* look = gameObject().GetChild(0).GetComponent<ReskinAnimator>()) look->death = death;
}

Rigidbody2D* PlayerController::Body() const { return GetComponent<Rigidbody2D>(); }

}  // namespace tw
