/*
 * Checks what clocks, coins and sacks do when the player's body touches them, and how a bouncing
 * obstacle throws a body back. Most pickup tests start a match, place a copy of a template far
 * from the track and move the player onto it; the parameterised test instead lets the generator
 * put the pickup on a step and has the player walk there. A weak reference that turns false shows
 * that a pickup was collected. The last test follows the same touches through to the glows on the
 * HUD.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/BoxCollider2D.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneManager.h"
#include "run/HUDManager.h"
#include "run/MatchFixture.h"
#include "run/ObstaculoRebote.h"
#include "run/PickupCue.h"
#include "support/ReducedMotion.h"

namespace tw::test {
namespace {

class PickupWorld : public MatchWorld {
protected:
    void Play() {
        // The player exists only once BuildMatch has run, and its travel time is set before the
        // match starts.
        BuildMatch();
        player->travelTime = 0.2f;
        StartMatch();
    }
    /// A fresh copy of a pickup template, away from the track.
    static Ref<GameObject> PlaceAt(const Prefab& prefab, Vector3 where) {
        GameObject& copy = Instantiate(prefab);
        copy.transform().SetPosition(where);
        // The reference does not keep the copy alive; it turns false when the pickup is destroyed,
        // which is what the tests look at.
        return Ref<GameObject>(copy);
    }
    /// Moves the player's static body by code so that its box covers `where`, and lets physics run.
    void TouchWithPlayer(Vector3 where) {
        // The body goes 0.4 below the target because its box reaches above its own position. Three
        // frames give physics time to report the overlap and the destroyed pickup time to
        // disappear.
        player->transform().SetPosition(where - Vector3(0.0f, 0.4f, 0.0f));
        Step(3);
    }
};

TEST_F(PickupWorld, AClockGivesBarTimeBackUpToAFullBar) {
    Play();
    struct Case {
        float used;
        float left;
    };
    // The field counts time used, so a clock lowers it, by 5: 12 becomes 7, 3 stops at 0 instead
    // of going to -2, and 5 lands exactly on the limit.
    const Case cases[] = {{12.0f, 7.0f}, {3.0f, 0.0f}, {5.0f, 0.0f}};
    float x = -30.0f;
    for (const Case& c : cases) {
        // Each clock appears 5 units away from where the player was left, so the Step before the
        // touch does not collect it.
        x -= 5.0f;
        const Ref<GameObject> clock = PlaceAt(MatchTemplates::Reloj(), {x, 10.0f, 0.0f});
        Step();
        // Set after the Step and just before the touch, so that the exact comparison sees only the
        // clock's effect.
        gameManager->time = c.used;
        TouchWithPlayer({x, 10.0f, 0.0f});
        EXPECT_FLOAT_EQ(gameManager->time, c.left) << c.used << " s used";
        EXPECT_FALSE(clock) << c.used;
    }
}

TEST_F(PickupWorld, ACoinPaysOneAndASackPaysItsCoins) {
    Play();
    // The coin total is compared with its value at the start, so coins already owned do not
    // matter; the count collected in this match must start from 0.
    const int coins = gameManager->coins;
    const Ref<GameObject> coin = PlaceAt(MatchTemplates::Moneda(), {-30.0f, 10.0f, 0.0f});
    const Ref<GameObject> sack = PlaceAt(MatchTemplates::SacoMonedas(), {-40.0f, 10.0f, 0.0f});
    Step();
    TouchWithPlayer({-30.0f, 10.0f, 0.0f});
    EXPECT_FALSE(coin);
    EXPECT_EQ(gameManager->coins, coins + 1);
    EXPECT_EQ(gameManager->coinsCollected, 1);
    TouchWithPlayer({-40.0f, 10.0f, 0.0f});
    EXPECT_FALSE(sack);
    EXPECT_EQ(gameManager->coins, coins + 1 + MatchTuning::kSackCoins);
}

TEST_F(PickupWorld, APlayerWithoutControlCollectsNothing) {
    Play();
    player->ControlActive = false;
    const int coins = gameManager->coins;
    gameManager->time = 10.0f;
    // All three kinds are tried, since each one has to respect the loss of control by itself.
    const Prefab templates[] = {MatchTemplates::Reloj(), MatchTemplates::Moneda(), MatchTemplates::SacoMonedas()};
    float x = -30.0f;
    for (const Prefab& t : templates) {
        x -= 5.0f;
        const Ref<GameObject> pickup = PlaceAt(t, {x, 10.0f, 0.0f});
        Step();
        TouchWithPlayer({x, 10.0f, 0.0f});
        EXPECT_TRUE(pickup) << t.name();
    }
    EXPECT_EQ(gameManager->coins, coins);
    EXPECT_EQ(gameManager->time, 10.0f);
}

// One walk onto a step: the name of the child to look for there, and whether the player still has
// control on arrival.
struct WalkCase {
    const char* pickup;
    bool alive;
};

class PickupOnTheTrack : public PickupWorld, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PickupOnTheTrack, IsCollectedByThePlayerWalkingOntoItsStep) {
    const WalkCase& c = GetParam();
    BuildMatch();
    player->travelTime = 0.2f;
    // Only the chosen pickup, on the first step that can carry one (Step2).
    const bool clock = std::string(c.pickup) == "Reloj";
    // A chance of 100 against 0 picks the kind. The counter of steps since the last pickup has to
    // be above the minimum gap, so -1 lets even a counter of 0 pass. All of this is set before
    // StartMatch, which already lays the opening steps.
    stepManager->RelojProbability = clock ? 100 : 0;
    stepManager->MonedaProbability = clock ? 0 : 100;
    (clock ? stepManager->minStepsbtwReloj : stepManager->minStepsbtwMoneda) = -1;
    StartMatch();
    const Ref<tw::Step> next = Ahead(1);
    // Taken before the move, so that it can turn false when the pickup is collected.
    const Ref<GameObject> pickup(next->gameObject().FindChild(c.pickup));
    ASSERT_TRUE(pickup);
    gameManager->time = 10.0f;
    const int coins = gameManager->coins;
    if (c.alive) {
        player->Tap();
        Land();
    } else {
        // A dead player's body is moved by physics; here by code, onto the same spot.
        player->ControlActive = false;
        player->transform().SetPosition(next->transform().position());
        Step(3);
    }
    EXPECT_EQ(!pickup, c.alive);
    if (clock) {
        // A clock takes 5 off the 10 used, and the bar may run a little during the walk, so the
        // limit is 6 and not exactly 5.
        EXPECT_EQ(gameManager->time < 6.0f, c.alive) << gameManager->time;
    } else {
        EXPECT_EQ(gameManager->coins, coins + (c.alive ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(AliveOrDead, PickupOnTheTrack,
                         ::testing::Values(WalkCase{"Reloj", true}, WalkCase{"Moneda", true},
                                           WalkCase{"Reloj", false}, WalkCase{"Moneda", false}));

class ReboteWorld : public TestWorld {};

TEST_F(ReboteWorld, PushesBackABodyWhoseLastMoveWasAWalkOrAJump) {
    struct Case {
        const char* what;
        bool hasController;
        MoveCode keyPressed;
        float vx;
    };
    // Only a PlayerController whose last move was a walk or a jump is thrown back, at -15. A
    // crouch, a move code of 0 and a body without the controller must all keep a speed of 0.
    const Case cases[] = {{"walked", true, kMoveWalk, -15.0f},
                          {"jumped", true, kMoveJump, -15.0f},
                          {"crouched", true, kMoveCrouch, 0.0f},
                          {"no move yet", true, 0, 0.0f},
                          {"not a player", false, 0, 0.0f}};
    Scene& scene = SceneManager::GetActiveScene();
    std::vector<Ref<Rigidbody2D>> bodies;
    float x = 0.0f;
    for (const Case& c : cases) {
        GameObject& obstacle = scene.Create("Obstacle");
        // Pairs stand 10 units apart, so each runner can only touch its own obstacle; the offset
        // of 0.2 makes the two overlap from the first frame.
        obstacle.transform().localPosition = {x, 0.0f, 0.0f};
        obstacle.AddComponent<BoxCollider2D>().isTrigger = true;
        obstacle.AddComponent<ObstáculoRebote>();
        GameObject& runner = scene.Create("Runner");
        runner.transform().localPosition = {x + 0.2f, 0.0f, 0.0f};
        auto& body = runner.AddComponent<Rigidbody2D>();
        // Without gravity the runner does not fall out of the trigger.
        body.gravityScale = 0.0f;
        runner.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        if (c.hasController) runner.AddComponent<PlayerController>().keyPressed = c.keyPressed;
        // Filled in the order of the cases, so one index serves both lists when the speeds are
        // checked.
        bodies.emplace_back(body);
        x += 10.0f;
    }
    Step(3);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_FLOAT_EQ(bodies[i]->velocity().x, cases[i].vx) << cases[i].what;
}

TEST_F(PickupWorld, CoinsAndClocksFlareTheirHudGlowForAMutedPlayer) {
    Play();
    GameObject& hudObject = SceneManager::GetActiveScene().Create("HUD");
    auto& hud = hudObject.AddComponent<HUDManager>();
    // Builds one glow under the HUD object: an image whose alpha is read later, and a cue that
    // lasts half a second.
    auto glow = [&](const char* name) {
        GameObject& o = hudObject.CreateChild(name);
        o.AddComponent<Image>();
        auto& cue = o.AddComponent<PickupCue>();
        cue.seconds = 0.5f;
        return Ref<PickupCue>(&cue);
    };
    hud.coinCue = glow("CoinGlow");
    hud.clockCue = glow("ClockGlow");
    Step();
    auto alpha = [](const Ref<PickupCue>& cue) { return cue->GetComponent<Image>()->color.a; };
    EXPECT_EQ(alpha(hud.coinCue), 0.0f);
    EXPECT_EQ(alpha(hud.clockCue), 0.0f);

    struct Case {
        const Prefab& pickup;
        // The glow that must flare and the one that must stay out; checking both catches a pickup
        // wired to the wrong cue.
        Ref<PickupCue> lit, dark;
        bool reduced;
    };
    const Case cases[] = {{MatchTemplates::Moneda(), hud.coinCue, hud.clockCue, false},
                          {MatchTemplates::Reloj(), hud.clockCue, hud.coinCue, false},
                          {MatchTemplates::Moneda(), hud.coinCue, hud.clockCue, true}};
    float x = -30.0f;
    for (const Case& c : cases) {
        // The setting is made only for the reduced case and ends with the loop's round.
        std::optional<ReducedMotion> motion;
        if (c.reduced) motion.emplace();
        x -= 5.0f;
        PlaceAt(c.pickup, {x, 10.0f, 0.0f});
        Step();
        TouchWithPlayer({x, 10.0f, 0.0f});
        EXPECT_GT(alpha(c.lit), 0.5f);
        EXPECT_EQ(alpha(c.dark), 0.0f);
        StepSeconds(0.2f);
        const float scale = c.lit->transform().localScale.x;
        if (c.reduced)
            EXPECT_FLOAT_EQ(scale, 1.0f) << "a glow that only fades";
        else
            EXPECT_GT(scale, 1.1f) << "a glow that swells as it fades";
        // With the 0.2 s before it this makes at least 0.6 s, longer than the cue's 0.5 s, so the
        // glow is out before the next case starts.
        StepSeconds(0.4f);
        EXPECT_EQ(alpha(c.lit), 0.0f) << "out again";
    }
}

}  // namespace
}  // namespace tw::test
