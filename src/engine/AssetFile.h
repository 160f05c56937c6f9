#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tw {

/// Reading the game's read-only assets. Files are read through SDL's file functions, which also open
/// a relative path inside an Android package, so one call serves every platform.
namespace AssetFile {

/// The whole file at `path`; nothing when it cannot be opened or read, with the reason in `error`.
std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);

/// The folders a desktop build looks in for its assets, in this order: the folder named by the
/// environment variable TARNWHISTLE_ASSETS; "assets" next to the executable (a build tree); and, for an
/// installed game whose executable sits in "<prefix>/bin" or "<prefix>/games", "<prefix>/share/tarnwhistle".
std::vector<std::string> DesktopFolders();

}  // namespace AssetFile
}  // namespace tw
