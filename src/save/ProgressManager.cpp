#include "save/ProgressManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "save/DataSerializer.h"
#include "save/Encryption.h"
#include "save/RecordText.h"

namespace tw {
namespace {

std::unique_ptr<ProgressManager> g_instance;

void ClampInto(int32_t& value, int32_t low, int32_t high) { value = std::clamp(value, low, high); }

/// A record read from disk may hold numbers no play could make (an edit, an older build's wrap): a
/// negative balance or count, a mission flag that is neither 0 nor 1. Each is held to its range here,
/// so that no later sum starts from nonsense; the digest was checked on the bytes as stored.
void ClampToSensibleRanges(GameProgress& record) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (int32_t* count : {&record.Coins, &record.HighScore, &record.Stats_AllTimeCoins, &record.Stats_AllPacksOpened,
                           &record.Stats_GameTime, &record.Stats_GamesPlayed, &record.Stats_MissionsCompleted,
                           &record.Stats_Steps, &record.Stats_Jumps, &record.Stats_Crouches, &record.Stats_StepDeaths,
                           &record.Stats_ObstacleDeaths, &record.Stats_HoleDeaths, &record.Stats_TimeDeaths,
                           &record.lastTimeStampGameAd, &record.lastTimeStampCoins, &record.Mission1Progress,
                           &record.Mission2Progress, &record.Mission3Progress})
        ClampInto(*count, 0, kMax);
    for (int32_t* flag : {&record.MissionRefresh, &record.Mission1Completed, &record.Mission2Completed,
                          &record.Mission3Completed, &record.Mission1Redeemed, &record.Mission2Redeemed,
                          &record.Mission3Redeemed})
        ClampInto(*flag, 0, 1);
    for (int32_t* mission : {&record.Mission1, &record.Mission2, &record.Mission3}) ClampInto(*mission, -1, kMax);
    for (int32_t& score : *record.lastMatchesScore) ClampInto(score, 0, kMax);
    for (auto& [name, count] : *record.Stats_CharacterGamesPlayed) ClampInto(count, 0, kMax);
}

}  // namespace

