/*
 * Checks how a desktop window stands in for a phone screen: the geometry that fits one shape into
 * another, and the route from SDL events through the window to touches, keys, focus calls and
 * drawn pixels. Tests using the fixture hand SDL events to the window directly or pump SDL's
 * queue, then step the engine. Touches and key states are read after that step, while full screen,
 * focus calls and quit requests show at once. The screen size, gesture key bindings and quit flag
 * are static state that outlives a test, so whatever a test changes has to be put back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/DesktopGestureKeys.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Window.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;

// The expected boxes follow from one scale, the smaller of window width over screen width and
// window height over screen height, with the leftover halved into two bars. For a 1080x2160 screen
// in a 540x960 window the ratios are 0.5 and 0.444, so the box is 480x960 and each side bar is
// (540 - 480) / 2 = 30 wide.
TEST(Window, LetterboxKeepsTheScreenShapeCentredInTheWindow) {
    struct Case {
        Vector2 window;
        Vector2 screen;
        RectF expected;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, {0, 0, 540, 960}},
        {{540, 960}, {1080, 1920}, {0, 0, 540, 960}},
        {{1000, 960}, {540, 960}, {230, 0, 540, 960}},        // a wide window: bars left and right
        {{540, 960}, {1080, 2160}, {30, 0, 480, 960}},        // a taller phone
        {{540, 960}, {1536, 2048}, {0, 120, 540, 720}},       // a tablet: bars above and below
        {{540, 960}, {1200, 2000}, {0, 30, 540, 900}},
        {{1920, 1080}, {1080, 1920}, {656.25f, 0, 607.5f, 1080}},  // full screen on a landscape monitor
    };
    for (const Case& c : cases) {
        const RectF box = Window::Letterbox(c.window, c.screen);
        // The box may have fractional edges, as in the landscape monitor case: 1080 / 1920 =
        // 0.5625 gives a width of 607.5 and a left edge of 656.25. Hence a tolerance and not exact
        // equality.
        EXPECT_NEAR(box.x, c.expected.x, 0.01f);
        EXPECT_NEAR(box.y, c.expected.y, 0.01f);
        EXPECT_NEAR(box.w, c.expected.w, 0.01f);
        EXPECT_NEAR(box.h, c.expected.h, 0.01f);
        EXPECT_NEAR(box.w / box.h, c.screen.x / c.screen.y, 1e-4f) << "the screen's shape changed";
    }
}

TEST(Window, AScreenLargerThanTheDesktopIsFittedToItKeepingItsShape) {
    struct Case {
        Vector2 desktop, asked, opened;
    };
    const Case cases[] = {
        {{1280, 2090}, {540, 960}, {540, 960}},        // fits: as asked
        {{1280, 2090}, {1280, 2090}, {1280, 2090}},    // exactly
        {{1280, 2090}, {8192, 8192}, {1280, 1280}},    // a square far too large
        {{1280, 2090}, {1080, 2160}, {1045, 2090}},    // a tall phone on a tall desktop
        {{1920, 1026}, {1080, 2160}, {513, 1026}},     // and on a landscape one
        {{1920, 1026}, {8192, 100}, {1920, 23}},       // a wide strip
        {{0, 0}, {8192, 8192}, {8192, 8192}},          // a desktop that says nothing: as asked
    };
    for (const Case& c : cases) {
        const Vector2 opened = Window::FitInto(c.desktop, c.asked);
        EXPECT_EQ(opened.x, c.opened.x) << c.asked.x << "x" << c.asked.y << " on " << c.desktop.x << "x" << c.desktop.y;
        EXPECT_EQ(opened.y, c.opened.y) << c.asked.x << "x" << c.asked.y << " on " << c.desktop.x << "x" << c.desktop.y;
    }
    // The screen drawn keeps the asked size, sharp in the shrunk window, unless it is far too large.
    EXPECT_EQ(Window::ScreenFor({1024, 729}, {1080, 1920}).y, 1920.0f);
    // 2560 rows are kept although only 1026 fit on the desktop, so exceeding the desktop is not by
    // itself a reason to shrink the screen.
    EXPECT_EQ(Window::ScreenFor({1920, 1026}, {1440, 2560}).y, 2560.0f);
    EXPECT_EQ(Window::ScreenFor({1280, 2090}, {8192, 8192}).x, 1280.0f);
    EXPECT_EQ(Window::ScreenFor({1280, 2090}, {4096, 2160}).x, 1280.0f);
}

// Builds a mouse event at window coordinates, with y growing downwards. SDL_Event is a union, so
// the fields are written through the member that matches the type. The held-button mask of a
// motion event stays 0 even in the drag tests, so the window has to know from the earlier press
// that a drag is under way.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the whole window, bars included. In the 1000x960
// window 0.25 across is x = 250, which is 20 units into the screen area and so screen x = 40.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the key code is filled in; the scancode stays zero, so these tests depend on keys being
// recognised by key code.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

/// A hidden window on SDL's display-less "dummy" driver, 1000x960, simulating a 1080x1920 phone: the
/// screen shows at half size from x = 230 to 770, so window (230 + x, y) is screen (2x, 1920 - 2y).
class WindowInput : public TestWorld {
protected:
    // The driver variable has to be set before the window opens, because SDL reads it when its
    // video part starts.
    void SetUp() override {
        TestWorld::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = Window::Open({.screenWidth = 1080, .screenHeight = 1920, .hidden = true}, &error);
        ASSERT_NE(window, nullptr) << error;
        // The size event is handed over by hand because nothing pumps SDL's queue here. It has to
        // be SIZE_CHANGED: the resize test below shows that RESIZED reshapes the simulated screen
        // to the window, which would remove the bars the other tests rely on.
        SDL_SetWindowSize(window->sdlWindow(), 1000, 960);
        window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
        ASSERT_EQ(window->windowSize(), Vector2(1000, 960));
        Screen::SetSize(1080, 1920);
    }
    // The engine is shut down while the window still exists. The screen size and the quit flag are
    // then restored because they are static and would otherwise carry over into the next test.
    void TearDown() override {
        TestWorld::TearDown();
        window.reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Platform::ResetQuit();
    }

    // Returns null when no touch has that id in the current frame. Callers look the touch up again
    // after each step and do not keep the pointer across frames.
    const Touch* FindTouch(int finger) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }

    std::unique_ptr<Window> window;
    std::vector<std::string> log;  // outlives the engine, whose shutdown still writes to it
};

// A missing touch ends this helper only; the calling test carries on after the failure is
// recorded.
void ExpectTouch(const Touch* touch, TouchPhase phase, Vector2 position) {
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, phase);
    EXPECT_NEAR(touch->position.x, position.x, 0.01f);
    EXPECT_NEAR(touch->position.y, position.y, 0.01f);
}

TEST_F(WindowInput, TheLeftMouseButtonIsOneTouchInScreenPixelsFromTheBottomLeft) {
    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 300, 500));  // no button held: nothing
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 500, SDL_BUTTON_RIGHT));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Window (280, 900) is 50 units right of the screen's left edge, so x = 2 * 50 = 100, and y =
    // 1920 - 2 * 900 = 120.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 280, 900));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    ExpectTouch(FindTouch(Window::kMouseFinger), TouchPhase::Began, {100, 120});

    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 330, 800));
    Step();
    ExpectTouch(FindTouch(Window::kMouseFinger), TouchPhase::Moved, {200, 320});
    // The pointer went up by 100 window units, which is a positive change of 200 because screen y
    // grows upwards.
    EXPECT_EQ(FindTouch(Window::kMouseFinger)->deltaPosition, Vector2(100, 200));

    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 330, 800));
    Step();
    ExpectTouch(FindTouch(Window::kMouseFinger), TouchPhase::Ended, {200, 320});
    // An ended touch is reported for one frame and is gone in the next.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInput, APressOnABarIsDroppedAndADragOntoABarStaysAtTheScreenEdge) {
    // The press decides whether there is a touch at all: x = 100 lies left of 230, so the later
    // motion into the screen must not start one.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500));  // left bar
    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 400, 500));
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 400, 500));
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);

    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480));
    Step();
    ExpectTouch(FindTouch(0), TouchPhase::Began, {540, 960});
    // Unclamped, x would be 2 * (900 - 230) = 1340, so it is held at the screen's width of 1080.
    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 900, 480));  // onto the right bar
    Step();
    ExpectTouch(FindTouch(0), TouchPhase::Moved, {1080, 960});
    // Both axes are clamped here: x would be 1520 and y would be 1920 - 2 * 1000 = -80. The
    // release still has to arrive, or the touch would stay down.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 990, 1000));  // released past the corner
    Step();
    ExpectTouch(FindTouch(0), TouchPhase::Ended, {1080, 0});
}

// Id 0 belongs to the mouse, so SDL's large finger ids are mapped to small ones from 1 upwards.
// The finger on the bar is dropped, and its later motion or release has no touch to act on.
TEST_F(WindowInput, SdlTouchesAreFingersOfTheirOwnAndTheirMouseCopiesAreIgnored) {
    window->HandleEvent(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f));
    window->HandleEvent(Finger(SDL_FINGERDOWN, 7002, 0.25f, 0.75f));
    window->HandleEvent(Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.5f));  // on the bar
    // SDL can repeat a touch as a mouse event marked with this id. Accepting it would count the
    // same finger twice, once as the mouse.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(FindTouch(0), nullptr);
    ExpectTouch(FindTouch(1), TouchPhase::Began, {540, 960});
    ExpectTouch(FindTouch(2), TouchPhase::Began, {40, 480});

    window->HandleEvent(Finger(SDL_FINGERMOTION, 7001, 0.5f, 0.25f));
    window->HandleEvent(Finger(SDL_FINGERUP, 7002, 0.25f, 0.75f));
    window->HandleEvent(Finger(SDL_FINGERUP, 7003, 0.1f, 0.5f));
    Step();
    ExpectTouch(FindTouch(1), TouchPhase::Moved, {540, 1440});
    ExpectTouch(FindTouch(2), TouchPhase::Ended, {40, 480});

    // A new finger takes the lowest free id.
    window->HandleEvent(Finger(SDL_FINGERDOWN, 7004, 0.6f, 0.5f));
    // Id 1 is still held by finger 7001 and id 2 came free when 7002 lifted, so 7004 becomes 2.
    // Its x is 2 * (600 - 230) = 740.
    Step();
    ExpectTouch(FindTouch(2), TouchPhase::Began, {740, 960});
}

TEST_F(WindowInput, KeysReachInputOnceAndF11TogglesFullScreen) {
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // auto-repeat is not a new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    window->HandleEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    ASSERT_FALSE(window->fullscreen());
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The release must not toggle anything: if it did, the next press would switch full screen
    // back on and the last check would fail.
    window->HandleEvent(Key(SDL_KEYUP, SDLK_F11));
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowInput, FocusReachesComponentsAndLosingItEndsTheTouchesThatAreDown) {
    SceneManager::GetActiveScene().Create("Saver").AddComponent<Probe>(log, "saver");
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480));
    window->HandleEvent(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Drops what the probe wrote while starting up, so that the exact match below sees the focus
    // call alone.
    log.clear();

    // The blur call arrives while the event is handled, before any step. The touches change only
    // in the next frame, where both are still listed once as canceled.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_THAT(log, ElementsAre("saver.Blur"));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // The button's release after coming back belongs to no touch.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 500, 480));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    log.clear();
    // Coming back calls the component as directly as leaving did, again without a step.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_THAT(log, ElementsAre("saver.Focus"));
}

TEST_F(WindowInput, ClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Relies on the flag being reset after each test.
    ASSERT_FALSE(Platform::QuitRequested());
    window->HandleEvent(quit);
    EXPECT_TRUE(Platform::QuitRequested());
}

// Each key press is turned into a touch that lasts five frames: one begin, three in the middle and
// one end. Both the press and the release are sent before the first frame, so the gesture has to
// play on its own and not depend on the key being held.
TEST_F(WindowInput, GestureKeysPlaySyntheticTouchesOverSeveralFrames) {
    struct Case {
        SDL_Keycode key;
        // Only zero or not matters below: zero means a tap that holds still, otherwise a swipe.
        // The middle part is three frames in both cases.
        int moves;
        float rise;  // end minus start, in screen pixels
    };
    // A fifth of the screen height is 384 pixels. Centred on 960, an upward swipe runs from y =
    // 768 to y = 1152 and a downward one the other way.
    const float swipe = 0.2f * 1920;
    const Case cases[] = {
        {SDLK_SPACE, 0, 0}, {SDLK_RIGHT, 0, 0}, {SDLK_UP, 3, swipe},
        {SDLK_w, 3, swipe}, {SDLK_DOWN, 3, -swipe}, {SDLK_s, 3, -swipe},
    };
    for (const Case& c : cases) {
        window->HandleEvent(Key(SDL_KEYDOWN, c.key));
        window->HandleEvent(Key(SDL_KEYUP, c.key));
        std::vector<TouchPhase> phases;
        std::vector<Vector2> positions;
        // Ten frames are twice what a gesture takes, so a touch that lingered or repeated would
        // show up as extra phases, and the next key starts with nothing playing.
        for (int frame = 0; frame < 10; ++frame) {
            window->PumpEvents();
            Step();
            if (const Touch* t = FindTouch(DesktopGestureKeys::kFingerId)) {
                phases.push_back(t->phase);
                positions.push_back(t->position);
            }
        }
        // A tap holds still as long as a swipe moves: each lifts 4 frames after its key.
        std::vector<TouchPhase> expected{TouchPhase::Began};
        expected.insert(expected.end(), 3, c.moves == 0 ? TouchPhase::Stationary : TouchPhase::Moved);
        expected.push_back(TouchPhase::Ended);
        EXPECT_EQ(phases, expected) << "key " << c.key;
        // Guards the front and back calls below, which need at least one recorded position.
        ASSERT_FALSE(positions.empty());
        EXPECT_NEAR(positions.front().x, 540, 0.01f);
        EXPECT_NEAR(positions.back().x, 540, 0.01f);
        EXPECT_NEAR(positions.back().y - positions.front().y, c.rise, 0.01f) << "key " << c.key;
        EXPECT_NEAR((positions.front().y + positions.back().y) / 2, 960, 0.01f) << "centred on the screen";
    }

    // A key bound to no gesture must not produce a touch in any of these frames.
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_a));
    for (int frame = 0; frame < 5; ++frame) {
        window->PumpEvents();
        Step();
        EXPECT_EQ(FindTouch(DesktopGestureKeys::kFingerId), nullptr);
    }
}

TEST_F(WindowInput, TheGestureKeysFollowTheBindingsAndAModalScreenTakesThem) {
    // Replaces both keys of the gesture, leaving the second slot empty, so the space bar stops
    // working at once.
    DesktopGestureKeys::SetKeys(DesktopGestureKeys::Gesture::Tap, {KeyCode::K, KeyCode::None});
    // Counts the frames in which the gesture finger was present, not the number of gestures. Eight
    // frames let a five-frame tap finish, so one call leaves nothing behind for the next.
    auto touchesAfter = [&](SDL_Keycode key) {
        window->HandleEvent(Key(SDL_KEYDOWN, key));
        window->HandleEvent(Key(SDL_KEYUP, key));
        int seen = 0;
        for (int frame = 0; frame < 8; ++frame) {
            window->PumpEvents();
            Step();
            if (FindTouch(DesktopGestureKeys::kFingerId)) ++seen;
        }
        return seen;
    };
    EXPECT_EQ(touchesAfter(SDLK_SPACE), 0) << "no longer a walk key";
    EXPECT_GT(touchesAfter(SDLK_k), 0);
    Input::Capture();
    Step();
    EXPECT_EQ(touchesAfter(SDLK_k), 0) << "the key went to the modal screen alone";
    Input::Release();
    // The bindings are static and the fixture's teardown does not touch them, so the defaults have
    // to be put back here for later tests.
    DesktopGestureKeys::SetKeys(DesktopGestureKeys::Gesture::Tap,
                                DesktopGestureKeys::DefaultKeys(DesktopGestureKeys::Gesture::Tap));
}

// Both keys go down before the first frame and neither is released. The second press must wait its
// turn and neither interrupt the swipe nor get lost. The two gestures need ten frames together,
// and the loop runs twelve.
TEST_F(WindowInput, PressesDuringAGestureFollowItInTurn) {
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_UP));
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_SPACE));
    std::vector<TouchPhase> phases;
    for (int frame = 0; frame < 12; ++frame) {
        window->PumpEvents();
        Step();
        if (const Touch* t = FindTouch(DesktopGestureKeys::kFingerId)) phases.push_back(t->phase);
    }
    EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                                    TouchPhase::Ended, TouchPhase::Began, TouchPhase::Stationary,
                                    TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Ended));
}

TEST_F(WindowInput, TheWindowShowsTheSimulatedScreenLetterBoxedAndScreenshotsAtItsSize) {
    std::unique_ptr<Renderer> renderer = Renderer::CreateForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    renderer->Install(engine());
    SceneManager::GetActiveScene().Create("Main Camera").AddComponent<Camera>().backgroundColor = Color::Hex(0xCC2211);
    Step();

    // The screenshot has the simulated screen's size, not the window's, and contains no bars: its
    // opposite corners both carry the camera's background colour.
    const Bitmap shot = renderer->Screenshot();
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 1920);
    EXPECT_EQ(shot.GetPixel(0, 0), Color::Hex(0xCC2211));
    EXPECT_EQ(shot.GetPixel(1079, 1919), Color::Hex(0xCC2211));

    // What the window shows: bars on both sides, the screen in between. Without a GPU the frame goes to
    // the window's own framebuffer.
    ASSERT_TRUE(renderer->software());
    std::vector<Uint32> shown(1000 * 960);
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // The window surface's pixel format depends on the video driver, so the pixels are converted
    // to a known one before they are compared. The last argument is the row length in bytes, four
    // for each of the 1000 pixels.
    ASSERT_EQ(SDL_ConvertPixels(1000, 960, surface->format->format, surface->pixels, surface->pitch,
                                SDL_PIXELFORMAT_ARGB8888, shown.data(), 1000 * 4),
              0)
        << SDL_GetError();
    // The mask drops the alpha byte, leaving only the colour to compare.
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * 1000 + x] & 0xFFFFFF; };
    // The screen covers x from 230 to 770, so 100 and 900 fall in the black bars, while 240 and
    // 760 lie just inside the picture near opposite corners.
    EXPECT_EQ(at(100, 480), 0x000000u);
    EXPECT_EQ(at(900, 480), 0x000000u);
    EXPECT_EQ(at(240, 10), 0xCC2211u);
    EXPECT_EQ(at(760, 950), 0xCC2211u);

    // A renderer that goes first takes itself out of the frame.
    renderer.reset();
    Step();
}

TEST_F(WindowInput, AStillFrameIsNotShownAgainUntilTheWindowIsExposed) {
    std::unique_ptr<Renderer> renderer = Renderer::CreateForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    renderer->Install(engine());
    SceneManager::GetActiveScene().Create("Main Camera").AddComponent<Camera>().backgroundColor = Color::Hex(0xCC2211);
    Step(2);
    // This pointer is kept across frames, which works only while the window keeps its size: SDL
    // discards the surface when the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // Reads the middle pixel straight from the window surface, stepping rows by the pitch because
    // rows may be padded. SDL_GetRGB undoes the surface's own channel order, so the result
    // compares directly with 0xRRGGBB values.
    auto centre = [&] {
        Uint32 pixel = 0;
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + surface->pitch * (surface->h / 2);
        std::memcpy(&pixel, row + surface->format->BytesPerPixel * (surface->w / 2), sizeof pixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    ASSERT_EQ(centre(), 0xCC2211);

    // Something else painted over the window: a still frame leaves it so...
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
    // Nothing in the scene changes, so none of the three frames may be copied to the window; the
    // green would vanish if one were.
    Step(3);
    EXPECT_EQ(centre(), 0x00FF00);

    // ...until the window says it must be shown again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    // This event travels through SDL's queue and the pump instead of being handed over directly,
    // and it names its window as a real one would.
    exposed.window.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&exposed);
    window->PumpEvents();
    Step();
    EXPECT_EQ(centre(), 0xCC2211);
    renderer.reset();
}

// Unlike the size change in the fixture's setup, a resize by the player changes the simulated
// screen itself, and the renderer and touch mapping have to follow it.
TEST_F(WindowInput, AWindowResizedByThePlayerGivesTheScreenItsShape) {
    std::unique_ptr<Renderer> renderer = Renderer::CreateForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    renderer->Install(engine());
    SDL_SetWindowSize(window->sdlWindow(), 600, 900);
    SDL_Event resized = WindowEvent(SDL_WINDOWEVENT_RESIZED);
    window->HandleEvent(resized);
    Step();

    // The window fills with the new shape, at the density it opened with (the phone shape was shrunk to fit
    // the dummy display, so more screen pixels than window units); no bars any more.
    const int width = Screen::width(), height = Screen::height();
    // The screen size is in whole pixels, so its ratio can only come close to 600 / 900 = 0.667.
    EXPECT_NEAR(float(width) / float(height), 600.0f / 900.0f, 0.002f);
    EXPECT_GT(height, 900);
    EXPECT_EQ(window->screenWidth(), width);
    // A point in the window's very corner maps to the screen only when no bar covers it.
    ASSERT_TRUE(window->ToScreen({1, 1}).has_value());
    const Bitmap shot = renderer->Screenshot();
    EXPECT_EQ(shot.width, width);
    EXPECT_EQ(shot.height, height);

    // The middle of the 600x900 window must land in the middle of the screen whatever the pixel
    // density, so the check needs no fixed screen size.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 450));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, width * 0.5f, 1.0f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, height * 0.5f, 1.0f);
    renderer.reset();
}

}  // namespace
}  // namespace tw::test
