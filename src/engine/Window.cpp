/*
 * Opens the SDL window and turns its events into engine input. PumpEvents drains SDL's queue
 * through HandleEvent, which passes keys and text to Input and reduces mouse and fingers to
 * numbered touches. Touch points go from window coordinates through the letterbox to screen pixels
 * with y up. m_down holds the touches in progress with their last screen point, and m_fingers maps
 * SDL finger ids to their numbers. Input is queued only while an Engine exists.
 */
#include "engine/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace tw {

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<Window> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());

    // A tall phone shape (1080x2160) must not open taller than the desktop: shrink it, keeping its shape.
    int width = options.screenWidth;
    int height = options.screenHeight;
    SDL_Rect usable;
    // The window's size excludes its title bar, so a twentieth of the height is left free. With
    // 1920x1040 usable, a 1080x2160 screen is scaled by 988/2160 to about 494x988. Without usable
    // bounds the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const RectF fit = Letterbox({static_cast<float>(usable.w), static_cast<float>(usable.h) * 0.95f},
                                    {static_cast<float>(width), static_cast<float>(height)});
        // Only ever shrinks: on a large desktop the fit is wider than asked for and is ignored.
        if (fit.w < width) {
            width = std::max(1, static_cast<int>(fit.w));
            height = std::max(1, static_cast<int>(fit.h));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             width, height, flags);
    if (!sdlWindow) {
        std::string message = std::string("cannot open a window: ") + SDL_GetError();
        // No Window exists yet whose destructor would balance the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(std::move(message));
    }
    std::unique_ptr<Window> window(new Window());
    window->m_window = sdlWindow;
    window->m_screenWidth = options.screenWidth;
    window->m_screenHeight = options.screenHeight;
    window->RefreshWindowSize();
    // Screen pixels per window unit, fixed at opening: 1080 over a 494 wide window is about 2.19.
    // FollowWindowShape uses it to turn later window sizes into screen sizes.
    if (window->m_windowSize.x > 0.0f) window->m_density = float(options.screenWidth) / window->m_windowSize.x;
    window->m_controllers.Start();
    return window;
}

Window::~Window() {
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The smaller of the two ratios keeps the whole screen visible, and the spare space is split
// evenly. A 1080x2160 screen in a 1000x500 area scales by 500/2160 to 250x500 at x = 375. A zero
// or negative size gives an empty rectangle, which callers must check before dividing by its
// width.
RectF Window::Letterbox(Vector2 area, Vector2 screen) {
    if (area.x <= 0.0f || area.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return {};
    const float scale = std::min(area.x / screen.x, area.y / screen.y);
    const float w = screen.x * scale;
    const float h = screen.y * scale;
    return {(area.x - w) * 0.5f, (area.y - h) * 0.5f, w, h};
}

// Gives nothing for a point on the bars beside the picture; points exactly on its edge count as
// inside.
std::optional<Vector2> Window::ToScreen(Vector2 windowPoint) const {
    const RectF box = Letterbox(m_windowSize, {static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight)});
    if (box.empty() || windowPoint.x < box.x || windowPoint.y < box.y || windowPoint.x > box.xMax() ||
        windowPoint.y > box.yMax())
        return std::nullopt;
    return ToScreenClamped(windowPoint);
}

Vector2 Window::ToScreenClamped(Vector2 windowPoint) const {
    const Vector2 screen{static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight)};
    const RectF box = Letterbox(m_windowSize, screen);
    if (box.empty()) return {};
    const float scale = screen.x / box.w;
    const float x = std::clamp((windowPoint.x - box.x) * scale, 0.0f, screen.x);
    const float yDown = std::clamp((windowPoint.y - box.y) * scale, 0.0f, screen.y);
    // Window y runs down and screen y runs up. In the 1000x500 example, window point (500, 100) is
    // scaled by 1080/250 = 4.32 to x = 540 and 432 from the top, so y = 2160 - 432 = 1728.
    return {x, screen.y - yDown};
}

void Window::RefreshWindowSize() {
    int w = 0;
    int h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    m_windowSize = {static_cast<float>(w), static_cast<float>(h)};
}

// Reshapes the game screen to the window at constant density: at density 2 a 500x400 window gives
// a 1000x800 screen. In full screen the screen keeps its size and is letterboxed instead, and a
// window without area is ignored.
void Window::FollowWindowShape() {
    RefreshWindowSize();
    if (m_fullscreen || m_windowSize.x < 1.0f || m_windowSize.y < 1.0f) return;
    const int width = std::max(1, static_cast<int>(std::lround(m_windowSize.x * m_density)));
    const int height = std::max(1, static_cast<int>(std::lround(m_windowSize.y * m_density)));
    if (width == m_screenWidth && height == m_screenHeight) return;
    m_screenWidth = width;
    m_screenHeight = height;
    // A touch held across the change would end at a point of another layout.
    CancelTouches();
    if (Engine::HasCurrent()) Engine::Current().SetScreenSize(width, height);
}

