#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/CharacterData.h"
#include "content/ThemeData.h"

namespace tw {

/// The outcome of reading one data file: the value, or a message saying what was wrong and where.
template <typename T>
struct DataResult {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    static DataResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }
};

/// The roster as the game data gives it: every character in album order and the one a new player
/// starts with.
struct RosterData {
    std::string initialCharacter;
    std::vector<CharacterData> characters;

    const CharacterData* Find(std::string_view codeName) const;
};

/// Reads the game's data files (characters.json, level_themes.json) into plain records. A broken
/// file is refused with an error naming the file and the entry; nothing here throws or aborts.
class GameData {
public:
    static DataResult<RosterData> LoadCharacters(const std::string& path);
    static DataResult<RosterData> ParseCharacters(std::string_view text, std::string_view source);

    static DataResult<std::vector<ThemeData>> LoadThemes(const std::string& path);
    static DataResult<std::vector<ThemeData>> ParseThemes(std::string_view text, std::string_view source);

    /// "Kuby_Kuby" gives "Kuby Kuby".
    static std::string DisplayName(std::string_view codeName);
    /// Two or more words of letters and digits joined by single "_".
    static bool IsValidCodeName(std::string_view codeName);

    static std::string_view ShapeName(Shape shape);
    static std::string_view CollectionName(Collection collection);
};

}  // namespace tw
