// Rush and the daily climb in the real "Game" scene: the bar's drain, the clock's value, the landings,
// the phrases' shares, the same staircase for every daily climb of a date, and the records a Rush match
// leaves beside the classic ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "SceneWorld.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "run/Clock.h"
#include "run/GameManager.h"
#include "run/MatchSetup.h"
#include "run/PlayerController.h"
#include "run/StepManager.h"
#include "run/TimebarAnimation.h"
#include "scenes/GameSceneBuilders.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw::test {
namespace {

// Returns a reference, so what a test writes here, such as a HighScore of 40, lands in the
// manager's own progress before the scene opens.
GameProgress& record() { return ProgressManager::Instance().progress; }

// Scans the service calls recorded so far, so it tells whether an unlock was requested at any
// point, not which match asked for it.
bool Unlocked(const std::string& id) {
    for (const PlayGamesScript::ServiceCall& call : PlayGamesScript::RecordedCalls())
        if (call.operation == "UnlockAchievement" && call.id == id) return true;
    return false;
}

class RushMatch : public SceneWorld {
protected:
    // The next match's setup and the fixed day are static and outlive the scene, so both are
    // cleared here; otherwise the following test would inherit this one's mode, seed or date.
    void TearDown() override {
        MatchSetup::Next() = {};
        PlayDay::SetDay(std::nullopt);
        SceneWorld::TearDown();
    }
    // The setup has to be in place before the scene loads, because the match takes its mode, seed
    // and date from it. Nothing is drawn; one frame is stepped so the scene is running when the
    // test goes on.
    void Open(MatchSetup setup) {
        MatchSetup::Next() = setup;
        OpenScene("Game", {1080, 1920}, false);
        Step();
    }
    // Looked up again on each call, so after a scene reload it gives the new scene's manager.
    // Don't keep the reference across a LoadScene.
    GameManager& match() { return *GameManager::instance; }
    StepManager& track() { return *Get("StepManager").GetComponent<StepManager>(); }

    /// The kinds of the next `count` steps laid, with the pickups on them ("c" clock, "m" coin, "s"
    /// sack), stepping `framesBetween(i)` frames between steps as a player's timing would.
    template <class Frames>
    std::string Lay(int count, Frames framesBetween) {
        std::string laid;
        for (int i = 0; i < count; ++i) {
            track().AdvanceStep(1);
            const tw::Step& s = *track().lastStepGenerated;
            // The move codes are the characters 'w', 'u' and 'd', which never clash with the
            // pickup letters: a walk with a clock and a sack adds "wcs".
            laid += static_cast<char>(s.KeyToPress);
            if (s.gameObject().FindChild("Reloj")) laid += 'c';
            if (s.gameObject().FindChild("Moneda")) laid += 'm';
            if (s.gameObject().FindChild("sacoMonedas")) laid += 's';
            Step(framesBetween(i));
        }
        return laid;
    }
};

TEST_F(RushMatch, TheBarDrainsFasterAsTheScoreGrowsAndItsStripesKeepPace) {
    struct Case {
        int score;
        float factor;
    };
    // The factor is 0.8 plus score / 700, capped at 2.6: 350 gives 0.8 + 0.5 = 1.3, 1260 gives 0.8
    // + 1.8 = 2.6, and 5000 stays at the cap.
    const Case cases[] = {{0, 0.8f}, {350, 1.3f}, {700, 1.8f}, {1260, 2.6f}, {5000, 2.6f}};
    Open({MatchMode::Rush, 7u, ""});
    for (const Case& c : cases) EXPECT_NEAR(match().rush.Drain(c.score), c.factor, 1e-5f) << c.score;

    // In the match itself: a second of play at score 350 uses 1.3 s of the bar.
    match().StartGame();
    match().score = 350;
    // The time counts the seconds of the bar already used, so it rises during play and a clock
    // lowers it.
    match().time = 0.0f;
    auto& stripes = *Get("Stripes").GetComponent<TimebarAnimation>();
    const float x0 = stripes.transform().localPosition.x;
    StepSeconds(1.0f);
    EXPECT_NEAR(match().time, 1.3f, 0.03f);
    EXPECT_NEAR(match().DrainFactor(), 1.3f, 1e-5f);
    // The stripes moved 1.3 s worth of their speed (their drift wraps by maxOffset).
    const float moved = std::fmod(stripes.transform().localPosition.x - x0 - 1.3f * stripes.speed, stripes.maxOffset);
    // The wrap can leave the remainder just under a whole maxOffset as well as near zero, so the
    // error is the distance to the nearer end: with a maxOffset of 100, a remainder of -99.5
    // counts as 0.5.
    const float off = std::min(std::fabs(moved), stripes.maxOffset - std::fabs(moved));
    EXPECT_LT(off, std::fabs(stripes.speed) * 0.03f + 0.5f);
}

// A score of 1000 would drain a Rush bar at about 2.23, so a result near 1 shows that the score
// has no say in Classic.
TEST_F(RushMatch, TheClassicBarDrainsOneSecondASecond) {
    Open({MatchMode::Classic, 7u, ""});
    match().StartGame();
    match().score = 1000;
    StepSeconds(1.0f);
    EXPECT_NEAR(match().time, 1.0f, 0.03f);
    EXPECT_FALSE(track().rushRules);
}

TEST_F(RushMatch, AClockGivesBackExactlyFourSecondsOfTheBar) {
    Open({MatchMode::Rush, 7u, ""});
    track().AdvanceStep(60);  // past the first landing, which always carries one
    Clock* clock = nullptr;
    // Entries of the list can be null, hence the check; if several steps carry a clock, the last
    // one found is used.
    for (const Ref<tw::Step>& s : track().stepList)
        if (GameObject* c = s ? s->gameObject().FindChild("Reloj") : nullptr) clock = c->GetComponent<Clock>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Time, 4.0f);
    match().score = 900;  // a drain of 2.09 changes nothing of what a clock gives
    match().time = 10.0f;
    // The trigger is called directly and no frame runs between setting the time and reading it, so
    // no drain mixes in: 10 - 4 = 6.
    clock->OnTriggerEnter2D(*Get("Player").GetComponent<BoxCollider2D>());
    EXPECT_FLOAT_EQ(match().time, 6.0f);
}

