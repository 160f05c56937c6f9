/*
 * Turns a relative asset name into a path to open, taking the first folder that holds it as a
 * regular file.
 */
#include "content/Assets.h"

#include <filesystem>
#include <vector>

#include "engine/AssetFile.h"

namespace tw {

std::string AssetPath(const std::string& relative) {
#ifdef __ANDROID__
    return relative;
#else
    std::vector<std::string> folders = AssetFile::DesktopFolders();
#ifdef TW_SOURCE_ASSETS
    folders.emplace_back(TW_SOURCE_ASSETS);
#endif
    // With an error code, a folder that cannot be examined counts as a miss instead of throwing.
    std::error_code ec;
    for (const auto& folder : folders) {
        const auto candidate = std::filesystem::path(folder) / relative;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return folders.empty() ? relative : (std::filesystem::path(folders.front()) / relative).string();
#endif
}

}  // namespace tw
