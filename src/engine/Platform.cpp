#include "engine/Platform.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "engine/SystemLocale.h"

#ifndef TW_VERSION_TEXT
#error "TW_VERSION_TEXT must be defined by the build (the CMake project version)"
#endif

namespace tw::Platform {
namespace {

constexpr int kDefaultFrameRate = 60;

// Guards the three variables below. It is not recursive, which is why CacheFolder calls
// ResolveDataFolder and not DataFolder, which would lock it a second time.
std::mutex g_folderMutex;
std::string g_dataFolderOverride;
std::string g_sdlPrefPath;  // asked of SDL once: it also creates the folder
std::set<std::string> g_failedFolders;  // each logged once

std::atomic<int> g_targetFrameRate{kDefaultFrameRate};
std::atomic<bool> g_quitRequested{false};

// Turns "/a//" into "/a" but keeps a lone "/", which would otherwise become an empty path.
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

/// A folder of the player's own in the shared temporary folder: "Tarnwhistle-<uid>" when it is a real
/// folder (not a link another user could swap) of theirs that nobody else may write in, else a fresh
/// one made for this run alone (mkdtemp), since another user may have made the fixed name first.
std::string PrivateTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    const std::string parent = ec ? std::string("/tmp") : WithoutTrailingSlash(temp.string());
    const std::string own = parent + "/Tarnwhistle-" + std::to_string(::geteuid());
    ::mkdir(own.c_str(), 0700);
    struct stat info {};
    if (::lstat(own.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && !SafeFile::UnfitFolder(own)) return own;
    const std::string fresh = SafeFile::MakeUniqueFolder(parent, "Tarnwhistle-" + std::to_string(::geteuid()) + "-");
    Log::Warning(own + " is not a private folder of this user; progress goes to " +
                 (fresh.empty() ? own : fresh) + " for this run");
    return fresh.empty() ? own : fresh;
}

std::string SdlPrefPath() {
    if (!g_sdlPrefPath.empty()) return g_sdlPrefPath;
    if (char* path = SDL_GetPrefPath("", "Tarnwhistle")) {
        g_sdlPrefPath = WithoutTrailingSlash(path);
        SDL_free(path);
    } else {
        // No home folder to speak of (a bare container, say): keep playing from a temporary folder.
        const std::string why = SDL_GetError();
        g_sdlPrefPath = PrivateTemporaryFolder();
        Log::Warning("No per-user data folder (" + why + "); using " + g_sdlPrefPath);
    }
    return g_sdlPrefPath;
}

std::string ResolveDataFolder() {
    if (!g_dataFolderOverride.empty()) return g_dataFolderOverride;
    const char* env = std::getenv("TARNWHISTLE_DATA_DIR");
    // A variable that is set but empty counts as unset.
    if (env != nullptr && *env != '\0') return WithoutTrailingSlash(env);
    return SdlPrefPath();
}

/// Creates `folder` (mode 0700) when it is missing (it may have been removed since the last call) and
/// checks that it is the player's own; why not, logged once per folder, or nothing.
std::optional<std::string> EnsureFolder(const std::string& folder) {
    std::optional<std::string> unfit = SafeFile::MakePrivateFolder(folder);
    if (unfit && g_failedFolders.insert(folder).second) {
        Log::Error("The folder " + folder + " cannot hold the game's files: " + *unfit);
    }
    return unfit;
}

/// The game's name for an ISO 639 code; "english" for every language the game is not written in.
std::string LanguageName(std::string_view code) {
    struct Entry {
        std::string_view code;
        std::string_view language;
    };
    static constexpr Entry kLanguages[] = {
        {"es", "spanish"}, {"en", "english"}, {"pt", "portuguese"},
        {"fr", "french"},  {"de", "german"},  {"it", "italian"},
    };
    // The match is exact and case-sensitive: "pt" gives "portuguese", while "PT" or "pt-BR" falls
    // through to "english".
    for (const Entry& entry : kLanguages) {
        if (code == entry.code) return std::string(entry.language);
    }
    return "english";
}

// Only `text` is lowered, so `prefix` must already be lower-case. The cast matters because tolower
// is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
    std::size_t schemeLength = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // Spaces and control characters have no place in a link and could confuse the handler.
    for (char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and links
        // with UTF-8 text would be refused.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string DataFolder() {
    std::lock_guard lock(g_folderMutex);
    std::string folder = ResolveDataFolder();
    EnsureFolder(folder);
    return folder;
}

std::optional<std::string> DataFolderProblem() {
    std::lock_guard lock(g_folderMutex);
    const std::string folder = ResolveDataFolder();
    EnsureFolder(folder);
    // A folder that could not be made at all is another story, told where saving fails.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    return SafeFile::UnfitFolder(folder);
}

void SetDataFolder(const std::string& folder) {
    std::lock_guard lock(g_folderMutex);
    // An empty argument removes the override, so the environment variable or SDL's path decides
    // again.
    g_dataFolderOverride = folder.empty() ? std::string() : WithoutTrailingSlash(folder);
}

std::string CacheFolder() {
    std::lock_guard lock(g_folderMutex);
    std::string folder = ResolveDataFolder() + "/cache";
    EnsureFolder(folder);
    return folder;
}

std::string VersionText() { return TW_VERSION_TEXT; }

std::string SystemLanguage() { return LanguageName(SystemLocale::LanguageCode()); }

bool OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warning("Refused to open a link that is not http(s)");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("Could not open a link: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }
int TargetFrameRate() { return g_targetFrameRate; }

void Quit() { g_quitRequested = true; }
bool QuitRequested() { return g_quitRequested; }
void ResetQuit() { g_quitRequested = false; }

}  // namespace tw::Platform
