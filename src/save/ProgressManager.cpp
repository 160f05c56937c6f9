#include "save/ProgressManager.h"

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/FileOps.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "save/DataSerializer.h"
#include "save/Encryption.h"
#include "save/RecordText.h"

namespace tw {
namespace {

std::unique_ptr<ProgressManager> g_instance;

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

/// Position of a file in the order loading tries them: the file, its temporary file, its backup.
int LoadOrder(const std::string& file, const std::string& path) {
    if (file == path) return 0;
    if (file == AtomicFile::TempPath(path)) return 1;
    return 2;
}

}  // namespace

ProgressManager& ProgressManager::Instance() {
    if (!g_instance) g_instance.reset(new ProgressManager());
    return *g_instance;
}

void ProgressManager::ResetInstance() { g_instance.reset(); }

ProgressManager::ProgressManager() : runningAppVersion(Platform::VersionText()) {}

std::string ProgressManager::SavePath() const { return Platform::DataFolder() + "/" + saveName; }

void ProgressManager::LoadProgress() {
    if (ProgressHasLoaded) return;
    LoadLocal(true);
}

bool ProgressManager::SaveProgress(bool /*saveToCloud*/) {
    if (!ProgressHasLoaded) {
        if (!m_earlyRefusalLogged) Log::Warning("Progress not saved: it has not been loaded yet");
        m_earlyRefusalLogged = true;
        return false;
    }
    return SaveLocal();
}

bool ProgressManager::SaveNewLocalProgress() {
    progress = GameProgress{};
    return SaveProgress(false);
}

bool ProgressManager::SaveLocal() {
    if (m_savesBlocked) {
        if (!m_refusalLogged) {
            Log::Warning("Progress not saved: the save files could not be read or set aside at start-up, "
                         "so they are left alone until the next start");
        }
        m_refusalLogged = true;
        return false;
    }
    // A failed save leaves the record as it was: keep what stamping and mirroring change.
    const int32_t oldVersion = progress.saveVersion;
    const std::string oldAppVersion = progress.appVersion;
    const std::string oldHash = progress.hash;
    const std::vector<std::string> oldNames = *progress.Stats_CharacterGamesPlayed_Name;
    const std::vector<int32_t> oldCounts = *progress.Stats_CharacterGamesPlayed_Count;
    auto restore = [&] {
        progress.saveVersion = oldVersion;
        progress.appVersion = oldAppVersion;
        progress.hash = oldHash;
        *progress.Stats_CharacterGamesPlayed_Name = oldNames;
        *progress.Stats_CharacterGamesPlayed_Count = oldCounts;
    };

    std::string bytes;
    try {
        bytes = GetSerializedSaveData();
    } catch (const std::exception& e) {
        restore();
        Log::Error(std::string("Progress not saved: encoding failed (") + e.what() + ")");
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(SavePath(), bytes, &error)) {
        restore();
        Log::Error("Progress not saved: " + error);
        return false;
    }
    return true;
}

std::string ProgressManager::GetSerializedSaveData() {
    progress.saveVersion = saveVersion;
    progress.appVersion = runningAppVersion;
    CharacterStatsToList();
    return DataSerializer::Serialize(progress);
}

void ProgressManager::CharacterStatsToList() {
    progress.Stats_CharacterGamesPlayed_Name->clear();
    progress.Stats_CharacterGamesPlayed_Count->clear();
    for (const auto& [name, count] : *progress.Stats_CharacterGamesPlayed) {
        progress.Stats_CharacterGamesPlayed_Name->push_back(name);
        progress.Stats_CharacterGamesPlayed_Count->push_back(count);
    }
}

void ProgressManager::DeserializeData(std::string_view data, GameProgress& gameProgress) {
    gameProgress = DataSerializer::Deserialize(data);
    CharacterStatsToDictionary(gameProgress);
}

void ProgressManager::CharacterStatsToDictionary(GameProgress& gameProgress) {
    const auto& names = *gameProgress.Stats_CharacterGamesPlayed_Name;
    const auto& counts = *gameProgress.Stats_CharacterGamesPlayed_Count;
    if (names.size() != counts.size()) throw SaveDataError("the per-character names and counts differ in length");
    for (std::size_t i = 0; i < names.size(); ++i) (*gameProgress.Stats_CharacterGamesPlayed)[names[i]] = counts[i];
}

void ProgressManager::LoadLocal(bool loadOnlyLocal) {
    const std::string path = SavePath();
    int readError = 0;
    std::string readErrorPath;
    const std::vector<AtomicFile::Candidate> candidates = AtomicFile::ReadCandidates(path, &readError, &readErrorPath);

    if (!loadOnlyLocal) {
        for (const auto& candidate : candidates) {
            try {
                DeserializeData(candidate.bytes, progress);
                return;
            } catch (const std::exception&) {
            }
        }
        return;
    }

    // Check every candidate: the ones that fail are set aside, since the next write would replace them.
    std::optional<std::size_t> winner;
    GameProgress found;
    std::vector<std::string> damaged;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        bool good = false;
        try {
            DeserializeData(candidates[i].bytes, progress);
            good = verifySaveIntegrity();
        } catch (const std::exception&) {
            good = false;
        }
        if (!good) {
            damaged.push_back(candidates[i].path);
        } else if (!winner) {
            winner = i;
            found = progress;
        }
    }

