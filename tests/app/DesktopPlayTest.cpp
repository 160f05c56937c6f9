// The desktop as a player meets it, through SDL events on the display-less "dummy" video driver: game
// controllers (SDL's virtual controllers plugged in and out), Alt+Enter, and a match that loses the focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/DesktopGestureKeys.h"
#include "engine/GameController.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Window.h"
#include "run/GameManager.h"
#include "run/PlayerController.h"
#include "scenes/SceneWorld.h"

namespace tw::test {
namespace {

using Gesture = DesktopGestureKeys::Gesture;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    return e;
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

/// A hidden window on the dummy driver, at the phone's size (1080x1920 shown in a window of that shape).
std::unique_ptr<Window> OpenHiddenWindow() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<Window> window = Window::Open({.screenWidth = 1080, .screenHeight = 1920, .hidden = true}, &error);
    if (!window) throw std::runtime_error("no window on the dummy driver: " + error);
    return window;
}

TEST(GameControllerButtons, EachButtonPlaysItsGestureOrKeyInPlayAndInMenus) {
    struct Case {
        SDL_GameControllerButton button;
        bool menu;
        std::optional<Gesture> gesture;
        std::optional<KeyCode> key;
    };
    const Case cases[] = {
        // During play: the gestures, and A also held as Enter.
        {SDL_CONTROLLER_BUTTON_A, false, Gesture::Tap, KeyCode::Return},
        {SDL_CONTROLLER_BUTTON_Y, false, Gesture::SwipeUp, std::nullopt},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, false, Gesture::SwipeUp, std::nullopt},
        {SDL_CONTROLLER_BUTTON_B, false, Gesture::SwipeDown, std::nullopt},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, Gesture::SwipeDown, std::nullopt},
        {SDL_CONTROLLER_BUTTON_START, false, std::nullopt, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_BACK, false, std::nullopt, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_X, false, std::nullopt, std::nullopt},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, std::nullopt, KeyCode::Left},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, std::nullopt, KeyCode::PageUp},
        {SDL_CONTROLLER_BUTTON_INVALID, false, std::nullopt, std::nullopt},
        // In a menu: keys only, so nothing taps the middle of the screen.
        {SDL_CONTROLLER_BUTTON_A, true, std::nullopt, KeyCode::Return},
        {SDL_CONTROLLER_BUTTON_B, true, std::nullopt, KeyCode::Escape},
        {SDL_CONTROLLER_BUTTON_Y, true, std::nullopt, std::nullopt},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, true, std::nullopt, KeyCode::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, std::nullopt, KeyCode::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, std::nullopt, KeyCode::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, std::nullopt, KeyCode::Right},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true, std::nullopt, KeyCode::PageDown},
        {SDL_CONTROLLER_BUTTON_START, true, std::nullopt, KeyCode::Escape},
    };
    for (const Case& c : cases) {
        const GameControllers::Action action = GameControllers::ActionFor(c.button, c.menu);
        EXPECT_EQ(action.gesture, c.gesture) << "button " << c.button << " menu " << c.menu;
        EXPECT_EQ(action.key, c.key) << "button " << c.button << " menu " << c.menu;
    }
}

