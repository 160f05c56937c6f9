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
/// (Escape). While a menu's focus ring holds the keys (FocusNavigator::ClaimsKeys) the pad and the left
/// stick are the arrow keys, A is Enter and B the back key. The shoulders are Page Up / Page Down, and A
/// is also held as Enter during play, for what is done by holding it. Controllers plugged in or pulled
/// out while the game runs are opened and closed as SDL reports them, so the game itself only ever sees
/// touches and keys.
class GameControllers {
public:
    /// What a controller button does: a gesture, a key, or nothing.
    struct Action {
        std::optional<DesktopGestureKeys::Gesture> gesture;
        std::optional<KeyCode> key;
    };

    /// The use of `button`, an SDL_GameControllerButton value, in a menu or during play.
    static Action ActionFor(int button, bool menu = false);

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
    /// Where the stick keeps the keys it holds, apart from the pad buttons' own.
    static constexpr int kStickSlots = 1000;

    /// A button (or the stick standing in for a pad button, held under `slot`) went down or up.
    void Button(int button, bool down, DesktopGestureKeys& gestures, int slot = -1);
    /// The left stick as the pad: past the threshold presses, back under the release point lets go.
    void Stick(int axis, int value, DesktopGestureKeys& gestures);
    void Close(std::int32_t instanceId);

    bool m_started = false;
    /// The open controllers by SDL's joystick instance id.
    std::unordered_map<std::int32_t, _SDL_GameController*> m_open;
    /// The key each held button queued when it went down, so it is let go even if the mode changed.
    std::unordered_map<int, KeyCode> m_heldKeys;
    /// The pad button the left stick holds on each axis (-1 none).
    int m_stickX = -1;
    int m_stickY = -1;
};

}  // namespace tw
