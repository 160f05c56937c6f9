/*
 * Tests the player's moves from the press to the landing, and the deaths that wrong presses cause.
 * A correct press advances the current step at once and starts an arc, whose closing work runs one
 * frame after the figure stops moving; a wrong press makes the body dynamic and throws it. Play()
 * builds the scene, picks the kind of track and starts the match, and Walks() passes the opening
 * so that a jump or crouch comes next. Tests tell Land(), which runs the closing frame, from
 * FramesToLand(), which stops before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/Rigidbody2D.h"
#include "engine/Time.h"
#include "run/GameManager.h"
#include "run/MatchFixture.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw::test {
namespace {

/// Which kind the drawn steps after the opening are: holes alternate with walks on a jump track.
enum class Track { Mixed, Jumps, Crouches };

class PlayerWorld : public MatchWorld {
protected:
    // Seconds for a walk: 12 frames at 60 frames per second.
    static constexpr float kTravel = 0.2f;

    // The weights must be set before StartMatch, because the track is laid in the first frame.
    // Recorded service calls are static and would otherwise carry over from an earlier test.
    void Play(Track track = Track::Mixed) {
        BuildMatch();
        if (track == Track::Jumps) Weights(0.0f, 1.0f, 0.0f);
        if (track == Track::Crouches) Weights(0.0f, 0.0f, 1.0f);
        player->travelTime = kTravel;
        PlayGamesScript::ClearRecordedCalls();
        StartMatch();
    }
    // Follows the order in which BuildMatch fills stepArray: walk, jump, crouch. A weight of 0
    // keeps that kind from being drawn.
    void Weights(float w, float u, float d) {
        stepManager->stepArray[0].probabilidad = w;
        stepManager->stepArray[1].probabilidad = u;
        stepManager->stepArray[2].probabilidad = d;
    }
    /// `count` walks, landing each (the opening's steps 2 to 5 are walks).
    void Walks(int count) {
        for (int i = 0; i < count; ++i) {
            // A failed ASSERT leaves only this helper, not the calling test, so callers check
            // keyToPress again before they rely on it.
            ASSERT_EQ(player->keyToPress, kMoveWalk);
            player->Tap();
            Land();
        }
    }
    int Estado() const { return player->skinAnim->GetInteger("Estado"); }
    Rigidbody2D& Body() const { return *player->GetComponent<Rigidbody2D>(); }
    Vector3 Position() const { return player->transform().position(); }
    std::string CurrentName() const { return stepManager->currentStep->gameObject().name(); }
    /// Frames until the running arc lands.
    int FramesToLand() {
        // Returns as soon as moving is false, without the closing frame that Land() adds. The cap
        // of 600 keeps an arc that never ends from hanging the test; the count then fails the
        // caller's comparison.
        int frames = 0;
        while (player->moving && frames < 600) {
            Step();
            ++frames;
        }
        return frames;
    }
    static bool Unlocked(const char* id) {
        const auto& calls = PlayGamesScript::RecordedCalls();
        return std::any_of(calls.begin(), calls.end(), [&](const PlayGamesScript::ServiceCall& c) {
            return c.operation == "UnlockAchievement" && c.id == id;
        });
    }
};

TEST_F(PlayerWorld, FirstMoveStartsTheBarAndLandsOnTheNextStep) {
    Play();
    EXPECT_EQ(player->nSteps, 1);
    EXPECT_EQ(player->keyToPress, kMoveWalk);
    StepSeconds(2.0f);
    EXPECT_FALSE(gameManager->GameStarted);
    EXPECT_EQ(gameManager->time, 0.0f) << "the bar waits for the first move";

    // Taken before the press, because the press makes this step the current one and Ahead(1) would
    // then be the step after it.
    const Vector3 target = Ahead(1)->transform().position();
    const Vector3 start = Position();
    player->Tap();
    EXPECT_TRUE(player->moving);
    EXPECT_TRUE(gameManager->GameStarted);
    // Score, current step and next required move change with the press, not with the landing.
    EXPECT_EQ(gameManager->score, 1);
    EXPECT_EQ(CurrentName(), "Step2");
    EXPECT_EQ(stepManager->n, 16) << "one step made per move";
    EXPECT_EQ(player->keyToPress, Ahead(1)->KeyToPress);
    EXPECT_EQ(player->nSteps, 2);
    EXPECT_EQ(Estado(), PlayerController::kEstadoMoving);
    EXPECT_EQ(player->playerAnim->triggerLog(), std::vector<std::string>{"jump"});

    Step(6);  // half way: the arc bends above the straight line
    const Vector3 mid = (start + target) * 0.5f;
    EXPECT_GT(Position().y, mid.y + 0.1f);
    // The 6 frames already run count too, so the sum should be about 0.2 x 60 = 12.
    const int frames = 6 + FramesToLand();
    EXPECT_NEAR(frames, kTravel * 60.0f, 1.5f);
    EXPECT_EQ(Position(), target);
    // The figure is already on the target, but the landed state and deathPosition are set in this
    // further frame.
    Step();
    EXPECT_EQ(Estado(), PlayerController::kEstadoWalkLanded);
    EXPECT_EQ(player->deathPosition, target);
    EXPECT_GT(gameManager->time, 0.0f) << "the bar runs once the match has started";
}

TEST_F(PlayerWorld, AJumpAdvancesTwiceAndScoresOnce) {
    Play(Track::Jumps);
    Walks(4);
    ASSERT_EQ(player->keyToPress, kMoveJump);
    const int made = stepManager->n;
    // A jump passes over the hole, so the landing is two links ahead: from Step5 over Step6 to
    // Step7.
    const Vector3 landing = Ahead(2)->transform().position();
    player->SwipeUp();
    EXPECT_EQ(CurrentName(), "Step7") << "over the hole Step6";
    EXPECT_EQ(stepManager->n, made + 2);
    // Four walks and one jump make 5: the skipped hole brings a new step but no point.
    EXPECT_EQ(gameManager->score, 5);
    EXPECT_EQ(gameManager->jumps, 1);
    // The jump stretches the travelTime field itself, to 0.2 x 1.35 = 0.27 s or about 16 frames.
    // The closing frame puts the old value back.
    EXPECT_FLOAT_EQ(player->travelTime, kTravel * 1.35f);
    EXPECT_NEAR(FramesToLand(), kTravel * 1.35f * 60.0f, 1.5f);
    EXPECT_EQ(Position(), landing);
    Step();
    EXPECT_FLOAT_EQ(player->travelTime, kTravel);
}

TEST_F(PlayerWorld, CorrectPressesDuringTheArcOnlyCountTheRun) {
    Play(Track::Jumps);
    Walks(4);
    player->SwipeUp();  // over the first hole; the next step required is the second hole
    ASSERT_EQ(player->keyToPress, kMoveJump);
    // Four extra presses in four frames fall well inside the 16 frames of the arc. They raise the
    // run from 1 to 5 but start no move, so score and current step stay.
    for (int i = 0; i < 4; ++i) {
        Step();
        player->SwipeUp();
    }
    EXPECT_EQ(gameManager->score, 5);
    EXPECT_EQ(CurrentName(), "Step7");
    EXPECT_EQ(player->consecutivesJumps, 5);
    EXPECT_TRUE(player->consecutivesJumpsDone);
    EXPECT_FALSE(Unlocked(GPGSIds::achievement_jump_jump_jump)) << "unlocked at the end of the match";

    // A wrong press during the arc kills; the arc still lands and records the landing.
    const Vector3 landing = Ahead(0)->transform().position();
    player->Tap();
    EXPECT_FALSE(player->ControlActive);
    EXPECT_EQ(Estado(), PlayerController::kEstadoDead);
    // Death ends the match, and that is when the achievement earned by the run is sent.
    EXPECT_TRUE(Unlocked(GPGSIds::achievement_jump_jump_jump));
    EXPECT_FALSE(Unlocked(GPGSIds::achievement_im_too_old_for_this));
    FramesToLand();
    Step();
    EXPECT_EQ(player->deathPosition, landing);
    // The closing frame of the arc overwrites the dead state with the landed one, even though
    // control is gone.
    EXPECT_EQ(Estado(), PlayerController::kEstadoWalkLanded);
}

TEST_F(PlayerWorld, AMoveBegunAsTheLastOneLandsKeepsItsOwnPace) {
    Play(Track::Jumps);
    Walks(3);
    player->Tap();
    // Stops short of the closing frame, so the old arc is still unfinished when the jump starts.
    FramesToLand();
    // The landing arc still has its last frame to run when the next move comes in.
    player->SwipeUp();
    // The old arc's closing frame runs here. It must not set the landed state or put back the
    // walk's travel time while the new arc is in flight.
    Step();
    EXPECT_EQ(Estado(), PlayerController::kEstadoMoving);
    EXPECT_FLOAT_EQ(player->travelTime, kTravel * 1.35f);
    // The leading 1 is the frame stepped above, which already belongs to the jump.
    EXPECT_NEAR(1 + FramesToLand(), kTravel * 1.35f * 60.0f, 1.5f);
    Step();
    EXPECT_EQ(player->deathPosition, Ahead(0)->transform().position());
    EXPECT_FLOAT_EQ(player->travelTime, kTravel);
}

// One wrong press: the track decides which move is required, and `made` is the one the player
// makes instead. The impulse is compared with the body's velocity, and freezesX tells whether
// sideways motion stops later.
struct ThrowCase {
    const char* what;
    Track track;
    MoveCode made;
    float gravityScale;
    Vector2 impulse;
    bool freezesX;
};

class PlayerThrow : public PlayerWorld, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(PlayerThrow, WrongMoveThrowsTheBody) {
    const ThrowCase& c = GetParam();
    Play(c.track);
    // Four walks lead to the first jump or crouch; on a mixed track the opening already asks for a
    // walk.
    if (c.track != Track::Mixed) Walks(4);
    // Kept for the collider check below; a wrong press does not move the player to another step.
    tw::Step& standing = *stepManager->currentStep;
    switch (c.made) {
        case kMoveWalk: player->Tap(); break;
        case kMoveJump: player->SwipeUp(); break;
        default: player->SwipeDown(); break;
    }
    EXPECT_FALSE(player->moving);
    EXPECT_FALSE(player->ControlActive) << "the match ends at once";
    EXPECT_FALSE(gameManager->canBackPauseButton);
    EXPECT_EQ(Body().bodyType, BodyType::Dynamic);
    EXPECT_FLOAT_EQ(Body().gravityScale, c.gravityScale);
    // Read before another frame runs, so gravity has not yet changed the thrown speed.
    const Vector2 v = Body().velocity();
    EXPECT_FLOAT_EQ(v.x, c.impulse.x);
    EXPECT_FLOAT_EQ(v.y, c.impulse.y);
    EXPECT_EQ(Estado(), PlayerController::kEstadoDead);
    EXPECT_TRUE(reskin->death);
    // With its collider off, the floor the player stood on cannot hold the falling body. Jump and
    // crouch steps have no collider on their root, hence the test for null.
    if (auto* floor = standing.GetComponent<BoxCollider2D>()) {
        EXPECT_FALSE(floor->enabled());
    }

    // The freeze is delayed: x is still free at 0.45 s and locked by 0.5 s, so the body first
    // travels sideways until it is over the hole.
    StepSeconds(0.45f);
    EXPECT_FALSE(Body().freezePositionX);
    StepSeconds(0.05f);
    EXPECT_EQ(Body().freezePositionX, c.freezesX);
    if (c.freezesX) {
        const float x = Position().x;
        Step(10);
        EXPECT_EQ(Position().x, x) << "drops straight into the hole";
    }
}

// A missed jump gives the same throw for a walk and a crouch, and is the one requirement that
// freezes x. For a missed walk or crouch the throw depends on the wrong move as well.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PlayerThrow,
    ::testing::Values(ThrowCase{"crouch for a walk", Track::Mixed, kMoveCrouch, 10.5f, {4.8f, 12.0f}, false},
                      ThrowCase{"jump for a walk", Track::Mixed, kMoveJump, 12.0f, {10.8f, 27.0f}, false},
                      ThrowCase{"walk for a jump", Track::Jumps, kMoveWalk, 12.0f, {4.59375f, 26.25f}, true},
                      ThrowCase{"crouch for a jump", Track::Jumps, kMoveCrouch, 12.0f, {4.59375f, 26.25f}, true},
                      ThrowCase{"walk for a crouch", Track::Crouches, kMoveWalk, 12.0f, {9.0f, 30.0f}, false},
                      ThrowCase{"jump for a crouch", Track::Crouches, kMoveJump, 12.0f, {7.2f, 36.0f}, false}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) {
        // Test names may hold only letters, digits and underscores, so "walk for a jump" becomes
        // "walk_for_a_jump".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PlayerWorld, AMoveWithNoRequiredKindOnlyDrops) {
    Play();
    // With no required kind no pair matches, so the body gets gravity but no impulse.
    player->keyToPress = kMoveNone;
    player->Tap();
    EXPECT_FLOAT_EQ(Body().gravityScale, 9.0f);
    EXPECT_EQ(Body().velocity(), Vector2());
}

TEST_F(PlayerWorld, TimeOutReactionIsASmallHop) {
    Play();
    player->SaltoPequeño();
    EXPECT_EQ(Body().bodyType, BodyType::Dynamic);
    EXPECT_FLOAT_EQ(Body().gravityScale, 7.0f);
    // The same impulse as a crouch made for a walk, but with gravity 7 instead of 10.5, so the
    // body falls more slowly.
    EXPECT_EQ(Body().velocity(), Vector2(4.8f, 12.0f));
    EXPECT_EQ(Estado(), PlayerController::kEstadoDead);
    // Past the 0.5 s at which a missed jump would have locked x.
    StepSeconds(0.6f);
    EXPECT_FALSE(Body().freezePositionX);
}

TEST_F(PlayerWorld, IgnoresMovesWhilePausedOrWithoutControl) {
    Play();
    // The first pass takes away control without a pause, the second pauses with control kept, so
    // each condition has to block moves alone.
    for (int paused = 0; paused < 2; ++paused) {
        gameManager->Paused = paused == 1;
        player->ControlActive = paused == 0 ? false : true;
        // The opening asks for a walk, so an accepted jump would make the body dynamic, and an
        // accepted walk would start an arc and score.
        player->SwipeUp();  // wrong as well as right would show
        player->Tap();
        EXPECT_FALSE(player->moving) << paused;
        EXPECT_EQ(Body().bodyType, BodyType::Static) << paused;
        EXPECT_EQ(gameManager->score, 0) << paused;
    }
}

TEST_F(PlayerWorld, CrouchMovesAndTheStepCollidersThePlayerLeavesOn) {
    Play(Track::Crouches);
    player->Tap();
    // The press has already made the target the current step: its collider goes off while the step
    // after it keeps its own.
    EXPECT_FALSE(stepManager->currentStep->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(Ahead(1)->GetComponent<BoxCollider2D>()->enabled());
    Land();
    Walks(3);
    ASSERT_EQ(player->keyToPress, kMoveCrouch);
    player->SwipeDown();
    EXPECT_EQ(Estado(), PlayerController::kEstadoCrouchMoving);
    EXPECT_EQ(gameManager->crouchs, 1);
    // On a crouch step the collider belongs to the obstacle, the step's first child, so that is
    // the one switched off.
    const GameObject& obstacle = stepManager->currentStep->gameObject().GetChild(0);
    EXPECT_FALSE(obstacle.GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(Ahead(1)->gameObject().GetChild(0).GetComponent<BoxCollider2D>()->enabled());
    Land();
    EXPECT_EQ(Estado(), PlayerController::kEstadoCrouchLanded);
    // No walk in between: a crouch can follow directly from the landed crouch state.
    player->SwipeDown();  // from a crouch step
    EXPECT_EQ(Estado(), PlayerController::kEstadoCrouchMoving);
}

TEST_F(PlayerWorld, ContinueFallsBackOntoTheLastLanding) {
    Play(Track::Jumps);
    Walks(4);
    const Vector3 landing = player->deathPosition;
    player->Tap();  // a walk where a jump is required: x freezes later
    StepSeconds(0.6f);
    ASSERT_TRUE(Body().freezePositionX);
    // Set by hand so that its clearing after the fall can be seen.
    gameManager->posibleContinue = true;

    player->continueMatch();
    EXPECT_TRUE(player->ControlActive);
    EXPECT_EQ(Body().bodyType, BodyType::Static);
    EXPECT_EQ(Body().gravityScale, 0.0f);
    EXPECT_FALSE(Body().freezePositionX) << "the next death is thrown sideways again";
    EXPECT_FALSE(reskin->death);
    EXPECT_EQ(Estado(), PlayerController::kEstadoWalkLanded);
    EXPECT_FLOAT_EQ(Position().x, landing.x);

    // The fall starts 20 above the landing, and continueMatch takes its first drop within the
    // call, so that drop is worked out from the height left.
    std::vector<float> drops{20.0f - (Position().y - landing.y)};
    while (Position().y > landing.y && drops.size() < 40) {
        const float before = Position().y;
        Step();
        drops.push_back(before - Position().y);
    }
    // Drops grow by 0.05 from 1.05, and 14 of them add up to 19.25. The 15th would be 1.75 but is
    // cut to the remaining 0.75, so the figure stops exactly on the landing.
    ASSERT_EQ(drops.size(), 15u);
    for (std::size_t i = 0; i + 1 < drops.size(); ++i)
        EXPECT_NEAR(drops[i], 1.05f + 0.05f * static_cast<float>(i), 1e-3f) << "frame " << i;
    EXPECT_NEAR(drops.back(), 0.75f, 1e-3f);
    EXPECT_EQ(Position().y, landing.y);
    EXPECT_TRUE(gameManager->posibleContinue);
    // Just longer than the 0.1 s delay; the flag was still set when the fall ended.
    StepSeconds(0.12f);
    EXPECT_FALSE(gameManager->posibleContinue) << "the match manager is told 0.1 s after the fall";
}

// A quick player presses in the very frame the figure lands: each move must still take its own time
// (a walk kTravel, a jump 1.35 times as long), never the stretched time of the jump before it.
TEST_F(PlayerWorld, PressingAsEachMoveLandsKeepsEveryMoveAtItsOwnPace) {
    Play(Track::Jumps);
    GameManager::instance->maxTime = 1000.0f;  // the bar plays no part here
    int jumps = 0;
    for (int move = 1; move <= 12; ++move) {
        // Read before the press, which replaces it with the kind the following move needs.
        const MoveCode key = player->keyToPress;
        SCOPED_TRACE("move " + std::to_string(move));
        if (key == kMoveJump) {
            player->SwipeUp();
            ++jumps;
        } else {
            player->Tap();
        }
        ASSERT_TRUE(player->moving);
        const float began = Time::time();
        // Leaves out the closing frame, so the next press comes in the landing frame itself.
        FramesToLand();
        // The tolerance of 0.03 s is just under two frames, less than the 0.07 s between a walk
        // and a jump, so a wrong pace shows.
        EXPECT_NEAR(Time::time() - began, key == kMoveJump ? kTravel * 1.35f : kTravel, 0.03f);
    }
    // Makes sure that the run really mixed jumps with walks; without jumps the pace check would
    // prove little.
    EXPECT_GE(jumps, 3);
    EXPECT_EQ(GameManager::instance->score, 12);
}

}  // namespace
}  // namespace tw::test