class DesktopWindow : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // SDL drops controller input while no window of ours has the focus; a hidden test window never has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        window = OpenHiddenWindow();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        TestWorld::TearDown();
        window.reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    /// Plugs in one of SDL's virtual controllers; it reaches the window as SDL's "added" event.
    int PlugIn() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        Frame();
        return index;
    }
    void Unplug(int index) {
        SDL_JoystickDetachVirtual(index);
        std::erase(attached, index);
        Frame();
    }
    static SDL_Joystick* Stick(int index) {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }
    /// Presses a button of the controller at `index` for one frame, then releases it: the synthetic
    /// finger's phases over those frames and the next eight, and where it was.
    std::vector<TouchPhase> PressAndWatch(int index, SDL_GameControllerButton button,
                                          std::vector<Vector2>* positions = nullptr) {
        SDL_Joystick* stick = Stick(index);
        if (!stick) {
            ADD_FAILURE() << "the window did not open the controller";
            return {};
        }
        SDL_JoystickSetVirtualButton(stick, button, 1);
        std::vector<TouchPhase> phases = GestureFrames(1, positions);
        SDL_JoystickSetVirtualButton(stick, button, 0);
        const std::vector<TouchPhase> rest = GestureFrames(8, positions);
        phases.insert(phases.end(), rest.begin(), rest.end());
        return phases;
    }
    /// One frame as the desktop loop runs it: the window's events, then the engine.
    void Frame() {
        window->PumpEvents();
        Step();
    }
    /// The phases of the synthetic finger over the next frames.
    std::vector<TouchPhase> GestureFrames(int frames, std::vector<Vector2>* positions = nullptr) {
        std::vector<TouchPhase> phases;
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (const Touch& t : Input::touches()) {
                if (t.fingerId != DesktopGestureKeys::kFingerId) continue;
                phases.push_back(t.phase);
                if (positions) positions->push_back(t.position);
            }
        }
        return phases;
    }

    std::unique_ptr<Window> window;
    std::vector<int> attached;
};

TEST_F(DesktopWindow, ControllersPlugInPlayTheGestureTouchesAndUnplug) {
    ASSERT_EQ(window->controllers().connectedCount(), 0);
    const int pad = PlugIn();
    ASSERT_EQ(window->controllers().connectedCount(), 1);

    // A taps, Y jumps, the pad's down crouches: the synthetic finger the gesture keys play.
    struct Case {
        SDL_GameControllerButton button;
        int moves;
        float rise;
    };
    const float swipe = 0.2f * 1920;
    for (const Case c : {Case{SDL_CONTROLLER_BUTTON_A, 0, 0}, Case{SDL_CONTROLLER_BUTTON_Y, 3, swipe},
                         Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, 3, -swipe}}) {
        std::vector<Vector2> positions;
        const std::vector<TouchPhase> phases = PressAndWatch(pad, c.button, &positions);
        std::vector<TouchPhase> expected{TouchPhase::Began};
        expected.insert(expected.end(), 3, c.moves == 0 ? TouchPhase::Stationary : TouchPhase::Moved);
        expected.push_back(TouchPhase::Ended);
        EXPECT_EQ(phases, expected) << "button " << c.button;
        ASSERT_FALSE(positions.empty());
        EXPECT_NEAR(positions.back().y - positions.front().y, c.rise, 0.01f) << "button " << c.button;
    }

    // Start and Back are the back key, held while the button is, and play no gesture.
    for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
        SDL_JoystickSetVirtualButton(Stick(pad), button, 1);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "button " << button;
        Frame();
        EXPECT_TRUE(Input::GetKey(KeyCode::Escape)) << "button " << button;
        SDL_JoystickSetVirtualButton(Stick(pad), button, 0);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape)) << "button " << button;
    }
    EXPECT_TRUE(PressAndWatch(pad, SDL_CONTROLLER_BUTTON_X).empty()) << "X has no use";

    // Pulled out and a second one plugged in while the game runs.
    Unplug(pad);
    EXPECT_EQ(window->controllers().connectedCount(), 0);
    const int second = PlugIn();
    EXPECT_EQ(window->controllers().connectedCount(), 1);
    EXPECT_EQ(PressAndWatch(second, SDL_CONTROLLER_BUTTON_A),
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary,
                                       TouchPhase::Stationary, TouchPhase::Ended}))
        << "the new controller's A taps";
}

TEST_F(DesktopWindow, AltEnterTogglesFullScreenAsF11DoesAndIsNoEnterForTheGame) {
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        bool toggles;
    };
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, true},       {SDLK_RETURN, KMOD_LALT, true}, {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_KP_ENTER, KMOD_LALT, true},  {SDLK_RETURN, KMOD_NONE, false}, {SDLK_RETURN, KMOD_LCTRL, false},
        {SDLK_SPACE, KMOD_LALT, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::TogglesFullscreen(static_cast<KeyCode>(c.key), c.modifiers), c.toggles)
            << "key " << c.key << " modifiers " << c.modifiers;

    ASSERT_FALSE(window->fullscreen());
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    window->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT));
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT));
    EXPECT_FALSE(window->fullscreen());
    // A plain Enter is a key like any other.
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(window->fullscreen());
}

