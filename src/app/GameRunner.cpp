#include "app/GameRunner.h"

#include <malloc.h>

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/QuitSignals.h"
#include "app/VerifyRun.h"
#include "content/ArtCache.h"
#include "content/Assets.h"
#include "content/DiskCache.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Window.h"
#include "progression/PlayDay.h"
#include "run/AutoPlayer.h"
#include "run/MatchSetup.h"
#include "run/MatchReplay.h"
#include "scenes/PersistentObjects.h"
#include "services/BoardSetup.h"
#include "scenes/SceneList.h"

namespace tw {
namespace {

/// The bot goes beside the long-lived objects, so it outlasts every match it plays.
void AddAutoPlayer(const CommandLine& options) {
    GameObject& bot = SceneManager::PersistentScene().Create("AutoPlayer");
    auto& player = bot.AddComponent<AutoPlayer>();
    player.errorRate = static_cast<float>(options.autoplayErrors);
    player.moveDelay = static_cast<float>(options.autoplayDelay);
    // A recording of the bot is one match: the run ends with its replay written.
    if (!options.recordRun.empty()) player.maxMatches = 1;
}

/// `--watch-run FILE`: the first match is that replay. False (and a message) when it cannot be read.
bool PrepareWatch(const CommandLine& options) {
    if (options.watchRun.empty()) return true;
    std::string error;
    std::optional<std::string> bytes = ReadReplayFile(options.watchRun, error);
    ReplayFormat::Decoded decoded;
    if (bytes) decoded = ReplayFormat::Decode(*bytes);
    if (!bytes || !decoded.replay) {
        std::fprintf(stderr, "tarnwhistle: cannot watch %s: %s\n", options.watchRun.c_str(),
                     bytes ? decoded.error.c_str() : error.c_str());
        return false;
    }
    MatchReplay::Play(std::make_shared<const Replay>(std::move(*decoded.replay)), MatchReplay::Playback::Watch);
    return true;
}

/// Loads the first scene. Starting elsewhere than "Loading" still builds the long-lived objects
/// first, as a launch does. The bot starts straight in a match unless told otherwise.
bool OpenFirstScene(const CommandLine& options) {
    if (!options.date.empty()) PlayDay::SetDay(PlayDay::Parse(options.date));
    if (auto mode = ParseMode(options.mode)) {
        MatchSetup::Next().mode = *mode;
        MatchSetup::Next().date = *mode == MatchMode::Daily ? options.date : std::string();
    }
    std::string scene = options.scene;
    if (scene.empty()) scene = options.autoplay || !options.watchRun.empty() ? "Game" : StartSceneName();
    if (scene != "Loading") BuildPersistentObjects(SceneManager::PersistentScene());
    if (options.autoplay) AddAutoPlayer(options);
    if (SceneManager::LoadScene(scene)) return true;
    std::fprintf(stderr, "tarnwhistle: unknown scene \"%s\"\n", scene.c_str());
    return false;
}

bool FramesDone(const CommandLine& options, int frames) {
    return options.frames && frames >= *options.frames;
}

/// Writes the last frame when the command line asked for it; false when it could not be written.
bool WriteScreenshot(const CommandLine& options, Renderer& renderer) {
    if (options.screenshot.empty()) return true;
    if (!renderer.SavePng(options.screenshot)) {
        std::fprintf(stderr, "tarnwhistle: cannot write the screenshot %s\n", options.screenshot.c_str());
        return false;
    }
    Log::Info("wrote the screenshot " + options.screenshot);
    return true;
}

/// No display needed, on the virtual clock. Only a screenshot is drawn (in software, into memory): the
/// last frame, and nothing before it.
int RunHeadless(const CommandLine& options) {
    std::string error;
    // Made before the scenes so that they see the simulated screen's size.
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(options.width, options.height, &error);
    if (!renderer) {
        std::fprintf(stderr, "tarnwhistle: %s\n", error.c_str());
        return 1;
    }
    AudioBackend::InstallDefault(true);
    Engine engine(Engine::Options{.headless = true});
    RegisterScenes();
    if (!OpenFirstScene(options)) return 2;
    const bool shoot = !options.screenshot.empty();
    int frames = 0;
    bool lastDrawn = false;
    while (!FramesDone(options, frames) && !engine.quitRequested() && !Platform::QuitRequested()) {
        // The frame the screenshot shows is drawn in its place in the frame's order, like any other.
        lastDrawn = shoot && options.frames && frames + 1 == *options.frames;
        if (lastDrawn) renderer->Install(engine);
        engine.RunFrame();
        ++frames;
    }
    if (const int signal = QuitSignals::Received(); signal != 0) {
        // Ended from outside, as a window close ends a windowed run: save as on losing focus.
        Log::Info(std::string("asked to quit (") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + "): saving");
        engine.SetApplicationFocus(false);
    }
    if (!shoot) return 0;
    // A run that ended by itself (or after no frame): its state as it ended.
    if (!lastDrawn) renderer->RenderFrame();
    return WriteScreenshot(options, *renderer) ? 0 : 1;
}

/// Whether the window's renderer waits for the display's refresh when it presents a frame.
bool PresentsWithVsync(const Window& window) {
    SDL_RendererInfo info;
    SDL_Renderer* renderer = SDL_GetRenderer(window.sdlWindow());
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

/// The refresh rate of the display the window is on; 0 when the display does not say.
int DisplayRefreshRate(const Window& window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window.sdlWindow());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

/// The command line's choice, else the environment's (TARNWHISTLE_RENDERER), else auto.
Renderer::Choice ChooseRenderer(const CommandLine& options) {
    if (auto choice = Renderer::ChoiceFromText(options.renderer)) return *choice;
    const char* env = std::getenv("TARNWHISTLE_RENDERER");
    if (!env || !*env) return Renderer::Choice::Auto;
    if (auto choice = Renderer::ChoiceFromText(env)) return *choice;
    Log::Warning(std::string("TARNWHISTLE_RENDERER=") + env + " is not auto, software or accelerated; using auto");
    return Renderer::Choice::Auto;
}

/// Allocations from this size up (a picture of 256 x 128 pixels) are mapped on their own.
constexpr int kOwnPagesFromBytes = 128 * 1024;

/// The process's own high-water mark: unlike a parent's wait4 figure, it does not count what a large
/// parent held when it started us.
void LogPeakMemory() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
    std::fclose(status);
    if (kilobytes < 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "peak memory %.1f MB", kilobytes / 1024.0);
    Log::Info(text);
}

double Seconds(Uint64 counter) { return double(counter) / double(SDL_GetPerformanceFrequency()); }

/// The desktop loop: the window pumps events into the engine's input; frames follow the display's
/// refresh when vsync works, and are capped (FramePacer) either way.
int RunWindowed(const CommandLine& options) {
    // Pictures come and go with the screens: each one big enough gets pages of its own, given back to the
    // system when it goes, instead of a place in a heap that keeps growing around the ones still kept.
    // A fixed threshold also stops malloc from raising it after the first big picture is freed.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
    std::string error;
    std::unique_ptr<Window> window = Window::Open({.screenWidth = options.width, .screenHeight = options.height}, &error);
    if (!window) {
        std::fprintf(stderr, "tarnwhistle: %s; try --headless\n", error.c_str());
        return 1;
    }
    if (window->screenWidth() != options.width || window->screenHeight() != options.height) {
        std::fprintf(stderr, "tarnwhistle: --size %dx%d does not fit on the screen; the window opens at %dx%d\n",
                     options.width, options.height, window->screenWidth(), window->screenHeight());
    } else if (window->windowSize().x < options.width) {
        std::fprintf(stderr, "tarnwhistle: --size %dx%d does not fit on the screen; the window opens at %.0fx%.0f\n",
                     options.width, options.height, window->windowSize().x, window->windowSize().y);
    }
    std::unique_ptr<Renderer> renderer = Renderer::CreateForWindow(*window, ChooseRenderer(options), &error);
    if (!renderer) {
        std::fprintf(stderr, "tarnwhistle: %s\n", error.c_str());
        return 1;
    }

    AudioBackend::InstallDefault(false);
    // A panel still being drawn shows a frame or two late rather than holding up the frame.
    ArtCache::Shared().SetWaitsForLatePictures(false);
    int code = 0;
    {
        Engine engine(Engine::Options{.headless = false});
        renderer->Install(engine);
        RegisterScenes();
        if (!OpenFirstScene(options)) code = 2;
        const bool vsync = PresentsWithVsync(*window);
        Log::Info(vsync ? "frames follow the display's refresh (vsync)" : "no vsync: frames capped at the target rate");
        FramePacer pacer;
        const Uint64 started = SDL_GetPerformanceCounter();
        int frames = 0;
        std::string shownScene;
        while (code == 0 && !FramesDone(options, frames) && !engine.quitRequested() && !Platform::QuitRequested()) {
            window->PumpEvents();
            engine.RunFrame();
            ++frames;
            // One line per scene change: a person (or a script driving the window) sees where the game is.
            if (SceneManager::ActiveSceneName() != shownScene) {
                shownScene = SceneManager::ActiveSceneName();
                Log::Info("scene " + shownScene);
            }
            // Read each frame: the display may change (the window moved), the game sets its rate on start.
            pacer.SetRate(FramePacer::RateFor(vsync, DisplayRefreshRate(*window), Platform::TargetFrameRate()));
            const double wait = pacer.FrameEnded(Seconds(SDL_GetPerformanceCounter()));
            if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
        const double ran = Seconds(SDL_GetPerformanceCounter() - started);
        char summary[128];
        std::snprintf(summary, sizeof summary, "%d frames in %.1f s (%.1f per second), %llu drawn", frames, ran,
                      ran > 0.0 ? frames / ran : 0.0,
                      static_cast<unsigned long long>(renderer->context().framesDrawn()));
        Log::Info(summary);
        if (code == 0 && !WriteScreenshot(options, *renderer)) code = 1;
        // Quitting is the last moment the desktop gives us: save as on losing focus.
        engine.SetApplicationFocus(false);
    }
    // The sound device closes first; the renderer's textures go before the window they draw in.
    AudioBackend::Install(nullptr);
    renderer.reset();
    window.reset();
    return code;
}

}  // namespace

int RunGame(const CommandLine& options) {
    QuitSignals::Install();
    if (!PrepareWatch(options)) return 1;
    MatchReplay::SetRecordFile(options.recordRun);
    // Which copy of the assets a run reads: the build's, an installed prefix's, or the override's.
    const std::filesystem::path roster = AssetPath("data/characters.json");
    Log::Info("assets from " + roster.parent_path().parent_path().string());
    // Art and sound an earlier launch of this build drew are read back rather than drawn again.
    if (auto disk = DiskCache::OpenUserCache()) DiskCache::Install(std::move(disk));
    BoardSetup::SetCommandLine(options.boardUrl, options.boardName);
    BoardSetup::StartIfAgreed();
    const int code = options.headless ? RunHeadless(options) : RunWindowed(options);
    BoardSetup::Stop();
    LogPeakMemory();
    return code;
}

}  // namespace tw