TEST_F(RushMatch, EveryFiftiethFloorStepIsAWalkCarryingAClock) {
    Open({MatchMode::Rush, 99u, ""});
    // Every step laid from the opening on, with its floor number (the start step is floor step 1).
    int floor = 0;
    int landings = 0;
    for (int i = 0; i < 1200; ++i) {
        track().AdvanceStep(1);
        const tw::Step& s = *track().lastStepGenerated;
        // Jump steps are passed over before the floor number is read, so only floor steps are
        // checked as landings.
        if (s.KeyToPress == kMoveJump) continue;
        floor = track().nS;
        // Landings are floor steps 51, 101, 151 and so on; step 1 also fits the formula but is the
        // start. Those at 101, 201 and so on must carry a sack as well.
        if ((floor - 1) % 50 != 0 || floor == 1) continue;
        ++landings;
        EXPECT_EQ(s.KeyToPress, kMoveWalk) << "floor step " << floor;
        EXPECT_NE(s.gameObject().FindChild("Reloj"), nullptr) << "floor step " << floor;
        if (floor % 100 == 1) {
            EXPECT_NE(s.gameObject().FindChild("sacoMonedas"), nullptr) << floor;
        }
    }
    // Without this the loop could pass having met no landing at all; ten landings mean the climb
    // got to floor step 501 or beyond.
    EXPECT_GE(landings, 10) << "up to floor step " << floor;
}

TEST_F(RushMatch, PhrasesKeepEachTiersSharesAndChangeAboutHalfTheMovesOnThePlateau) {
    Open({MatchMode::Rush, 5u, ""});
    const RushTuning rush = game_scene::RushRules();
    for (const PhraseTier& tier : rush.tiers) {
        SCOPED_TRACE("tier from " + std::to_string(tier.fromScore));
        // The table's own shares: each phrase's moves by its weight, a '?' split by the weights.
        const float special = rush.SpecialWeight(tier.fromScore);
        // Jump and crouch each have the special weight, hence the 2. With a walk weight of 2 and a
        // special weight of 1, a '?' would count as half a walk and a quarter of each special.
        const float all = rush.walkWeight + 2.0f * special;
        std::map<char, double> expected;
        double moves = 0.0;
        for (const MovePhrase& p : tier.phrases) {
            for (char m : p.moves) {
                if (m == ' ') continue;
                // The weight is added once per move, not per phrase, since longer phrases fill
                // more of the staircase: "wu" with weight 3 adds 3 to each move and 6 to the
                // total.
                moves += p.weight;
                if (m == '?') {
                    expected['w'] += p.weight * rush.walkWeight / all;
                    expected['u'] += p.weight * special / all;
                    expected['d'] += p.weight * special / all;
                } else {
                    expected[m] += p.weight;
                }
            }
        }
        std::map<char, int> counted;
        int changes = 0;
        MoveCode before = kMoveNone;
        constexpr int kDraws = 10000;
        for (int i = 0; i < kDraws; ++i) {
            // The score is held at the tier's first value, so the special weight matches the one
            // used for the expected shares.
            const MoveCode m = track().NextRushMove(tier.fromScore);
            ++counted[static_cast<char>(m)];
            // The first draw has nothing before it, so there are kDraws - 1 pairs, the divisor
            // used below.
            if (i > 0 && m != before) ++changes;
            before = m;
        }
        for (char k : {'w', 'u', 'd'})
            EXPECT_NEAR(counted[k] / double(kDraws), expected[k] / moves, 0.03) << k;
        // Only tiers starting where the special weight is at its full value are held to the half;
        // lower tiers are checked for their shares alone.
        if (tier.fromScore >= rush.specialFullAt) {
            EXPECT_GE(changes / double(kDraws - 1), 0.45);
            EXPECT_LE(changes / double(kDraws - 1), 0.55);
        }
    }
}

