#include "app/DataFolderClaim.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "app/NoticeWindow.h"
#include "content/Assets.h"
#include "engine/AssetFile.h"
#include "engine/FileOps.h"
#include "engine/FolderLock.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SafeFile.h"

namespace tw::DataFolderClaim {
namespace {

/// Crash-safe files loaded at start: a temporary file of theirs may hold the newest copy, so their own
/// load chain takes it or clears it.
constexpr const char* kLoadedFiles[] = {"Tarnwhistle.dat", "prefs.json", "games-service.json"};

void Tell(const std::string& text, bool headless) {
    std::fprintf(stderr, "tarnwhistle: %s\n", text.c_str());
    // With no display it cannot be shown, and stderr has said it.
    if (!headless) NoticeWindow::Show(text, NoticeText("okButton", "OK"));
}

bool ProcessGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

/// Removes the temporary files that runs which are no longer alive left in `folder`.
void ClearLeftovers(const std::string& folder, bool skipLoadedFiles) {
    FileOps& ops = FileOps::Current();
    std::vector<std::string> names;
    if (ops.ListFolder(folder, names) != 0) return;
    for (const std::string& name : names) {
        const std::optional<long> pid = SafeFile::TempNameProcess(name);
        if (!pid || !ProcessGone(*pid)) continue;
        bool loaded = false;
        for (const char* file : kLoadedFiles) loaded = loaded || (skipLoadedFiles && SafeFile::IsTempNameOf(name, file));
        if (loaded) continue;
        struct stat info {};
        const std::string path = folder + "/" + name;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ops.Remove(path) == 0) {
            Log::Info("Removed " + name + ", left by a run that was stopped");
        }
    }
}

}  // namespace

std::string NoticeText(const std::string& key, const std::string& fallback) {
    const std::optional<std::string> bytes = AssetFile::Read(AssetPath("lang/" + Platform::SystemLanguage() + ".json"));
    if (!bytes) return fallback;
    const nlohmann::json document = nlohmann::json::parse(*bytes, nullptr, false);
    if (!document.is_object() || !document.contains("items") || !document["items"].is_array()) return fallback;
    for (const nlohmann::json& item : document["items"]) {
        if (item.is_object() && item.value("key", "") == key && item.contains("value") && item["value"].is_string()) {
            return item["value"].get<std::string>();
        }
    }
    return fallback;
}

int Claim(bool headless) {
    // The player's choice of language lives in the save, which a refused run must not open: the
    // system's language speaks here.
    if (const std::optional<std::string> unfit = Platform::DataFolderProblem()) {
        Tell(NoticeText("unsafeFolderNotice",
                        "Tarnwhistle will not keep your progress in this folder, because it is not yours alone:") +
                 "\n" + Platform::DataFolder() + "\n(" + *unfit + ")",
             headless);
        return 1;
    }
    static FolderLock lock;
    std::string error;
    switch (lock.Take(Platform::DataFolder(), &error)) {
        case FolderLock::Result::Held:
            break;
        case FolderLock::Result::InUse:
            Tell(NoticeText("alreadyRunningNotice", "Tarnwhistle is already running."), headless);
            return 1;
        case FolderLock::Result::Failed:
            // A file system without locks should not stop the game; only a second copy is then unguarded.
            Log::Warning("Could not lock the data folder (" + error + "); a second copy would not be noticed");
            break;
    }
    ClearLeftovers(Platform::DataFolder(), true);
    ClearLeftovers(Platform::CacheFolder(), false);
    return 0;
}

}  // namespace tw::DataFolderClaim
