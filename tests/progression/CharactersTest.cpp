/*
 * Tests how the character roster and the saved progress record keep each other in step. Most tests
 * fill the record first, then build the roster from it, call one roster method and compare the
 * roster's own lists with the record. Reloaded() replaces the progress manager with one read from
 * the save file, which shows whether a change was stored and not just held in memory. Preferences
 * such as "Rate" and "Follow" are read when a roster method runs, so a test may set them after the
 * build. Random results are checked by repeating the draw, with expectations that hold whatever
 * the generator returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "progression/Characters.h"
#include "progression/TestRoster.h"
#include "save/ProgressManager.h"
#include "support/FaultyFileOps.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace tw {
namespace {

using Names = std::vector<std::string>;

// In album order, indexes 0 to 3 of the roster. The vector comparisons below depend on that order
// as well as on the names.
const Names kStarters{"Kuby_Kuby", "Random_Randy", "Blue_Bird", "Star_Stella"};

class CharactersTest : public test::GameWorld {
protected:
    // Looks the manager up on each call, because Reloaded() replaces it and a reference kept from
    // before would belong to the old one.
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    /// A player who has played before: the record as a load would leave it.
    static void Returning(const std::string& selected, const Names& unlocked) {
        // Changes the record in memory without saving. Call it before BuildCharacters() when the
        // roster's lists must reflect these values, since they are filled during the build.
        record().SelectedCharacter = selected;
        *record().UnlockedCharacters = unlocked;
    }

    /// What the save file holds now, read as the next start would.
    static GameProgress Reloaded() {
        // Without the reset, the load would start from a manager that still holds the values set
        // in memory, and a missing save could go unnoticed.
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        return ProgressManager::Instance().progress;
    }

    // Keeps the order of the skins and any repeated name, so the result can be compared with the
    // roster's ordered lists.
    static Names CodeNames(const std::vector<Skin>& skins) {
        Names names;
        for (const Skin& skin : skins) names.push_back(skin.codeName);
        return names;
    }
};

TEST_F(CharactersTest, NewPlayerStartsWithTheFourStartersAndEveryNameInTheGamesMap) {
    Characters& roster = test::BuildCharacters();
    const Names all = CodeNames(test::SmallRoster());

    EXPECT_EQ(Characters::instance.get(), &roster);
    EXPECT_EQ(*record().UnlockedCharacters, kStarters);
    EXPECT_EQ(record().SelectedCharacter, "Kuby_Kuby");
    // Compares addresses: the selection must point at the element inside CharactersArray, not at a
    // copy with equal fields.
    EXPECT_EQ(roster.selectedCharacter, &roster.CharactersArray[0]);
    EXPECT_EQ(roster.UnlockedCharacters, kStarters);
    EXPECT_EQ(roster.LockedCharacters,
              (Names{"Pepe_Pranks", "Cooler_Carlos", "Eric_Egg", "Mystery_Mask", "Barry_Balloon"}));
    EXPECT_EQ(roster.CharactersInOrder, all);
    // The flag on each skin and the lookup by name are two views of one fact and must agree for
    // locked and unlocked characters alike.
    for (const Skin& skin : roster.CharactersArray)
        EXPECT_EQ(skin.unlocked, roster.isCharacterUnlocked(skin.codeName)) << skin.codeName;

    // One unlocked character of a shape is enough. The starters cover square and special; circle
    // stays false here and turns true once Eric_Egg is unlocked in a later test.
    EXPECT_TRUE(roster.shapeCharacterUnlocked(Shape::square));
    EXPECT_TRUE(roster.shapeCharacterUnlocked(Shape::special));
    EXPECT_FALSE(roster.shapeCharacterUnlocked(Shape::circle));
    EXPECT_FALSE(roster.shapeCharacterUnlocked(Shape::triangle));

    // All of it reached the save file.
    const GameProgress saved = Reloaded();
    EXPECT_EQ(*saved.UnlockedCharacters, kStarters);
    EXPECT_EQ(saved.SelectedCharacter, "Kuby_Kuby");
    Names mapNames;
    for (const auto& [name, count] : *saved.Stats_CharacterGamesPlayed) {
        mapNames.push_back(name);
        EXPECT_EQ(count, 0) << name;
    }
    // The map keeps insertion order. A map sorted by key would put Barry_Balloon first and fail
    // here.
    EXPECT_EQ(mapNames, all);
}

TEST_F(CharactersTest, ReturningPlayerGetsTheRecordsUnlocksInAlbumOrderAndKeepsItsCounts) {
    // Eric_Egg comes before Kuby_Kuby and one name is not in the roster, so the test can tell
    // album order from stored order and see how an unknown name is treated.
    Returning("Eric_Egg", {"Eric_Egg", "Gone_Away", "Kuby_Kuby", "Pepe_Pranks"});
    (*record().Stats_CharacterGamesPlayed)["Eric_Egg"] = 7;
    (*record().Stats_CharacterGamesPlayed)["Gone_Away"] = 2;

    Characters& roster = test::BuildCharacters();

    EXPECT_EQ(roster.UnlockedCharacters, (Names{"Kuby_Kuby", "Pepe_Pranks", "Eric_Egg"}));
    // Nine characters less the three known unlocked ones; Gone_Away counts on neither side.
    EXPECT_EQ(roster.LockedCharacters.size(), 6u);
    EXPECT_FALSE(roster.isCharacterUnlocked("Random_Randy"));
    EXPECT_EQ(roster.selectedCharacterName, "Eric_Egg");
    EXPECT_EQ(roster.selectedCharacter->codeName, "Eric_Egg");
    // The stored list is the record's business: an unknown name stays in it, untouched.
    EXPECT_EQ(*record().UnlockedCharacters, (Names{"Eric_Egg", "Gone_Away", "Kuby_Kuby", "Pepe_Pranks"}));

    const auto& games = *record().Stats_CharacterGamesPlayed;
    // Two entries were there already, and the build adds the eight roster characters other than
    // Eric_Egg. Gone_Away keeps its entry although no character has that name.
    EXPECT_EQ(games.size(), 2u + 8u);
    EXPECT_EQ(games.begin()->first, "Eric_Egg");
    EXPECT_EQ(games.find("Eric_Egg")->second, 7);
    EXPECT_EQ(games.find("Gone_Away")->second, 2);
    EXPECT_EQ(games.find("Barry_Balloon")->second, 0);
}

TEST_F(CharactersTest, SavedSelectionOfAVanishedCharacterFallsBackToTheInitialOne) {
    Returning("Gone_Away", {"Kuby_Kuby", "Pepe_Pranks"});
    Characters& roster = test::BuildCharacters();
    EXPECT_EQ(roster.selectedCharacterName, "Kuby_Kuby");
    // The fallback is written back to the record too, so the vanished name does not remain as the
    // stored selection.
    EXPECT_EQ(record().SelectedCharacter, "Kuby_Kuby");
    EXPECT_EQ(roster.UnlockedCharacters, (Names{"Kuby_Kuby", "Pepe_Pranks"}));
}

struct DrawCase {
    const char* label;
    Names unlocked;
    std::string selected;
    int rate;
    int follow;
    std::string expected;
    bool fromTheDraw;  // false: the fallback, which leaves randomUnlocked alone
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DrawCase. Failures then show the label instead of raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.label; }

class RandomDraw : public CharactersTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomDraw, FallsBackOrDrawsTheOnlyDrawableName) {
    const DrawCase& c = GetParam();
    Returning(c.selected, c.unlocked);
    Prefs::SetInt("Rate", c.rate);
    Prefs::SetInt("Follow", c.follow);
    Characters& roster = test::BuildCharacters();

    for (int i = 0; i < 20; ++i) {
        // A selecting draw overwrites the record's selection, so each round needs its starting
        // point back. With Follow set, the first round moves from Kuby_Kuby to Blue_Bird, and a
        // second round starting at Blue_Bird could not draw it again.
        Returning(c.selected, c.unlocked);
        EXPECT_EQ(roster.RandomUnlockedCharacter(true), c.expected);
        EXPECT_EQ(roster.selectedCharacterName, c.expected);
        EXPECT_EQ(record().SelectedCharacter, c.expected);
        // Kuby_Kuby can be either a drawn name or the fallback, and this field tells which. It
        // stays empty through all rounds of a fallback case because the roster is fresh.
        EXPECT_EQ(roster.randomUnlocked, c.fromTheDraw ? c.expected : "");
    }
    EXPECT_EQ(Reloaded().SelectedCharacter, c.expected);
}

// With four starters and Kuby_Kuby selected, Random_Randy is held back, so Follow leaves just
// Blue_Bird and Rate just Star_Stella. In NothingDrawableLeft, Blue_Bird lacks Follow and
// Star_Stella is the selection, so the result is Kuby_Kuby even though it is not unlocked. Labels
// become part of the test names, so they must be unique and use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Characters, RandomDraw,
    ::testing::Values(DrawCase{"FourStartersWithoutRateOrFollow", kStarters, "Star_Stella", 0, 0, "Kuby_Kuby",
                               false},
                      DrawCase{"TwoUnlockedEvenWithRateAndFollow",
                               {"Kuby_Kuby", "Pepe_Pranks"},
                               "Pepe_Pranks",
                               1,
                               1,
                               "Kuby_Kuby",
                               false},
                      DrawCase{"FourStartersWithFollow", kStarters, "Kuby_Kuby", 0, 1, "Blue_Bird", true},
                      DrawCase{"FourStartersWithRate", kStarters, "Kuby_Kuby", 1, 0, "Star_Stella", true},
                      DrawCase{"NothingDrawableLeft",
                               {"Random_Randy", "Blue_Bird", "Star_Stella"},
                               "Star_Stella",
                               1,
                               0,
                               "Kuby_Kuby",
                               false}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.label); });

TEST_F(CharactersTest, FiveUnlockedNeverDrawsTheSelectionOrTheHeldBackCharacters) {
    Returning("Kuby_Kuby", {"Kuby_Kuby", "Random_Randy", "Blue_Bird", "Star_Stella", "Pepe_Pranks"});
    Characters& roster = test::BuildCharacters();

    // The selection carries over from round to round on purpose. Three of the five are held back
    // and the current one is excluded, so the draws alternate between Pepe_Pranks and Kuby_Kuby.
    for (int i = 0; i < 200; ++i) {
        // A copy taken before the draw, because the call replaces the value it is compared with.
        const std::string before = record().SelectedCharacter;
        const std::string drawn = roster.RandomUnlockedCharacter(true);
        EXPECT_NE(drawn, before);
        EXPECT_TRUE(drawn == "Kuby_Kuby" || drawn == "Pepe_Pranks") << drawn;
        EXPECT_EQ(record().SelectedCharacter, drawn);
        EXPECT_EQ(roster.randomUnlocked, drawn);
    }
}

TEST_F(CharactersTest, DrawWithoutSelectingMayRepeatTheSelection) {
    Returning("Kuby_Kuby",
              {"Kuby_Kuby", "Random_Randy", "Blue_Bird", "Star_Stella", "Pepe_Pranks", "Cooler_Carlos"});
    Characters& roster = test::BuildCharacters();

    std::set<std::string> drawn;
    // Enough rounds to see all three names: with an even draw, the chance of missing a given one
    // is (2/3) to the power of 300.
    for (int i = 0; i < 300; ++i) drawn.insert(roster.RandomUnlockedCharacter(false));
    EXPECT_EQ(drawn, (std::set<std::string>{"Kuby_Kuby", "Pepe_Pranks", "Cooler_Carlos"}));
    EXPECT_EQ(record().SelectedCharacter, "Kuby_Kuby");
}

TEST_F(CharactersTest, RateLetsStarStellaIntoTheDrawAndTheWall) {
    Returning("Kuby_Kuby",
              {"Kuby_Kuby", "Random_Randy", "Blue_Bird", "Star_Stella", "Pepe_Pranks", "Cooler_Carlos"});
    Characters& roster = test::BuildCharacters();
    // An index into CharactersArray: the wall lists indexes, while the draw returns code names.
    constexpr int kStella = 3;

    // Both values run against the same roster, which shows that a changed preference takes effect
    // without a rebuild.
    for (int rate : {0, 1}) {
        SCOPED_TRACE("Rate " + std::to_string(rate));
        Prefs::SetInt("Rate", rate);
        bool drawnStella = false;
        for (int i = 0; i < 300; ++i)
            drawnStella = drawnStella || roster.RandomUnlockedCharacter(false) == "Star_Stella";
        EXPECT_EQ(drawnStella, rate == 1);
        const std::vector<int> wall = roster.getListCharacters(47);
        // The rate doubles as the expected count: 0 means absent, 1 means present exactly once.
        EXPECT_EQ(std::count(wall.begin(), wall.end(), kStella), rate);
    }
}

// Locked characters belong on the wall too: a new player's list holds 4, 5, 6 and 8, all locked.
// Indexes 1 and 7 are in no expected list, 2 needs the bird unlocked or Follow, and 3 appears with
// Rate.
struct WallCase {
    const char* label;
    bool birdUnlocked;
    int follow;
    int rate;
    std::vector<int> expected;  // sorted
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.label; }

class TransitionWall : public CharactersTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(TransitionWall, LongerThanTheRosterHoldsEveryAcceptableIndexOnce) {
    const WallCase& c = GetParam();
    // Otherwise the record stays untouched and the build hands out the four starters, which
    // include Blue_Bird.
    if (!c.birdUnlocked) Returning("Kuby_Kuby", {"Kuby_Kuby", "Pepe_Pranks"});
    Prefs::SetInt("Follow", c.follow);
    Prefs::SetInt("Rate", c.rate);
    Characters& roster = test::BuildCharacters();

    // 47 is more than the nine characters, so the result is limited by the acceptable indexes and
    // not by the requested length.
    std::vector<int> wall = roster.getListCharacters(47);
    // Must come before the sort, because the roster stores the wall in the order it was returned.
    EXPECT_EQ(roster.transitionCharactersIndex, wall);
    std::sort(wall.begin(), wall.end());
    EXPECT_EQ(wall, c.expected);

    // A short wall takes distinct acceptable indexes only.
    const std::vector<int> shortWall = roster.getListCharacters(3);
    ASSERT_EQ(shortWall.size(), 3u);
    EXPECT_EQ(std::set<int>(shortWall.begin(), shortWall.end()).size(), 3u);
    // The binary search relies on the expected indexes being listed in ascending order in each
    // case.
    for (int index : shortWall)
        EXPECT_TRUE(std::binary_search(c.expected.begin(), c.expected.end(), index)) << index;
}

// Album order: 0 Kuby, 1 Randy, 2 Bird, 3 Stella, 4 Pepe, 5 Cooler, 6 Eric, 7 Mystery, 8 Barry.
INSTANTIATE_TEST_SUITE_P(
    Characters, TransitionWall,
    ::testing::Values(WallCase{"NewPlayerShowsTheUnlockedBird", true, 0, 0, {0, 2, 4, 5, 6, 8}},
                      WallCase{"LockedBirdStaysOut", false, 0, 0, {0, 4, 5, 6, 8}},
                      WallCase{"FollowShowsTheLockedBird", false, 1, 0, {0, 2, 4, 5, 6, 8}},
                      WallCase{"RateShowsStella", true, 0, 1, {0, 2, 3, 4, 5, 6, 8}}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.label); });

TEST_F(CharactersTest, UnlockingAnUnlockedCharacterChangesNothingAndDoesNotSave) {
    Characters& roster = test::BuildCharacters();
    const Names unlockedBefore = roster.UnlockedCharacters;
    const Names lockedBefore = roster.LockedCharacters;

    {
        // Created after the build, so the saves made while building are not counted; the block
        // ends its lifetime before the next part.
        test::FaultyFileOps ops;
        roster.UnlockCharacter("Blue_Bird");
        EXPECT_EQ(ops.operations(), 0) << ops.TraceText();
    }
    EXPECT_EQ(roster.UnlockedCharacters, unlockedBefore);
    EXPECT_EQ(roster.LockedCharacters, lockedBefore);
    EXPECT_EQ(*record().UnlockedCharacters, kStarters);

    {
        test::FaultyFileOps ops;
        roster.UnlockCharacter("Eric_Egg");
        // The counterpart to the zero above: it proves that the counter does see the save of a
        // real unlock.
        EXPECT_GT(ops.operations(), 0);
    }
    EXPECT_TRUE(roster.CharactersArray[6].unlocked);
    EXPECT_EQ(roster.UnlockedCharacters.back(), "Eric_Egg");
    EXPECT_EQ(std::count(roster.LockedCharacters.begin(), roster.LockedCharacters.end(), "Eric_Egg"), 0);
    EXPECT_TRUE(roster.shapeCharacterUnlocked(Shape::circle));

    // Forcing an unlocked one again stores and lists it only once.
    roster.ForceUnlockCharacter("Eric_Egg");
    EXPECT_EQ(std::count(roster.UnlockedCharacters.begin(), roster.UnlockedCharacters.end(), "Eric_Egg"), 1);
    // Read from the file after both calls, so it covers the stored list as well: five names, with
    // Eric_Egg once.
    Names expected = kStarters;
    expected.push_back("Eric_Egg");
    EXPECT_EQ(*Reloaded().UnlockedCharacters, expected);
}

TEST_F(CharactersTest, UnlockCollectionUnlocksItsLockedCharactersInAlbumOrder) {
    Returning("Kuby_Kuby", {"Kuby_Kuby", "Eric_Egg"});
    Characters& roster = test::BuildCharacters();

    // Eric_Egg is already unlocked and must not be listed twice. The new names, indexes 7 and 8,
    // go behind it, and Pepe_Pranks stays locked.
    roster.UnlockCollection(Collection::first_expansion);

    EXPECT_EQ(*record().UnlockedCharacters,
              (Names{"Kuby_Kuby", "Eric_Egg", "Mystery_Mask", "Barry_Balloon"}));
    EXPECT_EQ(roster.UnlockedCharacters, (Names{"Kuby_Kuby", "Eric_Egg", "Mystery_Mask", "Barry_Balloon"}));
    EXPECT_FALSE(roster.isCharacterUnlocked("Pepe_Pranks"));
}

struct PlayedCase {
    const char* label;
    int randomMode;
    int isRandomRandy;
    std::string randomUnlocked;
    std::string played;      // code name of getSelectedCharacter()
    std::string playedName;  // getSelectedCharacterName()
};

void PrintTo(const PlayedCase& c, std::ostream* os) { *os << c.label; }

class PlayedCharacter : public CharactersTest, public ::testing::WithParamInterface<PlayedCase> {};

TEST_P(PlayedCharacter, IsAlwaysARealCharacter) {
    const PlayedCase& c = GetParam();
    Returning("Pepe_Pranks", {"Kuby_Kuby", "Pepe_Pranks", "Eric_Egg"});
    std::vector<Skin> skins = test::SmallRoster();
    // Lands at index 9, behind Cooler_Carlos at 5. Both begin with "Cooler", so a drawn
    // "Cooler_Cat" resolves to the earlier one.
    skins.push_back(test::MakeSkin("Cooler_Cat", Shape::circle));
    Characters& roster = test::BuildCharacters(skins);
    Prefs::SetInt("RandomCharacter", c.randomMode);
    Prefs::SetInt("isRandomRandy", c.isRandomRandy);
    // Set directly instead of drawn, which fixes the outcome and allows names that no draw would
    // produce.
    roster.randomUnlocked = c.randomUnlocked;

    EXPECT_EQ(roster.getSelectedCharacter().codeName, c.played);
    EXPECT_EQ(roster.getSelectedCharacterName(), c.playedName);
}

// Pepe_Pranks is the saved selection and is played whenever the draw does not apply: outside
// random mode, with no draw yet, with an unmatched name, or with isRandomRandy set. In random mode
// the name has a space where the code name has an underscore; outside it the code name comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Characters, PlayedCharacter,
    ::testing::Values(PlayedCase{"OutsideRandomMode", 0, 0, "Eric_Egg", "Pepe_Pranks", "Pepe_Pranks"},
                      PlayedCase{"RandomModeBeforeAnyDraw", 1, 0, "", "Pepe_Pranks", "Pepe Pranks"},
                      PlayedCase{"RandomModeAfterADraw", 1, 0, "Eric_Egg", "Eric_Egg", "Eric Egg"},
                      PlayedCase{"DrawMatchingNoName", 1, 0, "Nobody_Known", "Pepe_Pranks", "Pepe Pranks"},
                      PlayedCase{"DrawMatchedByItsFirstWord", 1, 0, "Cooler_Cat", "Cooler_Carlos",
                                 "Cooler Carlos"},
                      PlayedCase{"RandomRandyHimself", 1, 1, "Eric_Egg", "Pepe_Pranks", "Pepe Pranks"}),
    [](const ::testing::TestParamInfo<PlayedCase>& info) { return std::string(info.param.label); });

TEST_F(CharactersTest, SecondRosterDestroysItsOwnObject) {
    Characters& first = test::BuildCharacters();
    Characters& second = test::BuildCharacters();
    // Taken before Step(), which carries out the destruction and empties the handle. The plain
    // reference to the second roster must not be used after that.
    Ref<GameObject> secondObject(second.gameObject());
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Characters::instance.get(), &first);
    EXPECT_EQ(first.UnlockedCharacters, kStarters);
}

TEST_F(CharactersTest, EmptyRosterLeavesNoInstanceSoCallersSkipIt) {
    // Returns the previous setting, which is put back after the step so that later tests log as
    // before.
    const bool quiet = Log::SetQuiet(true);
    Ref<GameObject> object(test::BuildCharacters({}).gameObject());
    Step();
    Log::SetQuiet(quiet);
    EXPECT_FALSE(Characters::instance);
    EXPECT_FALSE(object);
    // With no character to fall back to, the build leaves the selection empty instead of writing a
    // name.
    EXPECT_EQ(record().SelectedCharacter, "");
}

using CharactersDeathTest = CharactersTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this alias.
TEST_F(CharactersDeathTest, RefusesDuplicateAndUnknownCodeNames) {
    std::vector<Skin> twice = test::SmallRoster();
    twice.push_back(test::MakeSkin("Pepe_Pranks", Shape::circle));
    // The statement runs in a child process, so the failed build leaves nothing behind here and
    // the next roster is the first in this process. The text is a regular expression matched
    // against the child's error output.
    EXPECT_DEATH(test::BuildCharacters(twice), "\"Pepe_Pranks\" is in CharactersArray twice");

    Characters& roster = test::BuildCharacters();
    EXPECT_DEATH(roster.setSelectedCharacter("Nobody_Known"), "no character \"Nobody_Known\"");
    EXPECT_DEATH(roster.UnlockCharacter("Nobody_Known"), "no character \"Nobody_Known\"");
}

}  // namespace
}  // namespace tw
