#pragma once
#include <string>

namespace tw {

/// Lowercase hex SHA-256 over the name and bytes of every game data file the game reads
/// (data/characters.json, data/missions.json, data/level_themes.json, in that order), as found by
/// AssetPath this run; computed once per process. Keys the art cache and marks a replay's data.
std::string GameDataDigest();

}  // namespace tw
