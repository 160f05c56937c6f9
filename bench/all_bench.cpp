// Every benchmark of bench/ in one run, then the figures that matter to a player side by side with
// what they may cost:
//   - a match frame, logic alone and drawn in software at 1080 x 1920, as a share of a 60 Hz frame, and
//     the drawn frame against its floor (the same pictures blitted unscaled);
//   - a minute of headless bot play against a headless launch alone;
//   - a save (encode, digest, encrypt, crash-safe write) against the bare write and flush of its bytes;
//   - the launch, from the engine's start to the main menu's first frame;
//   - the game itself, run as a child: its CPU to the first frame from a warm disk cache and from none,
//     and its peak memory headless to the menu and 300 frames on;
//   - the peak memory of the whole run.
// The budgets: the whole frame must fit in 1/60 s, and the logic leaves most of it to the drawing; the
// drawing costs at most half again what SDL's blitters need for its pictures; headless play draws
// nothing, so a minute of it costs at most four launches; a
// save runs on the frame that ends a match, so it fits in one frame; the launch reaches the menu's
// first frame (the menu's build included) within two seconds; the game stays within 256 MB, what a
// low-end phone grants an app.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "ChildRun.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"
#include "save/ProgressManager.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kLogicBudgetMs = kFrameMs * 0.25;
constexpr double kSaveBudgetMs = kFrameMs;
constexpr double kStartupBudgetMs = 2000.0;
constexpr double kMemoryBudgetMb = 256.0;
constexpr double kDrawnToFloorBudget = 1.5;
constexpr double kHeadlessMinuteToLaunchBudget = 4.0;
// The launch's own budgets, measured on the game itself in a child process: peak memory headless to the
// menu and 300 frames on, and the CPU (every thread) of a launch to its first frame, from a warm disk
// cache and from none (the figure before the cache, which a first launch must not exceed).
constexpr double kHeadlessMenuPeakBudgetMb = 80.0;
constexpr double kWarmFirstFrameCpuBudgetS = 0.2;
constexpr double kColdFirstFrameCpuBudgetS = 0.67;
constexpr int kFramesPastMenu = 300;

struct Result {
    double ms = 0.0;
    std::map<std::string, double> counters;
};

