#pragma once
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Vector2.h"

namespace tw {

/// Where a touch is in its life during this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during this frame; positions in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// Keys by SDL keycode value, so the backend passes SDL's codes straight through.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F11 = 0x40000044,
    F12 = 0x40000045,
    PageUp = 0x4000004B,
    PageDown = 0x4000004E,
    Right = 0x4000004F,
    Left = 0x40000050,
    Down = 0x40000051,
    Up = 0x40000052,
};

/// This frame's touches and keys, sampled at the start of the frame from the queue of raw events that
/// the platform backend (or a test) fills.
///
/// Each frame a finger or key changes phase at most once: a press and release queued for the same
/// frame show as pressed in one frame and released in the next, so no tap is lost.
class Input {
public:
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// Held this frame.
    static bool GetKey(KeyCode key);
    /// Went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up this frame.
    static bool GetKeyUp(KeyCode key);

    /// Raw events, seen from the next frame on. Phase Moved or Stationary only moves a touch; a
    /// finger that is not down ignores everything but Began.
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueKey(KeyCode key, bool down);
    /// Typed text (UTF-8) as the platform composed it from keys, seen from the next frame on.
    static void QueueText(const std::string& utf8);
    /// The text typed this frame, for a text field; empty when none was.
    static const std::string& TypedText();
    /// A text field has the keyboard: Space types a space instead of pressing the focused button.
    static void SetTextEntry(bool active);
    static bool textEntry();

    /// A modal screen takes the input: from now on the readers above see no touches and no keys, while
    /// the interface (EventSystem) and the modal screen itself read the raw state below. Captures are
    /// counted: the input comes back once each has been released. A screen holds one through
    /// InputHold, which lets go when its owner goes.
    static void Capture();
    /// Ends a capture from the next frame on (the last one open), so the key that closed the screen is
    /// not seen again by the scene behind it in the same frame.
    static void Release();
    static bool captured();
    /// This frame's touches and keys whether captured or not.
    static const std::vector<Touch>& rawTouches();
    static bool RawKeyDown(KeyCode key);
    /// The keys that went down this frame, captured or not, in the order they came.
    static const std::vector<KeyCode>& RawKeysDown();

    /// A key's name as the preference file keeps it ("Space", "Left", "W"); empty for no key.
    static std::string KeyName(KeyCode key);
    /// The key of a name (any case); KeyCode::None for a name that is no key.
    static KeyCode KeyFromName(const std::string& name);

private:
    friend class Engine;
    friend class InputHold;

    struct RawTouch {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    struct RawKey {
        KeyCode key;
        bool down;
    };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    static Input& Current();
    void TakeCapture();
    void DropCapture();
    /// Frame step 1.
    void Sample();
    void SampleTouches();
    void SampleKeys();

    std::vector<Touch> m_touches;
    std::deque<RawTouch> m_touchQueue;
    std::unordered_map<int, KeyState> m_keys;
    std::vector<KeyCode> m_keysDown;
    std::deque<RawKey> m_keyQueue;
    std::string m_typed;
    std::string m_typedQueue;
    bool m_textEntry = false;
    bool m_captured = false;
    bool m_releasePending = false;
    /// Captures not yet released.
    int m_captures = 0;
};

/// One modal screen's capture of the input, taken when the screen opens and released when it closes
/// or when the holder goes with its owner. Taking or releasing twice does nothing more.
class InputHold {
public:
    InputHold() = default;
    ~InputHold() { Release(); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    void Take();
    void Release();
    bool held() const { return m_input != nullptr; }

private:
    /// The input the capture was taken from.
    Input* m_input = nullptr;
};

}  // namespace tw