TEST_F(RushMatch, DailyClimbsOfADateShareTheirStaircaseWhateverTheTimingAndDatesDiffer) {
    auto climb = [&](const char* date, uint32_t shared, int frames) {
        // The shared generator is seeded differently for the two climbs of one date, so a
        // staircase that drew from it would differ between them.
        Random::Seed(shared);
        Open({MatchMode::Daily, 0u, date});
        EXPECT_EQ(MatchSetup::Current().seed, DailySeed(date));
        // The waits run 1, 2, 3, 4, 5 frames when `frames` is 1 and 1, 4, 2, 5, 3 when it is 3.
        const std::string laid = Lay(400, [frames](int i) { return 1 + (i * frames) % 5; });
        LoadScene("Game");
        return laid;
    };
    const std::string first = climb("2027-01-04", 1, 1);
    EXPECT_EQ(climb("2027-01-04", 2, 3), first);
    // Shared seed and timing are those of the first climb, so only the date can make the
    // difference.
    EXPECT_NE(climb("2027-01-05", 1, 1), first);
}

TEST_F(RushMatch, ADailyClimbWithoutADateClimbsTodaysUtcStaircase) {
    PlayDay::SetDay(LocalDate{2027, 2, 28});
    Open({MatchMode::Daily, 0u, ""});
    EXPECT_EQ(MatchSetup::Current().date, "2027-02-28");
    EXPECT_EQ(MatchSetup::Current().seed, DailySeed("2027-02-28"));
    EXPECT_TRUE(track().rushRules);
}

TEST_F(RushMatch, ARushMatchKeepsItsOwnRecordsAndLeavesTheClassicOnesAlone) {
    // Set before the scene opens, since the match already has its best to beat when Open returns.
    record().HighScore = 40;
    Open({MatchMode::Rush, 3u, ""});
    EXPECT_EQ(match().highScore, 0) << "Rush races its own best";
    match().StartGame();
    match().score = 260;
    match().EndGame();
    Step(10);
    const ModeRecords modes = ModeRecords::From(record());
    EXPECT_EQ(record().HighScore, 40);
    EXPECT_EQ(modes.rushBest, 260);
    EXPECT_EQ(modes.rushGames, 1);
    ASSERT_EQ(modes.rushBoard.size(), 1u);
    EXPECT_EQ(modes.rushBoard[0].score, 260);
    // 260 passes the 250 mark but not the 500 one.
    EXPECT_TRUE(Unlocked(GPGSIds::achievement_rush_250));
    EXPECT_FALSE(Unlocked(GPGSIds::achievement_rush_500));

    // The next Rush match races that best; a classic one the classic best.
    LoadScene("Game");
    // The setup is left as it was, so this load is again a Rush match; below, only its mode
    // changes.
    Step();
    EXPECT_EQ(match().highScore, 260);
    MatchSetup::Next().mode = MatchMode::Classic;
    LoadScene("Game");
    Step();
    EXPECT_EQ(match().highScore, 40);
}

TEST_F(RushMatch, TheDailyClimbCountsTheBestOfTheDayAndTheDaysInARow) {
    PlayDay::SetDay(LocalDate{2027, 1, 4});
    // The best comes in the middle, so keeping just the first or last score would fail. The tries
    // stay in the order played, and three climbs on one day count as one day in a row.
    for (int score : {30, 80, 50}) {
        Open({MatchMode::Daily, 0u, ""});
        match().StartGame();
        match().score = score;
        match().EndGame();
        Step(10);
    }
    const ModeRecords modes = ModeRecords::From(record());
    EXPECT_EQ(modes.DailyBestOf("2027-01-04"), 80);
    EXPECT_EQ(modes.TriesOf("2027-01-04"), (std::vector<int>{30, 80, 50}));
    EXPECT_EQ(modes.DaysInRow("2027-01-04"), 1);
    EXPECT_EQ(modes.rushGames, 0) << "a daily climb is not a Rush match";
}

}  // namespace
}  // namespace tw::test