/// Shows the usual console table while keeping each benchmark's figure: the median of repeated runs,
/// else the single run.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (!median && m_results.count(name)) continue;  // the first repetition stands until the median
            Result result;
            result.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            for (const auto& [key, counter] : run.counters) result.counters[key] = counter.value;
            m_results[name] = result;
        }
    }
    std::optional<Result> Find(const std::string& name) const {
        auto it = m_results.find(name);
        if (it == m_results.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, Result> m_results;
};

void Row(const char* what, std::optional<double> measured, const char* unit, std::optional<double> budget,
         const std::string& note = {}) {
    char value[32] = "not run";
    if (measured) std::snprintf(value, sizeof value, "%.3f %s", *measured, unit);
    char limit[32] = "-";
    if (budget) std::snprintf(limit, sizeof limit, "%.1f %s", *budget, unit);
    const char* verdict = !measured || !budget ? "" : (*measured <= *budget ? "within" : "OVER");
    std::printf("| %-44s | %16s | %12s | %-6s | %s\n", what, value, limit, verdict, note.c_str());
}

std::optional<double> Ms(const CollectingReporter& r, const std::string& name) {
    if (auto found = r.Find(name)) return found->ms;
    return std::nullopt;
}

std::optional<double> Ratio(std::optional<double> measured, std::optional<double> floor) {
    if (!measured || !floor || *floor <= 0.0) return std::nullopt;
    return *measured / *floor;
}

std::string ShareOfFrame(std::optional<double> ms) {
    if (!ms) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%% of a 60 Hz frame", 100.0 * *ms / kFrameMs);
    return text;
}

std::optional<double> Figure(const std::optional<tw::bench::ChildCost>& cost, bool memory) {
    if (!cost) return std::nullopt;
    return memory ? cost->peakMb : cost->cpuSeconds;
}

/// Runs the game headless in fresh data and cache folders: once to its first frame with nothing cached
/// (which fills the cache), once more warm, then to the menu and `kFramesPastMenu` frames on.
void LaunchRows(double framesToMenu) {
    char folder[] = "/tmp/tw_launch_XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    const std::string root = folder;
    const std::vector<std::string> env{"TARNWHISTLE_CACHE_DIR=" + root + "/cache"};
    const auto run = [&](int frames) {
        return tw::bench::RunChild(TW_GAME_EXE, {"--headless", "--frames", std::to_string(frames), "--data-dir", root + "/data"}, env);
    };
    const auto cold = run(1);
    // The first run leaves its last pictures unwritten when it quits at once: a run to the menu writes all.
    run(framesToMenu > 0 ? static_cast<int>(framesToMenu) : 200);
    const auto warm = run(1);
    const int frames = static_cast<int>(framesToMenu > 0 ? framesToMenu : 200) + kFramesPastMenu;
    const auto menu = run(frames);
    std::filesystem::remove_all(root);
    Row("CPU to the first frame, warm disk cache", Figure(warm, false), "s", kWarmFirstFrameCpuBudgetS,
        "the game headless, every thread (wait4)");
    Row("CPU to the first frame, nothing cached", Figure(cold, false), "s", kColdFirstFrameCpuBudgetS,
        "a first launch; budget 0.67 s, the figure before the cache");
    Row("peak RSS, headless to the menu + 300 frames", Figure(menu, true), "MB", kHeadlessMenuPeakBudgetMb,
        std::to_string(frames) + " frames, warm cache (the game's own VmHWM)");
    Row("peak RSS, windowed at the menu", std::nullopt, "MB", 140.0, "scripts/bench-window measures it");
}

void PrintTable(const CollectingReporter& r) {
    std::printf("\n| %-44s | %16s | %12s | %-6s | %s\n", "measured", "value", "budget", "", "note");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(18, '-').c_str(),
                std::string(14, '-').c_str(), std::string(8, '-').c_str());
    const auto logic = Ms(r, "BM_MatchFrame/drawn:0");
    const auto drawn = Ms(r, "BM_MatchFrame/drawn:1");
    Row("match frame, logic alone", logic, "ms", kLogicBudgetMs, ShareOfFrame(logic));
    Row("match frame, drawn in software 1080x1920", drawn, "ms", kFrameMs, ShareOfFrame(drawn));
    const auto floor = Ms(r, "BM_MatchFrameFloor");
    Row("  floor: its pictures blitted unscaled", floor, "ms", std::nullopt, "SDL's blitters, same run");
    Row("  drawn / floor", Ratio(drawn, floor), "x", kDrawnToFloorBudget);
    std::optional<double> cacheMb;
    if (auto found = r.Find("BM_MatchFrame/drawn:1"); found && found->counters.count("picture_cache_MB"))
        cacheMb = found->counters.at("picture_cache_MB");
    Row("  pictures kept pre-scaled for it", cacheMb, "MB", std::nullopt, "counted, at most 96 MB");

    const auto launchOnly = Ms(r, "BM_HeadlessRun/frames:1");
    const auto minute = Ms(r, "BM_HeadlessRun/frames:3600");
    Row("--headless --frames 1 (the process)", launchOnly, "ms", std::nullopt, "wall time, median of 3");
    Row("--headless --autoplay --frames 3600", minute, "ms", std::nullopt, "wall time, median of 3");
    Row("  3600 frames / 1 frame", Ratio(minute, launchOnly), "x", kHeadlessMinuteToLaunchBudget);

    const auto encode = Ms(r, "BM_SerializeWithDigestAndEncryption");
    const auto save = Ms(r, "BM_SaveProgressCrashSafe");
    const auto bare = Ms(r, "BM_BareWriteAndFlush");
    Row("save: encode, digest, encrypt", encode, "ms", std::nullopt);
    std::string ratio;
    if (save && bare && *bare > 0.0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f x the bare write and flush", *save / *bare);
        ratio = text;
    }
    Row("save: whole crash-safe save", save, "ms", kSaveBudgetMs, ratio);
    Row("bare write + fsync of the same bytes", bare, "ms", std::nullopt);

    const auto launch = r.Find("BM_LaunchToMenu");
    std::optional<double> work;
    if (launch && launch->counters.count("startup_work_ms")) work = launch->counters.at("startup_work_ms");
    const std::optional<double> launchMs = launch ? std::optional(launch->ms) : std::nullopt;
    Row("start-up to the menu's first frame", launchMs, "ms", kStartupBudgetMs,
        "wall time headless; the curtain's designed 1.35 s not waited out");
    Row("  of which the start-up's own work", work, "ms", std::nullopt, "loading screen, sign-in, save, languages");

    LaunchRows(launch && launch->counters.count("frames") ? launch->counters.at("frames") : 0.0);

    const double peak = tw::bench::PeakMemoryKb() / 1024.0;
    Row("peak memory (VmHWM) of this run", peak > 0 ? std::optional(peak) : std::nullopt, "MB", kMemoryBudgetMb,
        "the highest of every benchmark run above");
    std::printf("| %-44s | %s\n", "windowed: idle menu CPU, match 1080x1920",
                "scripts/bench-window, run by scripts/bench after this table");
}

}  // namespace

int main(int argc, char** argv) {
    CollectingReporter reporter;
    const int code = tw::bench::RunBenchmarks(
        argc, argv, "all_bench", [] { tw::AudioBackend::InstallDefault(true); },
        [&reporter] {
            tw::ProgressManager::ResetInstance();
            PrintTable(reporter);
        },
        &reporter);
    return code;
}
