/*
 * Copies a picture into the user's pictures folder under a free name, offers the message to the
 * clipboard and remembers what was handed over. Share drives it: it checks the source, finds and
 * creates the folder, reads the picture into memory, tries numbered names until a file can be
 * created, and only then turns to the clipboard and the record. The folder override, the clock and
 * the record are process-wide behind one mutex, held just long enough to copy or replace them, so
 * file work and the clock run outside it.
 */
#include "engine/ShareSheet.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SafeFile.h"

namespace tw::ShareSheet {
namespace {

/// Past this many pictures with the same time stamp something is wrong with the folder.
constexpr int kMaxSameStamp = 1000;
/// More than any screen capture of the game takes.
constexpr std::size_t kLargestPicture = std::size_t{256} << 20;

// Guards the three values below. It is not recursive, so a function holding it must not call
// another that locks it.
std::mutex g_mutex;
std::string g_folderOverride;
std::optional<Shared> g_lastShared;
std::function<std::chrono::system_clock::time_point()> g_clock;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// "$HOME/x" with `home` put in; an absolute folder as it is; anything else (relative, empty): none.
std::optional<std::string> ExpandFolder(std::string value, const std::string& home) {
    value = Trim(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // With home "/home/u", "$HOME/Pics" becomes "/home/u/Pics" and a bare "$HOME" becomes
    // "/home/u". "$HOMEX/Pics" is refused, because the rest must be empty or start with a slash.
    // No other variable is expanded.
    if (value.rfind("$HOME", 0) == 0) {
        const std::string rest = value.substr(5);
        if (home.empty() || (!rest.empty() && rest.front() != '/')) return std::nullopt;
        value = home + rest;
    }
    if (value.empty() || value.front() != '/') return std::nullopt;
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

// A file that cannot be read gives an empty text, in which no folder is found, so the search
// simply moves on to the next choice.
std::string ReadText(const std::string& path) {
    // A settings file of a few lines: never wait on a pipe or read a device without end.
    std::string text;
    if (SafeFile::Read(path, text, std::size_t{64} << 10) != 0) return {};
    return text;
}

std::string ResolveFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_folderOverride.empty()) return g_folderOverride;
    }
    const std::string own = Env("TARNWHISTLE_PICTURES_DIR");
    // Taken exactly as given: unlike the XDG values it is neither trimmed nor expanded, and a
    // relative path is accepted.
    if (!own.empty()) return own;
    const std::string home = Env("HOME");
    if (auto fromEnv = ExpandFolder(Env("XDG_PICTURES_DIR"), home)) return *fromEnv;
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset. Without a home either, config stays empty and
    // the settings file is skipped.
    if (config.empty() || config.front() != '/') config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        if (auto fromFile = PicturesFolderFromUserDirs(ReadText(config + "/user-dirs.dirs"), home))
            return *fromFile;
    }
    // No home at all (a bare container): keep the pictures beside the game's data.
    return (home.empty() ? Platform::DataFolder() : home) + "/Pictures";
}

std::chrono::system_clock::time_point Now() {
    std::function<std::chrono::system_clock::time_point()> clock;
    {
        std::lock_guard lock(g_mutex);
        // Copied out so that the clock is called after the lock is released; a clock that itself
        // uses ShareSheet would otherwise deadlock.
        clock = g_clock;
    }
    return clock ? clock() : std::chrono::system_clock::now();
}

}  // namespace

std::optional<std::string> PicturesFolderFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    // Overwritten by each matching line, so a later one that names no absolute folder also cancels
    // an earlier good one.
    std::optional<std::string> found;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos || Trim(line.substr(0, equals)) != "XDG_PICTURES_DIR") continue;
        // The last assignment wins, as when the shell sources the file.
        found = ExpandFolder(line.substr(equals + 1), home);
    }
    return found;
}

