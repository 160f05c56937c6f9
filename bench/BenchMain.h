#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"

namespace tw::bench {

/// The main of every benchmark program: a temporary data folder (so the game's saves stay out of the
/// player's profile), a quiet log, then the benchmarks. `prepare` runs before them and `finish` after;
/// `display`, when given, receives the results instead of the usual console table.
inline int RunBenchmarks(int argc, char** argv, const std::string& name,
                         const std::function<void()>& prepare = {}, const std::function<void()>& finish = {},
                         benchmark::BenchmarkReporter* display = nullptr) {
    std::string pattern = "/tmp/tw_" + name + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    ::setenv("TARNWHISTLE_DATA_DIR", pattern.c_str(), 1);
    Platform::SetDataFolder(pattern);
    Log::SetQuiet(true);
    if (prepare) prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (display)
        benchmark::RunSpecifiedBenchmarks(display);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish) finish();
    std::filesystem::remove_all(pattern);
    return 0;
}

/// The process's peak resident memory so far (VmHWM of /proc/self/status), in kB; 0 when unknown.
inline long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

/// A software renderer drawing offscreen at `width` x `height`; none, with the benchmark skipped, when
/// it cannot be made.
inline std::unique_ptr<Renderer> OffscreenOrSkip(benchmark::State& state, int width, int height) {
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(width, height);
    if (!renderer) state.SkipWithError("no offscreen renderer");
    return renderer;
}

}  // namespace tw::bench
