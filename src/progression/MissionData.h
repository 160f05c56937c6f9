#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/GameData.h"
#include "progression/Mission.h"

namespace tw {

/// Reads and writes the mission templates of assets/data/missions.json.
///
/// The file is an object with the array "missions"; each entry has "ID", "name", "Descriptions" (one
/// text per language index), "reward", "oneRun" and "cond" (the counted action with its "target",
/// then optionally a "shape" condition naming its "shape", or a "character" condition). A template
/// that could never be drawn or counted, a duplicate ID or a gap in the IDs refuses the whole file.
class MissionData {
public:
    /// Languages every template must have a text for.
    static constexpr std::size_t kLanguages = 6;

    /// The shipped templates, ordered by ID (so that the index is the ID).
    static DataResult<std::vector<Mission>> LoadMissions();
    static DataResult<std::vector<Mission>> LoadMissions(const std::string& path);
    static DataResult<std::vector<Mission>> ParseMissions(std::string_view text, std::string_view source);

    /// The file form of `missions`, in the order given, indented for people to read.
    static std::string ToJson(const std::vector<Mission>& missions);

    /// "steps", "jumps", "crouch", "shape", "character".
    static std::string_view TypeName(MissionType type);
};

}  // namespace tw
