#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/DesktopGestureKeys.h"
#include "engine/GameController.h"
#include "engine/RectF.h"
#include "engine/Vector2.h"

struct SDL_Window;
union SDL_Event;

namespace tw {

/// The desktop window: shows the simulated phone screen letter-boxed (black bars keep its aspect ratio)
/// and turns the desktop's events into the engine's input.
///
/// The left mouse button is one touch (finger 0), SDL touch events are real touches (fingers from 1),
/// keys pass through by their SDL codes (Escape is the back key), the gesture keys add synthetic
/// touches, game controllers play the same gestures (GameControllers), F11 or Alt+Enter toggles full
/// screen, resizing the window reshapes the simulated screen (Engine::SetScreenSize), focus changes
/// reach Engine::SetApplicationFocus and closing the
/// window asks Platform::Quit. Touch positions are pixels of the simulated screen from its
/// bottom-left corner; a touch that goes down on a bar is dropped, one that slides onto a bar is held
/// at the screen's edge.
class Window {
public:
    struct Options {
        /// The simulated screen; the window opens at this size, shrunk to fit the desktop if needed (and
        /// the screen with it when it is far too large: screenWidth and screenHeight tell the size used).
        int screenWidth = 540;
        int screenHeight = 960;
        std::string title = "Tarnwhistle";
        bool hidden = false;
    };

    static constexpr int kMouseFinger = 0;

    /// Starts SDL's video and opens the window; nullptr (and `error` set) when there is no display.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return m_window; }
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    /// The window's size in window coordinates (the ones mouse events use).
    Vector2 windowSize() const { return m_windowSize; }

    /// The size a screen of `screen` size opens at in an area of `area` size: as asked when it fits,
    /// else the largest whole size of its shape that does.
    static Vector2 FitInto(Vector2 area, Vector2 screen);
    /// The screen drawn for a window asked at `screen` size in an area of `area` size: as asked, unless
    /// it holds more pixels than both the area and kMostPixelsKept; then the window's own size.
    static Vector2 ScreenFor(Vector2 area, Vector2 screen);
    /// The largest phone and tablet shapes (1440x2560, 1536x2048) stay sharp in a shrunk window.
    static constexpr float kMostPixelsKept = 4.2e6f;
    /// Whether SDL's video driver of this name draws nowhere a person can see (its fallback without a
    /// display).
    static bool IsInvisibleDriver(const std::string& driver);
    /// Where a screen of `screen` size sits, aspect kept and centred, in an area of `area` size
    /// (top-left origin, y down).
    static RectF Letterbox(Vector2 area, Vector2 screen);
    /// A window point as a point of the simulated screen (bottom-left origin); none on a bar.
    std::optional<Vector2> ToScreen(Vector2 windowPoint) const;
    /// The same, held to the screen's edges.
    Vector2 ToScreenClamped(Vector2 windowPoint) const;

    /// Handles every waiting SDL event, then queues this frame's step of the gesture keys. Call once
    /// before each frame.
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);

    void ToggleFullscreen();
    bool fullscreen() const { return m_fullscreen; }
    DesktopGestureKeys& gestureKeys() { return m_gestureKeys; }
    GameControllers& controllers() { return m_controllers; }
    /// Whether a key press toggles full screen: F11, or Enter with Alt held (`modifiers` as SDL_Keymod).
    static bool TogglesFullscreen(KeyCode key, int modifiers);

private:
    Window() = default;

    void TouchDown(int finger, Vector2 windowPoint);
    void TouchMove(int finger, Vector2 windowPoint);
    void TouchUp(int finger, Vector2 windowPoint);
    /// Ends every touch that is down (the window lost focus: no up event will come).
    void CancelTouches();
    void RefreshWindowSize();
    /// After asking for full screen: when the window still does not cover its display, makes it do so.
    void CoverDisplayIfNotFullscreen();
    /// A resized window (not full screen) gives the simulated screen the window's new shape, at the
    /// density the window opened with, so the interface lays out as a launch at that size does.
    void FollowWindowShape();

    SDL_Window* m_window = nullptr;
    int m_screenWidth = 540;
    int m_screenHeight = 960;
    Vector2 m_windowSize;
    bool m_fullscreen = false;
    /// Milliseconds the desktop is given to make the window full screen.
    static constexpr std::uint64_t kFullscreenAnswerMs = 500;
    /// SDL ticks at which to check that full screen was granted; 0 when there is nothing to check.
    std::uint64_t m_fullscreenCheckAt = 0;
    /// Full screen made by the window itself (borderless, the display's size), not by the desktop.
    bool m_coversDisplay = false;
    /// Simulated screen pixels per window unit, as opened (above 1 when a tall shape was shrunk to fit).
    float m_density = 1.0f;
    /// The window's place and size before full screen, restored on leaving it.
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } m_windowedSize;
    /// Our finger id by SDL's finger id.
    std::unordered_map<std::int64_t, int> m_fingers;
    /// Where each of our fingers that is down was last, in screen points.
    std::unordered_map<int, Vector2> m_down;
    DesktopGestureKeys m_gestureKeys;
    GameControllers m_controllers;
};

}  // namespace tw
