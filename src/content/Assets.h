#pragma once
#include <string>

namespace tw {

/// The full path of a file among the game's read-only assets ("data/characters.json"), to be read with
/// AssetFile::Read. On a desktop it looks in AssetFile::DesktopFolders() (TARNWHISTLE_ASSETS, "assets"
/// next to the executable, an installed game's share folder), then in the source tree's assets folder;
/// when the file is in none of them, the path it would have in the first. On Android the relative path
/// itself, which SDL opens inside the app package.
std::string AssetPath(const std::string& relative);

}  // namespace tw
