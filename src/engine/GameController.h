#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/DesktopGestureKeys.h"
#include "engine/Input.h"

struct _SDL_GameController;
union SDL_Event;

namespace tw {

/// Game controllers through SDL's controller interface, played the way the desktop gesture keys are:
/// A taps, Y or the pad's up swipes up, B or the pad's down swipes down, Start or Back is the back key
/// (Escape). Controllers plugged in or pulled out while the game runs are opened and closed as SDL
/// reports them, so the game itself only ever sees touches and keys.
class GameControllers {
public:
    /// What a controller button does: a gesture, a key, or nothing.
    struct Action {
        std::optional<DesktopGestureKeys::Gesture> gesture;
        std::optional<KeyCode> key;
    };

    /// The use of `button`, an SDL_GameControllerButton value.
    static Action ActionFor(int button);

    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Starts SDL's controller subsystem; the controllers already plugged in arrive as "added" events.
    /// False (and a logged warning) when it cannot start: the game is then played without them.
    bool Start();

    /// Handles a controller event (added, removed, button): opens or closes the controller, or plays
    /// the button's gesture on `gestures` and queues its key. False for every other event.
    bool HandleEvent(const SDL_Event& event, DesktopGestureKeys& gestures);

    int connectedCount() const { return static_cast<int>(m_open.size()); }

private:
    void Open(int deviceIndex);
    void Close(std::int32_t instanceId);

    bool m_started = false;
    /// The open controllers by SDL's joystick instance id.
    std::unordered_map<std::int32_t, _SDL_GameController*> m_open;
};

}  // namespace tw
