// The whole visit played without the mouse, once with the keyboard and once with a controller: every
// press goes through the window as SDL events, so the focus ring, the gesture keys and the controller
// mapping are all on the path.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "collection/AlbumManager.h"
#include "collection/PacketsManager.h"
#include "collection/PageManager.h"
#include "collection/StickerButton.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/FocusNavigator.h"
#include "engine/FocusScope.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Window.h"
#include "frontend/MenuManager.h"
#include "frontend/SceneLoader.h"
#include "progression/StatisticsRenderer.h"
#include "run/GameManager.h"
#include "run/PlayerController.h"
#include "save/ProgressManager.h"
#include "scenes/MenuWorld.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlayerController.h"

namespace tw::test {
namespace {

// The order matters: Hold uses each value as an index into its table of keys and buttons. Confirm
// is 4, so it takes the fifth row, Return or the pad's A. A value added or moved here needs the
// same change there.
enum class Act { Up, Down, Left, Right, Confirm, Back, NextPage };

// Runs every TEST_P twice: with the parameter false the presses are key events, with true they
// come from a virtual controller. The test bodies mostly speak in terms of Act, and only Hold and
// a few direct branches know which device is in use.
class WithoutMouse : public MenuWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = Window::Open({.screenWidth = 1080, .screenHeight = 1920, .hidden = true}, &error);
        if (!window) throw std::runtime_error("no window on the dummy driver: " + error);
        if (controller()) {
            pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
            // A failed attach returns a negative index, which TearDown's check then skips.
            ASSERT_GE(pad, 0) << SDL_GetError();
            // The "added" event waits in SDL's queue until the window pumps it, and only then is
            // the controller opened and counted. Without this pump the count below would still be
            // 0.
            window->PumpEvents();
            ASSERT_EQ(window->controllers().connectedCount(), 1);
        }
    }
    // The pad goes first and the window last, after the world has been torn down. The quit request
    // and the screen size outlive the fixture, so both are put back for the next test.
    void TearDown() override {
        if (pad >= 0) SDL_JoystickDetachVirtual(pad);
        MenuWorld::TearDown();
        window.reset();
        // The full visit ends with a quit requested. Left standing, it would break the check in
        // the controller run that nothing has quit before Yes is chosen.
        Platform::ResetQuit();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    bool controller() const { return GetParam(); }

    /// One frame as the desktop loop runs it.
    void Frame() {
        window->PumpEvents();
        Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The condition is tested before each frame and once more at the end, so one that already
    // holds costs no frame and one met on the last frame still counts. The default of 1200 frames
    // is 20 seconds at 60 frames a second.
    bool FramesUntil(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

    // Only queues the event; the game sees it when the next Frame pumps. SDL copies the event, so
    // the local may go out of scope. The modifiers stay zero, which keeps Return a plain Enter and
    // not the full-screen shortcut.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // Looking up by instance id finds only a joystick that is already open, so this depends on the
    // pump in SetUp. The new state turns into a button event at a later pump.
    void PadButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad)), button,
                                     down ? 1 : 0);
    }
    // The key or button stays down until a second call with false, so each caller has to pair the
    // two.
    void Hold(Act act, bool down) {
        struct Way {
            SDL_Keycode key;
            SDL_GameControllerButton button;
        };
        // One row per Act, in the enum's order. B acts as Escape only in menus; during play the
        // controller mapping makes it a downward swipe, so Back is meant for menus here.
        static const Way kWays[] = {
            {SDLK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},      {SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
            {SDLK_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},  {SDLK_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
            {SDLK_RETURN, SDL_CONTROLLER_BUTTON_A},        {SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_B},
            {SDLK_PAGEDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        };
        const Way& way = kWays[static_cast<int>(act)];
        if (controller())
            PadButton(way.button, down);
        else
            Key(way.key, down);
    }
    // The frame between down and up lets the game see the press on one frame and the release on
    // the next. Without it both events would arrive in the same pump.
    void Press(Act act) {
        Hold(act, true);
        Frame();
        Hold(act, false);
        Frame();
    }

    // Gives an empty name when there is no ring or nothing has the focus, so a comparison fails
    // with a readable message instead of dereferencing null.
    std::string Focused() {
        FocusNavigator* ring = FocusNavigator::Current();
        return ring && ring->focused() ? ring->focused()->gameObject().name() : "";
    }
    /// Walks the ring to `target` with the arrows (the pad), the way it lies on the screen.
    void FocusOn(const Ref<Button>& target) {
        ASSERT_TRUE(target);
        // The target has to be reached within eleven presses: arrival is checked at the top of a
        // round, and nothing checks after the twelfth press.
        for (int i = 0; i < 12; ++i) {
            // Asked for again each round, because a press runs two frames in which the current
            // ring may change.
            FocusNavigator* ring = FocusNavigator::Current();
            ASSERT_TRUE(ring && ring->focused()) << "nothing focused on the way to " << target->gameObject().name();
            if (ring->focused() == target.get()) return;
            const RectF from = RectTransform::Of(ring->focused()->gameObject()).screenRect();
            const RectF to = RectTransform::Of(target->gameObject()).screenRect();
            const Vector2 d = to.center() - from.center();
            // A page read in order (the album) is walked along its order.
            if (FocusScope* scope = FocusScope::Current(); scope && scope->readingOrder) {
                const auto order = FocusNavigator::ReadingOrder(FocusNavigator::Candidates(scope));
                const auto at = std::find(order.begin(), order.end(), ring->focused());
                const auto goal = std::find(order.begin(), order.end(), target.get());
                // If either button is missing from the order, the walk falls through to the
                // directions on the screen. Otherwise the positions decide: from index 4 to index
                // 1 it presses Left until it arrives.
                if (at != order.end() && goal != order.end()) {
                    Press(goal < at ? Act::Left : Act::Right);
                    continue;
                }
            }
            // The larger distance picks the axis, with ties going to the vertical, and y grows
            // downwards. From a centre of (540, 900) to one of (300, 1500) the difference is
            // (-240, 600), so the press is Down; the sideways part is left to later rounds.
            if (std::abs(d.y) >= std::abs(d.x))
                Press(d.y < 0 ? Act::Up : Act::Down);
            else
                Press(d.x < 0 ? Act::Left : Act::Right);
        }
        FAIL() << "the ring never reached " << target->gameObject().name() << "; it is on " << Focused();
    }
    // A fatal failure in FocusOn only leaves FocusOn. The wrapping macro makes this method return
    // too, so Confirm is not pressed on the wrong button.
    void Choose(const Ref<Button>& target) {
        ASSERT_NO_FATAL_FAILURE(FocusOn(target));
        Press(Act::Confirm);
    }

    PlayerController& Player() { return *Get("Player").GetComponent<PlayerController>(); }
    /// The move the step asks for: walk by Right or A, jump by Up or the pad's up, crouch by Down.
    void Move(bool wrong = false) {
        MoveCode move = Player().keyToPress;
        // Picks a move that is sure to differ from the one asked for: a walk becomes a jump, and a
        // jump or a crouch becomes a walk.
        if (wrong) move = move == kMoveWalk ? kMoveJump : kMoveWalk;
        if (move == kMoveWalk) {
            if (controller()) {
                PadButton(SDL_CONTROLLER_BUTTON_A, true);
                Frame();
                PadButton(SDL_CONTROLLER_BUTTON_A, false);
                Frame();
            } else {
                Press(Act::Right);
            }
        } else {
            Press(move == kMoveJump ? Act::Up : Act::Down);
        }
        // A gesture's synthetic touch lasts several frames, so the player may not be moving yet.
        // Polling at once could find `moving` still false and return before the move had begun.
        Frames(6);
        // Capped at 150 frames, or 2.5 seconds, so a move that never ends cannot hang the test.
        for (int i = 0; i < 150 && Player().moving; ++i) Frame();
        Frame();
    }
    Ref<Button> ButtonNamed(const std::string& name) { return Get(name).GetComponent<Button>(); }
    // Needs a running match or tutorial in which the player can move, and ends on the home page
    // after 1.5 seconds of settling, so the caller can check the focus or press straight away.
    void DieAndGoHome() {
        Move(true);
        ASSERT_TRUE(FramesUntil([&] { return ButtonNamed("HomeButton")->interactable; }, 60 * 8)) << "no game over";
        // The menu takes keys once it has settled.
        ASSERT_TRUE(FramesUntil([] { return FocusScope::Current() && !FocusScope::Current()->Settling(); }, 120));
        EXPECT_EQ(Focused(), "RetryButton") << "the game-over menu opens on another match";
        ASSERT_NO_FATAL_FAILURE(Choose(ButtonNamed("HomeButton")));
        ASSERT_TRUE(FramesUntil(InMenu)) << "home from the game over";
        Frames(90);
    }

    std::unique_ptr<Window> window;
    // SDL's device index, or -1 when no pad is attached, as in the keyboard run.
    int pad = -1;
};

// One long chain: each stage starts from the home page the previous one returned to. That is why
// arrivals are ASSERTs, since later stages mean nothing if one is missed.
TEST_P(WithoutMouse, TheWholeVisitFromLaunchToQuit) {
    ASSERT_NO_FATAL_FAILURE(LaunchOffline());
    MenuManager& menu = Menu();
    EXPECT_EQ(Focused(), "PlayButton") << "the home page opens on play";

    // The first play is the tutorial, its lessons answered with the moves they teach.
    Press(Act::Confirm);
    ASSERT_TRUE(FramesUntil([] { return TutorialManager::instance && TutorialGameManager::instance; }));
    TutorialManager& guide = *TutorialManager::instance;
    // Counts rounds, not frames, as one Move spans many frames. A move is made only when the
    // player has control or the guide accepts one of its skips; otherwise a single frame lets the
    // lesson run on.
    for (int i = 0; i < 60 * 90 && !TutorialGameManager::instance->tutorialOver; ++i) {
        if (Player().ControlActive || guide.skipSwipeUp || guide.skipSwipeDown || guide.skipTap)
            Move();
        else
            Frame();
    }
    ASSERT_TRUE(TutorialGameManager::instance->tutorialOver) << "stage " << static_cast<int>(guide.estado);
    auto& learner = *Get("Player").GetComponent<TutorialPlayerController>();
    // Plays correct moves until the step count passes 31, giving up after 40, before the
    // deliberate wrong move ends the run.
    for (int i = 0; i < 40 && learner.getNsteps() <= 31; ++i) Move();
    ASSERT_NO_FATAL_FAILURE(DieAndGoHome());

    // A match.
    EXPECT_EQ(Focused(), "PlayButton");
    Press(Act::Confirm);
    ASSERT_TRUE(FramesUntil([] { return InScene("Game"); }));
    // 1.1 seconds, a little more than the 1.05 the top bar needs to slide in before the first
    // move.
    Frames(66);
    EXPECT_FALSE(FocusNavigator::ClaimsKeys()) << "during play the keys are moves";
    for (int i = 0; i < 4; ++i) Move();
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->score, 4);
    ASSERT_NO_FATAL_FAILURE(DieAndGoHome());

    // A pack bought and cut open by holding Right or A.
    ASSERT_NO_FATAL_FAILURE(Choose(Menu().packs));
    ASSERT_TRUE(FramesUntil([] { return InScene("Packs"); }));
    Frames(60);
    EXPECT_EQ(Focused(), "BuyButton");
    PacketsManager& shop = *Get("PacketsManager").GetComponent<PacketsManager>();
    // Read before buying, so the check below compares the difference with the price and does not
    // depend on the starting balance.
    const int coins = ProgressManager::Instance().progress.Coins;
    Press(Act::Confirm);
    // Waits out the shop's lock plus a margin: a lock of 1.4 s would give 120 frames.
    Frames(static_cast<int>((shop.lockedPackTime + 0.6f) * 60));
    controller() ? PadButton(SDL_CONTROLLER_BUTTON_A, true) : Key(SDLK_RIGHT, true);
    // The result is stored rather than asserted here, so the key or button is released even when
    // the cut fails.
    const bool cut = FramesUntil([&] { return shop.backPack; }, 60 * 6);
    controller() ? PadButton(SDL_CONTROLLER_BUTTON_A, false) : Key(SDLK_RIGHT, false);
    ASSERT_TRUE(cut) << "holding did not cut the pack open";
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, coins - shop.packetPrice);
    Frames(30);
    EXPECT_EQ(Focused(), "PlayButton") << "the reveal offers a match with the new sticker";
    Press(Act::Back);
    ASSERT_TRUE(FramesUntil([&] { return shop.backMenu; }, 120)) << "back from the reveal";
    Frames(30);
    EXPECT_EQ(Focused(), "BuyButton") << "back in the shop, on the next pack";
    Press(Act::Back);
    ASSERT_TRUE(FramesUntil(InMenu)) << "back from the shop";
    Frames(90);

    // The album: a page turned by the shoulder or Page Down, and back.
    ASSERT_NO_FATAL_FAILURE(Choose(Menu().album));
    ASSERT_TRUE(FramesUntil([] { return InScene("Album"); }));
    Frames(60);
    AlbumManager& album = *AlbumManager::instance;
    ASSERT_GE(album.pagesNumber, 2);
    Press(Act::NextPage);
    ASSERT_TRUE(FramesUntil([&] { return !album.pageManager->IsTurning(); }, 300));
    EXPECT_EQ(album.pageManager->GetCurrentPage(), 1);
    // A won sticker opens with Enter or A (leafing on to its page); the back key closes it.
    Ref<Button> sticker;
    // Starts on the page just turned to and stops at the first sticker found. The last round
    // searches without turning, so four pages mean at most three more turns.
    for (int page = 1; page <= album.pagesNumber && !sticker; ++page) {
        for (Component* one : FocusNavigator::Candidates(FocusScope::Current()))
            if (!sticker && one->GetComponent<StickerButton>()) sticker = dynamic_cast<Button*>(one);
        if (sticker || page == album.pagesNumber) break;
        Press(Act::NextPage);
        ASSERT_TRUE(FramesUntil([&] { return !album.pageManager->IsTurning(); }, 300));
        Frames(5);
    }
    ASSERT_TRUE(sticker) << "no won sticker on any page";
    ASSERT_NO_FATAL_FAILURE(Choose(sticker));
    Frames(static_cast<int>((album.popUpDuration + 0.3f) * 60));
    EXPECT_TRUE(album.stickerIsPopped);
    Press(Act::Back);
    // Waits for the closing animation as well, so the next Back leaves the album instead of
    // landing on a sticker still in motion.
    ASSERT_TRUE(FramesUntil([&] { return !album.IsPoppingOrPopped(); }, 300)) << "the sticker did not close";
    Frames(10);
    Press(Act::Back);
    ASSERT_TRUE(FramesUntil(InMenu)) << "back from the album";
    Frames(90);

    // The missions, then the settings and the statistics inside them.
    MenuManager& home = Menu();
    ASSERT_NO_FATAL_FAILURE(Choose(home.missions));
    Frames(50);
    ASSERT_EQ(home.state, menuState::missions);
    Press(Act::Back);
    Frames(50);
    ASSERT_EQ(home.state, menuState::main);
    ASSERT_NO_FATAL_FAILURE(Choose(home.options));
    Frames(50);
    ASSERT_EQ(home.state, menuState::config);
    ASSERT_NO_FATAL_FAILURE(Choose(home.stats));
    Frames(50);
    ASSERT_EQ(home.state, menuState::stats);
    EXPECT_TRUE(StatisticsRenderer::instance);
    // Statistics were opened from the settings, so the first Back returns there and only the
    // second reaches the home page.
    Press(Act::Back);
    Frames(50);
    ASSERT_EQ(home.state, menuState::config);
    Press(Act::Back);
    Frames(50);
    ASSERT_EQ(home.state, menuState::main);

    // The exit question opens on No; Yes quits.
    Press(Act::Back);
    Frames(30);
    ASSERT_EQ(home.exitPanel->GetComponent<Animator>()->currentStateName(), "In");
    EXPECT_EQ(Focused(), "NoButton");
    // Checked before Yes is chosen, so the request seen afterwards can only come from that press.
    EXPECT_FALSE(Platform::QuitRequested());
    ASSERT_NO_FATAL_FAILURE(Choose(home.exitYesButton));
    EXPECT_TRUE(Platform::QuitRequested());
    (void)menu;
}

