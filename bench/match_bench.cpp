// What a match costs: one frame of a running match played by the bot, headless without drawing and
// drawn in software at 1080 x 1920, each also as a share of a 60 Hz frame; the floor of that drawing
// (the same frame's pictures, already at their drawn size, blitted unscaled); and a whole bot match of
// 1,000 steps from the scene load to the game-over menu.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include <SDL.h>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/RenderContext.h"
#include "engine/Renderer.h"
#include "engine/ScaledPictureCache.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "run/AutoPlayer.h"
#include "run/GameManager.h"
#include "run/PlayerController.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"

namespace {

using namespace tw;

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr double kFrameBudget = 1.0 / 60.0;
/// Frames of a match before the measured ones: the opening is laid and the bot is moving.
constexpr int kWarmFrames = 180;
/// Enough frames for any match to end and the next to be under way.
constexpr int kMaxCatchUpFrames = 60 * 60;

/// The engine as `--autoplay` starts it: long-lived objects, the bot, then the "Game" scene.
AutoPlayer& OpenBotMatch() {
    EventSystem::Reset();
    Random::Seed(12345);
    RegisterScenes();
    BuildPersistentObjects(SceneManager::PersistentScene());
    AutoPlayer& bot = SceneManager::PersistentScene().Create("AutoPlayer").AddComponent<AutoPlayer>();
    SceneManager::LoadScene("Game");
    return bot;
}

/// A match is under way: the player obeys input (not dead, not between matches).
bool MatchRunning() {
    if (!GameManager::instance) return false;
    GameObject* player = GameObject::Find("Player");
    PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    return controller && controller->ControlActive;
}

/// One frame of a running match. With the argument 1 the frame is drawn at 1080 x 1920 in software.
/// The bot makes no errors; frames in which a match has ended (the death fall, the menu, the next
/// scene load) are stepped but not measured.
void BM_MatchFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    std::unique_ptr<Renderer> renderer = bench::OffscreenOrSkip(state, kScreenWidth, kScreenHeight);
    if (!renderer) return;
    {
        Engine engine(Engine::Options{.headless = true});
        if (draw) renderer->Install(engine);
        OpenBotMatch();
        engine.RunFrames(kWarmFrames);
        double shares = 0.0;
        for (auto _ : state) {
            for (int i = 0; i < kMaxCatchUpFrames && !MatchRunning(); ++i) engine.RunFrame();
            if (!MatchRunning()) {
                state.SkipWithError("no match is running");
                break;
            }
            const auto start = std::chrono::steady_clock::now();
            engine.RunFrame();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            const double seconds = spent.count();
            state.SetIterationTime(seconds);
            shares += seconds / kFrameBudget;
        }
        state.counters["share_of_60Hz_frame"] =
            benchmark::Counter(shares, benchmark::Counter::kAvgIterations);
        if (draw) state.counters["picture_cache_MB"] = renderer->context().cachedPictureBytes() / (1024.0 * 1024.0);
    }
    renderer.reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
BENCHMARK(BM_MatchFrame)->Arg(0)->Arg(1)->ArgName("drawn")->UseManualTime()->Unit(benchmark::kMillisecond);

/// The floor of BM_MatchFrame/drawn:1 with SDL's blitters: the pictures of the same running match's
/// frames, each already made at its drawn size in the screen's format, blitted unscaled in order onto a
/// cleared 1080 x 1920 screen (opaque ones without blending). Only the blits are timed.
void BM_MatchFrameFloor(benchmark::State& state) {
    using Key = ScaledPictureCache::Key;
    std::unique_ptr<Renderer> renderer = bench::OffscreenOrSkip(state, kScreenWidth, kScreenHeight);
    if (!renderer) return;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    std::unordered_map<Key, ScaledPictureCache::Picture, ScaledPictureCache::KeyHash> made;
    double pictures = 0.0;
    {
        Engine engine(Engine::Options{.headless = true});
        renderer->Install(engine);
        OpenBotMatch();
        engine.RunFrames(kWarmFrames);
        for (auto _ : state) {
            for (int i = 0; i < kMaxCatchUpFrames && !MatchRunning(); ++i) engine.RunFrame();
            if (!MatchRunning()) {
                state.SkipWithError("no match is running");
                break;
            }
            engine.RunFrame();
            const auto placed = renderer->context().LastFramePictures();
            for (const RenderContext::PlacedPicture& p : placed) {
                if (made.count(p.key)) continue;
                made[p.key] = ScaledPictureCache::MakePart(*p.bitmap, p.key, -(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
            }
            const auto start = std::chrono::steady_clock::now();
            SDL_FillRect(screen, nullptr, 0xFF000000u);
            for (const RenderContext::PlacedPicture& p : placed) {
                const ScaledPictureCache::Picture& picture = made[p.key];
                if (!picture.surface) continue;
                SDL_SetSurfaceAlphaMod(picture.surface, p.alpha);
                SDL_SetSurfaceBlendMode(picture.surface,
                                        picture.opaque && p.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_Rect to{p.left + picture.offsetX, p.top + picture.offsetY, 0, 0};
                SDL_BlitSurface(picture.surface, nullptr, screen, &to);
            }
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            pictures += static_cast<double>(placed.size());
        }
    }
    state.counters["pictures"] = benchmark::Counter(pictures, benchmark::Counter::kAvgIterations);
    for (auto& [key, picture] : made) SDL_FreeSurface(picture.surface);
    SDL_FreeSurface(screen);
    renderer.reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
BENCHMARK(BM_MatchFrameFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A faultless bot match that fails on purpose after 1,000 steps, from the scene load to the
/// game-over menu, headless without drawing (wall time).
void BM_BotMatch1000Steps(benchmark::State& state) {
    constexpr int kSteps = 1000;
    // Far more frames than 1,000 moves take; a match that stalls is an error, not a hang.
    constexpr int kMaxFrames = kSteps * 4 * 60;
    int score = 0;
    int frames = 0;
    for (auto _ : state) {
        Engine engine(Engine::Options{.headless = true});
        Screen::SetSize(kScreenWidth, kScreenHeight);
        AutoPlayer& bot = OpenBotMatch();
        bot.maxSteps = kSteps;
        bot.maxMatches = 1;
        bot.onMatchOver = [&](const GameManager& match) { score = match.score; };
        frames = 0;
        while (!engine.quitRequested() && frames < kMaxFrames) {
            engine.RunFrame();
            ++frames;
        }
        if (!engine.quitRequested()) {
            state.SkipWithError("the match did not reach the game-over menu");
            break;
        }
    }
    state.counters["steps"] = score;
    state.counters["frames"] = frames;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
BENCHMARK(BM_BotMatch1000Steps)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

#ifndef TW_BENCH_ALL
int main(int argc, char** argv) {
    return tw::bench::RunBenchmarks(argc, argv, "match_bench",
                                    [] { tw::AudioBackend::InstallDefault(true); });
}
#endif
