#pragma once
#include <string>

namespace tw {

/// The full path of a file among the game's read-only assets ("data/characters.json"). Looks in the
/// folder named by TARNWHISTLE_ASSETS, then in "assets" next to the executable, then in the source
/// tree's assets folder; when the file is in none of them, the path it would have in the first.
std::string AssetPath(const std::string& relative);

}  // namespace tw