// Space is a walk in the match and a press in its menus: mashed through a death it must neither skip
// the game-over menu nor start a new match before the player has seen the score.
TEST_P(WithoutMouse, MashingThroughADeathShowsTheGameOverAndStartsNoMatchWithinItsSettling) {
    // Set before the launch so that the first press on play opens a match and not the tutorial.
    Prefs::SetInt("TutorialLaunched", 1);
    ASSERT_NO_FATAL_FAILURE(LaunchOffline());
    Press(Act::Confirm);
    ASSERT_TRUE(FramesUntil([] { return InScene("Game"); }));
    Frames(66);
    for (int i = 0; i < 3; ++i) Move();
    // Saved before the wrong move, since the end reason must name the move this step wanted.
    const MoveCode needed = Player().keyToPress;
    // The wrong move, then the walk key (Space, or A) every tenth of a second, from the death until the
    // menu has been up for 0.6 s.
    Move(true);
    const int score = GameManager::instance->score;
    int upFor = 0;
    // Each round is 6 frames, a tenth of a second, and adds 6 to `upFor` while the game-over panel
    // holds the focus scope. Six such rounds make the 36 frames required; 60 rounds allow 6
    // seconds for the panel to appear.
    for (int i = 0; i < 60 && upFor < 36; ++i) {
        controller() ? PadButton(SDL_CONTROLLER_BUTTON_A, true) : Key(SDLK_SPACE, true);
        Frames(3);
        controller() ? PadButton(SDL_CONTROLLER_BUTTON_A, false) : Key(SDLK_SPACE, false);
        Frames(3);
        ASSERT_FALSE(SceneLoader::instance->IsLoadingScene()) << "a new match started " << i * 6 << " frames after the death";
        if (FocusScope::Current() && FocusScope::Current()->gameObject().name() == "GameOverPanel") upFor += 6;
    }
    ASSERT_GE(upFor, 36) << "the game-over menu never came up";
    // The lambda uses the current scope without a null check, relying on the assertion above that
    // the panel has come up.
    ASSERT_TRUE(FramesUntil([] { return !FocusScope::Current()->Settling(); }, 30));
    EXPECT_EQ(Get("MatchScore").GetComponent<Text>()->text, std::to_string(score));
    EXPECT_EQ(Get("EndReason").GetComponent<Text>()->text,
              needed == kMoveJump ? "Needed a jump" : needed == kMoveCrouch ? "Needed a crouch" : "Needed a walk");
    EXPECT_TRUE(Get("NeededMoveCue").FindChild("Symbol")->activeSelf()) << "the step shows the move it needed";
    EXPECT_EQ(Focused(), "RetryButton");
    // A fresh press once it has settled plays again.
    Press(Act::Confirm);
    // Checks only that loading has begun within the two frames of the press; the new match is not
    // waited for.
    EXPECT_TRUE(SceneLoader::instance->IsLoadingScene());
}

