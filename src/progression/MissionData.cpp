/*
 * Turns mission JSON into a checked list of templates sorted by ID, and writes such a list back
 * out. LoadMissions reads the text and hands it to ParseMissions, which runs ParseMission on the
 * entries and, through it, ParseCondition on their conditions; the first error ends the work and
 * no partial list is returned. Each level puts its own place in front of the error text, so the
 * final message leads from file to template to condition. The rules on condition order and ID
 * range match how MissionManager draws and counts missions.
 */
#include "progression/MissionData.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/Assets.h"
#include "engine/AssetFile.h"
#include "engine/Log.h"

namespace tw {
namespace {

using nlohmann::json;
using Result = DataResult<std::vector<Mission>>;

constexpr MissionType kTypes[] = {MissionType::steps, MissionType::jumps, MissionType::crouch,
                                  MissionType::shape, MissionType::character};
constexpr Shape kShapes[] = {Shape::any, Shape::circle, Shape::triangle, Shape::square, Shape::special};

// Inverts TypeName by trying the entries of kTypes, so the spelling of each type lives in one
// switch. A type added to the enum and the switch but not to kTypes could be written by ToJson yet
// not read back.
std::optional<MissionType> TypeFromName(std::string_view name) {
    for (MissionType type : kTypes)
        if (MissionData::TypeName(type) == name) return type;
    return std::nullopt;
}

std::optional<Shape> ShapeFromName(std::string_view name) {
    for (Shape shape : kShapes)
        if (GameData::ShapeName(shape) == name) return shape;
    return std::nullopt;
}

bool IsCountedAction(MissionType type) {
    return type == MissionType::steps || type == MissionType::jumps || type == MissionType::crouch;
}

/// The member `key` of `object` when it has the kind `is` asks for; otherwise `error` says why.
template <typename Is>
const json* Member(const json& object, const char* key, Is is, const char* kind, std::string& error) {
    if (!object.contains(key)) {
        error = std::string("missing \"") + key + "\"";
        return nullptr;
    }
    // The returned pointer leads into object, so it is valid only while the parsed document lives
    // unchanged; ParseMissions keeps the root alive for its whole loop.
    const json& value = object.at(key);
    if (!is(value)) {
        error = std::string("\"") + key + "\" must be " + kind;
        return nullptr;
    }
    return &value;
}

/// One condition; the error names what was wrong, without the template's place (the caller adds it).
std::optional<condition> ParseCondition(const json& entry, bool first, std::string& error) {
    if (!entry.is_object()) {
        error = "a condition must be an object";
        return std::nullopt;
    }
    const json* typeName = Member(
        entry, "type", [](const json& v) { return v.is_string(); }, "a text", error);
    if (!typeName) return std::nullopt;
    const auto type = TypeFromName(typeName->get<std::string>());
    if (!type) {
        error = "unknown condition type \"" + typeName->get<std::string>() +
                "\" (known: steps, jumps, crouch, shape, character)";
        return std::nullopt;
    }
    condition c;
    c.type = *type;
    // Position decides the role: entry 0 is what gets counted and carries the target, entry 1 may
    // only restrict which runs count. CheckMissions depends on this order, as it counts by the
    // front condition and compares the played character with cond[1].
    if (first) {
        if (!IsCountedAction(c.type)) {
            error = "the first condition must count steps, jumps or crouch, not " +
                    std::string(MissionData::TypeName(c.type));
            return std::nullopt;
        }
        const json* target = Member(
            entry, "target", [](const json& v) { return v.is_number_integer(); }, "a whole number", error);
        if (!target) return std::nullopt;
        c.target = target->get<int>();
        // A target of 0 would be met by a run in which nothing was done, since completion only
        // needs the count to reach the target.
        if (c.target <= 0) {
            error = "the target must be above 0";
            return std::nullopt;
        }
        return c;
    }
    if (IsCountedAction(c.type)) {
        error = "the second condition must be shape or character, not " +
                std::string(MissionData::TypeName(c.type));
        return std::nullopt;
    }
    if (c.type == MissionType::shape) {
        const json* shapeName = Member(
            entry, "shape", [](const json& v) { return v.is_string(); }, "a text", error);
        if (!shapeName) return std::nullopt;
        const auto shape = ShapeFromName(shapeName->get<std::string>());
        // Shape::any is in kShapes, so the lookup can return it, but it is refused here: it is the
        // value MissionCreator gives a condition that has no shape, not a restriction.
        if (!shape || *shape == Shape::any) {
            error = "unknown shape \"" + shapeName->get<std::string>() +
                    "\" (known: circle, triangle, square, special)";
            return std::nullopt;
        }
        c.shape = *shape;
    }
    // A character condition's name is drawn when the mission is assigned; the file may leave it out.
    if (c.type == MissionType::character && entry.contains("name") && entry["name"].is_string())
        c.name = entry["name"].get<std::string>();
    return c;
}

std::optional<Mission> ParseMission(const json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "a template must be an object";
        return std::nullopt;
    }
    Mission m;
    const json* id = Member(
        entry, "ID", [](const json& v) { return v.is_number_integer(); }, "a whole number", error);
    if (!id) return std::nullopt;
    m.ID = id->get<int>();
    const json* name = Member(
        entry, "name", [](const json& v) { return v.is_string(); }, "a text", error);
    if (!name) return std::nullopt;
    m.name = name->get<std::string>();