std::string PictureName(const std::string& subject, std::chrono::system_clock::time_point when, int n) {
    std::string name;
    // Works byte by byte: "My score!" becomes "My_score_", and a letter that takes two bytes in
    // UTF-8 becomes two underscores. The unsigned type keeps isalnum's argument in its valid
    // range.
    for (unsigned char c : subject)
        name += (std::isalnum(c) && c < 0x80) || c == '-' || c == '_' ? char(c) : '_';
    if (name.empty()) name = "share";

    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    name += '-';
    name += stamp;
    if (n >= 2) {
        name += '-';
        name += std::to_string(n);
    }
    name += ".png";
    return name;
}

std::string PicturesFolder() {
    // Errors of the creation stay in ec and the path is returned regardless, so a caller has to
    // check that the folder exists, as Share does.
    const std::string folder = ResolveFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
    return folder;
}

void SetPicturesFolder(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    g_folderOverride = folder;
}

bool Share(const std::string& path, const std::string& subject, const std::string& message) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Log::Error("Nothing to share: no picture at " + path);
        return false;
    }
    const std::string folder = PicturesFolder();
    if (!fs::is_directory(folder, ec)) {
        Log::Error("Cannot share: the pictures folder " + folder + " cannot be created");
        return false;
    }

    // Read in full before any target is created, so an unreadable source leaves no empty file
    // behind.
    std::string picture;
    if (int rc = SafeFile::Read(path, picture, kLargestPicture); rc != 0) {
        Log::Error("Nothing to share: the picture at " + path + " cannot be read");
        return false;
    }
    // Taken once, so that all names tried below carry the same stamp and differ only in their
    // number.
    const auto when = Now();
    std::string target;
    for (int n = 1; n <= kMaxSameStamp && target.empty(); ++n) {
        const std::string candidate = folder + "/" + PictureName(subject, when, n);
        // Never overwrite, never through a link: when the name is taken, try the next one.
        const int fd = SafeFile::Create(candidate);
        // Only a taken name is worth another try; other errors, such as a full disk or a missing
        // permission, would meet the next name too.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            Log::Error("Cannot copy the picture to " + candidate + ": " + std::strerror(errno));
            return false;
        }
        const int rc = SafeFile::WriteAll(fd, picture.data(), picture.size());
        // close comes first in the condition so that it runs even after a failed write, and its
        // own failure counts because some write errors only show up there. The incomplete copy is
        // then removed.
        if (::close(fd) != 0 || rc != 0) {
            Log::Error("Cannot copy the picture to " + candidate + ": " + std::strerror(rc != 0 ? rc : errno));
            ::unlink(candidate.c_str());
            return false;
        }
        target = candidate;
    }
    if (target.empty()) {
        Log::Error("Cannot share: every name for this time stamp is taken in " + folder);
        return false;
    }

    // From here on the share has succeeded: a missing or refusing clipboard only shows in
    // onClipboard and does not change the result.
    bool onClipboard = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        onClipboard = SDL_SetClipboardText(message.c_str()) == 0;
        if (!onClipboard) Log::Warning(std::string("The clipboard refused the message: ") + SDL_GetError());
    } else {
        Log::Info("No clipboard available (no video); the message is kept in memory only");
    }
    {
        // Reached only once the copy is complete, so a failed Share leaves the previous record in
        // place.
        std::lock_guard lock(g_mutex);
        g_lastShared = Shared{target, subject, message, onClipboard};
    }
    Log::Info("Shared picture copied to " + target + (onClipboard ? "; message on the clipboard" : ""));
    return true;
}

std::optional<Shared> LastShared() {
    std::lock_guard lock(g_mutex);
    return g_lastShared;
}

void ClearLastShared() {
    std::lock_guard lock(g_mutex);
    g_lastShared.reset();
}

void SetClock(std::function<std::chrono::system_clock::time_point()> now) {
    std::lock_guard lock(g_mutex);
    g_clock = std::move(now);
}

}  // namespace tw::ShareSheet