ProgressManager& ProgressManager::Instance() {
    // The constructor is private, so std::make_unique could not call it. A reference handed out
    // here dangles after ResetInstance.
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

// The old record is gone from memory even when this returns false, because the replacement comes
// before the save is tried.
bool ProgressManager::SaveNewLocalProgress() {
    progress = GameProgress{};
    return SaveProgress(false);
}

bool ProgressManager::SaveLocal() {
    if (m_savesBlocked) {
        if (!m_refusalLogged) {
            Log::Warning("Progress not saved: the save files could not be read, set aside or put back at "
                         "start-up, so they are left alone until the next start");
        }
        m_refusalLogged = true;
        return false;
    }
    // A failed save leaves the record as it was: keep what stamping and mirroring change.
    const int32_t oldVersion = progress.saveVersion;
    const std::string oldAppVersion = progress.appVersion;
    const std::string oldHash = progress.hash;
    const std::string oldUserId = progress.googlePlayUserId;
    // Copies the vectors, not the pointers to them: CharacterStatsToList clears and refills the
    // same vectors in place, so a saved pointer would show the new contents.
    const std::vector<std::string> oldNames = *progress.Stats_CharacterGamesPlayed_Name;
    const std::vector<int32_t> oldCounts = *progress.Stats_CharacterGamesPlayed_Count;
    auto restore = [&] {
        progress.saveVersion = oldVersion;
        progress.appVersion = oldAppVersion;
        progress.hash = oldHash;
        progress.googlePlayUserId = oldUserId;
        *progress.Stats_CharacterGamesPlayed_Name = oldNames;
        *progress.Stats_CharacterGamesPlayed_Count = oldCounts;
    };

    // A full disk fails every save of a match; one line until a save works again is enough.
    auto fail = [&](const std::string& why) {
        restore();
        if (!m_saveFailureLogged) Log::Error("Progress not saved: " + why + "; it is kept in memory and saved when possible");
        m_saveFailureLogged = true;
        return false;
    };
    std::string bytes;
    try {
        // Stamping happens inside this call, so even an encoding failure has changed the record
        // and must go through fail, which restores it.
        bytes = GetSerializedSaveData();
    } catch (const std::exception& e) {
        return fail(std::string("encoding failed (") + e.what() + ")");
    }
    std::string error;
    if (!AtomicFile::Write(SavePath(), bytes, &error)) return fail(error);
    if (m_saveFailureLogged) Log::Info("Progress saved again");
    m_saveFailureLogged = false;
    return true;
}

// Stamps, cleans the id and mirrors the map before encoding, since the encoder sees only what the
// record holds at that moment.
std::string ProgressManager::GetSerializedSaveData() {
    progress.saveVersion = saveVersion;
    progress.appVersion = runningAppVersion;
    // The digest appends the id as it is, the text holds it made valid UTF-8: keep the stored form so
    // that the digest matches when the file is read back.
    progress.googlePlayUserId = RecordText::ValidUtf8(progress.googlePlayUserId);
    CharacterStatsToList();
    return DataSerializer::Serialize(progress);
}

// Clearing first keeps a second save from listing each character twice. Both lists are filled in
// the same pass, so index i in one belongs to index i in the other.
void ProgressManager::CharacterStatsToList() {
    progress.Stats_CharacterGamesPlayed_Name->clear();
    progress.Stats_CharacterGamesPlayed_Count->clear();
    for (const auto& [name, count] : *progress.Stats_CharacterGamesPlayed) {
        progress.Stats_CharacterGamesPlayed_Name->push_back(name);
        progress.Stats_CharacterGamesPlayed_Count->push_back(count);
    }
}

// The target is overwritten before the lists are compared, so after an exception it holds the
// rejected record, not its former one.
void ProgressManager::DeserializeData(std::string_view data, GameProgress& gameProgress) {
    gameProgress = DataSerializer::Deserialize(data);
    CharacterStatsToDictionary(gameProgress);
}

void ProgressManager::CharacterStatsToDictionary(GameProgress& gameProgress) {
    const auto& names = *gameProgress.Stats_CharacterGamesPlayed_Name;
    const auto& counts = *gameProgress.Stats_CharacterGamesPlayed_Count;
    // Without this check a shorter count list would be read past its end. When a name occurs twice
    // the later count wins: names A, A with counts 3, 5 give A = 5.
    if (names.size() != counts.size()) throw SaveDataError("the per-character names and counts differ in length");
    for (std::size_t i = 0; i < names.size(); ++i) (*gameProgress.Stats_CharacterGamesPlayed)[names[i]] = counts[i];
}

void ProgressManager::LoadLocal(bool loadOnlyLocal) {
    const std::string path = SavePath();

    if (!loadOnlyLocal) {
        for (const auto& candidate : AtomicFile::ReadCandidates(path)) {
            try {
                DeserializeData(candidate.bytes, progress);
                return;
            } catch (const std::exception&) {
            }
        }
        return;
    }

    // Copies are checked in load order and the first that passes wins: keep it rather than decode again.
    std::optional<GameProgress> winner;
    const auto passes = [this, &winner](std::string_view bytes, std::string& problem) {
        try {
            DeserializeData(bytes, progress);
            if (verifySaveIntegrity()) {
                if (!winner) winner = progress;
                return true;
            }
            problem = "its digest does not match: it was edited";
        } catch (const std::exception& e) {
            problem = e.what();
        }
        return false;
    };
    ClearFoldersInTheWay(path);
    const AtomicFile::Loaded loaded = AtomicFile::LoadBest(path, passes);
    m_savesBlocked = !loaded.writesAllowed;

    if (loaded.bytes && winner) {
        progress = std::move(*winner);
        ClampToSensibleRanges(progress);
        checkAppVersion();
    } else {
        progress = GameProgress{};
        // Damage with no good copy behind it: the player starts again and is told where the old save is.
        if (!loaded.keptAside.empty()) m_damagedKeptAs = loaded.keptAside.front();
        if (m_savesBlocked) {
            Log::Error("Playing on with a new record; progress is not saved until the next start");
        } else {
            SaveLocal();
        }
    }
    progress.hash.clear();
    ProgressHasLoaded = true;
}

void ProgressManager::ClearFoldersInTheWay(const std::string& path) {
    // A folder where the save, its temporary file or its backup goes makes every save fail, launch
    // after launch: it is no save of ours, so it is set aside like damage (never deleted).
    for (const std::string& file : {path, AtomicFile::TempPath(path), AtomicFile::BackupPath(path)}) {
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) continue;
        if (auto aside = AtomicFile::SetAside(file, path))
            Log::Warning("A folder sat at " + file + "; kept as " + *aside);
        else
            Log::Error("A folder sits at " + file + " and could not be set aside");
    }
}

bool ProgressManager::verifySaveIntegrity() {
    const std::string kept = progress.hash;
    // The digest was taken with an empty hash member, so it is emptied before the text is rebuilt.
    // It stays empty afterwards, also in the winner copied by LoadLocal.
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

// Any difference counts, older or newer: a record from "1.3" loses its missions under "1.2" just
// as the reverse does.
void ProgressManager::checkAppVersion() {
    if (progress.appVersion != runningAppVersion) resetMissions();
}

void ProgressManager::appVersionChanged() { resetMissions(); }

// Changes memory only, so the file keeps the old missions until the next save. MissionToday,
// MissionRefresh and the statistics are left as they are.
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