void Window::ToggleFullscreen() {
    if (!m_window) return;
    const bool wanted = !m_fullscreen;
    if (wanted) {
        // Saved before the switch, because afterwards SDL would report the full-screen size and
        // position.
        SDL_GetWindowSize(m_window, &m_windowedSize.w, &m_windowedSize.h);
        SDL_GetWindowPosition(m_window, &m_windowedSize.x, &m_windowedSize.y);
    }
    if (SDL_SetWindowFullscreen(m_window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Set only once SDL has agreed, so a failed switch leaves the flag matching the window.
    m_fullscreen = wanted;
    // Leaving full screen, SDL may keep the desktop's size as the window's (it learns the size from the
    // window manager, which may answer late or not at all): put the window back as it was, exactly.
    if (!wanted && m_windowedSize.w > 0 && m_windowedSize.h > 0) {
        SDL_SetWindowSize(m_window, m_windowedSize.w, m_windowedSize.h);
        SDL_SetWindowPosition(m_window, m_windowedSize.x, m_windowedSize.y);
    }
    RefreshWindowSize();
}

bool Window::TogglesFullscreen(KeyCode key, int modifiers) {
    if (key == KeyCode::F11) return true;
    // Alt+Enter, as desktop games do; the keypad's Enter too.
    const bool enter = key == KeyCode::Return || static_cast<int>(key) == SDLK_KP_ENTER;
    return enter && (modifiers & KMOD_ALT) != 0;
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // Ticks once per pump, after the queue is empty, so key presses from this batch are already
    // in.
    if (Engine::HasCurrent()) m_gestureKeys.Tick();
}

// A touch must begin on the picture. Only then does it enter m_down, and TouchMove and TouchUp
// ignore fingers that are not there.
void Window::TouchDown(int finger, Vector2 windowPoint) {
    std::optional<Vector2> point = ToScreen(windowPoint);
    if (!point || !Engine::HasCurrent()) return;
    m_down[finger] = *point;
    Input::QueueTouch(finger, TouchPhase::Began, *point);
}

void Window::TouchMove(int finger, Vector2 windowPoint) {
    auto it = m_down.find(finger);
    if (it == m_down.end() || !Engine::HasCurrent()) return;
    // Clamped rather than rejected, so a drag that leaves the picture goes on along its edge. The
    // stored point is where CancelTouches would end the touch.
    it->second = ToScreenClamped(windowPoint);
    Input::QueueTouch(finger, TouchPhase::Moved, it->second);
}

void Window::TouchUp(int finger, Vector2 windowPoint) {
    auto it = m_down.find(finger);
    if (it == m_down.end()) return;
    // Erased even without an Engine, so the finger number does not stay taken.
    m_down.erase(it);
    if (Engine::HasCurrent()) Input::QueueTouch(finger, TouchPhase::Ended, ToScreenClamped(windowPoint));
}

void Window::CancelTouches() {
    if (Engine::HasCurrent())
        for (const auto& [finger, point] : m_down) Input::QueueTouch(finger, TouchPhase::Canceled, point);
    m_down.clear();
    // Later motion or release of a finger still on the glass finds no mapping and is dropped until
    // it touches down anew.
    m_fingers.clear();
}

void Window::HandleEvent(const SDL_Event& event) {
    // Controllers see each event first, and one they handle goes no further.
    if (m_controllers.HandleEvent(event, m_gestureKeys)) return;
    switch (event.type) {
        case SDL_QUIT: Platform::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Also sent for size changes made by the program, as in ToggleFullscreen, so it
                // only updates the letterbox and leaves the screen size alone.
                case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshWindowSize(); break;
                // The window took a new size from the desktop (the player or the window manager).
                case SDL_WINDOWEVENT_RESIZED: FollowWindowShape(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (Engine::HasCurrent()) Engine::Current().SetApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A release that happens while another window has the focus may never arrive,
                    // so touches end here, before the engine hears of the loss.
                    CancelTouches();
                    if (Engine::HasCurrent()) Engine::Current().SetApplicationFocus(false);
                    break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT:
            if (Engine::HasCurrent()) Input::QueueText(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped: a held key is one press and one release.
            if (event.key.repeat) break;
            const bool down = event.type == SDL_KEYDOWN;
            const KeyCode key = static_cast<KeyCode>(event.key.keysym.sym);
            if (down && TogglesFullscreen(key, event.key.keysym.mod)) {
                ToggleFullscreen();
                // Alt+Enter is not also an Enter for the game.
                if (key != KeyCode::F11) break;
            }
            if (!Engine::HasCurrent()) break;
            Input::QueueKey(key, down);
            // A modal screen (the controls page waiting for a key) takes the keys, and an open menu's focus
            // ring takes the arrows and Space: the match gets them as gestures only otherwise.
            if (down && !Input::captured() && !FocusNavigator::ClaimsKeys()) m_gestureKeys.OnKeyDown(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; they are handled as fingers below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            TouchDown(kMouseFinger, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            TouchMove(kMouseFinger, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            TouchUp(kMouseFinger, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_FINGERDOWN: {
            // A second down for a finger already tracked would give it two numbers.
            if (m_fingers.count(event.tfinger.fingerId)) break;
            // Takes the lowest free number from 1 up: with 1 and 3 held, the next finger is 2.
            int finger = 1;
            while (m_down.count(finger)) ++finger;
            // SDL gives finger positions as fractions of the window, so they are multiplied up to
            // the units mouse events use.
            const Vector2 point{event.tfinger.x * m_windowSize.x, event.tfinger.y * m_windowSize.y};
            TouchDown(finger, point);
            // TouchDown may have refused the point, for example on the bars; mapping the finger
            // anyway would tie it to a touch that never began.
            if (m_down.count(finger)) m_fingers[event.tfinger.fingerId] = finger;
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = m_fingers.find(event.tfinger.fingerId);
            if (it == m_fingers.end()) break;
            TouchMove(it->second, {event.tfinger.x * m_windowSize.x, event.tfinger.y * m_windowSize.y});
            break;
        }
        case SDL_FINGERUP: {
            auto it = m_fingers.find(event.tfinger.fingerId);
            if (it == m_fingers.end()) break;
            // Copied out first, since erasing the entry invalidates the iterator.
            const int finger = it->second;
            m_fingers.erase(it);
            TouchUp(finger, {event.tfinger.x * m_windowSize.x, event.tfinger.y * m_windowSize.y});
            break;
        }
        default: break;
    }
}

}  // namespace tw
