/*
 * Turns SDL controller events into queued keys and desktop gestures. HandleEvent sends device
 * events to Open and Close and input events to Button and Stick; Stick in turn calls Button as if
 * a pad button had moved. Button asks ActionFor what a press means at that moment and remembers
 * the queued key under a slot, so the later release needs no second look at the mode. Start brings
 * up the SDL subsystem that the destructor shuts down again.
 */
#include "engine/GameController.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/Log.h"

namespace tw {

// In a menu a button yields at most a key; during play it may yield a gesture, a key or, for A,
// both. B shows the difference: Escape in a menu, SwipeDown without a key during play. Unmapped
// buttons give an empty Action, on which Button does nothing.
GameControllers::Action GameControllers::ActionFor(int button, bool menu) {
    using Gesture = DesktopGestureKeys::Gesture;
    if (menu) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_A: return {std::nullopt, KeyCode::Return};
            case SDL_CONTROLLER_BUTTON_B:
            case SDL_CONTROLLER_BUTTON_START:
            case SDL_CONTROLLER_BUTTON_BACK: return {std::nullopt, KeyCode::Escape};
            case SDL_CONTROLLER_BUTTON_DPAD_UP: return {std::nullopt, KeyCode::Up};
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {std::nullopt, KeyCode::Down};
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {std::nullopt, KeyCode::Left};
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {std::nullopt, KeyCode::Right};
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {std::nullopt, KeyCode::PageUp};
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {std::nullopt, KeyCode::PageDown};
            default: return {};
        }
    }
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return {Gesture::Tap, KeyCode::Return};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {std::nullopt, KeyCode::Left};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {std::nullopt, KeyCode::Right};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {std::nullopt, KeyCode::PageUp};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {std::nullopt, KeyCode::PageDown};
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
    // The handles are closed while the subsystem still runs, since quitting it first would leave
    // them invalid.
    for (auto& [id, controller] : m_open) SDL_GameControllerClose(controller);
    m_open.clear();
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::Start() {
    // SDL counts subsystem starts, so a second one here would need a second quit.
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
        // SDL counts the opens of one device, so this gives back only the extra one and the handle
        // in m_open stays usable.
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
        // SDL puts a device index in `which` for an added controller but an instance id for a
        // removed one, hence the different parameters of Open and Close.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, gestures);
            return true;
        case SDL_CONTROLLERAXISMOTION: Stick(event.caxis.axis, event.caxis.value, gestures); return true;
        default: return false;
    }
}

void GameControllers::Button(int button, bool down, DesktopGestureKeys& gestures, int slot) {
    if (!Engine::HasCurrent()) return;
    if (slot < 0) slot = button;
    if (!down) {
        // Example: the pad's up pressed in a menu queues Up. If the menu closes before the
        // release, this still lets go of Up, although ActionFor would by then name only a swipe. A
        // press that queued no key left no entry, and its release ends here.
        auto held = m_heldKeys.find(slot);
        if (held == m_heldKeys.end()) return;
        Input::QueueKey(held->second, false);
        m_heldKeys.erase(held);
        return;
    }
    const Action action = ActionFor(button, FocusNavigator::ClaimsKeys());
    if (action.key) {
        Input::QueueKey(*action.key, true);
        m_heldKeys[slot] = *action.key;
    }
    if (action.gesture) gestures.Play(*action.gesture);
}

void GameControllers::Stick(int axis, int value, DesktopGestureKeys& gestures) {
    // Far enough to be meant; a wide gap before letting go, so a wobbling thumb does not repeat.
    constexpr int kPress = 20000;
    // With the stick at 21000 a direction is pressed, at 12000 it stays held and at 8999 it is let
    // go.
    constexpr int kRelease = 9000;
    int* held = nullptr;
    int negative = 0, positive = 0;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        held = &m_stickX;
        negative = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        positive = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        held = &m_stickY;
        negative = SDL_CONTROLLER_BUTTON_DPAD_UP;  // SDL's y grows downwards
        positive = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    } else {
        return;
    }
    const int want = value <= -kPress ? negative : value >= kPress ? positive : -1;
    // If the value jumps from 25000 to -25000 with nothing reported between, the changed direction
    // releases the right key here, and the left one is pressed below in the same call.
    if (*held >= 0 && (std::abs(value) < kRelease || (want >= 0 && want != *held))) {
        Button(*held, false, gestures, *held + kStickSlots);
        *held = -1;
    }
    if (want >= 0 && *held < 0) {
        *held = want;
        // Held apart from the pad's own button, so pad and stick never let go of each other's key.
        Button(want, true, gestures, want + kStickSlots);
    }
}

}  // namespace tw
