/*
 * Maps controller buttons to gestures and keys, and keeps the SDL handles of connected
 * controllers. After Start(), device and button events arrive through HandleEvent(), which opens
 * or closes handles or passes the button's action on. The handles are owned here, by joystick
 * instance id, and closed in the destructor.
 */
#include "engine/GameController.h"

#include <SDL.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tw {

GameControllers::Action GameControllers::ActionFor(int button) {
    using Gesture = DesktopGestureKeys::Gesture;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return {Gesture::Tap, std::nullopt};
        case SDL_CONTROLLER_BUTTON_Y:
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return {Gesture::SwipeUp, std::nullopt};
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {Gesture::SwipeDown, std::nullopt};
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: return {std::nullopt, KeyCode::Escape};
        default: return {};
    }
}

GameControllers::~GameControllers() {
    // Handles are closed before the subsystem that they belong to is shut down, and that only if
    // Start() succeeded.
    for (auto& [id, controller] : m_open) SDL_GameControllerClose(controller);
    m_open.clear();
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::Start() {
    // A repeated call does nothing, so the single SDL_QuitSubSystem() in the destructor matches a
    // single init.
    if (m_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        return false;
    }
    m_started = true;
    return true;
}

void GameControllers::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL reports a controller that was plugged in before the subsystem started twice at most; one
    // handle each is enough.
    if (m_open.count(id)) {
        // SDL counts opens of the same controller, so this drops just the extra reference and the
        // stored handle stays valid.
        SDL_GameControllerClose(controller);
        return;
    }
    m_open[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void GameControllers::Close(std::int32_t instanceId) {
    auto it = m_open.find(instanceId);
    if (it == m_open.end()) return;
    SDL_GameControllerClose(it->second);
    m_open.erase(it);
    Log::Info("game controller disconnected");
}

bool GameControllers::HandleEvent(const SDL_Event& event, DesktopGestureKeys& gestures) {
    switch (event.type) {
        // SDL gives a device index when a controller is added but an instance id when one is
        // removed, which is why Open() and Close() take different numbers.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const Action action = ActionFor(event.cbutton.button);
            // With no engine there is nothing to receive input, yet the event still counts as
            // handled.
            if (!Engine::HasCurrent()) return true;
            // Keys follow both press and release, while gestures play on the press alone. Start
            // sends Escape down and later up; A plays one tap and its release does nothing.
            if (action.key) Input::QueueKey(*action.key, down);
            if (action.gesture && down) gestures.Play(*action.gesture);
            return true;
        }
        default: return false;
    }
}

}  // namespace tw