    // A file we could not read may hold the newest progress: leave every file alone for this run.
    // Files behind the one found are older generations that every save replaces anyway.
    if (readError != 0 && (!winner || LoadOrder(readErrorPath, path) < LoadOrder(candidates[*winner].path, path))) {
        Log::Error("Could not read " + NameOf(readErrorPath) + " (" + std::strerror(readError) +
                   "): playing on with a new record, and progress is not saved until the next start");
        progress = GameProgress{};
        m_savesBlocked = true;
        ProgressHasLoaded = true;
        return;
    }

    for (const std::string& file : damaged) {
        if (auto aside = AtomicFile::SetAside(file, path)) {
            Log::Warning(NameOf(file) + " is damaged or was edited; kept as " + NameOf(*aside));
        } else {
            Log::Error(NameOf(file) + " is damaged or was edited and could not be set aside; "
                       "progress is not saved until the next start");
            m_savesBlocked = true;
        }
    }

    if (winner) {
        progress = std::move(found);
        checkAppVersion();
        if (candidates[*winner].path != path && !m_savesBlocked) {
            RestoreSaveFile(candidates[*winner].path, candidates[*winner].bytes);
        }
    } else {
        if (!damaged.empty()) Log::Warning("No save file passed its check: starting a new record");
        progress = GameProgress{};
        SaveLocal();
    }
    progress.hash.clear();
    ProgressHasLoaded = true;
}

void ProgressManager::RestoreSaveFile(const std::string& foundIn, const std::string& bytes) {
    const std::string path = SavePath();
    FileOps& ops = FileOps::Current();
    if (foundIn == AtomicFile::TempPath(path)) {
        // A write that stopped between its two renames: finishing it is its last step.
        if (int rc = ops.Rename(foundIn, path); rc != 0) {
            Log::Warning("Could not put " + NameOf(foundIn) + " back in place: " + std::strerror(rc));
            return;
        }
        if (int rc = ops.FsyncFolder(FolderOf(path)); rc != 0) {
            Log::Warning("Could not sync the folder of " + NameOf(path) + ": " + std::strerror(rc));
        }
        return;
    }
    std::string error;
    if (!AtomicFile::Write(path, bytes, &error)) {
        Log::Warning("Could not put " + NameOf(foundIn) + " back in place: " + error);
    }
}

bool ProgressManager::verifySaveIntegrity() {
    const std::string kept = progress.hash;
    progress.hash.clear();
    if (Encryption::EncryptSHA512String(RecordText::Write(progress) + progress.googlePlayUserId) == kept) return true;
    if (progress.saveVersion == saveVersion) return false;
    if (progress.saveVersion == 1) {
        // The earlier release took its digest over a record without appVersion.
        const GameProgressV1 earlier = progress.V1copy();
        return Encryption::EncryptSHA512String(RecordText::Write(earlier) + earlier.googlePlayUserId) == kept;
    }
    return true;
}

void ProgressManager::checkAppVersion() {
    if (progress.appVersion != runningAppVersion) resetMissions();
}

void ProgressManager::appVersionChanged() { resetMissions(); }

void ProgressManager::resetMissions() {
    progress.Mission1 = -1;
    progress.Mission2 = -1;
    progress.Mission3 = -1;
    progress.Mission1Completed = 0;
    progress.Mission2Completed = 0;
    progress.Mission3Completed = 0;
    progress.Mission1Progress = 0;
    progress.Mission2Progress = 0;
    progress.Mission3Progress = 0;
    progress.Mission1Redeemed = 0;
    progress.Mission2Redeemed = 0;
    progress.Mission3Redeemed = 0;
    progress.Mission1Name.clear();
    progress.Mission2Name.clear();
    progress.Mission3Name.clear();
}

}  // namespace tw
