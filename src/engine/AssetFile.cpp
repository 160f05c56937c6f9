#include "engine/AssetFile.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace tw::AssetFile {

std::optional<std::string> Read(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return fail(SDL_GetError());

    std::string bytes;
    // Packaged assets may not know their size up front: read in blocks until the end. The size is only
    // a hint (a folder reports a huge one), so it is trusted for the small files assets are.
    constexpr Sint64 kLargestHint = Sint64(64) << 20;
    const Sint64 size = SDL_RWsize(file);
    if (size > 0 && size <= kLargestHint) bytes.reserve(static_cast<std::size_t>(size));
    char block[16384];
    SDL_ClearError();
    for (;;) {
        const std::size_t got = SDL_RWread(file, block, 1, sizeof block);
        if (got == 0) break;
        bytes.append(block, got);
    }
    // A zero read is the end of the file or an error (a folder, an I/O fault); only errors set SDL's text.
    const std::string readError = SDL_GetError();
    SDL_RWclose(file);
    if (!readError.empty()) return fail(readError);
    return bytes;
}

std::vector<std::string> DesktopFolders() {
    std::vector<std::string> folders;
    if (const char* env = std::getenv("TARNWHISTLE_ASSETS"); env && *env) folders.emplace_back(env);
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path executableFolder = std::filesystem::path(base).parent_path();
        SDL_free(base);
        folders.push_back((executableFolder / "assets").string());
        // Installed: <prefix>/bin, or <prefix>/games where Debian puts games.
        if (executableFolder.filename() == "bin" || executableFolder.filename() == "games")
            folders.push_back((executableFolder.parent_path() / "share" / "tarnwhistle").string());
    }
    return folders;
}

}  // namespace tw::AssetFile
