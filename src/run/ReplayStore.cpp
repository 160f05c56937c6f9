/*
 * Keeps the best replay of each board as a file in the data folder and starts its playback. A
 * match setup decides the file name, so offering, loading and watching with equal setups meet at
 * the same path. Offering loads the kept replay first and writes only when the new score is
 * higher; watching loads it, hands it to the playback and changes to the game scene.
 */
#include "run/ReplayStore.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "frontend/SceneLoader.h"
#include "run/MatchReplay.h"

namespace tw {
namespace {

constexpr std::size_t kDailyKept = 14;
constexpr const char* kDailyPrefix = "best-daily-";

/// Only the newest days' files stay: the names sort by date.
void TrimDailies() {
    std::error_code code;
    std::vector<std::string> dailies;
    for (const auto& entry : std::filesystem::directory_iterator(ReplayStore::Folder(), code)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kDailyPrefix, 0) == 0 && name.size() == 26 && name.ends_with(".twr")) dailies.push_back(name);
    }
    if (dailies.size() <= kDailyKept) return;
    std::sort(dailies.begin(), dailies.end());
    for (std::size_t i = 0; i + kDailyKept < dailies.size(); ++i) {
        const std::string path = ReplayStore::Folder() + "/" + dailies[i];
        for (const std::string& file : {path, AtomicFile::TempPath(path), AtomicFile::BackupPath(path)})
            std::filesystem::remove(file, code);
    }
}

}  // namespace

std::string ReplayStore::Folder() { return Platform::DataFolder() + "/replays"; }

// Daily matches get a board per date; each other mode has a single one.
std::string ReplayStore::BoardName(const MatchSetup& setup) {
    std::string name(ModeName(setup.mode));
    if (setup.mode == MatchMode::Daily) name += "-" + setup.date;
    return name;
}

std::string ReplayStore::BestPath(const MatchSetup& setup) { return Folder() + "/best-" + BoardName(setup) + ".twr"; }

std::optional<Replay> ReplayStore::LoadBest(const MatchSetup& setup) {
    const std::string path = BestPath(setup);
    std::error_code code;
    // The backup and temporary copies count too, so a missing main file alone does not mean there
    // is no best.
    if (!std::filesystem::exists(path, code) && !std::filesystem::exists(AtomicFile::BackupPath(path), code) &&
        !std::filesystem::exists(AtomicFile::TempPath(path), code))
        return std::nullopt;
    std::optional<Replay> best;
    // `best` is filled only by bytes that decode in full; otherwise it stays empty and the reason
    // goes to `problem`.
    AtomicFile::LoadBest(path, [&](std::string_view bytes, std::string& problem) {
        ReplayFormat::Decoded decoded = ReplayFormat::Decode(bytes);
        if (!decoded.replay) {
            problem = decoded.error;
            return false;
        }
        best = std::move(decoded.replay);
        return true;
    });
    return best;
}

// The replay must already pass the format's check, since Encode does not run it.
bool ReplayStore::Offer(const Replay& replay) {
    const MatchSetup& setup = replay.header.setup;
    // An equal score keeps the older replay. A kept file that cannot be decoded counts as none and
    // gets replaced.
    if (const std::optional<Replay> kept = LoadBest(setup); kept && kept->result.score >= replay.result.score)
        return false;
    std::error_code code;
    std::filesystem::create_directories(Folder(), code);
    std::string error;
    if (!AtomicFile::Write(BestPath(setup), ReplayFormat::Encode(replay), &error)) {
        Log::Warning("ReplayStore: cannot keep the best replay: " + error);
        return false;
    }
    if (setup.mode == MatchMode::Daily) TrimDailies();
    return true;
}

bool ReplayStore::Watch(const MatchSetup& setup) {
    std::optional<Replay> best = LoadBest(setup);
    if (!best) return false;
    // Moved into shared ownership, so the replay can outlive this call.
    MatchReplay::Play(std::make_shared<const Replay>(std::move(*best)), MatchReplay::Playback::Watch);
    SceneLoader::Change("Game");
    return true;
}

}  // namespace tw
