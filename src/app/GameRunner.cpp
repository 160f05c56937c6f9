#include "app/GameRunner.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Window.h"
#include "run/AutoPlayer.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"

namespace tw {
namespace {

/// The bot goes beside the long-lived objects, so it outlasts every match it plays.
void AddAutoPlayer(const CommandLine& options) {
    GameObject& bot = SceneManager::PersistentScene().Create("AutoPlayer");
    bot.AddComponent<AutoPlayer>().errorRate = static_cast<float>(options.autoplayErrors);
}

/// Loads the first scene. Starting elsewhere than "Loading" still builds the long-lived objects
/// first, as a launch does. The bot starts straight in a match unless told otherwise.
bool OpenFirstScene(const CommandLine& options) {
    std::string scene = options.scene;
    if (scene.empty()) scene = options.autoplay ? "Game" : StartSceneName();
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

/// No display needed: the software renderer draws into memory, on the virtual clock.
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
    renderer->Install(engine);
    RegisterScenes();
    if (!OpenFirstScene(options)) return 2;
    int frames = 0;
    while (!FramesDone(options, frames) && !engine.quitRequested() && !Platform::QuitRequested()) {
        engine.RunFrame();
        ++frames;
    }
    return WriteScreenshot(options, *renderer) ? 0 : 1;
}

/// The desktop loop: the window pumps events into the engine's input, frames are paced to the target rate.
int RunWindowed(const CommandLine& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open({.screenWidth = options.width, .screenHeight = options.height}, &error);
    if (!window) {
        std::fprintf(stderr, "tarnwhistle: %s; try --headless\n", error.c_str());
        return 1;
    }
    std::unique_ptr<Renderer> renderer = Renderer::CreateForWindow(*window, &error);
    if (!renderer) {
        std::fprintf(stderr, "tarnwhistle: %s\n", error.c_str());
        return 1;
    }

    AudioBackend::InstallDefault(false);
    int code = 0;
    {
        Engine engine(Engine::Options{.headless = false});
        renderer->Install(engine);
        RegisterScenes();
        if (!OpenFirstScene(options)) code = 2;
        int frames = 0;
        while (code == 0 && !FramesDone(options, frames) && !engine.quitRequested() && !Platform::QuitRequested()) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            window->PumpEvents();
            engine.RunFrame();
            ++frames;
            int rate = Platform::TargetFrameRate() > 0 ? Platform::TargetFrameRate() : 60;
            double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
            double budget = 1.0 / rate;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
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
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

}  // namespace tw