    const json* texts = Member(
        entry, "Descriptions", [](const json& v) { return v.is_array(); }, "an array", error);
    if (!texts) return std::nullopt;
    if (texts->size() != MissionData::kLanguages) {
        error = "\"Descriptions\" must hold " + std::to_string(MissionData::kLanguages) + " texts, not " +
                std::to_string(texts->size());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < texts->size(); ++i) {
        const json& text = (*texts)[i];
        if (!text.is_string() || text.get_ref<const std::string&>().empty()) {
            error = "description " + std::to_string(i) + " must be a non-empty text";
            return std::nullopt;
        }
        m.Descriptions.push_back(text.get<std::string>());
    }

    const json* reward = Member(
        entry, "reward", [](const json& v) { return v.is_number_integer(); }, "a whole number", error);
    if (!reward) return std::nullopt;
    m.reward = reward->get<int>();
    if (m.reward < 0) {
        error = "the reward must not be negative";
        return std::nullopt;
    }
    const json* oneRun = Member(
        entry, "oneRun", [](const json& v) { return v.is_boolean(); }, "true or false", error);
    if (!oneRun) return std::nullopt;
    m.oneRun = oneRun->get<bool>();

    const json* conds = Member(
        entry, "cond", [](const json& v) { return v.is_array(); }, "an array", error);
    if (!conds) return std::nullopt;
    if (conds->empty() || conds->size() > 2) {
        error = "\"cond\" must hold one or two conditions, not " + std::to_string(conds->size());
        return std::nullopt;
    }
    for (std::size_t i = 0; i < conds->size(); ++i) {
        auto c = ParseCondition((*conds)[i], i == 0, error);
        if (!c) {
            // Puts the index in front of the inner text, as in "condition 1: unknown shape ...",
            // to which ParseMissions then adds the file and the template number.
            error = "condition " + std::to_string(i) + ": " + error;
            return std::nullopt;
        }
        m.cond.push_back(std::move(*c));
    }
    // The character's name is put after the colon of every text.
    if (m.isCharacterMission()) {
        for (std::size_t i = 0; i < m.Descriptions.size(); ++i)
            if (m.Descriptions[i].find(':') == std::string::npos) {
                error = "description " + std::to_string(i) + " of a character mission has no colon";
                return std::nullopt;
            }
    }
    return m;
}

}  // namespace

// These names are both the file format and the keys by which MissionCreator finds its action
// pieces, so renaming one breaks the reading of existing files. The views point to string literals
// and stay valid for the whole program; a value outside the enum gives an empty view.
std::string_view MissionData::TypeName(MissionType type) {
    switch (type) {
        case MissionType::steps:
            return "steps";
        case MissionType::jumps:
            return "jumps";
        case MissionType::crouch:
            return "crouch";
        case MissionType::shape:
            return "shape";
        case MissionType::character:
            return "character";
    }
    return {};
}

