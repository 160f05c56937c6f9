#pragma once
#include <string>
#include <vector>

#include "content/CharacterData.h"

namespace tw {

/// What a mission condition counts or restricts. The values are stored in the mission data.
enum class MissionType { steps = 0, jumps = 1, crouch = 2, shape = 3, character = 4 };

/// One condition of a mission: the counted action with its target (first condition), or the character
/// or shape that must be played (second condition).
struct condition {
    MissionType type = MissionType::steps;
    /// The count to reach; read on the first condition only.
    int target = 0;
    /// The display name of the character to play ("Kuby Kuby"); filled in when the mission is drawn.
    std::string name;
    Shape shape = Shape::any;
};

/// A mission template of the game data.
struct Mission {
    /// Templates are keyed 0..n-1, since a mission is drawn as a random ID below n.
    int ID = 0;
    /// The authoring name, never shown.
    std::string name;
    /// The text in each language, by language index (0 English, 1 Spanish, 2 Portuguese, 3 French,
    /// 4 German, 5 Italian). A character mission's texts carry a colon; the name goes after it.
    std::vector<std::string> Descriptions;
    int reward = 0;
    /// The target must be reached within one match, instead of adding up over matches.
    bool oneRun = false;
    /// One or two conditions: the counted action first, an optional shape or character second.
    std::vector<condition> cond;

    /// The second condition is of this type.
    bool Restricts(MissionType type) const { return cond.size() == 2 && cond[1].type == type; }
    bool isCharacterMission() const { return Restricts(MissionType::character); }
    bool isShapeMission() const { return Restricts(MissionType::shape); }
    /// The first condition's target (0 for a template without conditions).
    int target() const { return cond.empty() ? 0 : cond.front().target; }
};

}  // namespace tw
