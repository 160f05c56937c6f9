// The cost of one save as the player feels it: encoding alone, a whole crash-safe save, and a load;
// beside them the floor any save pays, writing and flushing the same bytes to one file and no more.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "save/DataSerializer.h"
#include "save/ProgressManager.h"

namespace {

using tw::GameProgress;
using tw::ProgressManager;

// Order matters: all 24 names are unlocked, but only the first 20 get a games-played count.
const char* const kCharacters[] = {
    "Kuby_Kuby",    "Random_Randy",   "Blue_Bird",     "Star_Stella",  "Pepe_Pranks",   "Cooler_Carlos",
    "Eric_Egg",     "Barry_Balloon",  "Electric_Edison", "Mona_Melon", "Tito_Toast",    "Gina_Ghost",
    "Percy_Pickle", "Dora_Donut",     "Rocky_Rock",    "Lulu_Lemon",   "Sammy_Snail",   "Wendy_Whale",
    "Otto_Owl",     "Fanny_Fries",    "Bobby_Bubble",  "Carla_Cactus", "Nico_Nugget",   "Hugo_Hotdog",
};

// Plain fields and map counts are assigned, while character names and match scores are appended
// after whatever their lists hold.
void FillRealistic(GameProgress& p) {
    p.Coins = 18450;
    p.HighScore = 231;
    p.SelectedCharacter = "Eric_Egg";
    p.Language = "english";
    for (const char* name : kCharacters) p.UnlockedCharacters->push_back(name);
    // Counts rise from 3 for the first name to 3 + 7 x 19 = 136 for the twentieth.
    for (int i = 0; i < 20; ++i) (*p.Stats_CharacterGamesPlayed)[kCharacters[i]] = 3 + 7 * i;
    // The remainder spreads 20 different scores between 40 and 229, below the HighScore of 231: i
    // = 5 gives 40 + 185 = 225, i = 6 wraps to 40 + 32 = 72.
    for (int i = 0; i < 20; ++i) p.lastMatchesScore->push_back(40 + (i * 37) % 190);
    p.Stats_AllTimeCoins = 60210;
    p.Stats_GamesPlayed = 610;
    p.Stats_Steps = 48211;
    p.Stats_Jumps = 15902;
    p.Stats_Crouches = 7310;
    p.Stats_GameTime = 20544;
    p.lastTimeStampGameAd = 1767225600;
    p.MissionToday = 22;
    p.Mission1 = 4;
    p.Mission2 = 9;
    p.Mission3 = 13;
    p.Mission2Progress = 17;
    p.Mission3Name = "Blue Bird";
}

// Works on a record in memory without ProgressManager, so the version fields are set by hand and
// the loop writes no file.
void BM_SerializeWithDigestAndEncryption(benchmark::State& state) {
    GameProgress record;
    FillRealistic(record);
    record.saveVersion = 2;
    record.appVersion = "1.1.0";
    // The lists as a save mirrors them from the map.
    for (const auto& [name, count] : *record.Stats_CharacterGamesPlayed) {
        // Name and count are pushed in the same pass, so entry n of one list belongs to entry n of
        // the other.
        record.Stats_CharacterGamesPlayed_Name->push_back(name);
        record.Stats_CharacterGamesPlayed_Count->push_back(count);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string file = tw::DataSerializer::Serialize(record);
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeWithDigestAndEncryption);

/// A save file's bytes written to a file of their own and flushed to the disk (open, write, fsync,
/// close): what the crash-safe save costs above this is its encoding, its backup and its renames.
void BM_BareWriteAndFlush(benchmark::State& state) {
    // Dropping the instance first makes LoadProgress start from a new manager, not from a record
    // an earlier benchmark left in memory.
    ProgressManager::ResetInstance();
    ProgressManager& manager = ProgressManager::Instance();
    manager.LoadProgress();
    FillRealistic(manager.progress);
    // Encoded once before the loop, so the passes time file work alone.
    const std::string bytes = tw::DataSerializer::Serialize(manager.progress);
    // The file lies in the benchmark's temporary data folder, which RunBenchmarks deletes at the
    // end.
    const std::string path = tw::Platform::DataFolder() + "/bare.dat";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A short write counts as a failure, and fsync runs only after a complete one. The
        // descriptor is closed in either case if it was opened.
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ok && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) {
            state.SkipWithError("the bare write failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareWriteAndFlush);

void BM_SaveProgressCrashSafe(benchmark::State& state) {
    ProgressManager::ResetInstance();
    ProgressManager& manager = ProgressManager::Instance();
    manager.LoadProgress();
    FillRealistic(manager.progress);
    for (auto _ : state) {
        // The step count changes on each pass, so no two passes save the same record.
        ++manager.progress.Stats_Steps;
        if (!manager.SaveProgress(false)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveProgressCrashSafe);

void BM_LoadWithDigestCheck(benchmark::State& state) {
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    FillRealistic(ProgressManager::Instance().progress);
    // Puts a file on disk for the passes below to load.
    ProgressManager::Instance().SaveProgress(false);
    for (auto _ : state) {
        // Without the reset, the pass would reuse the manager already filled in memory; the reset
        // is therefore part of the timed work.
        ProgressManager::ResetInstance();
        ProgressManager::Instance().LoadProgress();
        benchmark::DoNotOptimize(ProgressManager::Instance().progress.Coins);
    }
    // 18450 is the Coins value set by FillRealistic, so the two must change together. The check
    // catches a run that timed loads without getting the saved record back.
    if (ProgressManager::Instance().progress.Coins != 18450) state.SkipWithError("load did not find the record");
}
BENCHMARK(BM_LoadWithDigestCheck);

}  // namespace

#ifndef TW_BENCH_ALL
// There is nothing to prepare. The finish step drops the manager before RunBenchmarks removes the
// data folder.
int main(int argc, char** argv) {
    return tw::bench::RunBenchmarks(argc, argv, "save_bench", {},
                                    [] { ProgressManager::ResetInstance(); });
}
#endif
