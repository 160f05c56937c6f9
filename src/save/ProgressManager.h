#pragma once
#include <string>
#include <string_view>

#include "save/GameProgress.h"

namespace tw {

/// Owns the one live progress record and its save file "Tarnwhistle.dat" in the data folder: loads
/// and checks it once at start-up, and writes it crash-safe whenever the game asks.
///
/// Callers read and change `ProgressManager::Instance().progress.Coins` (a value, replaced wholesale
/// by a load: never keep a reference to it across LoadProgress) and then call SaveProgress.
///
/// Saves are refused (false, logged once) before the load has finished, so that a default record
/// never replaces the player's file, and for the rest of the run after a load that met save files it
/// could not read, set aside or put back in place, so that those files are never written over.
class ProgressManager {
public:
    static ProgressManager& Instance();
    /// Drops the instance so that the next Instance() starts as a new run would (tests).
    static void ResetInstance();

    GameProgress progress;
    bool ProgressHasLoaded = false;
    /// The running build's version text, stamped into every save; Platform::VersionText() unless a
    /// test plays another build.
    std::string runningAppVersion;

    std::string GetSaveName() const { return saveName; }
    /// Loads the save file once; does nothing when the loaded flag is already set.
    void LoadProgress();
    /// Writes the record now; false when the write failed or saves are refused (the record in memory
    /// and the files then stay as they were; failures are logged once until a save works again).
    /// There is no cloud copy: the flag changes nothing.
    bool SaveProgress(bool saveToCloud);
    /// Replaces the record with a new one and writes it (when saves are allowed).
    bool SaveNewLocalProgress();

    /// Whether this run's progress cannot be saved: the save files could not be read (or set aside, or
    /// put back) at the load and are left untouched until a later start.
    bool savesRefused() const { return m_savesBlocked; }

    /// Whether the last save failed to write (a full disk, a read-only folder); false again once one works.
    bool saveFailing() const { return m_saveFailureLogged; }
    /// Where the damaged save was kept when the load found no good copy and started a new record;
    /// empty otherwise.
    const std::string& damagedKeptAs() const { return m_damagedKeptAs; }

    /// The save file's full path in the current data folder.
    std::string SavePath() const;

private:
    ProgressManager();

    bool SaveLocal();
    std::string GetSerializedSaveData();
    void CharacterStatsToList();
    static void DeserializeData(std::string_view data, GameProgress& gameProgress);
    static void CharacterStatsToDictionary(GameProgress& gameProgress);
    void LoadLocal(bool loadOnlyLocal);
    void ClearFoldersInTheWay(const std::string& path);
    bool verifySaveIntegrity();
    void checkAppVersion();
    void appVersionChanged();
    void resetMissions();

    std::string saveName = "Tarnwhistle.dat";
    int saveVersion = 2;
    bool m_savesBlocked = false;
    bool m_earlyRefusalLogged = false;
    bool m_refusalLogged = false;
    bool m_saveFailureLogged = false;
    std::string m_damagedKeptAs;
};

}  // namespace tw
