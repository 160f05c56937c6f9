// What a launch costs: from the start of the engine to the first frame of the main menu's home page,
// headless (no drawing), on the virtual clock. Split into the start-up's own work (sign-in, the save
// file's load, the six language files, the album's build when the album exists; in wall time) and the
// curtain's designed time (the covering animation and the hold, in virtual seconds, which a player
// sits through whatever the machine), plus the wall time the curtain's frames cost (the main menu's
// build among them). Each launch starts from an empty picture cache, as a new process does, on the
// save file the first launch wrote.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>

#include "content/ArtCache.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Time.h"
#include "frontend/SceneLoader.h"
#include "save/ProgressManager.h"
#include "services/PlayGamesScript.h"
#include "scenes/SceneList.h"
#include "words/LocalizationManager.h"

namespace {

using namespace tw;
using Clock = std::chrono::steady_clock;

/// A launch that never reaches the menu is a failure, not a slow launch.
constexpr int kMaxFrames = 60 * 60;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// Wall time spent in the builders of "Loading" and "MainMenu" during the current launch. The menu
/// is built behind the curtain, at the end of the frame in which the languages turn ready, so it is
/// told apart here.
double g_loadingBuildMs = 0.0;
double g_menuBuildMs = 0.0;

/// Wraps the registered builder of `name` so that its time adds to `spent`.
void TimeBuild(const char* name, double& spent) {
    const SceneRegistry::Builder* found = SceneRegistry::Find(name);
    if (!found) return;
    SceneRegistry::Builder build = *found;
    SceneRegistry::Register(name, [build, &spent](Scene& scene) {
        const Clock::time_point start = Clock::now();
        build(scene);
        spent += Ms(Clock::now() - start);
    });
}

bool SignedIn() {
    return PlayGamesScript::instance && PlayGamesScript::instance->LoggingFinished &&
           ProgressManager::Instance().ProgressHasLoaded;
}

bool Ready() { return LocalizationManager::instance && LocalizationManager::instance->getReady(); }

bool InMenu() { return SceneManager::ActiveSceneName() == "MainMenu"; }

void BM_LaunchToMenu(benchmark::State& state) {
    double workMs = 0.0, firstFrameMs = 0.0, signInMs = 0.0, curtainCpuMs = 0.0, curtainSeconds = 0.0,
           menuMs = 0.0, loadingMs = 0.0, frames = 0.0;
    for (auto _ : state) {
        ArtCache::Shared().Clear();
        ProgressManager::ResetInstance();
        Prefs::Reload();
        EventSystem::Reset();
        Random::Seed(12345);

        const Clock::time_point start = Clock::now();
        Engine engine(Engine::Options{.headless = true});
        RegisterScenes();
        if (!SceneRegistry::Has("MainMenu")) {
            state.SkipWithError("no main menu is registered");
            return;
        }
        TimeBuild("Loading", g_loadingBuildMs);
        TimeBuild("MainMenu", g_menuBuildMs);
        g_loadingBuildMs = g_menuBuildMs = 0.0;
        SceneManager::LoadScene("Loading");

        // The first frame builds and wakes the long-lived objects (roster, sounds) and the loading screen.
        engine.RunFrame();
        int frame = 1;
        const Clock::time_point firstFrame = Clock::now();
        for (; frame < kMaxFrames && !SignedIn(); ++frame) engine.RunFrame();
        const Clock::time_point signedIn = Clock::now();
        for (; frame < kMaxFrames && !Ready(); ++frame) engine.RunFrame();
        const Clock::time_point ready = Clock::now();
        const double readyAt = Time::realtimeAsDouble();
        for (; frame < kMaxFrames && !InMenu(); ++frame) engine.RunFrame();
        // The menu's first frame.
        engine.RunFrame();
        ++frame;
        const Clock::time_point shown = Clock::now();
        if (!InMenu()) {
            state.SkipWithError("the launch never reached the main menu");
            return;
        }
        workMs += Ms(ready - start) - g_menuBuildMs;
        firstFrameMs += Ms(firstFrame - start);
        signInMs += Ms(signedIn - firstFrame);
        curtainCpuMs += Ms(shown - ready) + g_menuBuildMs;
        menuMs += g_menuBuildMs;
        loadingMs += g_loadingBuildMs;
        curtainSeconds += Time::realtimeAsDouble() - readyAt;
        frames += frame;
        // Timed by hand: tearing the engine down is not part of the launch.
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["startup_work_ms"] = workMs / n;
    // The offline sign-in answers at once, so the load and the language files fall in the first frame.
    state.counters["of_which_first_frame_ms"] = firstFrameMs / n;
    state.counters["of_which_loading_build_ms"] = loadingMs / n;
    state.counters["of_which_signin_load_ms"] = signInMs / n;
    state.counters["of_which_languages_ms"] = (workMs - firstFrameMs - signInMs) / n;
    state.counters["curtain_designed_s"] = curtainSeconds / n;
    state.counters["curtain_frames_cpu_ms"] = curtainCpuMs / n;
    state.counters["of_which_menu_build_ms"] = menuMs / n;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_LaunchToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

#ifndef TW_BENCH_ALL
int main(int argc, char** argv) {
    return tw::bench::RunBenchmarks(argc, argv, "startup_bench", [] {
        AudioBackend::InstallDefault(true);
    });
}
#endif
