#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "run/Escalon.h"
#include "run/MoveCode.h"
#include "run/RushTuning.h"
#include "run/Step.h"

namespace tw {

class CameraPlayer;
struct LevelSkin;

/// Builds the match's endless staircase a few steps ahead of the player: the flat opening floor, then
/// one step at a time of a kind drawn from the weighted table, linked to the one before, placed up and
/// to the right of it, dressed with the theme's sprites and now and then given a pickup, the coin sack,
/// the high-score flag or a hanging decoration. Old steps are trimmed so that about `maxSteps` live.
/// Sits on the scene object named "StepManager", at the world origin.
class StepManager : public Component {
public:
    std::vector<Escalon> stepArray{Escalon{}};
    /// Score interval of the difficulty increase (scene data; positive).
    int puntosParaAumentar = 0;
    /// Template of the opening-floor steps.
    Prefab StepWalk;
    Ref<Step> lastStepGenerated;
    Ref<Step> preLastStepGenerated;
    /// The step the player stands on.
    Ref<Step> currentStep;
    /// Sum of every `probabilidad`.
    float total = 0.0f;
    int maxSteps = 25;
    /// Every live step, oldest first (opening floor included).
    std::vector<Ref<Step>> stepList;
    /// Horizontal distance from one step to the next.
    float distance = 0.0f;
    /// Vertical rise from one step to the next.
    float height = 0.0f;
    /// x offset of a pickup, sack or flag on its step.
    float horizontalDisplacement = 0.05f;
    /// Steps made by GenerateStep, all kinds.
    int n = 0;
    /// Walk and crouch steps made: the score a step stands for, plus one.
    int nS = 0;
    int minStepsbtwReloj = 5;
    int maxStepsbtwReloj = 20;
    int stepbtwReloj = 0;
    unsigned RelojProbability = 20;
    Prefab Reloj;
    int minStepsbtwMoneda = 5;
    int maxStepsbtwMoneda = 20;
    int stepbtwMoneda = 0;
    unsigned MonedaProbability = 20;
    Prefab Moneda;
    Prefab sacoMonedas;
    Prefab scoreFlag;
    /// The two ends of a decoration's vertical offset.
    float minVerticalRange = -4.0f;
    float maxVerticalRange = -15.0f;
    /// Width of a step, for a decoration's side offset.
    float stepWidth = 2.5f;
    int stepsbtwBO = 4;
    int stepsbtwBOcont = 0;
    /// Exclusive upper bound of the decoration counter's random increment.
    int BackgroundObjectProbability = 3;
    /// Decoration template (a sprite display).
    Prefab BackgroundObject;
    Ref<CameraPlayer> cameraPlayer;
    /// The staircase of a Rush match or a daily climb (scene data), used when the match's mode is not
    /// classic: phrases in place of the weighted table, a landing every `landingEvery` floor steps and
    /// the next theme every `themeEvery`.
    RushTuning rush;
    /// Set at Start from the match's setup.
    bool rushRules = false;

    /// Lays the opening: five flat steps to the left, the start step, four walk steps, ten drawn ones.
    void Start() override;

    /// Makes one step of the given kind at the far end of the track.
    virtual void GenerateStep(MoveCode keyToPress);
    /// The weighted draw of the next step kind; a walk after a jump, and a walk when the draw matches
    /// no entry (the draw can land exactly on `total`).
    MoveCode GetRandomKeyToPress();
    /// `count` times: the current step moves on, one new step is made and the camera is re-aimed.
    void AdvanceStep(int count);
    float GetTotal() const;
    void GenerateLeftStart();
    /// The pickup chance: a fresh draw r in 0..99, then `stepBtw > max || (r < probability && stepBtw > min)`.
    bool RandomObject(unsigned probability, int min, int max, int stepBtw);
    /// Hangs one decoration below `step`'s next step (`pos` is not used).
    void RandomBackgroundObject(Vector3 pos, const Ref<Step>& step);
    /// The floor sprite rules for a newly made step.
    void ChangeStepSprite(Step& nuevoStep);
    /// One difficulty increase.
    void AumentaProbababilidad();
    /// The next move of the Rush phrases at floor step `score`: a new phrase of the score's tier when
    /// the last one is done, a '?' drawn by the weights of `score`, and a walk after a jump.
    MoveCode NextRushMove(int score);

protected:
    // Where a variant of the track (the tutorial's) differs from the match's; the defaults are the match.
    /// The steps after the start step: five walk steps, the camera's first aim, ten drawn steps.
    virtual void LayOpening();
    /// The score count, flag, sack or pickup of a step just made of kind `kind`, and the pickup
    /// counters.
    virtual void Dress(Step& step, MoveCode kind);
    /// Notes a step just made, for the trimming.
    virtual void Keep(Step& step) { stepList.emplace_back(step); }
    /// Removes old steps so that about `maxSteps` live.
    virtual void Trim();

    /// Copies `prefab` at its own stored position, shifts it by `offset` and hangs it on `step`.
    void PlaceOn(Step& step, const Prefab& prefab, Vector3 offset);
    /// The clock, else the coin, by their chances.
    void PickupRoll(Step& step);
    /// Where a pickup sits on its step.
    Vector3 PickupOffset() const { return {horizontalDisplacement, -0.5f * height, 0.0f}; }
    /// Where the coin sack sits on its step.
    Vector3 SackOffset() const { return {horizontalDisplacement, height / -5.0f * 3.0f, 0.0f}; }
    static bool IsFloor(MoveCode key) { return key == kMoveWalk || key == kMoveCrouch; }

private:
    /// The Rush form of Dress for a floor step: a landing's clock, the sack, the flag, the theme band.
    void DressRush(Step& step);

    std::string m_phrase;
    std::size_t m_phraseAt = 0;
    MoveCode m_lastRushMove = kMoveNone;

    /// The theme of the match, from the match manager.
    const LevelSkin* Skin() const;
};

}  // namespace tw
