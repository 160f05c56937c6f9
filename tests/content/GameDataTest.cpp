/*
 * Checks how character rosters and level themes are read from JSON, both from the shipped files on
 * disk and from text built here. The refusal tests start from one valid character or theme, swap a
 * single piece of text with With, wrap the outcome with Roster or Themes, and look for a telling
 * fragment in the returned error. A result is tested as a condition first and its value read
 * afterwards. The last test covers the path lookup that the shipped-file tests rely on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/Assets.h"
#include "content/GameData.h"
#include "engine/Log.h"

namespace tw {
namespace {

// One valid character; the broken files below each change one thing in it.
const char* kCharacter =
    R"({"codeName": "Kuby_Kuby", "shape": "square", "collection": "orignal_collection",
        "colors": {"primary": "#4FA3F0", "secondary": "#FFD166", "accent": "#FF6B8B"}})";

// Wraps a comma-separated list of character objects in a whole roster document. An empty string
// gives an empty list, and the initial character is not checked here, so a test can name one that
// the list lacks.
std::string Roster(const std::string& characters, const std::string& initial = "Kuby_Kuby") {
    return R"({"initialCharacter": ")" + initial + R"(", "characters": [)" + characters + "]}";
}

// Replaces the first match only and works on its own copy, so the shared constants stay as they
// are. The searched text must occur: otherwise find gives npos and replace throws
// std::out_of_range, which makes a test fail loudly when its base text has changed.
std::string With(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The valid theme that the refusal cases alter. Its single decoration has stepSize 1, so changing
// that one number also takes away the theme's last small decoration.
const char* kTheme =
    R"({"LevelName": "Meadow", "sky": "day", "skyline": "hills", "surface": "grass", "obstacle": "log",
    "palette": {"skyTop": "#4FAEF0", "skyBottom": "#CDEFFF", "glow": "#FFF1B8", "far": "#93C9DF", "mid": "#78C46A",
                "near": "#4E9A4A", "surface": "#68C84A", "surfaceLight": "#A8E86C", "body": "#A8704A",
                "bodyDark": "#6E4632", "accent": "#FF7FA6", "obstacle": "#9A6640"},
    "decorations": [{"sprite": "cloud", "minRotRange": -4, "maxRotRange": 4, "stepSize": 1}]})";

// An empty argument gives a well-formed document with no themes in it, which the "no themes" case
// uses.
std::string Themes(const std::string& themes) { return R"({"themes": [)" + themes + "]}"; }

TEST(GameData, ShippedRosterHoldsTheSeventyTwoCharactersTheGameNames) {
    const auto result = GameData::LoadCharacters(AssetPath("data/characters.json"));
    // Stops here on a failed load, because the next line dereferences the value; the streamed
    // error then tells why the file was refused.
    ASSERT_TRUE(result) << result.error;
    const RosterData& roster = *result.value;
    ASSERT_EQ(roster.characters.size(), 72u);
    EXPECT_EQ(roster.initialCharacter, "Kuby_Kuby");

    for (const char* name : {"Kuby_Kuby", "Random_Randy", "Blue_Bird", "Star_Stella", "Pepe_Pranks",
                             "Cooler_Carlos", "Eric_Egg", "Barry_Balloon", "Electric_Edison"})
        EXPECT_NE(roster.Find(name), nullptr) << name;

    // Sets drop repeats: a code name used twice would leave fewer than 72 entries, while shapes
    // and collections shrink to the distinct values in use.
    std::set<std::string> names, special;
    std::set<Shape> shapes;
    std::set<Collection> collections;
    for (const CharacterData& c : roster.characters) {
        names.insert(c.codeName);
        shapes.insert(c.shape);
        collections.insert(c.collection);
        if (c.shape == Shape::special) special.insert(c.codeName);
        // The display name must match what DisplayName derives from the code name, so
        // "Random_Randy" shows as "Random Randy" with no underscore left.
        EXPECT_EQ(c.name, GameData::DisplayName(c.codeName));
        EXPECT_EQ(c.name.find('_'), std::string::npos) << c.name;
    }
    EXPECT_EQ(names.size(), 72u) << "code names must be unique";
    EXPECT_EQ(special, (std::set<std::string>{"Random_Randy", "Blue_Bird", "Star_Stella"}));
    // Comparing the whole set works both ways: a shape that no character uses fails it, and so
    // does one outside these four.
    EXPECT_EQ(shapes, (std::set<Shape>{Shape::circle, Shape::triangle, Shape::square, Shape::special}));
    EXPECT_EQ(collections.size(), 4u);
    EXPECT_EQ(roster.Find("Random_Randy")->name, "Random Randy");
}

// A theme needs at least one decoration of stepSize 1; larger ones may stand beside it but cannot
// take its place.
TEST(GameData, ShippedThemesEachHaveADecorationThatFitsBetweenHoles) {
    const auto result = GameData::LoadThemes(AssetPath("data/level_themes.json"));
    ASSERT_TRUE(result) << result.error;
    ASSERT_GE(result.value->size(), 4u);
    std::set<std::string> names;
    for (const ThemeData& t : *result.value) {
        names.insert(t.LevelName);
        bool small = false;
        for (const DecorationData& d : t.backgroundObjects) small = small || d.stepSize == 1;
        EXPECT_TRUE(small) << t.LevelName;
    }
    // Equal sizes mean that no two themes share a LevelName, without fixing how many themes there
    // are beyond the minimum of four.
    EXPECT_EQ(names.size(), result.value->size());
}

TEST(GameData, ReadsALookAndFallsBackToDefaultsWhereItIsLeftOut) {
    // Puts a look in front of the colours by replacing the "colors" key with the new text followed
    // by the same key. The look names eyes and accessory but no mouth or body.
    const std::string blue =
        With(kCharacter, R"("colors")", R"("look": {"eyes": "happy", "accessory": "crown"}, "colors")");
    const auto result = GameData::ParseCharacters(Roster(blue), "test.json");
    ASSERT_TRUE(result) << result.error;
    const CharacterData& c = result.value->characters.front();
    EXPECT_EQ(c.look.eyes, EyeStyle::happy);
    EXPECT_EQ(c.look.accessory, Accessory::crown);
    // Mouth and body were left out of the look, so these two values are the defaults.
    EXPECT_EQ(c.look.mouth, MouthStyle::smile);
    EXPECT_EQ(c.look.body, BodyStyle::standard);
    EXPECT_EQ(c.primary, Color::Hex(0x4FA3F0));
}

TEST(GameData, RefusesBrokenCharacterFilesSayingWhatIsWrong) {
    // A second valid character under another code name, so that a roster can hold two without
    // tripping the duplicate check.
    const std::string second = With(kCharacter, "Kuby_Kuby", "Blue_Bird");
    // Each case pairs a broken text with a fragment of the expected error, so the rest of the
    // wording can change freely. "any" must be refused by a message about the shape, not as an
    // unknown value like "hexagon". The special initial character stands beside an ordinary one,
    // so the refusal is about the choice of Blue_Bird and not about a missing name.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"duplicate", Roster(std::string(kCharacter) + "," + kCharacter),
         "duplicate code name \"Kuby_Kuby\""},
        {"not json", "{\"characters\": [", "not valid JSON"},
        {"no list", R"({"initialCharacter": "Kuby_Kuby"})", "\"characters\""},
        {"one word", Roster(With(kCharacter, "Kuby_Kuby", "Kuby")), "\"Kuby\" is not two or more words"},
        {"unknown shape", Roster(With(kCharacter, "square", "hexagon")), "unknown value \"hexagon\""},
        {"shape any", Roster(With(kCharacter, "square", "any")), "shape \"any\""},
        {"bad colour", Roster(With(kCharacter, "#4FA3F0", "blue")), "\"primary\" is not a colour"},
        {"missing colour", Roster(With(kCharacter, R"("accent": "#FF6B8B")", R"("tint": "#FF6B8B")")),
         "missing \"accent\""},
        {"unknown look",
         Roster(With(kCharacter, R"("colors")", R"("look": {"accessory": "monocle"}, "colors")")),
         "\"monocle\""},
        {"unknown initial", Roster(kCharacter, "Nobody_Here"), "initial character \"Nobody_Here\""},
        {"special initial", Roster(With(second, "square", "special") + "," + kCharacter, "Blue_Bird"),
         "is special"},
        {"empty", Roster(""), "empty"},
    };
    for (const auto& c : cases) {
        const auto result = GameData::ParseCharacters(c.text, "characters.json");
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
        // Searching backwards from position 0 can match only at the very start, so this holds when
        // the error begins with the name passed to ParseCharacters.
        EXPECT_EQ(result.error.rfind("characters.json", 0), 0u) << c.what << ": the error names the file";
    }
}

TEST(GameData, RefusesBrokenThemeFilesSayingWhatIsWrong) {
    // The sizes 0 and 4 lie just outside the range 1..3. Size 2 lies inside it, yet the theme is
    // still refused because no decoration of size 1 remains. A minRotRange of 9 exceeds the
    // maxRotRange of 4, and removing "glow" takes its trailing comma along so that the text stays
    // valid JSON.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"duplicate", Themes(std::string(kTheme) + "," + kTheme), "duplicate LevelName \"Meadow\""},
        {"step size 0", Themes(With(kTheme, R"("stepSize": 1)", R"("stepSize": 0)")),
         "stepSize 0 is outside 1..3"},
        {"step size 4", Themes(With(kTheme, R"("stepSize": 1)", R"("stepSize": 4)")),
         "stepSize 4 is outside 1..3"},
        {"no small one", Themes(With(kTheme, R"("stepSize": 1)", R"("stepSize": 2)")),
         "no decoration of stepSize 1"},
        {"turned range", Themes(With(kTheme, R"("minRotRange": -4)", R"("minRotRange": 9)")),
         "minRotRange is above"},
        {"unknown sprite", Themes(With(kTheme, R"("cloud")", R"("dragon")")), "unknown value \"dragon\""},
        {"fractional size", Themes(With(kTheme, R"("stepSize": 1)", R"("stepSize": 1.5)")), "whole number"},
        {"missing colour", Themes(With(kTheme, R"("glow": "#FFF1B8", )", "")), "missing \"glow\""},
        {"no themes", Themes(""), "no level theme"},
    };
    for (const auto& c : cases) {
        const auto result = GameData::ParseThemes(c.text, "level_themes.json");
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(GameData, AMissingFileIsAnErrorNamingIt) {
    // Both loads are meant to fail, so logging is quiet around them. The returned value is kept
    // and handed back right after, before the expectations run.
    const bool quiet = Log::SetQuiet(true);
    const auto roster = GameData::LoadCharacters("/nonexistent/characters.json");
    const auto themes = GameData::LoadThemes("/nonexistent/level_themes.json");
    Log::SetQuiet(quiet);
    EXPECT_FALSE(roster);
    EXPECT_NE(roster.error.find("/nonexistent/characters.json"), std::string::npos);
    EXPECT_FALSE(themes);
}

TEST(GameData, CodeNamesAndDisplayNames) {
    EXPECT_EQ(GameData::DisplayName("Kuby_Kuby"), "Kuby Kuby");
    EXPECT_EQ(GameData::DisplayName("Captain_Cube_Two"), "Captain Cube Two");
    for (const char* good : {"Kuby_Kuby", "R2_D2", "Captain_Cube_Two"})
        EXPECT_TRUE(GameData::IsValidCodeName(good)) << good;
    // These cover a single word, an empty word in the middle, at the start and at the end, a space
    // as separator, and the empty string.
    for (const char* bad : {"Kuby", "Kuby__Kuby", "_Kuby", "Kuby_", "Kuby Kuby", ""})
        EXPECT_FALSE(GameData::IsValidCodeName(bad)) << bad;
}

TEST(AssetPath, LooksInTheEnvironmentFolderFirstThenTheSourceTree) {
    // The process id in the folder name keeps test processes that run at the same time from
    // writing to or deleting each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("tw_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "data");
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before AssetPath looks for it.
    std::ofstream(folder / "data" / "characters.json") << "{}";
    ::setenv("TARNWHISTLE_ASSETS", folder.c_str(), 1);
    // Three lookups under one setting: a file the folder has, one it lacks but the shipped data
    // has, and one found nowhere.
    const std::string fromEnv = AssetPath("data/characters.json");
    const std::string fallback = AssetPath("data/level_themes.json");
    const std::string missing = AssetPath("data/nothing.json");
    ::unsetenv("TARNWHISTLE_ASSETS");
    // The folder can go before the checks: two of the results are compared as text only, and the
    // fallback file lies elsewhere.
    std::filesystem::remove_all(folder);

    EXPECT_EQ(fromEnv, (folder / "data" / "characters.json").string());
    EXPECT_TRUE(std::filesystem::is_regular_file(fallback))
        << fallback << ": the shipped file, found further down";
    EXPECT_EQ(missing, (folder / "data" / "nothing.json").string())
        << "a missing file is reported where it was first looked for";
}

}  // namespace
}  // namespace tw
