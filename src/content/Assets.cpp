#include "content/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tw {

std::string AssetPath(const std::string& relative) {
    std::vector<std::filesystem::path> folders;
    if (const char* env = std::getenv("TARNWHISTLE_ASSETS"); env && *env) folders.emplace_back(env);
    if (char* base = SDL_GetBasePath()) {
        folders.emplace_back(std::filesystem::path(base) / "assets");
        SDL_free(base);
    }
#ifdef TW_SOURCE_ASSETS
    folders.emplace_back(TW_SOURCE_ASSETS);
#endif
    std::error_code ec;
    for (const auto& folder : folders) {
        const auto candidate = folder / relative;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return folders.empty() ? relative : (folders.front() / relative).string();
}

}  // namespace tw
