/*
 * Feeds mission JSON written in memory to the parser, then compares the authoring code's output
 * with literal values and with the shipped data file. String helpers build one template object,
 * wrap several into the file's array, and swap a field to break it. The parser tests check the
 * values read and the wording of refusals. The later tests go from MissionCreator's settings to
 * built templates to JSON, which must match the shipped file once that is read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "engine/Log.h"
#include "progression/MissionCreator.h"
#include "progression/MissionData.h"

namespace tw {
namespace {

// None of these six texts has a colon, which suits missions without a character. A character
// mission needs kColonTexts instead.
const char* kTexts = R"(["a", "b", "c", "d", "e", "f"])";
const char* kColonTexts = R"(["a:", "b:", "c:", "d :", "e:", "f:"])";

// Conditions and texts are pasted in as raw JSON, so a caller can pass a wrong count or a wrong
// type. Reward and oneRun are fixed here; With changes them afterwards.
std::string Template(int id, const std::string& cond, const std::string& texts = kTexts,
                     const std::string& extra = "") {
    return R"({"ID": )" + std::to_string(id) + R"(, "name": "t", "Descriptions": )" + texts +
           R"(, "reward": 150, "oneRun": false, "cond": )" + cond + extra + "}";
}

std::string File(const std::vector<std::string>& templates) {
    std::string list;
    // The separator goes in once the list holds something, so no comma leads or trails, and
    // File({}) gives valid JSON with an empty array.
    for (const std::string& t : templates) list += (list.empty() ? "" : ", ") + t;
    return R"({"missions": [)" + list + "]}";
}

// The searched text must occur in the input: otherwise find returns npos and replace throws
// std::out_of_range, so an edit that no longer matches cannot go unnoticed.
std::string With(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

const std::string kSteps = R"([{"type": "steps", "target": 600}])";

// The templates are written in the order 2, 0, 1 and expected back as 0, 1, 2, so that a
// template's index is also its ID.
TEST(MissionData, ReadsTemplatesInIdOrderWithTheirConditions) {
    const std::string text =
        File({Template(2, R"([{"type": "jumps", "target": 20}, {"type": "character"}])", kColonTexts),
              Template(0, kSteps),
              Template(1, R"([{"type": "crouch", "target": 50}, {"type": "shape", "shape": "circle"}])")});
    const auto result = MissionData::ParseMissions(text, "missions.json");
    ASSERT_TRUE(result) << result.error;
    const std::vector<Mission>& m = *result.value;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].ID, 0);
    EXPECT_EQ(m[0].target(), 600);
    EXPECT_EQ(m[0].cond.size(), 1u);
    EXPECT_EQ(m[1].ID, 1);
    EXPECT_TRUE(m[1].isShapeMission());
    EXPECT_EQ(m[1].cond[1].shape, Shape::circle);
    EXPECT_EQ(m[1].cond[0].type, MissionType::crouch);
    EXPECT_EQ(m[2].ID, 2);
    EXPECT_TRUE(m[2].isCharacterMission());
    // The file says that a character is needed but not which one; the name stays empty until a
    // slot draws it.
    EXPECT_EQ(m[2].cond[1].name, "");
    EXPECT_EQ(m[2].Descriptions[3], "d :");
}

TEST(MissionData, RefusesBrokenFilesSayingWhatAndWhere) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The error is a fragment that the message must contain. Templates and texts are counted from
    // 0: with IDs 0, 1, 1 the duplicates are templates 1 and 2. In the gap case two templates need
    // IDs 0 and 1, so 1 is missing and 2 is out of range. An ID of -1 is reported through the
    // missing 0.
    const std::vector<Case> cases{
        {"not JSON", "{\"missions\": [", "missions.json: not valid JSON"},
        {"no array", R"({"templates": []})", "missing the array \"missions\""},
        {"empty", File({}), "no mission template"},
        {"duplicate ID", File({Template(0, kSteps), Template(1, kSteps), Template(1, kSteps)}),
         "duplicate ID 1 (templates 1 and 2)"},
        {"gap", File({Template(0, kSteps), Template(2, kSteps)}),
         "ID 1 is missing (IDs must run from 0 to 1; found ID 2)"},
        {"negative ID", File({Template(-1, kSteps)}), "ID 0 is missing"},
        {"five texts", File({Template(0, kSteps, R"(["a", "b", "c", "d", "e"])")}),
         "must hold 6 texts, not 5"},
        {"empty text", File({Template(0, kSteps, R"(["a", "", "c", "d", "e", "f"])")}),
         "description 1 must be a non-empty"},
        {"no conditions", File({Template(0, "[]")}), "one or two conditions, not 0"},
        {"three conditions",
         File(
             {Template(0, R"([{"type": "steps", "target": 1}, {"type": "character"}, {"type": "character"}])",
                       kColonTexts)}),
         "one or two conditions, not 3"},
        {"shape first", File({Template(0, R"([{"type": "shape", "shape": "circle"}])")}),
         "condition 0: the first condition must count steps, jumps or crouch, not shape"},
        {"counted second",
         File({Template(0, R"([{"type": "steps", "target": 1}, {"type": "jumps", "target": 1}])")}),
         "condition 1: the second condition must be shape or character, not jumps"},
        {"unknown type", File({Template(0, R"([{"type": "runs", "target": 1}])")}),
         "unknown condition type \"runs\""},
        {"unknown shape",
         File({Template(0, R"([{"type": "steps", "target": 1}, {"type": "shape", "shape": "hexagon"}])")}),
         "unknown shape \"hexagon\""},
        {"shape any",
         File({Template(0, R"([{"type": "steps", "target": 1}, {"type": "shape", "shape": "any"}])")}),
         "unknown shape \"any\""},
        {"zero target", File({Template(0, R"([{"type": "steps", "target": 0}])")}),
         "the target must be above 0"},
        {"text target", File({Template(0, R"([{"type": "steps", "target": "600"}])")}),
         "\"target\" must be a whole number"},
        {"character without colon",
         File({Template(0, R"([{"type": "steps", "target": 1}, {"type": "character"}])",
                        R"(["a:", "b:", "c:", "d", "e:", "f:"])")}),
         "description 3 of a character mission has no colon"},
        {"negative reward", File({With(Template(0, kSteps), "\"reward\": 150", "\"reward\": -5")}),
         "the reward must not be negative"},
        {"no oneRun", File({With(Template(0, kSteps), ", \"oneRun\": false", "")}),
         "template 0: missing \"oneRun\""},
    };
    // The refusals are expected, so logging is silenced for the loop. SetQuiet hands back the
    // earlier setting, which is restored afterwards.
    const bool quiet = Log::SetQuiet(true);
    for (const Case& c : cases) {
        const auto result = MissionData::ParseMissions(c.text, "missions.json");
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // file name comes first.
        EXPECT_EQ(result.error.rfind("missions.json: ", 0), 0u) << c.what << ": " << result.error;
    }
    Log::SetQuiet(quiet);
}

TEST(MissionData, MissingFileIsRefused) {
    const bool quiet = Log::SetQuiet(true);
    const auto result = MissionData::LoadMissions("/nonexistent/missions.json");
    Log::SetQuiet(quiet);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error.rfind("/nonexistent/missions.json: cannot be read: ", 0), 0u) << result.error;
}

TEST(MissionCreator, TargetsRewardsAndTextsFollowTheSettings) {
    MissionCreator creator;
    const std::vector<Mission> built = creator.BuildTemplates();
    ASSERT_EQ(built.size(), 33u);
    for (std::size_t i = 0; i < built.size(); ++i) EXPECT_EQ(built[i].ID, static_cast<int>(i));

    struct Row {
        int id;
        MissionType type;
        bool oneRun;
        int target;
        int reward;
        const char* english;
    };
    // A sample across the three counted types, both oneRun values and the shape and character
    // variants. Description 0 is the English text and has to quote the target.
    const std::vector<Row> rows{
        {0, MissionType::steps, false, 600, 150, "Climb 600 steps"},
        {2, MissionType::steps, false, 1000, 230, "Climb 1000 steps"},
        {4, MissionType::steps, true, 200, 190, "Climb 200 steps in a single run"},
        {7, MissionType::jumps, false, 75, 190, "Jump 75 times"},
        {9, MissionType::jumps, true, 20, 150, "Jump 20 times in a single run"},
        {17, MissionType::crouch, true, 60, 230, "Duck 60 times in a single run"},
        {18, MissionType::steps, false, 600, 190, "Climb 600 steps with a round character"},
        {25, MissionType::jumps, false, 50, 190, "Jump 50 times with a square character"},
        {28, MissionType::steps, true, 100, 190, "Climb 100 steps in a single run playing as:"},
        {32, MissionType::crouch, true, 20, 190, "Duck 20 times in a single run playing as:"},
    };
    for (const Row& r : rows) {
        const Mission& m = built[static_cast<std::size_t>(r.id)];
        EXPECT_EQ(m.cond.front().type, r.type) << r.id;
        EXPECT_EQ(m.oneRun, r.oneRun) << r.id;
        EXPECT_EQ(m.target(), r.target) << r.id;
        EXPECT_EQ(m.reward, r.reward) << r.id;
        EXPECT_EQ(m.Descriptions[0], r.english) << r.id;
    }
    EXPECT_EQ(built[25].cond[1].shape, Shape::square);
    EXPECT_EQ(built[28].Descriptions[3], "Grimpe 100 marches en une seule partie avec le personnage :");
    EXPECT_EQ(built[21].Descriptions[4], "Erklimme 600 Stufen mit einer dreieckigen Figur");

    // Changed settings must shift the results: template 1 gets a target of 900 when the base is
    // 700, where the default base of 600 gives 800. The reward of 250 fits a base of 150 plus two
    // steps of 50.
    MissionCreator harder;
    harder.stepsBase = 700;
    harder.rewardOneRunStep = 50;
    const std::vector<Mission> other = harder.BuildTemplates();
    EXPECT_EQ(other[1].target(), 900);
    EXPECT_EQ(other[5].reward, 250);
}

// The colon marks where a character's name is added, so both directions are checked: present in
// character missions, absent elsewhere.
TEST(MissionCreator, OnlyCharacterMissionsCarryAColonAndEveryTextItsTarget) {
    for (const Mission& m : MissionCreator{}.BuildTemplates()) {
        ASSERT_EQ(m.Descriptions.size(), MissionData::kLanguages);
        // A set drops equal strings, so a text copied unchanged to another language makes it
        // smaller than the language count.
        std::set<std::string> distinct(m.Descriptions.begin(), m.Descriptions.end());
        EXPECT_EQ(distinct.size(), MissionData::kLanguages) << m.name;
        for (const std::string& text : m.Descriptions) {
            EXPECT_EQ(text.find(':') != std::string::npos, m.isCharacterMission()) << text;
            EXPECT_NE(text.find(std::to_string(m.target())), std::string::npos) << text;
        }
    }
}

// The shipped file is parsed and written out again before the comparison, so its content matters
// and its spacing does not.
TEST(MissionData, ShippedFileIsWhatTheAuthoringDefaultsBuild) {
    const std::string generated = MissionData::ToJson(MissionCreator{}.BuildTemplates());
    const auto shipped = MissionData::LoadMissions(AssetPath("data/missions.json"));
    // A file that cannot be loaded gives an empty string, which differs from the generated JSON.
    // The branch below then ends the test with FAIL, before the shipped value is dereferenced.
    const std::string shippedJson = shipped ? MissionData::ToJson(*shipped.value) : std::string();
    if (shippedJson != generated) {
        // Leave the fresh file where a developer can look at it and copy it over the shipped one.
        const auto folder = std::filesystem::current_path() / "test-output" / "MissionDataTest";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the failure message names it.
        std::ofstream(folder / "missions.json", std::ios::binary) << generated;
        FAIL() << "assets/data/missions.json differs from what MissionCreator builds"
               << (shipped ? "" : " (" + shipped.error + ")") << "; the built file is in "
               << (folder / "missions.json").string();
    }
    const std::vector<Mission>& m = *shipped.value;
    EXPECT_GE(m.size(), 30u);
    std::set<std::pair<MissionType, bool>> kinds;
    int shapeMissions = 0, characterMissions = 0;
    for (const Mission& t : m) {
        kinds.insert({t.cond.front().type, t.oneRun});
        shapeMissions += t.isShapeMission();
        characterMissions += t.isCharacterMission();
    }
    // Steps, jumps and crouch, with oneRun on and off, give 3 times 2 = 6 pairs.
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_GT(shapeMissions, 0);
    EXPECT_GT(characterMissions, 0);
}

}  // namespace
}  // namespace tw
