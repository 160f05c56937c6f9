#include "app/GameRunner.h"

#include <SDL.h>

#include <cstdio>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"

namespace tw {
namespace {

/// Loads the first scene. Starting elsewhere than "Loading" still builds the long-lived objects
/// first, as a launch does.
bool OpenFirstScene(const CommandLine& options) {
    if (options.scene.empty() || options.scene == "Loading") return SceneManager::LoadScene("Loading");
    BuildPersistentObjects(SceneManager::PersistentScene());
    return SceneManager::LoadScene(options.scene);
}

bool FramesDone(const CommandLine& options, int frames) {
    return options.frames && frames >= *options.frames;
}

int RunHeadless(const CommandLine& options) {
    Engine engine(Engine::Options{.headless = true});
    RegisterScenes();
    if (!OpenFirstScene(options)) {
        std::fprintf(stderr, "tarnwhistle: unknown scene \"%s\"\n", options.scene.c_str());
        return 2;
    }
    int frames = 0;
    while (!FramesDone(options, frames) && !engine.quitRequested() && !Platform::QuitRequested()) {
        engine.RunFrame();
        ++frames;
    }
    return 0;
}

/// A plain window: the desktop loop pumps SDL events, forwards focus changes and paces frames.
int RunWindowed(const CommandLine& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tarnwhistle: cannot open a window (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tarnwhistle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "tarnwhistle: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

    int code = 0;
    {
        Engine engine(Engine::Options{.headless = false});
        engine.SetRenderer([renderer] {
            if (!renderer) return;
            SDL_SetRenderDrawColor(renderer, 24, 28, 48, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        });
        RegisterScenes();
        if (!OpenFirstScene(options)) {
            std::fprintf(stderr, "tarnwhistle: unknown scene \"%s\"\n", options.scene.c_str());
            code = 2;
        }
        int frames = 0;
        while (code == 0 && !FramesDone(options, frames) && !engine.quitRequested() && !Platform::QuitRequested()) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) Platform::Quit();
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine.SetApplicationFocus(false);
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine.SetApplicationFocus(true);
            }
            engine.RunFrame();
            ++frames;
            int rate = Platform::TargetFrameRate() > 0 ? Platform::TargetFrameRate() : 60;
            double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
            double budget = 1.0 / rate;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
        // Quitting is the last moment the desktop gives us: save as on losing focus.
        engine.SetApplicationFocus(false);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace

int RunGame(const CommandLine& options) {
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

}  // namespace tw
