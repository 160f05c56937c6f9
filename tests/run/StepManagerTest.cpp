/*
 * Checks the generator that lays the staircase: the opening, the weighted draw of walks, holes and
 * crouches, pickups, flags, sacks, decorations, sprites, trimming and the seed. The match is built
 * without a player, so tests make steps themselves, with AdvanceStep for a drawn step or
 * GenerateStep for a chosen kind, and then inspect the newest one. Sprites and decorations depend
 * on both neighbours, so they are checked on a step only after its successor exists. Settings that
 * should affect the opening are made between Build and StartMatch.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "run/MatchFixture.h"
#include "run/MatchSetup.h"
#include "save/ProgressManager.h"

namespace tw::test {
namespace {

/// The track on its own: match manager, generator and camera, no player to move it.
class TrackWorld : public MatchWorld {
protected:
    void Build(int storedHighScore = 0) {
        // Stored before the match is built, because the match manager takes its high score from
        // here when it starts.
        ProgressManager::Instance().progress.HighScore = storedHighScore;
        MatchOptions options;
        options.player = false;
        BuildMatch(options);
    }
    /// Weights of walk, jump and crouch; `total` follows at Start, or at once once started.
    void Weights(float w, float u, float d) {
        gen().stepArray[0].probabilidad = w;
        gen().stepArray[1].probabilidad = u;
        gen().stepArray[2].probabilidad = d;
        gen().total = gen().GetTotal();
    }
    StepManager& gen() { return *stepManager; }
    std::string SkinSprite(const char* part) const { return gameManager->_levelSkin.LevelName + "_" + part; }
};

// Pickups, flags, sacks and decorations are named children of their step, so a lookup by name
// tells whether one is there.
bool Has(const tw::Step& step, const char* child) { return step.gameObject().FindChild(child) != nullptr; }
// A jump step is a hole; only walk and crouch steps have a floor that can carry something.
bool IsFloorStep(const tw::Step& step) { return step.KeyToPress == kMoveWalk || step.KeyToPress == kMoveCrouch; }

TEST_F(TrackWorld, OpensWithTwentyStepsInAStaircase) {
    Build();
    StartMatch();
    const float d = MatchTuning::kDistance;
    const float h = MatchTuning::kHeight;
    ASSERT_EQ(gen().stepList.size(), 20u);
    for (int k = 1; k <= 5; ++k) {
        // The opening floor runs left from the start: entry 0 stands at -d and entry 4 at -5d.
        const tw::Step& floor = *gen().stepList[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(floor.transform().position(), Vector3(-k * d, 0.0f, 0.0f)) << "floor " << k;
        EXPECT_EQ(SpriteNameOf(floor.gameObject()), SkinSprite("Plain"));
        EXPECT_FALSE(floor.nextStep) << "the opening floor is not linked";
    }
    // Entry 5 follows the five floor pieces and is Step1, the place where the climb begins.
    tw::Step* start = gen().stepList[5].get();
    EXPECT_EQ(gen().currentStep.get(), start);
    EXPECT_EQ(start->transform().position(), Vector3());
    EXPECT_EQ(SpriteNameOf(start->gameObject()), SkinSprite("StepStep")) << "the start step keeps StepStep";

    // Follows the links and compares them with the list: Step1 is entry 5 and Step15 is entry 19,
    // which closes the 20 entries. After Step15 the link must be empty.
    Ref<tw::Step> s = gen().currentStep;
    for (int i = 1; i <= 15; ++i) {
        ASSERT_TRUE(s) << i;
        EXPECT_EQ(s.get(), gen().stepList[static_cast<std::size_t>(4 + i)].get()) << i;
        EXPECT_EQ(s->gameObject().name(), Numbered("Step", i));
        const Vector3 p = s->transform().position();
        EXPECT_NEAR(p.x, static_cast<float>(i - 1) * d, 1e-4f) << i;
        EXPECT_NEAR(p.y, static_cast<float>(i - 1) * h, 1e-4f) << i;
        if (i <= 5) {
            EXPECT_EQ(s->KeyToPress, kMoveWalk) << "step " << i << " of the opening";
        }
        s = s->nextStep;
    }
    EXPECT_FALSE(s) << "the newest step has no next step";
    EXPECT_EQ(gen().n, 15);
    EXPECT_EQ(gen().stepbtwReloj, 0);
    EXPECT_EQ(gen().stepbtwMoneda, 0);
    EXPECT_EQ(cameraPlayer->target.get(), &Ahead(1)->gameObject());
}

TEST_F(TrackWorld, EveryDrawMakesAStepAndNoHoleFollowsAHole) {
    Build();
    StartMatch();
    struct Case {
        const char* what;
        float w, u, d;
    };
    // With weights of 1000 against 1 and 1 nearly every draw is a hole, and in the second case no
    // other kind has a weight. The generator must still lay something between two holes, and also
    // when the weights add up to 0.
    const Case cases[] = {
        {"holes weigh most", 1.0f, 1000.0f, 1.0f},
        {"only holes", 0.0f, 1.0f, 0.0f},
        {"no weight at all: the draw matches no entry", 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weights(c.w, c.u, c.d);
        int holes = 0;
        for (int i = 0; i < 60; ++i) {
            const int before = gen().n;
            const MoveCode previous = gen().lastStepGenerated->KeyToPress;
            gen().AdvanceStep(1);
            // The count must grow by exactly one on each call, so a draw that cannot be used may
            // neither skip a step nor add an extra one.
            ASSERT_EQ(gen().n, before + 1) << "call " << i;
            if (gen().lastStepGenerated->KeyToPress != kMoveJump) continue;
            ++holes;
            EXPECT_NE(previous, kMoveJump) << "call " << i;
        }
        if (c.u > 0.0f)
            EXPECT_GE(holes, 25);
        else
            EXPECT_EQ(holes, 0);
        Step();
    }
}

// Expected places of the first clock and coin for one chance, used for both pickups.
struct PickupCase {
    unsigned probability;
    int firstClockInOpening;  // Step<n>; 0: none among the 15
    int firstCoinInOpening;
    int firstClockAfter;  // k-th step made after the opening
    int firstCoinAfter;
};

class TrackPickups : public TrackWorld, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(TrackPickups, KeepTheirDistances) {
    const PickupCase& c = GetParam();
    Build();
    // Walks only, so a hole never delays a pickup and the expected step numbers are exact.
    Weights(1.0f, 0.0f, 0.0f);
    gen().RelojProbability = c.probability;
    gen().MonedaProbability = c.probability;
    StartMatch();
    int clock = 0, coin = 0;
    for (tw::Step* s : MadeSteps()) {
        // Cuts off the four letters of the name, so Step7 gives 7.
        const int n = std::stoi(s->gameObject().name().substr(4));
        if (!clock && Has(*s, "Reloj")) clock = n;
        if (!coin && Has(*s, "Moneda")) coin = n;
        EXPECT_FALSE(Has(*s, "Reloj") && Has(*s, "Moneda")) << n;
    }
    EXPECT_EQ(clock, c.firstClockInOpening);
    EXPECT_EQ(coin, c.firstCoinInOpening);

    clock = coin = 0;
    Ref<tw::Step> clockStep;
    // The counters stand at 0 after the opening, so the k-th new step is tested with k - 1. A sure
    // clock needs more than 5 and comes at k = 7; with no chance it needs more than 20 and comes
    // at 22. The coin follows one step later, as both never share a step, so 30 steps are enough.
    for (int k = 1; k <= 30; ++k) {
        gen().AdvanceStep(1);
        const Ref<tw::Step> s = gen().lastStepGenerated;
        if (!clock && Has(*s, "Reloj")) {
            clock = k;
            clockStep = s;
        }
        if (!coin && Has(*s, "Moneda")) coin = k;
    }
    EXPECT_EQ(clock, c.firstClockAfter);
    EXPECT_EQ(coin, c.firstCoinAfter);
    // It sits on its step, shifted by horizontalDisplacement and lifted by the template's own place.
    ASSERT_TRUE(clockStep);
    const Vector3 local =
        clockStep->gameObject().FindChild("Reloj")->transform().position() - clockStep->transform().position();
    EXPECT_NEAR(local.x, gen().horizontalDisplacement, 1e-4f);
    EXPECT_NEAR(local.y, MatchTuning::kPickupY, 1e-4f);
}

// Floor steps only. A sure chance still waits for more than 5 steps; no chance at all waits for more
// than 20, and the coin that comes due with the clock goes on the next step.
INSTANTIATE_TEST_SUITE_P(Chances, TrackPickups,
                         ::testing::Values(PickupCase{100, 7, 8, 7, 8}, PickupCase{0, 0, 0, 22, 23}));

// One stored high score and the floor steps it should mark. The flag stands one floor step beyond
// the score, so 57 gives 58. Sacks come at 1, 101 and 201, but a flag takes the place of a sack: a
// score of 100 puts the flag on 101 and leaves that sack out. With a score of 0 there is no flag,
// and no sack on step 1.
struct FlagCase {
    int storedHighScore;
    int flagAt;  // nS of the flag's step, 0: no flag
    std::set<int> sacksAt;
};

class TrackFlags : public TrackWorld, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(TrackFlags, FlagAndSackMarkTheirFloorSteps) {
    const FlagCase& c = GetParam();
    Build(c.storedHighScore);
    StartMatch();
    ASSERT_EQ(gameManager->highScore, c.storedHighScore) << "the match manager starts before the track";

    std::set<int> flags, sacks;
    int nS = 0;
    // Keeps its own count of floor steps, which is later compared with the generator's nS. Holes
    // do not count and must carry nothing, and a step with a flag or a sack has no clock or coin.
    auto inspect = [&](const tw::Step& s) {
        if (IsFloorStep(s)) ++nS;
        const bool flag = Has(s, "scoreFlag");
        const bool sack = Has(s, "sacoMonedas");
        if (flag) flags.insert(nS);
        if (sack) sacks.insert(nS);
        if (!IsFloorStep(s)) {
            EXPECT_FALSE(flag || sack || Has(s, "Reloj") || Has(s, "Moneda")) << "hole " << nS;
        }
        if (flag || sack) {
            EXPECT_FALSE(Has(s, "Reloj") || Has(s, "Moneda")) << nS;
        }
    };
    for (tw::Step* s : MadeSteps()) inspect(*s);
    // Goes a little past 201, so that the third sack is included.
    while (gen().nS < 205) {
        gen().AdvanceStep(1);
        inspect(*gen().lastStepGenerated);
        ASSERT_EQ(nS, gen().nS);
        Step();
    }
    // Comparing whole sets also catches a flag or sack on a step where none belongs.
    EXPECT_EQ(flags, c.flagAt ? std::set<int>{c.flagAt} : std::set<int>{});
    EXPECT_EQ(sacks, c.sacksAt);
}

INSTANTIATE_TEST_SUITE_P(StoredHighScores, TrackFlags,
                         ::testing::Values(FlagCase{57, 58, {1, 101, 201}}, FlagCase{0, 0, {101, 201}},
                                           FlagCase{100, 101, {1, 201}}));

TEST_F(TrackWorld, DecorationsHangBelowFloorStepsAwayFromHoles) {
    Build();
    StartMatch();
    std::set<int> increments;
    int hung = 0;
    for (int i = 0; i < 300; ++i) {
        // Read before the call, which makes a new step N. The decoration is then hung on P, the
        // step before it, because its size and place depend on the neighbours on both sides, PP
        // and N.
        const Ref<tw::Step> PP = gen().preLastStepGenerated;
        const Ref<tw::Step> P = gen().lastStepGenerated;
        const int before = gen().stepsbtwBOcont;
        gen().AdvanceStep(1);
        const tw::Step& N = *gen().lastStepGenerated;
        const GameObject* deco = P->gameObject().FindChild("BackgroundObject");
        if (!deco) {
            // Without a decoration the counter may grow by 0, 1 or 2. If it has reached the
            // threshold, only a hole at P can explain why nothing was hung.
            const int grown = gen().stepsbtwBOcont - before;
            increments.insert(grown);
            EXPECT_TRUE(grown >= 0 && grown <= 2) << grown;
            EXPECT_TRUE(P->KeyToPress == kMoveJump || gen().stepsbtwBOcont < gen().stepsbtwBO);
            Step();
            continue;
        }
        ++hung;
        EXPECT_NE(P->KeyToPress, kMoveJump) << "call " << i;
        EXPECT_EQ(gen().stepsbtwBOcont, 0);
        // The counter is already back at 0, so the earlier value is used: it must have been at
        // most 2 short, the largest growth in one call.
        EXPECT_GE(before, gen().stepsbtwBO - 2);

        const bool ppHole = PP->KeyToPress == kMoveJump;
        const bool nHole = N.KeyToPress == kMoveJump;
        // One unit for P itself and one for each neighbour with a floor: between two holes there
        // is room for size 1, beside one hole for 2, otherwise for 3.
        const int room = 1 + (nHole ? 0 : 1) + (ppHole ? 0 : 1);
        const std::string sprite = SpriteNameOf(*deco);
        // The sprite's name ends in its size, and the allowed tilt grows with it: size 3 may lean
        // up to 30 degrees either way.
        const int size = sprite.back() - '0';
        EXPECT_LE(size, room) << sprite;
        const float angle = deco->transform().localEulerAngles.z;
        EXPECT_TRUE(angle >= -10.0f * size && angle <= 10.0f * size) << angle;
        const Vector3 at = deco->transform().localPosition;
        EXPECT_TRUE(at.y >= -15.0f && at.y <= -4.0f) << at.y;
        // A quarter of the step's width, always away from a hole: to the right when PP is one, to
        // the left when N is one. Between two holes the decoration is centred; with floor on both
        // sides either direction is right.
        const float q = 0.25f * gen().stepWidth;
        if (ppHole && nHole)
            EXPECT_EQ(at.x, 0.0f);
        else if (ppHole)
            EXPECT_EQ(at.x, q);
        else if (nHole)
            EXPECT_EQ(at.x, -q);
        else
            EXPECT_TRUE(at.x == q || at.x == -q) << at.x;
        Step();
    }
    EXPECT_GT(hung, 30);
    // All three growths must turn up in the 300 calls, so a counter that grows evenly would fail.
    EXPECT_EQ(increments, (std::set<int>{0, 1, 2}));
}

TEST_F(TrackWorld, TheTwentySixthStepTrimsTheOldest) {
    Build();
    StartMatch();
    const Ref<tw::Step> oldest = gen().stepList.front();
    const Ref<tw::Step> second = gen().stepList[1];
    // The opening's 20 steps and these 5 reach the limit of 25 without passing it, so the oldest
    // must still be there.
    gen().AdvanceStep(5);
    Step();
    EXPECT_EQ(gen().stepList.size(), 25u);
    EXPECT_TRUE(oldest);
    gen().AdvanceStep(1);
    // The list shrinks at once, while the object itself lives until the frame ends; that is why
    // the reference is checked only after the next Step.
    EXPECT_EQ(gen().stepList.size(), 25u);
    EXPECT_EQ(gen().stepList.front().get(), second.get());
    Step();
    EXPECT_FALSE(oldest) << "the first opening-floor step is destroyed at the end of the frame";
    // Forty more in a single frame: the size must hold, and no step still in the list may have
    // been destroyed.
    for (int i = 0; i < 40; ++i) gen().AdvanceStep(1);
    Step();
    EXPECT_EQ(gen().stepList.size(), 25u);
    for (const Ref<tw::Step>& s : gen().stepList) EXPECT_TRUE(s);
}

TEST_F(TrackWorld, FloorSpritesFollowTheHoles) {
    Build();
    StartMatch();
    const std::u16string kinds = u"wwuwuwduwdwuu";
    std::vector<tw::Step*> made;
    for (char16_t k : kinds) {
        // Makes the given kind without a draw, so even a u directly after a u can be laid, as at
        // the end of the sequence.
        gen().GenerateStep(k);
        // Plain pointers are enough here: 13 steps on top of 20 trim the 8 oldest, all from the
        // opening, so none of these is destroyed.
        made.push_back(gen().lastStepGenerated.get());
    }
    // The first walk only anchors the sequence; the obstacle of each crouch step is dressed too.
    const char* expected[] = {nullptr,      "StepFall", "",        "FallFall", "",       "FallStep", "StepFall",
                              "",           "FallStep", "StepStep", "StepFall", "FallFall", ""};
    // Starts at 1, since entry 0 has no expected name. The first half of a floor's name follows
    // the step before it and the second half the step after: a walk between a walk and a hole is
    // StepFall, one between two holes FallFall.
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        const std::string want = *expected[i] ? SkinSprite(expected[i]) : std::string();
        EXPECT_EQ(SpriteNameOf(made[i]->gameObject()), want) << "step " << i << " '" << static_cast<char>(kinds[i]) << "'";
        if (kinds[i] == kMoveCrouch) {
            EXPECT_EQ(SpriteNameOf(made[i]->gameObject().GetChild(0)), SkinSprite("UpObstacle")) << i;
        }
    }
}

TEST_F(TrackWorld, DifficultyRaisesWeightsBelowTheirMaxima) {
    Build();
    StartMatch();
    // After the kind come the weight, its maximum and its increase. A weight grows only while
    // below the maximum: 60 of 60 stays, 20 becomes 23, and 34 of 35 becomes 37, for a total of
    // 120. Next time only the jump grows, to 26, for 123.
    gen().stepArray[0] = {MatchTemplates::Walk(), kMoveWalk, 60.0f, 60.0f, 5.0f};
    gen().stepArray[1] = {MatchTemplates::Jump(), kMoveJump, 20.0f, 35.0f, 3.0f};
    gen().stepArray[2] = {MatchTemplates::Crouch(), kMoveCrouch, 34.0f, 35.0f, 3.0f};
    gen().AumentaProbababilidad();
    EXPECT_EQ(gen().stepArray[0].probabilidad, 60.0f);
    EXPECT_EQ(gen().stepArray[1].probabilidad, 23.0f);
    EXPECT_EQ(gen().stepArray[2].probabilidad, 37.0f) << "the last increase may pass the maximum";
    EXPECT_EQ(gen().total, 120.0f);
    gen().AumentaProbababilidad();
    EXPECT_EQ(gen().stepArray[1].probabilidad, 26.0f);
    EXPECT_EQ(gen().stepArray[2].probabilidad, 37.0f);
    EXPECT_EQ(gen().total, 123.0f);

    // Every step made while the score is a positive multiple of puntosParaAumentar (25) raises them.
    struct Case {
        int score;
        bool raises;
    };
    // A score of 0 is a multiple of 25 as well but must not raise anything. The jump weight goes
    // from 26 to 29 and then 32, so its maximum of 35 never hides a raise.
    for (const Case c : {Case{0, false}, Case{24, false}, Case{25, true}, Case{26, false}, Case{50, true}}) {
        gameManager->score = c.score;
        const float before = gen().stepArray[1].probabilidad;
        gen().GenerateStep(kMoveWalk);
        EXPECT_EQ(gen().stepArray[1].probabilidad, before + (c.raises ? 3.0f : 0.0f)) << c.score;
    }
}

TEST_F(TrackWorld, RandomObjectDrawsFirstThenTests) {
    Build();
    StartMatch();
    struct Case {
        unsigned probability;
        int stepBtw;
        bool expected;
    };
    // min 5, max 20
    const Case cases[] = {
        {100, 6, true},  {100, 5, false}, {0, 6, false},   {0, 20, false},
        {0, 21, true},   {100, 21, true}, {100, 0, false},
    };
    // The counter has to be above the minimum before the chance matters, so 5 fails even at 100%.
    // Above the maximum the answer is forced, so 21 succeeds even at 0%.
    for (const Case& c : cases)
        EXPECT_EQ(gen().RandomObject(c.probability, 5, 20, c.stepBtw), c.expected)
            << c.probability << "% after " << c.stepBtw;

    // The draw r (from the match's own generator) is taken even when the answer is forced, and the chance holds for r < probability.
    MatchRandom().Seed(99);
    // Learns the first two values of this seed, so that later calls after the same seed can be
    // predicted.
    const int r = MatchRandom().Range(0, 100);
    const int next = MatchRandom().Range(0, 100);
    MatchRandom().Seed(99);
    EXPECT_TRUE(gen().RandomObject(0, 5, 20, 21));
    // Getting the second value here proves that the forced answer used up exactly one draw; the
    // number of draws must not depend on the outcome.
    EXPECT_EQ(MatchRandom().Range(0, 100), next);
    MatchRandom().Seed(99);
    // The limit is strict: if r were 40, a chance of 40 would fail and 41 would succeed.
    EXPECT_FALSE(gen().RandomObject(static_cast<unsigned>(r), 5, 20, 6));
    MatchRandom().Seed(99);
    EXPECT_TRUE(gen().RandomObject(static_cast<unsigned>(r + 1), 5, 20, 6));
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

/// The kinds and pickups of a match's first `steps` drawn steps, as one text ("w", "u", "d", with
/// "c" for a clock, "m" for a coin, "s" for a sack).
class SeededTrackWorld : public TrackWorld {
protected:
    void TearDown() override {
        // The setup for the next match outlives the test, so it is put back to its defaults for
        // the tests that follow.
        MatchSetup::Next() = {};
        TrackWorld::TearDown();
    }
    std::string PlayTrack(uint32_t sharedSeed, int steps) {
        // A test plays several matches in one scene, so the objects of the last one go first, and
        // the Step lets their destruction finish before Build.
        for (GameObject* root : ActiveScene().GetRootGameObjects()) Destroy(*root);
        Step();
        // Seeded before the match starts, because a match without a seed of its own takes one from
        // this generator.
        Random::Seed(sharedSeed);
        Build();
        StartMatch();
        std::string track;
        for (int i = 0; i < steps; ++i) {
            // Only steps after the opening are recorded. A walk with a coin followed by a hole
            // reads "wmu", so one comparison covers both kinds and pickups.
            gen().AdvanceStep(1);
            const tw::Step& s = *gen().lastStepGenerated;
            track += static_cast<char>(s.KeyToPress);
            if (Has(s, "Reloj")) track += 'c';
            if (Has(s, "Moneda")) track += 'm';
            if (Has(s, "sacoMonedas")) track += 's';
            // The shared generator is drawn from on the side, as effects and frame timing would.
            for (int k = 0; k < static_cast<int>(sharedSeed % 7); ++k) Random::Value();
        }
        return track;
    }
};

TEST_F(SeededTrackWorld, TheStaircaseFollowsTheMatchSeedAndNotTheSharedGenerator) {
    MatchSetup::Next() = {MatchMode::Classic, 4242u, ""};
    const std::string first = PlayTrack(1, 300);
    EXPECT_EQ(MatchSetup::Current().seed, 4242u);
    // Shared seed 2 also makes two side draws per step instead of one, so the track would differ
    // if it used the shared generator.
    EXPECT_EQ(PlayTrack(2, 300), first) << "the same seed lays the same stairs and pickups";
    MatchSetup::Next().seed = 4243u;
    // The other way round: the same shared seed as the first track, but another match seed.
    EXPECT_NE(PlayTrack(1, 300), first);

    // Without a seed every classic match draws a fresh one from the shared generator.
    MatchSetup::Next().seed = 0;
    const std::string fresh = PlayTrack(5, 300);
    const uint32_t drawn = MatchSetup::Current().seed;
    // In the setup 0 means that no seed was chosen, so the seed actually used must be a different
    // number.
    EXPECT_NE(drawn, 0u);
    EXPECT_EQ(MatchSetup::Next().seed, 0u) << "the next match draws again";
    EXPECT_NE(PlayTrack(6, 300), fresh);
    EXPECT_NE(MatchSetup::Current().seed, drawn);
}

}  // namespace
}  // namespace tw::test
