#pragma once
#include <array>
#include <deque>
#include <optional>

#include "engine/Input.h"
#include "engine/Vector2.h"

namespace tw {

/// Keys that play the game's three gestures for desktop players: by default Space or Right taps, Up or
/// W swipes up, Down or S swipes down; SetKeys changes them.
///
/// A gesture becomes a synthetic touch queued through Input::QueueTouch over a few frames (down, moves
/// or a still hold for a tap, up), so it reaches the same touch recognisers as a finger would. Every
/// gesture takes the same frames. Call Tick() once before each frame.
class DesktopGestureKeys {
public:
    enum class Gesture { Tap, SwipeUp, SwipeDown };

    /// The finger id of the synthetic touches (the mouse is 0, real fingers count up from 1).
    static constexpr int kFingerId = 90;
    /// Presses beyond this many waiting gestures are dropped, so mashing a key does not lag for long.
    static constexpr int kMaxWaiting = 3;

    /// The swipe's length as a fraction of the screen height.
    float swipeLength = 0.2f;
    /// Frames of movement (of holding still, for a tap) between the touch going down and up.
    int swipeMoveFrames = 3;

    /// Two keys per gesture; KeyCode::None leaves a slot empty.
    using KeyPair = std::array<KeyCode, 2>;

    static std::optional<Gesture> GestureFor(KeyCode key);
    /// The keys of a gesture, for every player of gestures in this process.
    static void SetKeys(Gesture gesture, KeyPair keys);
    static KeyPair KeysOf(Gesture gesture);
    static KeyPair DefaultKeys(Gesture gesture);

    /// A key went down: starts its gesture (after those in progress). False for keys without one.
    bool OnKeyDown(KeyCode key);
    void Play(Gesture gesture);
    /// Queues this frame's step of the gesture in progress.
    void Tick();
    bool busy() const { return m_current.has_value() || !m_waiting.empty(); }

private:
    struct Playing {
        Gesture gesture;
        int step = 0;
        Vector2 from;
        Vector2 to;
    };

    std::optional<Playing> m_current;
    std::deque<Gesture> m_waiting;
};

}  // namespace tw
