/*
 * Grows the staircase one step at a time. Start resets the counters and lays the floor and the
 * opening; afterwards AdvanceStep moves currentStep along the links and asks for one more step, so
 * the stretch ahead keeps its length. GenerateStep copies a template, dresses it, links it to
 * lastStepGenerated, moves it into place and picks sprites. The floor-step count nS steers the
 * flag, sacks, landings and Rush phrases. Moves and pickups draw from MatchRandom, decorations
 * from Random, so an extra MatchRandom draw shifts the steps that follow while an extra decoration
 * draw does not.
 */
#include "run/StepManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "run/CameraPlayer.h"
#include "run/GameManager.h"
#include "run/LevelSkin.h"
#include "run/MatchSetup.h"
#include "run/StepObjectsManager.h"

namespace tw {
namespace {

constexpr int kOpeningFloorSteps = 5;
constexpr int kOpeningWalkSteps = 5;
constexpr int kOpeningDrawnSteps = 10;
/// The most old steps one call removes, so a call's work stays bounded.
constexpr int kMaxTrimPerCall = 10;
/// One coin sack every hundred floor steps.
constexpr int kSackInterval = 100;

SpriteRenderer* DisplayOf(const Step& step) { return step.GetComponent<SpriteRenderer>(); }

void Show(const Step& step, const LevelSkin::SpritePtr& sprite) {
    if (SpriteRenderer* display = DisplayOf(step)) display->sprite = sprite;
}

bool ShowsSprite(const Step& step) {
    const SpriteRenderer* display = DisplayOf(step);
    return display && display->sprite;
}

/// The match manager, when the scene's "GameManager" object carries one.
GameManager* MatchManager() {
    GameObject* holder = Find("GameManager");
    if (!holder || !holder->GetComponent<GameManager>()) return nullptr;
    return GameManager::instance.get();
}

}  // namespace

// Null without a match manager, so callers test it; otherwise it points at the manager's own
// field, not at a copy.
const LevelSkin* StepManager::Skin() const {
    GameManager* gm = MatchManager();
    return gm ? &gm->_levelSkin : nullptr;
}

void StepManager::Start() {
    stepList.clear();
    n = 0;
    nS = 0;
    lastStepGenerated.reset();
    preLastStepGenerated.reset();
    // Must be set before LayOpening, whose drawn steps already choose between the weighted table
    // and the Rush phrases by it.
    rushRules = MatchSetup::Current().mode != MatchMode::Classic;
    m_phrase.clear();
    m_phraseAt = 0;
    m_lastRushMove = kMoveNone;

    if (GameObject* cam = Find("Main Camera")) cameraPlayer = cam->GetComponent<CameraPlayer>();
    total = GetTotal();
    GenerateLeftStart();
    if (StepObjectsManager::instance)
        if (const LevelSkin* skin = Skin()) StepObjectsManager::instance->setObjects(skin->backgroundObjects);

    LayOpening();
    // The opening steps raised both counters; zeroing them here measures the pickup gaps from the
    // first step made after the opening.
    stepbtwReloj = 0;
    stepbtwMoneda = 0;
}

void StepManager::LayOpening() {
    // The first of these finds no lastStepGenerated and so becomes the start step.
    for (int i = 0; i < kOpeningWalkSteps; ++i) GenerateStep(kMoveWalk);
    if (cameraPlayer) cameraPlayer->setTarget();
    for (int i = 0; i < kOpeningDrawnSteps; ++i) GenerateStep(GetRandomKeyToPress());
}

// These steps are neither linked nor counted in n or nS; they stand at x = -distance down to -5 *
// distance.
void StepManager::GenerateLeftStart() {
    const LevelSkin* skin = Skin();
    for (int k = 1; k <= kOpeningFloorSteps; ++k) {
        GameObject& floor = Instantiate(StepWalk, &gameObject());
        Step* step = floor.GetComponent<Step>();
        TW_ASSERT(step, "the StepWalk template carries no Step component");
        Keep(*step);
        if (skin) Show(*step, skin->Plain);
        floor.transform().SetPosition({-static_cast<float>(k) * distance, 0.0f, 0.0f});
    }
}

// Expects one stepArray entry per kind: each further match makes another copy and may raise nS
// again, but only the last copy is named and linked.
void StepManager::GenerateStep(MoveCode keyToPress) {
    Step* made = nullptr;
    for (const Escalon& entry : stepArray) {
        if (entry.keyToPress != keyToPress) continue;
        if (!made) ++n;
        GameObject& copy = Instantiate(entry.stepGameobject, &gameObject());
        Step* s = copy.GetComponent<Step>();
        TW_ASSERT(s, "a step template carries no Step component");
        Keep(*s);
        // Dress hangs children by world position, so it has to run before SetPosition below; the
        // children then travel with the step.
        Dress(*s, entry.keyToPress);
        made = s;
    }
    if (!made) {
        // Every kind the draw can give has an entry; a caller asking for another kind gets nothing.
        Log::Warning("StepManager has no step of kind " + std::to_string(static_cast<int>(keyToPress)));
        return;
    }
    Step& S = *made;
    S.gameObject().SetName("Step" + std::to_string(n));
    Trim();

    if (Step* P = lastStepGenerated.get()) {
        // Saved before the shift below, because the decoration code reaches its host P through the
        // step before it.
        const Ref<Step> PP = preLastStepGenerated;
        preLastStepGenerated = lastStepGenerated;
        // Linked before RandomBackgroundObject runs, which follows P's link to see whether a hole
        // lies ahead.
        P->setNextStep(Ref<Step>(S));
        stepsbtwBOcont += Random::Range(0, BackgroundObjectProbability);
        // A jump step cannot host a decoration; the counter keeps its value, so the next walk or
        // crouch step takes it.
        if (P->KeyToPress != kMoveJump && stepsbtwBOcont >= stepsbtwBO) {
            stepsbtwBOcont = 0;
            RandomBackgroundObject(P->transform().position(), PP);
        }
        S.transform().SetPosition(P->transform().position() + Vector3(distance, height, 0.0f));
        ChangeStepSprite(S);
    } else {
        currentStep = Ref<Step>(S);
        if (const LevelSkin* skin = Skin()) Show(S, skin->StepStep);
    }
    lastStepGenerated = Ref<Step>(S);

    // Classic matches only. With an interval of 50 the table is raised when a step is made at
    // score 50, 100 and so on; score 0 is excluded because 0 % 50 is also 0.
    if (!rushRules && GameManager::instance && puntosParaAumentar > 0) {
        const int score = GameManager::instance->score;
        if (score > 0 && score % puntosParaAumentar == 0) AumentaProbababilidad();
    }
}

// A Rush jump passes through the classic branches too, but they ask for a floor or crouch step, so
// it gets nothing and just raises the pickup counters.
void StepManager::Dress(Step& step, MoveCode kind) {
    if (IsFloor(kind)) ++nS;
    if (rushRules && IsFloor(kind) && IsFloor(step.KeyToPress)) {
        DressRush(step);
        ++stepbtwReloj;
        ++stepbtwMoneda;
        return;
    }
    const int hs = GameManager::instance ? GameManager::instance->highScore : 0;
    const bool floor = IsFloor(step.KeyToPress);
    // The record step wins over the sack: with a high score of 100, step 101 carries the flag and
    // neither sack nor pickup.
    if (nS == hs + 1) {
        if (hs > 0 && floor)
            PlaceOn(step, scoreFlag, {horizontalDisplacement, 0.0f, 0.0f});
        else if (hs == 0 && step.KeyToPress == kMoveCrouch)
            PickupRoll(step);
    } else if (nS % kSackInterval == 1) {
        if (floor) PlaceOn(step, sacoMonedas, SackOffset());
    } else if (floor) {
        PickupRoll(step);
    }
    ++stepbtwReloj;
    ++stepbtwMoneda;
}

void StepManager::DressRush(Step& step) {
    // The flag stands where the player's own record is, but draws nothing: every player's daily
    // staircase stays the same whatever their best.
    const int hs = GameManager::instance ? GameManager::instance->highScore : 0;
    if (nS == hs + 1 && hs > 0) PlaceOn(step, scoreFlag, {horizontalDisplacement, 0.0f, 0.0f});
    // Matches floor steps 1, 101, 201, which stand for scores 0, 100, 200.
    const bool sack = nS % kSackInterval == 1;
    if (sack) PlaceOn(step, sacoMonedas, SackOffset());
    if (rush.IsLanding(nS)) {
        // Beside the sack when the landing has one.
        PlaceOn(step, Reloj, PickupOffset() + Vector3(sack ? -0.3f * distance : 0.0f, 0.0f, 0.0f));
        // A landing's clock counts as a pickup, so the next random clock waits out the minimum gap
        // again.
        stepbtwReloj = 0;
    } else if (!sack) {
        PickupRoll(step);
    }
    // Height reads as bands: the steps from here on wear the next theme.
    if (rush.themeEvery > 0 && nS > 1 && (nS - 1) % rush.themeEvery == 0 && GameManager::instance) {
        // This happens inside Dress, before GenerateStep calls ChangeStepSprite, so sprites for
        // this step are chosen after the advance.
        GameManager::instance->AdvanceLevelSkin();
        if (StepObjectsManager::instance)
            if (const LevelSkin* skin = Skin()) StepObjectsManager::instance->setObjects(skin->backgroundObjects);
    }
}

void StepManager::PlaceOn(Step& step, const Prefab& prefab, Vector3 offset) {
    if (!prefab) return;
    std::unique_ptr<GameObject> copy = prefab.Build();
    copy->transform().localPosition += offset;
    // The copy's placement is read in world space: the step still stands where it was made.
    step.gameObject().AddChild(std::move(copy), true);
}

// The coin is rolled only when no clock came, so a step carries at most one of them and uses one
// or two draws. A counter reset here leaves Dress at 1.
void StepManager::PickupRoll(Step& step) {
    const Vector3 offset = PickupOffset();
    if (RandomObject(RelojProbability, minStepsbtwReloj, maxStepsbtwReloj, stepbtwReloj)) {
        PlaceOn(step, Reloj, offset);
        stepbtwReloj = 0;
    } else if (RandomObject(MonedaProbability, minStepsbtwMoneda, maxStepsbtwMoneda, stepbtwMoneda)) {
        PlaceOn(step, Moneda, offset);
        stepbtwMoneda = 0;
    }
}

// With the default maxSteps of 25 and the 14 steps the opening lays beyond currentStep, ten remain
// behind it. A much smaller maxSteps would destroy steps still ahead.
void StepManager::Trim() {
    for (int i = 0; i < kMaxTrimPerCall && static_cast<int>(stepList.size()) > maxSteps; ++i) {
        if (Step* oldest = stepList.front().get()) Destroy(oldest->gameObject());
        stepList.erase(stepList.begin());
    }
}

MoveCode StepManager::GetRandomKeyToPress() {
    if (rushRules) {
        // With nS floor steps made, the next one is number nS + 1 and stands for score nS, hence
        // the two different arguments.
        MoveCode move = NextRushMove(nS);
        // A landing is a walk: a crouch drawn for it walks instead (a hole leaves it to the next step).
        if (move == kMoveCrouch && rush.IsLanding(nS + 1)) move = kMoveWalk;
        if (lastStepGenerated && lastStepGenerated->KeyToPress == kMoveJump) move = kMoveWalk;
        return move;
    }
    // Walks the running sum: weights 60, 20, 20 and r = 70 pick the second entry, which covers 60
    // up to 80.
    const float r = MatchRandom().Range(0.0f, total);
    float s = 0.0f;
    // The draw can land exactly on `total`, past every entry: that makes a walk step.
    MoveCode chosen = kMoveWalk;
    for (const Escalon& entry : stepArray) {
        if (s <= r && r < s + entry.probabilidad) {
            chosen = entry.keyToPress;
            break;
        }
        s += entry.probabilidad;
    }
    // Tested after the draw, so a forced walk uses up a random number just as a free choice does.
    if (lastStepGenerated && lastStepGenerated->KeyToPress == kMoveJump) return kMoveWalk;
    return chosen;
}

void StepManager::AdvanceStep(int count) {
    for (int i = 0; i < count; ++i) {
        if (currentStep && currentStep->nextStep) currentStep = currentStep->nextStep;
        GenerateStep(GetRandomKeyToPress());
        if (cameraPlayer) cameraPlayer->setTarget();
    }
}

MoveCode StepManager::NextRushMove(int score) {
    if (m_phraseAt >= m_phrase.size()) {
        m_phrase.clear();
        m_phraseAt = 0;
        if (const PhraseTier* tier = rush.TierAt(score)) {
            float sum = 0.0f;
            for (const MovePhrase& phrase : tier->phrases) sum += phrase.weight;
            const float r = MatchRandom().Range(0.0f, sum);
            float s = 0.0f;
            for (const MovePhrase& phrase : tier->phrases) {
                // Assigned before the test, so a draw that lands exactly on the sum still leaves
                // the last phrase chosen.
                m_phrase = phrase.moves;
                if (r < s + phrase.weight) break;
                s += phrase.weight;
            }
        }
        // Spaces only part the moves for a reader of the scene data.
        std::erase(m_phrase, ' ');
        // Covers a missing tier, an empty tier and a blank phrase, and keeps the index below in
        // range.
        if (m_phrase.empty()) m_phrase.push_back('?');
    }
    MoveCode move = static_cast<MoveCode>(m_phrase[m_phraseAt++]);
    if (move == u'?') {
        const float special = rush.SpecialWeight(score);
        const float r = MatchRandom().Range(0.0f, rush.walkWeight + 2.0f * special);
        // With the default weights at score 300, special is 36: r below 60 walks, below 96 jumps,
        // and the rest up to 132 crouches.
        move = r < rush.walkWeight ? kMoveWalk : r < rush.walkWeight + special ? kMoveJump : kMoveCrouch;
    }
    if (move != kMoveWalk && move != kMoveJump && move != kMoveCrouch) move = kMoveWalk;
    // The phrase's own letter is consumed, not postponed: "u u w" gives jump, walk, walk. The
    // memory also spans two phrases.
    if (m_lastRushMove == kMoveJump) move = kMoveWalk;
    m_lastRushMove = move;
    return move;
}

float StepManager::GetTotal() const {
    float sum = 0.0f;
    for (const Escalon& entry : stepArray) sum += entry.probabilidad;
    return sum;
}

// Draws even when the gap alone decides, so each call costs one number. With 20, 5 and 20, a
// counter up to 5 fails, 6 to 20 succeeds in 20 of 100 draws, and 21 always succeeds.
bool StepManager::RandomObject(unsigned probability, int min, int max, int stepBtw) {
    const int r = MatchRandom().Range(0, 100);
    return stepBtw > max || (r < static_cast<int>(probability) && stepBtw > min);
}

void StepManager::RandomBackgroundObject(Vector3 pos, const Ref<Step>& step) {
    (void)pos;
    // Only the second step of a match lacks the step before its host; the host then gets nothing.
    if (!step || !StepObjectsManager::instance) return;
    Step* P = step->nextStep.get();
    if (!P) return;
    const Step* N = P->nextStep.get();
    const bool ppHole = step->KeyToPress == kMoveJump;
    const bool nHole = N && N->KeyToPress == kMoveJump;
    // One for the host plus one for each neighbour that is not a hole, so 1 to 3.
    const int room = 1 + (nHole ? 0 : 1) + (ppHole ? 0 : 1);

    const auto* o = StepObjectsManager::instance->getRandomBO(room);
    if (!o || !BackgroundObject) return;
    GameObject& deco = Instantiate(BackgroundObject, &P->gameObject());
    if (auto* display = deco.GetComponent<SpriteRenderer>()) display->sprite = o->sprite;
    deco.transform().localEulerAngles.z += Random::Range(o->minRotRange, o->maxRotRange);
    const float dy = Random::Range(minVerticalRange, maxVerticalRange);
    const int side = Random::Range(0, 2);
    const float quarter = 0.25f * stepWidth;
    float dx = 0.0f;
    // Between two solid neighbours the side is random; between two holes dx stays 0 and the
    // decoration hangs centred.
    if (!ppHole && !nHole)
        dx = side == 0 ? -quarter : quarter;
    else if (ppHole && !nHole)
        dx = quarter;  // away from the hole behind
    else if (!ppHole && nHole)
        dx = -quarter;  // away from the hole ahead
    deco.transform().localPosition += Vector3(dx, dy, 0.0f);
}

void StepManager::ChangeStepSprite(Step& nuevoStep) {
    // GenerateStep has already shifted the references, so this is the step directly before
    // nuevoStep. Its sprite depends on what follows it, which is why it is settled one step late.
    Step* P = preLastStepGenerated.get();
    const LevelSkin* skin = Skin();
    if (!P || !skin) return;
    const bool nHole = nuevoStep.KeyToPress == kMoveJump;
    if (P->KeyToPress == kMoveJump) {
        if (nHole)
            Show(*P, skin->FallFall);
        else
            Show(nuevoStep, skin->FallStep);
    } else if (P->KeyToPress == kMoveWalk && ShowsSprite(*P)) {
        // A walk that already shows a sprite, such as FallStep after a hole, keeps it unless
        // another hole follows.
        if (nHole) Show(*P, skin->FallFall);
    } else {
        Show(*P, nHole ? skin->StepFall : skin->StepStep);
    }
    // Relies on the obstacle being the crouch step's first child.
    if (nuevoStep.KeyToPress == kMoveCrouch && nuevoStep.gameObject().childCount() > 0)
        if (auto* obstacle = nuevoStep.gameObject().GetChild(0).GetComponent<SpriteRenderer>())
            obstacle->sprite = skin->UpObstacle;
}

void StepManager::AumentaProbababilidad() {
    for (Escalon& entry : stepArray) {
        // The limit is tested before the raise: at 28 with a maximum of 30 and a raise of 5, the
        // weight becomes 33 and then stays. The total is summed again so that the draw covers the
        // new weights.
        if (entry.probabilidad < entry.probabilidadMaxima) {
            entry.probabilidad += entry.aumento;
            total = GetTotal();
        }
    }
}

}  // namespace tw