/// The "Game" scene as a launch opens it, in a hidden window whose focus the test takes away.
class FocusPause : public SceneWorld {
protected:
    void SetUp() override {
        SceneWorld::SetUp();
        window = OpenHiddenWindow();
        OpenScene("Game", {1080, 1920}, false);
        Step();
    }
    void TearDown() override {
        SceneWorld::TearDown();
        window.reset();
    }

    GameManager& Match() {
        if (!GameManager::instance) throw std::runtime_error("no match manager");
        return *GameManager::instance;
    }
    PlayerController& Player() { return *Get("Player").GetComponent<PlayerController>(); }
    bool PauseMenuShown() {
        const RectF r = RectTransform::Of(Get("PausePanel")).screenRect();
        return r.x >= -1 && r.y >= -1 && r.xMax() <= Screen::width() + 1 && r.yMax() <= Screen::height() + 1;
    }
    bool ContinueOffered() { return Get("ContinueButton").GetComponent<Button>()->interactable; }
    /// The top bar slides in, then one right move starts the match.
    void StartMatch() {
        StepSeconds(1.05f);
        Gesture(Player().keyToPress);
        for (int i = 0; i < 120 && Player().moving; ++i) Step();
        Step();
        ASSERT_TRUE(Match().GameStarted);
        ASSERT_EQ(Match().score, 1);
    }
    void LoseFocus() { window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); }
    void RegainFocus() { window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); }

    std::unique_ptr<Window> window;
};

TEST_F(FocusPause, ARunningMatchPausesWithItsMenuAndOnlyThePlayerResumesIt) {
    StartMatch();
    LoseFocus();
    ASSERT_TRUE(Match().Paused);
    StepSeconds(5.0f);
    RegainFocus();
    StepSeconds(2.0f);
    // Seven seconds later, focus back: still paused, the bar held, the menu up.
    EXPECT_TRUE(Match().Paused);
    const float bar = Match().BarSize;
    StepSeconds(1.0f);
    EXPECT_EQ(Match().BarSize, bar);
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_TRUE(ContinueOffered());

    // The back key resumes it, as from the back key's own pause.
    PressKey(KeyCode::Escape);
    StepSeconds(1.0f);
    EXPECT_FALSE(Match().Paused);
    EXPECT_FALSE(PauseMenuShown());
    StepSeconds(0.5f);
    EXPECT_LT(Match().BarSize, bar) << "the bar runs again";
}

TEST_F(FocusPause, LeavingJustAfterPressingContinueBringsThePauseBack) {
    StartMatch();
    Tap(TouchPointOf("PauseButton"));
    StepSeconds(0.6f);
    Tap(TouchPointOf("ContinueButton"));
    ASSERT_TRUE(Match().Paused) << "the match resumes 0.8 s after continue";
    LoseFocus();
    StepSeconds(3.0f);
    EXPECT_TRUE(Match().Paused);
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_TRUE(ContinueOffered());

    Tap(TouchPointOf("ContinueButton"));
    StepSeconds(1.0f);
    EXPECT_FALSE(Match().Paused);
}

TEST_F(FocusPause, NothingToPauseBeforeTheFirstMoveOrAfterTheDeath) {
    StepSeconds(1.05f);
    LoseFocus();
    RegainFocus();
    Step();
    EXPECT_FALSE(Match().Paused) << "before the first move";

    // A wrong first move ends the match; losing the focus then leaves the game-over menu alone.
    Gesture(Player().keyToPress == kMoveWalk ? kMoveJump : kMoveWalk);
    StepSeconds(2.6f);
    ASSERT_FALSE(Player().ControlActive);
    LoseFocus();
    StepSeconds(1.0f);
    EXPECT_FALSE(Match().Paused);
    EXPECT_FALSE(PauseMenuShown());
}

}  // namespace
}  // namespace tw::test
