/*
 * Steps a simulated world frame by frame and checks the poses, colours and flags that the frontend
 * tweens and per-frame components leave behind. Most tests build a detached object, set the
 * component's fields, place it in the active scene, start the tween, then sample it part way and
 * again after its end. The time scale is state shared by the whole run: setting it to 0 separates
 * the phases that follow real time from those that follow game time, and the common fixture puts
 * it back. Mid-run checks allow for a few frames of travel, while end poses are checked tightly
 * because the tweens land exactly on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "frontend/AnimatedBlur.h"
#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedPos.h"
#include "frontend/AnimatedPosSimple.h"
#include "frontend/BlurController.h"
#include "frontend/BoneCurve.h"
#include "frontend/Fade.h"
#include "frontend/Flota.h"
#include "frontend/InfiniteRotation.h"
#include "frontend/AnimatedTextColor.h"
#include "frontend/OneSidedSprite.h"
#include "frontend/PlaySymbolAdjust.h"
#include "support/ReducedMotion.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

// Each axis is a separate non-fatal check, so one failure still reports the other two. The default
// tolerance covers float rounding only; a check that must allow for frame timing needs its own,
// wider value.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Objects are built detached and configured before they join the scene, as a scene builder does, so
// that Awake sees the configured fields.
class Tweens : public TestWorld {
protected:
    // The scene takes ownership here and the caller's pointer is left empty, so tests must go on
    // with the returned reference. References to components taken earlier stay usable, because
    // only the owning pointer moves, not the object.
    GameObject& Place(std::unique_ptr<GameObject> object) {
        return SceneManager::GetActiveScene().Adopt(std::move(object));
    }
    // Several tests end with the game paused, and the time scale outlives the test, so it goes
    // back to 1 before the base class tears its world down. A fixture that overrides this must
    // call it.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        TestWorld::TearDown();
    }
};

// --- AnimatedEntry -----------------------------------------------------------------------------

const Vector3 kPlaced{100.0f, 50.0f, 0.0f};
// Differs from the placed pose in y alone, so y measures progress: 950 units of travel with its
// middle at -425.
const Vector3 kOffstage{100.0f, -900.0f, 0.0f};

// Non-owning pointers into an object the scene holds; they are meant for structured bindings
// within one test.
struct EntryFixture {
    GameObject* object;
    AnimatedEntry* entry;
};

class AnimatedEntryTest : public Tweens {
protected:
    // The configure callback runs after the default fields are set and before the object joins the
    // scene. It can therefore override any of them, including the start pose, and the component
    // sees the result when it is created in the scene.
    EntryFixture MakeEntry(const std::function<void(AnimatedEntry&)>& configure = {}) {
        auto object = GameObject::New("Banner");
        object->transform().localPosition = kPlaced;
        auto& entry = object->AddComponent<AnimatedEntry>();
        entry.startPos = kOffstage;
        entry.startScale = {0.5f, 0.5f, 1.0f};
        if (configure) configure(entry);
        GameObject& placed = Place(std::move(object));
        return {&placed, &entry};
    }
};

TEST_F(AnimatedEntryTest, WaitsAtItsStartPoseUntilStartedThenReachesThePlacedPose) {
    auto [object, entry] = MakeEntry();
    Transform& t = object->transform();
    ExpectNear(t.localPosition, kOffstage);
    // Idle frames must not move anything: the start pose is taken on placement, but the blend
    // waits for StartAnimation.
    Step(30);
    ExpectNear(t.localPosition, kOffstage);
    ExpectNear(t.localScale, {0.5f, 0.5f, 1.0f});

    entry->StartAnimation();
    // With the default effect time of one second this is the middle of the run, y = -425. The
    // tolerance of 40 units is about 0.04 s of travel at 950 units per second, which is two to
    // three frames at 60 per second.
    StepSeconds(0.5f);
    // Linear curves: about half way after half the effect time.
    EXPECT_NEAR(t.localPosition.y, (kOffstage.y + kPlaced.y) / 2.0f, 40.0f);
    EXPECT_GT(t.localPosition.y, kOffstage.y + 100.0f);
    EXPECT_LT(t.localPosition.y, kPlaced.y - 100.0f);
    // Brings the total to 1.1 s, a little past the effect time, so that frame rounding cannot
    // leave the last blend step undone.
    StepSeconds(0.6f);
    ExpectNear(t.localPosition, kPlaced);
    ExpectNear(t.localScale, Vector3::one());
    // The pose alone could match while the routine still ran; this shows that it has ended.
    EXPECT_FALSE(entry->IsRoutineRunning("Animate"));
}

TEST_F(AnimatedEntryTest, RunsInRealTimeWhileTheGameIsPaused) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) { e.effectTime = 0.4f; });
    Step();
    // From here game time stands still, so any movement must come from real time.
    Time::SetTimeScale(0.0f);
    entry->StartAnimation();
    // Three quarters of the 0.4 s run gives y = -900 + 950 * 0.75 = -187.5, well inside the two
    // bounds of -800 and -50.
    StepSeconds(0.3f);
    EXPECT_LT(object->transform().localPosition.y, kPlaced.y - 100.0f) << "finished too early";
    EXPECT_GT(object->transform().localPosition.y, kOffstage.y + 100.0f) << "frozen by the pause";
    StepSeconds(0.15f);
    ExpectNear(object->transform().localPosition, kPlaced);
}

TEST_F(AnimatedEntryTest, DelayIsRealTime) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) {
        e.delay = 0.5f;
        e.effectTime = 0.2f;
    });
    Step();
    Time::SetTimeScale(0.0f);
    entry->StartAnimation();
    // Still inside the 0.5 s delay, with the game paused. The next stretch brings the total to 0.8
    // s, past delay plus effect time (0.7 s).
    StepSeconds(0.45f);
    ExpectNear(object->transform().localPosition, kOffstage);
    StepSeconds(0.35f);
    ExpectNear(object->transform().localPosition, kPlaced);
}

TEST_F(AnimatedEntryTest, AnimateOnStartPlaysWhenItsSceneStarts) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) {
        e.animateOnStart = true;
        e.effectTime = 0.25f;
    });
    // Nothing moved at creation: the setup waits for Start.
    ExpectNear(object->transform().localPosition, kPlaced);
    // This frame runs Start, which moves the object to its start pose. No progress of the blend is
    // visible yet in the same frame.
    Step();
    ExpectNear(object->transform().localPosition, kOffstage);
    StepSeconds(0.3f);
    ExpectNear(object->transform().localPosition, kPlaced);
}

TEST_F(AnimatedEntryTest, OffsetIsRelativeToThePlacedPoseAndAnglesAreWrapped) {
    auto object = GameObject::New("Banner");
    object->transform().localPosition = kPlaced;
    object->transform().localEulerAngles = {0.0f, 0.0f, -30.0f};
    auto& entry = object->AddComponent<AnimatedEntry>();
    // With offset set, startPos and startRot are differences from the placed pose. Setup
    // overwrites both fields with absolute values, so code that reads them after placement no
    // longer sees what was configured.
    entry.offset = true;
    entry.startPos = {0.0f, -500.0f, 0.0f};
    entry.startRot = {0.0f, 0.0f, 20.0f};
    GameObject& placed = Place(std::move(object));

    // The placed angle of -30 is wrapped to 330. The start angle becomes 330 + 20 = 350, and the
    // start position y is 50 - 500 = -450.
    ExpectNear(entry.endRot, {0.0f, 0.0f, 330.0f});
    ExpectNear(entry.startPos, {100.0f, -450.0f, 0.0f});
    ExpectNear(entry.startRot, {0.0f, 0.0f, 350.0f});
    ExpectNear(placed.transform().localPosition, {100.0f, -450.0f, 0.0f});
}

TEST_F(AnimatedEntryTest, RevertAndDifferentExitAlternateDirectionAndCurves) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) {
        // Reverting swaps the two ends after each run, so the runs go in, out and in again. The
        // separate exit curve applies to the outward run only, hence three runs: the third shows
        // that the curve choice switches back too.
        e.revertVarsWhenFinished = true;
        e.differentExit = true;
        e.effectTime = 0.5f;
        // The exit path holds a quarter of the way, so the mid-run pose tells which curve is in use.
        e.posCurveExit = AnimationCurve::Constant(0.25f);
    });
    Transform& t = object->transform();
    const float linearMid = (kOffstage.y + kPlaced.y) / 2.0f;

    entry->StartAnimation();
    StepSeconds(0.25f);
    EXPECT_NEAR(t.localPosition.y, linearMid, 40.0f) << "run 1 uses the entry curve";
    StepSeconds(0.4f);
    ExpectNear(t.localPosition, kPlaced);

    entry->StartAnimation();
    StepSeconds(0.25f);
    // Run 2 starts at 50 and heads for -900; a constant factor of 0.25 holds it at 50 - 950 * 0.25
    // = -187.5. The pose does not depend on the frame count here, so the tolerance can be tight.
    EXPECT_NEAR(t.localPosition.y, kPlaced.y + (kOffstage.y - kPlaced.y) * 0.25f, 1e-3f)
        << "run 2 goes back along the exit curve";
    StepSeconds(0.4f);
    // The exit curve never gets beyond 0.25, yet the run ends exactly on the target: the final
    // pose is set directly rather than read from the curve.
    ExpectNear(t.localPosition, kOffstage);
    ExpectNear(t.localScale, {0.5f, 0.5f, 1.0f});

    entry->StartAnimation();
    StepSeconds(0.25f);
    EXPECT_NEAR(t.localPosition.y, linearMid, 40.0f) << "run 3 is back on the entry curve";
    StepSeconds(0.4f);
    ExpectNear(t.localPosition, kPlaced);
}

TEST_F(AnimatedEntryTest, BlendFactorsAreNotClampedSoCurvesOvershoot) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) {
        e.startPos = {100.0f, 0.0f, 0.0f};
        // A factor of 1.5 on the way from y = 0 to y = 50 gives 75, beyond the end. Clamping the
        // factor to 1 would show 50 instead.
        e.posCurveEntry = AnimationCurve::Constant(1.5f);
    });
    entry->StartAnimation();
    StepSeconds(0.5f);
    EXPECT_NEAR(object->transform().localPosition.y, 75.0f, 1e-3f);
    StepSeconds(0.6f);
    ExpectNear(object->transform().localPosition, kPlaced);
}

TEST_F(AnimatedEntryTest, RotationBlendsAsPlainNumbers) {
    auto object = GameObject::New("Dial");
    object->transform().localEulerAngles = {0.0f, 0.0f, 10.0f};
    auto& entry = object->AddComponent<AnimatedEntry>();
    // The difference of 340 degrees is covered in one second, so the tolerance of 12 degrees below
    // is about two frames of turning.
    entry.startRot = {0.0f, 0.0f, 350.0f};
    GameObject& placed = Place(std::move(object));
    entry.StartAnimation();
    StepSeconds(0.5f);
    // 350 -> 10 passes through 180, the long way round.
    EXPECT_NEAR(placed.transform().localEulerAngles.z, 180.0f, 12.0f);
    StepSeconds(0.6f);
    EXPECT_NEAR(placed.transform().localEulerAngles.z, 10.0f, 1e-3f);
}

TEST_F(AnimatedEntryTest, StartIsIgnoredOnAnInactiveObjectOrDisabledComponent) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) { e.effectTime = 0.1f; });
    object->SetActive(false);
    entry->StartAnimation();
    // Activating the object again must not replay the earlier request: a start on an inactive
    // object is dropped, not queued. 0.3 s would be ample for the 0.1 s effect to show.
    object->SetActive(true);
    StepSeconds(0.3f);
    ExpectNear(object->transform().localPosition, kOffstage);

    // The object is active by now, so this covers the component's own enabled flag separately.
    entry->SetEnabled(false);
    entry->StartAnimation();
    StepSeconds(0.3f);
    ExpectNear(object->transform().localPosition, kOffstage);
}

TEST_F(AnimatedEntryTest, InstantAnimationFinishesAtOnceWithTheSameBookkeeping) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) { e.revertVarsWhenFinished = true; });
    // No frame is stepped in this test. The end pose and the swap of the two ends must both be in
    // place when the call returns.
    entry->InstantAnimation();
    ExpectNear(object->transform().localPosition, kPlaced);
    ExpectNear(entry->startPos, kPlaced);
    ExpectNear(entry->GetEndPos(), kOffstage);
}

TEST_F(AnimatedEntryTest, ExternalSetupGivesTheEndsAndMovesToTheStart) {
    auto [object, entry] = MakeEntry([](AnimatedEntry& e) { e.externalSetup = true; });
    Step();
    EXPECT_EQ(object->transform().localPosition, kPlaced) << "no automatic setup";
    // The first and third arguments are the start and end positions. The nines in the other two
    // leave the final position and scale checked below unaffected.
    entry->ExternalSetup({1.0f, 2.0f, 0.0f}, {9.0f, 9.0f, 9.0f}, {5.0f, 6.0f, 0.0f}, {9.0f, 9.0f, 9.0f});
    ExpectNear(object->transform().localPosition, {1.0f, 2.0f, 0.0f});
    // Replaces the 0.5 scale that MakeEntry sets, so the run starts at full scale as well as
    // ending there.
    entry->startScale = Vector3::one();
    entry->StartAnimation();
    StepSeconds(1.1f);
    ExpectNear(object->transform().localPosition, {5.0f, 6.0f, 0.0f});
    ExpectNear(object->transform().localScale, Vector3::one());
}

// --- AnimatedPos -------------------------------------------------------------------------------

TEST_F(Tweens, AnimatedPosGoesFromThePlacedPoseToItsEndAndBack) {
    auto object = GameObject::New("Strip");
    object->transform().localPosition = {1.0f, 1.0f, 0.0f};
    auto& pos = object->AddComponent<AnimatedPos>();
    // Only the end is configured; without offset the start is the pose the object is placed in.
    // Position, angle and scale all differ between the two ends, so each of them has something to
    // blend.
    pos.endPos = {3.0f, 5.0f, 0.0f};
    pos.endRot = {0.0f, 0.0f, 90.0f};
    pos.endScale = {2.0f, 2.0f, 1.0f};
    pos.effectTime = 0.4f;
    pos.revertVarsWhenFinished = true;
    GameObject& placed = Place(std::move(object));
    Step();
    // Pausing before the start makes both runs depend on real time.
    Time::SetTimeScale(0.0f);

    pos.StartAnimation();
    StepSeconds(0.2f);
    // Half of the 0.4 s run takes y from 1 to 3 on its way to 5. At 10 units per second the
    // tolerance of 0.25 is one and a half frames.
    EXPECT_NEAR(placed.transform().localPosition.y, 3.0f, 0.25f);
    StepSeconds(0.25f);
    ExpectNear(placed.transform().localPosition, {3.0f, 5.0f, 0.0f});
    ExpectNear(placed.transform().localEulerAngles, {0.0f, 0.0f, 90.0f});
    ExpectNear(placed.transform().localScale, {2.0f, 2.0f, 1.0f});

    // The ends were swapped when the first run finished, so the same call now leads back to the
    // placed pose.
    pos.StartAnimation();
    StepSeconds(0.45f);
    ExpectNear(placed.transform().localPosition, {1.0f, 1.0f, 0.0f});
    ExpectNear(placed.transform().localScale, Vector3::one());
}

TEST_F(Tweens, AnimatedPosOffsetAddsTheStartFieldsToThePlacedPose) {
    auto object = GameObject::New("Strip");
    object->transform().localPosition = {1.0f, 1.0f, 0.0f};
    object->transform().localEulerAngles = {0.0f, 0.0f, 10.0f};
    auto& pos = object->AddComponent<AnimatedPos>();
    // In this component the start fields act as the difference that leads to the end pose: y is 1
    // + 4 = 5, the scale is (1 + 0.5, 1 + 0, 1 + 0), and the angle is 10 + 20 = 30.
    pos.offset = true;
    pos.startPos = {0.0f, 4.0f, 0.0f};
    pos.startScale = {0.5f, 0.0f, 0.0f};
    pos.startRot = {0.0f, 0.0f, 20.0f};
    pos.delay = 0.1f;
    pos.effectTime = 0.2f;
    GameObject& placed = Place(std::move(object));
    Step();
    pos.StartAnimation();
    StepSeconds(0.05f);
    // Exact comparison is right here: half way through the 0.1 s delay nothing may have been
    // written yet, not even a first tiny blend step.
    EXPECT_EQ(placed.transform().localPosition, Vector3(1.0f, 1.0f, 0.0f)) << "still in its delay";
    StepSeconds(0.3f);
    ExpectNear(placed.transform().localPosition, {1.0f, 5.0f, 0.0f});
    ExpectNear(placed.transform().localScale, {1.5f, 1.0f, 1.0f});
    ExpectNear(placed.transform().localEulerAngles, {0.0f, 0.0f, 30.0f});
}

// --- AnimatedPosSimple -------------------------------------------------------------------------

TEST_F(Tweens, AnimatedPosSimpleDelayIsGameTimeAndRunningCoversTheDelay) {
    auto object = GameObject::New("Rays");
    auto& simple = object->AddComponent<AnimatedPosSimple>();
    simple.endPos = {0.0f, 10.0f, 0.0f};
    simple.delay = 0.25f;
    simple.effectTime = 0.2f;
    GameObject& placed = Place(std::move(object));
    Step();

    Time::SetTimeScale(0.0f);
    simple.StartAnimationWithDelay();
    // The flag is up as soon as the call returns, before a frame has passed and long before the
    // object moves, so callers can use it to wait for the delay and the effect together.
    EXPECT_TRUE(simple.IsPlayingAnimation());
    StepSeconds(1.0f);
    EXPECT_TRUE(simple.inTransition) << "the paused game holds the delayed start";
    ExpectNear(placed.transform().localPosition, Vector3::zero());

    Time::SetTimeScale(1.0f);
    // 0.2 s of game time is still short of the 0.25 s delay. The next stretch brings it to 0.5 s,
    // past delay plus effect time (0.45 s).
    StepSeconds(0.2f);
    EXPECT_TRUE(simple.inTransition);
    EXPECT_LT(placed.transform().localPosition.y, 10.0f);
    StepSeconds(0.3f);
    EXPECT_FALSE(simple.inTransition);
    ExpectNear(placed.transform().localPosition, {0.0f, 10.0f, 0.0f});
}

TEST_F(Tweens, AnimatedPosSimpleRevertFlipsBothCurves) {
    auto object = GameObject::New("Glow");
    object->transform().localScale = {2.0f, 2.0f, 1.0f};
    auto& simple = object->AddComponent<AnimatedPosSimple>();
    simple.animateOnStart = true;
    simple.revertVarsWhenFinished = true;
    simple.endPos = {0.0f, 8.0f, 0.0f};
    simple.endScale = {4.0f, 4.0f, 1.0f};
    simple.effectTime = 0.4f;
    simple.posCurveExit = AnimationCurve::Constant(0.5f);
    simple.scaleCurveExit = AnimationCurve::Constant(0.25f);
    GameObject& placed = Place(std::move(object));
    // The curve in use is a copy-equal counterpart of the entry curve at first; finishing a run
    // with revert set switches the position and scale curves, each with its own flag.
    EXPECT_EQ(simple.posCurve, simple.posCurveEntry);

    // No explicit start is needed because animateOnStart is set; 0.5 s is enough for the 0.4 s run
    // to finish and swap its ends.
    StepSeconds(0.5f);
    EXPECT_FALSE(simple.inTransition);
    ExpectNear(placed.transform().localPosition, {0.0f, 8.0f, 0.0f});
    EXPECT_FALSE(simple.posCurveIsEntry);
    EXPECT_FALSE(simple.scaleCurveIsEntry);

    simple.StartAnimation();
    EXPECT_TRUE(simple.inTransition);
    StepSeconds(0.2f);
    // On the way back the constant exit curves hold both values: y is 8 + (0 - 8) * 0.5 = 4 and
    // the scale is 4 + (2 - 4) * 0.25 = 3.5. Different constants reveal a mix-up between the two
    // curves.
    ExpectNear(placed.transform().localPosition, {0.0f, 4.0f, 0.0f});
    ExpectNear(placed.transform().localScale, {3.5f, 3.5f, 1.0f});
    StepSeconds(0.3f);
    ExpectNear(placed.transform().localPosition, Vector3::zero());
    ExpectNear(placed.transform().localScale, {2.0f, 2.0f, 1.0f});
    EXPECT_TRUE(simple.posCurveIsEntry);
}

// --- Per-frame components ----------------------------------------------------------------------

TEST_F(Tweens, InfiniteRotationTurnsClockwiseByDegreesPerFrame) {
    GameObject& spinner = SceneManager::GetActiveScene().Create("Spinner");
    spinner.AddComponent<InfiniteRotation>().rotationSpeed = 5.0f;
    Time::SetTimeScale(0.25f);  // per frame, whatever the time scale
    Step(4);
    // Four frames of 5 degrees each, with a negative sign for clockwise. The angle is left as it
    // accumulates and is not wrapped to 340.
    EXPECT_NEAR(spinner.transform().localEulerAngles.z, -20.0f, 1e-4f);
    // Clockwise on screen: a point to the right of the centre moves down.
    EXPECT_LT(spinner.transform().TransformPoint({1.0f, 0.0f, 0.0f}).y, 0.0f);
}

// Bending starts at bone_6 and moves toward bone_1, one unit of progress per bone. Bone k bends by
// value * (progress - (6 - k)), held between 0 and maxValue, and bone_1 carries a fixed -180 on
// top of its own bend.
struct BendCase {
    const char* name;
    float progress;
    float value;
    float maxValue;
    float bones[6];  // bone_1 .. bone_6, degrees of bend (the local z angle is minus this)
};

class BoneCurveBends : public Tweens, public ::testing::WithParamInterface<BendCase> {};

TEST_P(BoneCurveBends, EachBoneStartsOneUnitAfterThePrevious) {
    const BendCase& c = GetParam();
    GameObject& strip = SceneManager::GetActiveScene().Create("Strip");
    auto& curve = strip.AddComponent<BoneCurve>();
    // Pointers to the component's six reference fields let one loop assign them and another read
    // them back, in bone order.
    Ref<GameObject>* bones[6] = {&curve.bone_1, &curve.bone_2, &curve.bone_3,
                                 &curve.bone_4, &curve.bone_5, &curve.bone_6};
    for (int i = 0; i < 6; ++i) *bones[i] = &strip.CreateChild("bone_" + std::to_string(i + 1));
    curve.value = c.value;
    curve.maxValue = c.maxValue;
    // Set after the bones, value and maxValue are in place; the bend is read only after the
    // following frame.
    curve.SetProgress(c.progress);
    Step();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR((*bones[i])->transform().localEulerAngles.z, -c.bones[i], 1e-3f) << "bone_" << i + 1;
}

// In HalfCut, bone_6 bends by 10 * 2.5 = 25, bone_5 by 10 * 1.5 = 15 and bone_4 by 10 * 0.5 = 5,
// while the rest have not started. In CappedByMax, bone_6 would reach 90 and bone_5 60, so both
// stop at 45. FullCut raises the limit out of the way, and bone_1 reads -180 + 30 = -150.
INSTANTIATE_TEST_SUITE_P(
    BoneCurve, BoneCurveBends,
    ::testing::Values(BendCase{"AtRest", 0.0f, 30.0f, 45.0f, {-180.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                      BendCase{"HalfCut", 2.5f, 10.0f, 45.0f, {-180.0f, 0.0f, 0.0f, 5.0f, 15.0f, 25.0f}},
                      BendCase{"CappedByMax", 3.0f, 30.0f, 45.0f, {-180.0f, 0.0f, 0.0f, 30.0f, 45.0f, 45.0f}},
                      BendCase{"FullCut", 6.0f, 30.0f, 1000.0f,
                               {-150.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, OneSidedSpriteShowsOnlyTheFaceTowardTheViewer) {
    GameObject& card = SceneManager::GetActiveScene().Create("Card");
    GameObject& front = card.CreateChild("Front");
    auto& frontSprite = front.AddComponent<SpriteRenderer>();
    // The side is left at its default, which is the front.
    front.AddComponent<OneSidedSprite>();
    GameObject& back = card.CreateChild("Back");
    auto& backSprite = back.AddComponent<SpriteRenderer>();
    back.AddComponent<OneSidedSprite>().side = SpriteSide::Back;

    // A face shows while the card is turned less than 90 degrees from facing the viewer, in either
    // direction. The edge-on angles themselves are not tested.
    struct Turn {
        float yaw;
        bool frontShows;
    };
    // 260 and -100 are the same orientation written in two ways, and must give the same answer.
    // 300 equals -60, so the front is back in view there.
    for (Turn turn : {Turn{0.0f, true}, Turn{80.0f, true}, Turn{120.0f, false}, Turn{180.0f, false},
                      Turn{260.0f, false}, Turn{300.0f, true}, Turn{-100.0f, false}}) {
        card.transform().localEulerAngles = {0.0f, turn.yaw, 0.0f};
        Step();
        // The hidden face is made transparent rather than disabled, so its alpha is what tells the
        // two apart.
        EXPECT_FLOAT_EQ(frontSprite.color.a, turn.frontShows ? 1.0f : 0.0f) << "yaw " << turn.yaw;
        EXPECT_FLOAT_EQ(backSprite.color.a, turn.frontShows ? 0.0f : 1.0f) << "yaw " << turn.yaw;
    }
}

// --- Colour and blur tweens --------------------------------------------------------------------

void ExpectColor(Color actual, Color expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Between these two colours red falls from 1 to 0 while blue and alpha rise from 0 to 1. With one
// shared blend factor, red plus blue therefore stays at 1 and alpha equals blue.
const Color kClearRed{1.0f, 0.0f, 0.0f, 0.0f};
const Color kOpaqueBlue{0.0f, 0.0f, 1.0f, 1.0f};

class AnimatedColorKinds : public Tweens, public ::testing::WithParamInterface<ImageType> {};

TEST_P(AnimatedColorKinds, BlendsAllChannelsInRealTimeAfterAGameTimeDelay) {
    auto object = GameObject::New("Glow");
    // Points at the colour field of whichever component the parameter selects, so the rest of the
    // test is the same for both kinds. It stays valid after placement because the component itself
    // does not move.
    Color* shown = nullptr;
    if (GetParam() == ImageType::ImageUI) {
        shown = &object->AddComponent<Image>().color;
    } else {
        shown = &object->AddComponent<SpriteRenderer>().color;
    }
    *shown = kClearRed;
    auto& tween = object->AddComponent<AnimatedColor>();
    tween.imageType = GetParam();
    tween.targetColor = kOpaqueBlue;
    tween.startColor = Color::white();  // replaced by the colour found at creation
    tween.delay = 0.5f;
    tween.effectTime = 0.4f;
    tween.revertWhenFinished = true;
    Place(std::move(object));
    ExpectColor(tween.startColor, kClearRed);
    Step();

    Time::SetTimeScale(0.0f);
    tween.StartAnimationWithDelay();
    EXPECT_TRUE(tween.IsPlayingAnimation());
    StepSeconds(1.0f);
    ExpectColor(*shown, kClearRed);  // the delay is game time: held by the pause
    EXPECT_TRUE(tween.inTransition);

    Time::SetTimeScale(1.0f);
    // Uses up the 0.5 s delay in game time and leaves the blend roughly 0.05 s in. The pause that
    // follows must not stop it: after 0.2 s more it is about 0.25 s into its 0.4 s.
    StepSeconds(0.55f);
    Time::SetTimeScale(0.0f);  // the blend itself is real time
    StepSeconds(0.2f);
    EXPECT_TRUE(tween.inTransition);
    EXPECT_GT(shown->a, 0.2f);
    EXPECT_LT(shown->a, 0.8f);
    // One blend factor for every channel.
    EXPECT_NEAR(shown->r + shown->b, 1.0f, 1e-3f);
    EXPECT_NEAR(shown->a, shown->b, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_FALSE(tween.inTransition);
    ExpectColor(*shown, kOpaqueBlue);
    // Both colours swap once the run is over, so the next start leads back without any further
    // setup.
    ExpectColor(tween.startColor, kOpaqueBlue);
    ExpectColor(tween.targetColor, kClearRed);

    tween.StartAnimation();
    StepSeconds(0.45f);
    ExpectColor(*shown, kClearRed);
}

INSTANTIATE_TEST_SUITE_P(AnimatedColor, AnimatedColorKinds,
                         ::testing::Values(ImageType::ImageUI, ImageType::Sprite),
                         [](const auto& info) { return info.param == ImageType::ImageUI ? "Image" : "Sprite"; });

TEST_F(Tweens, AnimatedColorAnimateOnStartPlaysFromCreationAndIgnoresInactiveStarts) {
    auto object = GameObject::New("BlackFade");
    auto& image = object->AddComponent<Image>();
    image.color = kClearRed;
    auto& tween = object->AddComponent<AnimatedColor>();
    tween.animateOnStart = true;
    tween.targetColor = kOpaqueBlue;
    tween.effectTime = 0.1f;
    GameObject& placed = Place(std::move(object));
    // No frame has been stepped since placement: the tween is already under way when the object
    // enters the scene.
    EXPECT_TRUE(tween.inTransition);
    StepSeconds(0.2f);
    ExpectColor(image.color, kOpaqueBlue);
    EXPECT_FALSE(tween.inTransition);

    // A new target makes an unwanted run visible: had the start on the inactive object been kept,
    // the image would turn clear red within 0.1 s.
    tween.targetColor = kClearRed;
    placed.SetActive(false);
    tween.StartAnimation();
    placed.SetActive(true);
    StepSeconds(0.2f);
    ExpectColor(image.color, kOpaqueBlue);
    EXPECT_FALSE(tween.inTransition);
}

TEST_F(Tweens, AnimatedTextColorBlendsOnlyThePlainTextAndSwapsAfterwards) {
    auto object = GameObject::New("Banner");
    // Stands on the same object as a decoy. The tween must find the plain Text and leave this one
    // black.
    auto& rich = object->AddComponent<RichText>();
    rich.color = Color::black();
    auto& text = object->AddComponent<Text>();
    text.color = kClearRed;
    auto& tween = object->AddComponent<AnimatedTextColor>();
    tween.targetColor = kOpaqueBlue;
    tween.duration = 0.3f;
    tween.revertWhenFinished = true;
    tween.velocityCurve = AnimationCurve::EaseInOut();
    Place(std::move(object));
    EXPECT_EQ(tween.text_.get(), &text);

    // Started the way the HUD starts it.
    Time::SetTimeScale(0.0f);
    // The routine is launched by name here, without StartAnimation, so it has to do the blend and
    // the swap of colours by itself.
    tween.StartRoutine("Transition", tween.Transition());
    StepSeconds(0.35f);
    ExpectColor(text.color, kOpaqueBlue);
    ExpectColor(rich.color, Color::black());
    ExpectColor(tween.targetColor, kClearRed);

    // After the swap alpha runs from 1 down to 0, so an eased, slow beginning shows as a higher
    // alpha than the linear one.
    tween.StartAnimation();
    StepSeconds(0.075f);
    // A quarter of the way in, the eased blend has covered less than the time has (linear: 0.72).
    EXPECT_GT(text.color.a, 0.77f);
    EXPECT_LT(text.color.a, 0.9f);
    StepSeconds(0.3f);
    ExpectColor(text.color, kClearRed);
}

TEST_F(Tweens, AnimatedBlurBlendsTheImageMaterialFromCreation) {
    auto object = GameObject::New("Backdrop");
    auto& image = object->AddComponent<Image>();
    auto& blur = object->AddComponent<AnimatedBlur>();
    blur.animateOnStart = true;
    blur.startBlur = 2.0f;
    blur.targetBlur = 10.0f;
    blur.duration = 0.5f;
    blur.revertWhenFinished = true;
    Place(std::move(object));
    // The start blur is applied on placement, before any frame, so the image is not seen with
    // another value first.
    EXPECT_FLOAT_EQ(image.material, 2.0f);
    StepSeconds(0.25f);
    // Half of the run gives 2 + 8 * 0.5 = 6. At 16 units per second the tolerance of 0.5 is about
    // two frames.
    EXPECT_NEAR(image.material, 6.0f, 0.5f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(image.material, 10.0f);
    EXPECT_FLOAT_EQ(blur.startBlur, 10.0f);
    EXPECT_FLOAT_EQ(blur.targetBlur, 2.0f);
}

TEST_F(Tweens, BlurControllerStartsItsImageSharp) {
    GameObject& object = SceneManager::GetActiveScene().Create("Backdrop");
    auto& image = object.AddComponent<Image>();
    // A value other than 0, so that the reset by the controller can be seen.
    image.material = 7.0f;
    object.AddComponent<BlurController>();
    Step();
    EXPECT_FLOAT_EQ(image.material, 0.0f);
}

// --- Fade --------------------------------------------------------------------------------------

class FadeTest : public Tweens {
protected:
    // The text starts fully transparent, and at a speed of 2 a complete fade takes half a second.
    // The step at the end lets the component start before a test calls it.
    void SetUp() override {
        Tweens::SetUp();
        GameObject& object = SceneManager::GetActiveScene().Create("Message");
        text = &object.AddComponent<Text>();
        text->color = {0.2f, 0.4f, 0.6f, 0.0f};
        fade = &object.AddComponent<Fade>();
        fade->speed = 2.0f;
        Step();
    }
    Text* text = nullptr;
    Fade* fade = nullptr;
};

TEST_F(FadeTest, FadesInAtSpeedInGameTimeKeepingTheColour) {
    fade->fadeIn();
    StepSeconds(0.25f);
    // 0.25 s at 2 per second gives 0.5. Each frame adds about 0.033, so the tolerance is one and a
    // half frames.
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    // Being part way does not count: the flag turns true when the fade-in completes.
    EXPECT_FALSE(fade->faded);

    Time::SetTimeScale(0.0f);
    const float held = text->color.a;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(text->color.a, held) << "a paused game holds the fade";

    Time::SetTimeScale(1.0f);
    StepSeconds(0.3f);
    EXPECT_TRUE(fade->faded);
    EXPECT_GE(text->color.a, 1.0f);
    // Alpha is not clamped, so the last step may pass 1, by at most one frame's worth: 2 / 60, or
    // about 0.033.
    EXPECT_LT(text->color.a, 1.0f + 2.0f / 60.0f + 1e-4f);
    // Alpha is replaced by 1 on both sides because of that overshoot, which leaves the three
    // colour channels to compare.
    ExpectColor({text->color.r, text->color.g, text->color.b, 1.0f}, {0.2f, 0.4f, 0.6f, 1.0f});
}

TEST_F(FadeTest, FadingOutAbandonsTheFadeInWhereItStands) {
    fade->fadeIn();
    StepSeconds(0.25f);
    const float reached = text->color.a;
    fade->fadeOut();
    // Checked without stepping a frame: the fade-out takes its first step within the call, and it
    // starts from the alpha reached so far, not from 1.
    EXPECT_LT(text->color.a, reached);
    EXPECT_GT(text->color.a, reached - 0.1f);
    StepSeconds(0.3f);
    EXPECT_LE(text->color.a, 0.0f);
    EXPECT_FALSE(fade->faded);
    // The fade-in routine must be gone; if both ran, one would add alpha while the other took it
    // away.
    EXPECT_FALSE(fade->IsRoutineRunning("fIn"));
}

TEST_F(FadeTest, FadeInWhenAlreadyShownOnlySetsFaded) {
    // Made visible by writing the colour directly, so the faded flag has not caught up yet. The
    // call has nothing to animate and just sets the flag.
    text->color = {0.2f, 0.4f, 0.6f, 1.0f};
    fade->fadeIn();
    EXPECT_TRUE(fade->faded);
    ExpectColor(text->color, {0.2f, 0.4f, 0.6f, 1.0f});
    EXPECT_FALSE(fade->IsRoutineRunning("fIn"));

    fade->fade();  // shown: fades out
    // 0.6 s covers a full fade of 0.5 s in either direction.
    StepSeconds(0.6f);
    EXPECT_FALSE(fade->faded);
    fade->fade();  // hidden: fades in
    StepSeconds(0.6f);
    EXPECT_TRUE(fade->faded);

    // Hides the text and clears the flag within the call, with no frame needed.
    fade->setOut();
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    EXPECT_FALSE(fade->faded);
}

struct FadeKindCase {
    const char* name;
    fadeType kind;
};

class FadeKinds : public Tweens, public ::testing::WithParamInterface<FadeKindCase> {};

TEST_P(FadeKinds, FadeTheElementOfTheirKindOnly) {
    GameObject& object = SceneManager::GetActiveScene().Create("Hint");
    // The order matters: the test uses the fade kind's numeric value as an index into this array.
    Color* colours[] = {&object.AddComponent<Text>().color, &object.AddComponent<Image>().color,
                        &object.AddComponent<SpriteRenderer>().color, &object.AddComponent<RichText>().color};
    for (Color* c : colours) c->a = 0.0f;
    auto& fade = object.AddComponent<Fade>();
    fade.f = GetParam().kind;
    fade.speed = 10.0f;
    Step();
    fade.fadeIn();
    // At a speed of 10 a full fade takes 0.1 s, so the chosen element is certainly done, and any
    // other element that had been picked up would show as well.
    StepSeconds(0.2f);
    // The first four kinds index the array directly. The fifth, textProUGUI, is brought down to 3,
    // because both rich text kinds fade the same RichText component.
    const int target = std::min(static_cast<int>(GetParam().kind), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colours[i]->a >= 1.0f, i == target) << "element " << i;
}

INSTANTIATE_TEST_SUITE_P(Fade, FadeKinds,
                         ::testing::Values(FadeKindCase{"PlainText", fadeType::texto},
                                           FadeKindCase{"Image", fadeType::imagen},
                                           FadeKindCase{"Sprite", fadeType::sprite},
                                           FadeKindCase{"WorldRichText", fadeType::textPro},
                                           FadeKindCase{"InterfaceRichText", fadeType::textProUGUI}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- PlaySymbolAdjust --------------------------------------------------------------------------

struct SymbolCase {
    // Serves as the test name suffix, so it must be unique within the suite and made of letters
    // and digits.
    const char* name;
    const char* label;
    float shift;  // to the left, with adjustValue 22
};

class PlaySymbolShifts : public Tweens, public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(PlaySymbolShifts, MovesLeftByTheLabelsLength) {
    GameObject& label = SceneManager::GetActiveScene().Create("Price");
    auto& rich = label.AddComponent<RichText>();
    rich.text = GetParam().label;
    GameObject& symbol = SceneManager::GetActiveScene().Create("Symbol");
    symbol.transform().localPosition = {500.0f, 80.0f, 0.0f};
    auto& adjust = symbol.AddComponent<PlaySymbolAdjust>();
    adjust.t = &rich;
    // Two frames must give the same result as one: the shift is measured from the stored
    // originalX, so it does not build up from frame to frame.
    Step(2);
    EXPECT_FLOAT_EQ(adjust.originalX, 500.0f);
    EXPECT_FLOAT_EQ(symbol.transform().position().x, 500.0f - GetParam().shift);
    EXPECT_FLOAT_EQ(symbol.transform().position().y, 80.0f);
}

// With adjustValue 22, labels of one, two and five characters shift by 11 per character. The
// longer ones shift by less than that: seven characters give 66 rather than 77, and fourteen give
// 132 rather than 154.
INSTANTIATE_TEST_SUITE_P(PlaySymbolAdjust, PlaySymbolShifts,
                         ::testing::Values(SymbolCase{"Empty", "", 0.0f}, SymbolCase{"One", "7", 11.0f},
                                           SymbolCase{"Five", "12345", 55.0f}, SymbolCase{"Seven", "1234567", 66.0f},
                                           SymbolCase{"Fourteen", "12345678901234", 132.0f},
                                           // Counted in characters, not bytes.
                                           SymbolCase{"TwoAccented", "\xC3\xA9\xC3\xA9", 22.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, PlaySymbolAdjustFollowsALabelChangeAndCanBeToggledOff) {
    GameObject& label = SceneManager::GetActiveScene().Create("Price");
    auto& rich = label.AddComponent<RichText>();
    rich.text = "12";
    GameObject& symbol = SceneManager::GetActiveScene().Create("Symbol");
    symbol.transform().localPosition = {500.0f, 0.0f, 0.0f};
    auto& adjust = symbol.AddComponent<PlaySymbolAdjust>();
    adjust.t = &rich;
    Step();
    // Two characters shift by 22, so 500 becomes 478.
    EXPECT_FLOAT_EQ(symbol.transform().position().x, 478.0f);

    rich.text = "1234";
    // The label's text is changed directly, and this call asks for the new length to be applied.
    // The result is 500 - 44 = 456, counted from the first position and not from 478.
    adjust.setUpdated();
    Step();
    EXPECT_FLOAT_EQ(symbol.transform().position().x, 456.0f);

    // Once toggled off, the component leaves the x written by hand alone.
    adjust.toggleUpdate();
    symbol.transform().localPosition.x = 10.0f;
    Step();
    EXPECT_FLOAT_EQ(symbol.transform().position().x, 10.0f);
}

TEST_F(Tweens, FlotaTiltsForHalfItsTravelTimeThenComesBack) {
    GameObject& floater = SceneManager::GetActiveScene().Create("Floater");
    auto& flota = floater.AddComponent<Flota>();
    flota.travelTime = 1.0f;
    Step();
    flota.StartRoutine("SlerpRotation", flota.SlerpRotation());
    // The tilt is there before any frame is stepped, so the routine runs up to its first wait
    // inside StartRoutine.
    EXPECT_FLOAT_EQ(floater.transform().localEulerAngles.z, -45.0f);
    // 0.45 s is just before half of the travel time and the next stretch goes just past it. The
    // angle changes from -45 to 0 between them without a blend.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(floater.transform().localEulerAngles.z, -45.0f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(floater.transform().localEulerAngles.z, 0.0f);
    // The routine stays alive for the second half of the travel time although the rotation is
    // already back, so its running state marks the whole trip.
    EXPECT_TRUE(flota.IsRoutineRunning("SlerpRotation"));
    StepSeconds(0.5f);
    EXPECT_FALSE(flota.IsRoutineRunning("SlerpRotation"));
    EXPECT_EQ(floater.transform().localEulerAngles, Vector3::zero());
}

// With reduced motion every pop-up tween lands on its end pose at once; with motion it is still on its way.
TEST_F(Tweens, PopUpTweensJumpToTheirEndWithReducedMotion) {
    // Shared target of all three kinds, 400 units from the origin, so that a tween still on its
    // way is clearly away from it.
    const Vector3 end{0.0f, 400.0f, 0.0f};
    using Start = std::function<void()>;
    // Hides the differences between the component types: make adds and configures the component on
    // a still detached object and returns the call that starts it later.
    struct Kind {
        const char* name;
        std::function<Start(GameObject&)> make;
    };
    const Kind kinds[] = {
        {"AnimatedEntry",
         [](GameObject& o) -> Start {
             auto& entry = o.AddComponent<AnimatedEntry>();
             entry.startPos = {0.0f, -900.0f, 0.0f};
             entry.effectTime = 0.5f;
             // The captured reference outlives the lambda that made it because the component
             // belongs to the object, which passes to the scene before the start is called.
             return [&entry] { entry.StartAnimation(); };
         }},
        {"AnimatedPos",
         [end](GameObject& o) -> Start {
             auto& pos = o.AddComponent<AnimatedPos>();
             pos.endPos = end;
             pos.effectTime = 0.5f;
             return [&pos] { pos.StartAnimation(); };
         }},
        {"AnimatedPosSimple",
         [end](GameObject& o) -> Start {
             auto& simple = o.AddComponent<AnimatedPosSimple>();
             simple.endPos = end;
             simple.effectTime = 0.5f;
             return [&simple] { simple.StartAnimation(); };
         }},
    };
    for (const bool reduced : {false, true}) {
        for (const Kind& kind : kinds) {
            auto object = GameObject::New(kind.name);
            // The entry's end pose is where it is placed; the others start from there.
            const bool entry = std::string(kind.name) == "AnimatedEntry";
            object->transform().localPosition = entry ? end : Vector3::zero();
            const Start start = kind.make(*object);
            GameObject& placed = Place(std::move(object));
            Step();
            // The optional creates the guard in the reduced pass alone, after placement and before
            // the start. It is destroyed at the end of each iteration, so its lifetime covers one
            // tween.
            std::optional<ReducedMotion> motion;
            if (reduced) motion.emplace();
            start();
            // Two frames are a small part of the 0.5 s effect, so without reduced motion none of
            // the kinds can have arrived.
            Step(2);
            const float y = placed.transform().localPosition.y;
            if (reduced)
                EXPECT_FLOAT_EQ(y, end.y) << kind.name;
            else
                EXPECT_GT(std::fabs(y - end.y), 1.0f) << kind.name << " is still on its way";
            // The scene is kept across all iterations, so the finished object is switched off to
            // keep an unfinished tween from running on beside the next one.
            placed.SetActive(false);
        }
    }
}

}  // namespace
}  // namespace tw::test
