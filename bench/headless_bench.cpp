// What the bot's long headless runs cost, as the executable runs them: `--headless --autoplay
// --frames 3600` (a minute of play) against `--headless --frames 1` (the launch alone), wall time of
// the whole process. Nothing is drawn in either, so the minute of play should cost little beyond the
// launch.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/AudioBackend.h"

namespace {

/// One run of the game with `options`, in a fresh data folder, its output thrown away; false when it failed.
bool RunGame(const std::string& options) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tw_headless_bench_data";
    std::filesystem::remove_all(data);
    const std::string command =
        std::string("'") + TW_GAME_EXECUTABLE + "' --data-dir '" + data.string() + "' " + options + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::remove_all(data);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessRun(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::string options =
        "--headless --frames " + std::to_string(frames) + (frames > 1 ? " --autoplay" : "");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!RunGame(options)) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_HeadlessRun)
    ->Arg(1)
    ->Arg(3600)
    ->ArgName("frames")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef TW_BENCH_ALL
int main(int argc, char** argv) {
    return tw::bench::RunBenchmarks(argc, argv, "headless_bench", [] { tw::AudioBackend::InstallDefault(true); });
}
#endif