// The album entered by keys from the game-over menu with presses mashed on the way can always be left.
TEST_P(WithoutMouse, TheAlbumEnteredFromTheGameOverByMashedKeysIsLeftByTheBackKey) {
    Prefs::SetInt("TutorialLaunched", 1);
    ASSERT_NO_FATAL_FAILURE(LaunchOffline());
    Press(Act::Confirm);
    ASSERT_TRUE(FramesUntil([] { return InScene("Game"); }));
    Frames(66);
    Move();
    Move(true);
    ASSERT_TRUE(FramesUntil([&] { return ButtonNamed("HomeButton")->interactable; }, 60 * 8)) << "no game over";
    ASSERT_TRUE(FramesUntil([] { return FocusScope::Current() && !FocusScope::Current()->Settling(); }, 120));
    ASSERT_NO_FATAL_FAILURE(Choose(ButtonNamed("AlbumButton")));
    // Down and Confirm alternate, starting with Down. Each round takes 6 frames, so the 48 frames
    // of presses overlap the change of scene.
    for (int i = 0; i < 8; ++i) {
        Press(i % 2 ? Act::Confirm : Act::Down);
        Frames(4);
    }
    ASSERT_TRUE(FramesUntil([] { return InScene("Album"); })) << "the album never opened";
    Frames(90);
    ASSERT_TRUE(AlbumManager::instance);
    // The mashed presses may have opened a sticker: the back key closes it first, then leaves.
    for (int i = 0; i < 3 && !InScene("MainMenu"); ++i) {
        Press(Act::Back);
        // The result is ignored on purpose: a Back that only closes a sticker does not reach the
        // menu, and the next round presses again.
        FramesUntil(InMenu, 60 * 4);
    }
    ASSERT_TRUE(InMenu()) << "the back key did not leave the album";
    Frames(60);
    // Passes either when the album no longer exists or when it is kept but inactive.
    EXPECT_FALSE(AlbumManager::instance && AlbumManager::instance->gameObject().activeInHierarchy())
        << "the album stays over the menu";
    EXPECT_EQ(Focused(), "PlayButton");
}

INSTANTIATE_TEST_SUITE_P(Input, WithoutMouse, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These become part of the test names, where gtest requires unique
                             // names without spaces.
                             return info.param ? "ControllerOnly" : "KeyboardOnly";
                         });

}  // namespace
}  // namespace tw::test