Result MissionData::ParseMissions(std::string_view text, std::string_view source) {
    const std::string file(source);
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // which has to be tested before the root is used.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return Result::Fail(file + ": not valid JSON");
    if (!root.is_object() || !root.contains("missions") || !root["missions"].is_array())
        return Result::Fail(file + ": missing the array \"missions\"");

    const json& list = root["missions"];
    std::vector<Mission> missions;
    std::map<int, std::size_t> entryOfId;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string error;
        auto mission = ParseMission(list[i], error);
        if (!mission) return Result::Fail(file + ": template " + std::to_string(i) + ": " + error);
        // When the ID is already there, emplace keeps the first entry, so it->second is the index
        // of the earlier template and the message can name both.
        const auto [it, added] = entryOfId.emplace(mission->ID, i);
        if (!added)
            return Result::Fail(file + ": duplicate ID " + std::to_string(mission->ID) + " (templates " +
                                std::to_string(it->second) + " and " + std::to_string(i) + ")");
        missions.push_back(std::move(*mission));
    }
    if (missions.empty()) return Result::Fail(file + ": no mission template");

    // Missions are drawn as a random ID below the count, so every ID from 0 up must be there.
    const int count = static_cast<int>(missions.size());
    for (int id = 0; id < count; ++id)
        if (!entryOfId.contains(id)) {
            // The IDs are distinct here, so if one of 0 to count - 1 is absent, another must lie
            // outside that range and find_if cannot come back empty. With IDs 0, 1 and 3 the count
            // is 3, ID 2 is missing and 3 is reported as the stray one.
            const auto outside = std::find_if(missions.begin(), missions.end(), [count](const Mission& m) {
                return m.ID < 0 || m.ID >= count;
            });
            return Result::Fail(file + ": ID " + std::to_string(id) + " is missing (IDs must run from 0 to " +
                                std::to_string(count - 1) + "; found ID " + std::to_string(outside->ID) +
                                ")");
        }
    // The file may list templates in any order; after this sort, with gaps and duplicates ruled
    // out, missions[i].ID equals i.
    std::sort(missions.begin(), missions.end(),
              [](const Mission& a, const Mission& b) { return a.ID < b.ID; });
    return {std::move(missions), {}};
}

Result MissionData::LoadMissions(const std::string& path) {
    // Through the engine's asset reader, so that the same call reads the file inside an Android package.
    std::string reason;
    const std::optional<std::string> text = AssetFile::Read(path, &reason);
    Result result = text ? ParseMissions(*text, path) : Result::Fail(path + ": cannot be read: " + reason);
    // Read and parse failures are both logged here; a direct call of ParseMissions reports a
    // failure through its Result alone.
    if (!result) Log::Error("Mission data refused: " + result.error);
    return result;
}

Result MissionData::LoadMissions() { return LoadMissions(AssetPath("data/missions.json")); }

std::string MissionData::ToJson(const std::vector<Mission>& missions) {
    using ordered = nlohmann::ordered_json;
    // ordered_json keeps members in insertion order, where plain nlohmann::json would sort them by
    // key and put "Descriptions" before "ID".
    ordered list = ordered::array();
    for (const Mission& m : missions) {
        ordered conds = ordered::array();
        for (std::size_t i = 0; i < m.cond.size(); ++i) {
            const condition& c = m.cond[i];
            ordered entry = ordered::object();
            entry["type"] = std::string(TypeName(c.type));
            // Writes what ParseCondition reads at each position: the target on the first
            // condition, the shape on a shape condition. A character's name is left out, as it
            // belongs to an assigned mission and not to the template.
            if (i == 0) entry["target"] = c.target;
            if (c.type == MissionType::shape) entry["shape"] = std::string(GameData::ShapeName(c.shape));
            conds.push_back(std::move(entry));
        }
        // Member order as people read a template: key, texts, payout, rules.
        ordered entry = ordered::object();
        entry["ID"] = m.ID;
        entry["name"] = m.name;
        entry["Descriptions"] = m.Descriptions;
        entry["reward"] = m.reward;
        entry["oneRun"] = m.oneRun;
        entry["cond"] = std::move(conds);
        list.push_back(std::move(entry));
    }
    ordered root = ordered::object();
    root["missions"] = std::move(list);
    // Two spaces of indent; the false keeps accented letters as UTF-8 instead of escaping them.
    // dump throws when a text is not valid UTF-8.
    return root.dump(2, ' ', false) + "\n";
}

}  // namespace tw
