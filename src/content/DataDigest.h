#pragma once
#include <string>

namespace tw {

/// Lowercase hex SHA-256 over the name and bytes of every game data file the game reads
/// (data/characters.json, data/missions.json, data/level_themes.json, in that order), computed once
/// per process. A replay carries it, so that a run played with edited data is told apart.
std::string GameDataDigest();

}  // namespace tw
