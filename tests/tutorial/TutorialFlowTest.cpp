// The guided first play, from the first press of play on a fresh data folder: the four lessons with
// their waits, the finger, the skip control and the hand-over to the ordinary match.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../scenes/MenuWorld.h"
#include "engine/Animator.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/SilentAudioBackend.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "run/MoveCode.h"
#include "scenes/SceneKit.h"
#include "tutorial/FingerScript.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlayerController.h"
#include "words/LocalizedText.h"

namespace tw::test {
namespace {

class TutorialFlow : public MenuWorld {
protected:
    /// A new player launches the game and presses play; returns once the tutorial's guide has begun.
    void PlayFirstTime(bool draw = false) {
        Launch({1080, 1920}, true, draw);
        ASSERT_EQ(Prefs::GetInt("TutorialLaunched"), 0);
        // Until the tutorial has been launched once, the play button reads as the tutorial button.
        EXPECT_EQ(kit::CaptionOf(*Menu().play).text, "Tutorial");
        Click(Menu().play);
        ASSERT_TRUE(StepUntil([] {
            return TutorialManager::instance && TutorialManager::instance->estado != tutorialStage::phase0;
        })) << "the first play never reached the tutorial";
        m_start = Time::time();
    }

    TutorialManager& Guide() { return *TutorialManager::instance; }
    TutorialPlayerController& Player() { return *Get("Player").GetComponent<TutorialPlayerController>(); }
    TutorialGameManager& Match() { return *TutorialGameManager::instance; }
    /// Accepted moves so far.
    int Moves() { return Player().nSteps - 1; }

    /// Seconds since the guide began.
    float Since() const { return Time::time() - m_start; }
    void StepTo(float seconds) {
        while (Since() < seconds) Step();
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
        return MenuWorld::StepUntil(done, frames);
    }

    void Land() {
        for (int i = 0; i < 150 && Player().moving; ++i) Step();
        Step();
    }
    /// The move the next step asks for, played to its landing.
    void Move() {
        Gesture(Player().keyToPress);
        Land();
    }
    void MoveUntil(int moves) {
        while (Moves() < moves) {
            const int before = Moves();
            Move();
            ASSERT_EQ(Moves(), before + 1) << "a right move with control was not played";
        }
    }
    /// Waits for the lesson's waiting flag, then answers it with the move it teaches.
    void Answer(const bool& waiting) {
        ASSERT_TRUE(StepUntil([&] { return waiting; })) << "the lesson never waited";
        Gesture(Player().keyToPress);
        ASSERT_TRUE(StepUntil([&] { return Player().ControlActive; })) << "control never came back";
    }

    static bool Shown(const Ref<GameObject>& message) {
        if (!message || !message->activeInHierarchy()) return false;
        const auto* image = message->GetComponent<Image>();
        return image && image->color.a >= 1.0f;
    }
    static bool Invisible(const Ref<GameObject>& message) {
        if (!message || !message->activeInHierarchy()) return true;
        const auto* image = message->GetComponent<Image>();
        return !image || image->color.a <= 0.0f;
    }

    void Skip() {
        Button* skip = Find("SkipButton") ? Find("SkipButton")->GetComponent<Button>() : nullptr;
        ASSERT_NE(skip, nullptr) << "no skip control";
        Click(Ref<Button>(skip));
    }
    /// Waits for the skip control, then clicks it: the click is the control's alone, never a move.
    void SkipShownLesson() {
        ASSERT_TRUE(StepUntil([this] { return Find("SkipButton") != nullptr; })) << "the skip never showed";
        const int moves = Moves();
        Player().keyPressed = 0;
        Skip();
        EXPECT_EQ(Player().keyPressed, 0) << "the click on skip also reached the player as a move";
        EXPECT_EQ(Moves(), moves);
        EXPECT_FALSE(Find("SkipButton")) << "the skip stays after its lesson is skipped";
    }
    static int TimesPlayed(const std::string& clipPart) {
        auto* silent = dynamic_cast<SilentAudioBackend*>(&AudioBackend::Current());
        if (!silent) return -1;
        int count = 0;
        for (const auto& e : silent->events())
            if (e.kind == SilentAudioBackend::EventKind::OneShot && e.clip.find(clipPart) != std::string::npos)
                ++count;
        return count;
    }

    /// Draws one frame and keeps it as test output.
    void Shoot(const std::string& file) {
        renderer->Install(engine());
        Step();
        engine().SetRenderer({});
        const auto folder = std::filesystem::current_path() / "test-output" / "TutorialFlowTest";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->SavePng((folder / file).string()));
    }

    float m_start = 0.0f;
};

TEST_F(TutorialFlow, TheWalkLessonCountsNoMoveForNineSecondsAndTheRecognisingTapIsNotPlayed) {
    PlayFirstTime();
    EXPECT_EQ(Prefs::GetInt("TutorialLaunched"), 1);
    EXPECT_EQ(Guide().estado, tutorialStage::phase1);
    EXPECT_FALSE(Player().ControlActive);

    // Taps while the introduction shows, while the finger appears, and just before it has shown for
    // 1.5 s: none counts.
    for (float at : {2.0f, 5.0f, 8.0f, 8.85f}) {
        StepTo(at);
        Gesture(kMoveWalk);
        EXPECT_FALSE(Guide().Tapped) << "tap at " << at << " s";
        EXPECT_EQ(Moves(), 0) << "tap at " << at << " s";
        if (at == 2.0f) {
            EXPECT_TRUE(Shown(Guide().introduction));
        }
    }
    EXPECT_TRUE(Shown(Guide().tap));
    ASSERT_TRUE(Guide().finger);
    EXPECT_TRUE(Guide().finger->activeSelf());
    EXPECT_FALSE(Guide().skipTap);

    StepTo(9.02f);
    EXPECT_TRUE(Guide().skipTap);
    Gesture(kMoveWalk);
    EXPECT_TRUE(Guide().Tapped);
    EXPECT_FALSE(Guide().skipTap);
    EXPECT_EQ(Moves(), 0) << "the tap that answers the lesson does not move the player";
    EXPECT_TRUE(Player().ControlActive);
    Move();
    EXPECT_EQ(Moves(), 1) << "a new tap takes the first step";

    // The lesson's messages go a second after the answer.
    StepSeconds(1.1f);
    EXPECT_FALSE(Guide().tap);
    EXPECT_FALSE(Guide().introduction);
    EXPECT_TRUE(Guide().finger) << "the finger stays for the next lessons";
}

TEST_F(TutorialFlow, TheLessonsStartAtMovesTenFifteenAndTwentyFiveAndTheBarWaitsForTheEnd) {
    PlayFirstTime(true);
    StepTo(3.0f);
    Shoot("introduction_1080x1920.png");
    StepTo(9.3f);
    Shoot("phase1_tap_1080x1920.png");
    // The finger taps at its place, turned half round, and really moves while it does.
    FingerScript& finger = *Guide().finger->GetComponent<FingerScript>();
    EXPECT_EQ(Guide().finger->GetComponent<Animator>()->currentStateName(), "Tap");
    EXPECT_FLOAT_EQ(finger.place().x, FingerScript::kTapPos.x);
    EXPECT_FLOAT_EQ(finger.place().y, FingerScript::kTapPos.y);
    EXPECT_FLOAT_EQ(finger.transform().localEulerAngles.y, 180.0f);
    {
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 90; ++i) {
            Step();
            lowest = std::min(lowest, finger.transform().localPosition.y);
            highest = std::max(highest, finger.transform().localPosition.y);
        }
        EXPECT_GT(highest - lowest, 10.0f) << "the tap animation does not move the finger";
    }

    Answer(Guide().skipTap);
    MoveUntil(9);
    EXPECT_EQ(Guide().estado, tutorialStage::phase1);
    EXPECT_TRUE(Player().ControlActive);
    MoveUntil(10);
    // The jump lesson: the next step is the first hole.
    EXPECT_EQ(Guide().estado, tutorialStage::phase2);
    EXPECT_FALSE(Player().ControlActive);
    EXPECT_EQ(Player().keyToPress, kMoveJump);
    EXPECT_EQ(Guide().finger->GetComponent<Animator>()->currentStateName(), "SwipeUp");
    // A swipe up before the lesson waits is not counted.
    Gesture(kMoveJump);
    EXPECT_FALSE(Guide().SwippedUp);
    // The finger strokes upwards from its place, drawing its streak behind it.
    ASSERT_TRUE(StepUntil([&] {
        return Shown(Guide().swipeUp1) && Shown(Guide().finger) &&
               finger.transform().localPosition.y > FingerScript::kSwipeUpPos.y + 150.0f &&
               Get("SwipeUpTrail").GetComponent<Image>()->fillAmount > 0.5f;
    })) << "the finger never swiped up";
    EXPECT_EQ(Get("SwipeDownTrail").GetComponent<Image>()->fillAmount, 0.0f);
    Shoot("phase2_swipe_up_1080x1920.png");
    ASSERT_TRUE(Guide().skipSwipeUp);
    Gesture(kMoveWalk);
    EXPECT_FALSE(Guide().SwippedUp) << "a wrong move does not answer the lesson";
    Answer(Guide().skipSwipeUp);
    EXPECT_TRUE(Guide().SwippedUp);
    EXPECT_EQ(Moves(), 10);

    MoveUntil(14);
    EXPECT_EQ(Guide().estado, tutorialStage::phase2);
    MoveUntil(15);
    EXPECT_EQ(Guide().estado, tutorialStage::phase3);
    EXPECT_FALSE(Player().ControlActive);
    EXPECT_EQ(Player().keyToPress, kMoveCrouch);
    ASSERT_TRUE(StepUntil([&] {
        return Shown(Guide().swipeDown1) && Shown(Guide().finger) &&
               finger.transform().localPosition.y < FingerScript::kSwipeDownPos.y - 80.0f &&
               Get("SwipeDownTrail").GetComponent<Image>()->fillAmount > 0.5f;
    })) << "the finger never swiped down";
    Shoot("phase3_swipe_down_1080x1920.png");
    Answer(Guide().skipSwipeDown);
    EXPECT_TRUE(Guide().SwippedDown);
    StepSeconds(1.1f);
    EXPECT_FALSE(Guide().finger) << "the finger goes with the last move lesson";

    MoveUntil(24);
    EXPECT_EQ(Guide().estado, tutorialStage::phase3);
    // The closing begins with the 25th move, while the figure is still on its way.
    Gesture(Player().keyToPress);
    const float closing = Since();
    EXPECT_EQ(Guide().estado, tutorialStage::phase4);
    EXPECT_FALSE(Player().ControlActive);
    Land();
    EXPECT_EQ(Moves(), 25);

    // The closing messages; the time bar does not move until the guide hands over.
    auto closingAt = [&](float seconds, const char* shot) {
        while (Since() < closing + seconds) {
            Step();
            ASSERT_EQ(Match().BarSize, 1.0f) << "the bar ran at " << Since() - closing << " s of the closing";
            ASSERT_FALSE(Match().tutorialOver);
        }
        if (shot) Shoot(shot);
    };
    closingAt(3.5f, "phase4_well_done_1080x1920.png");
    EXPECT_TRUE(Shown(Guide().final2));
    EXPECT_TRUE(Shown(Guide().final3));
    Gesture(kMoveWalk);
    EXPECT_EQ(Moves(), 25) << "no move is played while the closing runs";
    closingAt(7.5f, "phase4_time_bar_1080x1920.png");
    EXPECT_TRUE(Invisible(Guide().final2));
    EXPECT_TRUE(Shown(Guide().final1));
    closingAt(11.0f, "phase4_pause_button_1080x1920.png");
    ASSERT_TRUE(Guide().pauseButton);
    EXPECT_TRUE(Guide().pauseButton->activeInHierarchy());
    EXPECT_FALSE(Guide().pauseButton->GetComponent<Button>()->interactable);
    EXPECT_TRUE(Shown(Guide().final4));
    closingAt(12.2f, nullptr);

    StepTo(closing + 12.3f);
    EXPECT_TRUE(Match().tutorialOver);
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_TRUE(Guide().pauseButton->GetComponent<Button>()->interactable);
    StepSeconds(0.6f);
    for (const Ref<GameObject>& message : {Guide().final1, Guide().final2, Guide().final3, Guide().final4})
        EXPECT_FALSE(message);
    EXPECT_FALSE(Find("SkipButton")) << "the skip control goes with the guide";
    // Now the bar runs, as in any match.
    Move();
    StepSeconds(1.0f);
    EXPECT_LT(Match().BarSize, 1.0f);
    EXPECT_EQ(Guide().estado, tutorialStage::phase4);
}

TEST_F(TutorialFlow, ASkippedLessonHandsControlBackAndTheNextLessonStillRunsAsUsual) {
    PlayFirstTime();
    // Skipped while the walk lesson waits for its tap.
    StepTo(9.2f);
    ASSERT_TRUE(Guide().skipTap);
    Skip();
    EXPECT_FALSE(Guide().skipTap);
    StepSeconds(1.0f);
    // One line says what the next step needs.
    ASSERT_TRUE(Guide().reminder);
    EXPECT_TRUE(Shown(Guide().reminder));
    EXPECT_EQ(Guide().reminder->GetComponentInChildren<LocalizedText>()->identificador,
              Player().keyToPress == kMoveJump     ? "tutorialSwipeUp"
              : Player().keyToPress == kMoveCrouch ? "tutorialSwipeDown"
                                                   : "tutorialTap");
    StepSeconds(0.6f);
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_FALSE(Guide().tap);
    EXPECT_FALSE(Guide().introduction);
    EXPECT_FALSE(Guide().Tapped);
    EXPECT_EQ(Guide().estado, tutorialStage::phase1) << "a skip does not move the lessons on";
    // The first tap after the skip walks at once.
    Move();
    EXPECT_EQ(Moves(), 1);

    // The jump lesson then begins at its count and its swipe answers it, not a left-over walk flag.
    MoveUntil(10);
    EXPECT_EQ(Guide().estado, tutorialStage::phase2);
    Answer(Guide().skipSwipeUp);
    EXPECT_TRUE(Guide().SwippedUp);
    EXPECT_FALSE(Guide().Tapped);
    EXPECT_EQ(Moves(), 10);
    StepSeconds(1.1f);
    EXPECT_FALSE(Guide().swipeUp1) << "the jump lesson finished as usual";

    // Skipping the crouch lesson and the closing ends the guide at once.
    MoveUntil(15);
    EXPECT_EQ(Guide().estado, tutorialStage::phase3);
    StepSeconds(1.2f);
    Skip();
    StepSeconds(1.6f);
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_FALSE(Guide().swipeDown1);
    EXPECT_FALSE(Guide().finger);
    MoveUntil(25);
    EXPECT_EQ(Guide().estado, tutorialStage::phase4);
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown(Guide().final2) || Guide().final2->activeSelf());
    Skip();
    StepSeconds(0.55f);
    EXPECT_TRUE(Match().tutorialOver);
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_TRUE(Guide().pauseButton->GetComponent<Button>()->interactable);
    StepSeconds(0.6f);
    EXPECT_FALSE(Guide().final1);
    EXPECT_FALSE(Guide().final4);
}

TEST_F(TutorialFlow, EveryLessonIsSkippedByAClickThatNeverMovesAndGoAnnouncesTheBar) {
    PlayFirstTime();
    SkipShownLesson();  // during the introduction
    ASSERT_TRUE(StepUntil([this] { return Player().ControlActive; }));
    MoveUntil(10);
    SkipShownLesson();  // the jump lesson, before it waits
    ASSERT_TRUE(StepUntil([this] { return Player().ControlActive; }));
    MoveUntil(15);
    ASSERT_TRUE(StepUntil([this] { return Guide().skipSwipeDown; }));
    SkipShownLesson();  // the crouch lesson, while it waits
    ASSERT_TRUE(StepUntil([this] { return Player().ControlActive; }));
    MoveUntil(25);
    StepSeconds(2.0f);
    const int sounds = TimesPlayed("revive");
    SkipShownLesson();  // the closing messages
    ASSERT_TRUE(StepUntil([this] { return Match().tutorialOver; }));
    // The bar starts now, and says so.
    GameObject* go = Find("GoBanner");
    ASSERT_NE(go, nullptr) << "no Go! banner when the bar starts";
    EXPECT_EQ(go->GetComponentInChildren<Text>()->text, "Go!");
    EXPECT_EQ(TimesPlayed("revive"), sounds + 1) << "no sound when the bar starts";
    const float bar = Match().BarSize;
    StepSeconds(0.5f);
    EXPECT_LT(Match().BarSize, bar);
    StepSeconds(2.5f);
    EXPECT_FALSE(Find("GoBanner")) << "the banner stays";
    EXPECT_EQ(Moves(), 25);
}

TEST_F(TutorialFlow, ASkipAfterItsLessonEndedDoesNothingAndNeverReachesIntoTheNextLesson) {
    PlayFirstTime();
    Answer(Guide().skipTap);
    MoveUntil(10);
    Answer(Guide().skipSwipeUp);
    EXPECT_FALSE(Find("SkipButton")) << "the skip shows while there is no lesson to skip";
    MoveUntil(14);
    // A skip that comes in after the lesson handed back (a click racing its end).
    Guide().nextCorutine();
    MoveUntil(15);
    ASSERT_EQ(Guide().estado, tutorialStage::phase3);
    StepSeconds(1.5f);
    EXPECT_FALSE(Player().ControlActive) << "the late skip handed control back inside the crouch lesson";
    EXPECT_TRUE(Guide().skipSwipeDown);
    Answer(Guide().skipSwipeDown);
    EXPECT_EQ(Moves(), 15);
}

TEST_F(TutorialFlow, TheBackKeyPausesTheGuideAndItsMenuLeadsHome) {
    PlayFirstTime();
    StepTo(0.5f);
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(Match().Paused);
    EXPECT_FALSE(Find("SkipButton")) << "the skip is not pressed through the pause menu";
    EXPECT_TRUE(Find("GuidePauseShade")) << "the guide is not laid back behind the pause menu";
    // The guide holds while paused: the introduction waits for the pause to end.
    StepTo(4.0f);
    EXPECT_TRUE(Invisible(Guide().introduction));
    EXPECT_TRUE(Find("HomeButton")->GetComponent<Button>()->interactable);
    Click(Find("HomeButton")->GetComponent<Button>());
    ASSERT_TRUE(StepUntil(InMenu)) << "the pause menu's home button did not leave the tutorial";
    Settle();
    EXPECT_TRUE(Menu().album->interactable) << "the menu stays locked after leaving the tutorial";
}

TEST_F(TutorialFlow, AWrongMoveBetweenLessonsShowsTheHintAndFingerOfTheMoveAskedFor) {
    PlayFirstTime();
    Answer(Guide().skipTap);
    MoveUntil(3);
    const Ref<GameObject> hint = Guide().reminder;
    ASSERT_TRUE(hint);
    EXPECT_TRUE(Invisible(hint));
    Gesture(kMoveCrouch);  // a walk is asked for
    EXPECT_EQ(Moves(), 3) << "the wrong move is still forgiven";
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown(hint));
    EXPECT_EQ(hint->GetComponentInChildren<LocalizedText>()->identificador, "tutorialTap");
    EXPECT_EQ(Guide().reminderFinger->GetComponent<Animator>()->currentStateName(), "Tap");
    StepSeconds(Guide().reminderSeconds + 1.0f);
    EXPECT_TRUE(Invisible(hint)) << "the hint stays";

    MoveUntil(10);
    Answer(Guide().skipSwipeUp);
    ASSERT_EQ(Player().keyToPress, kMoveJump);
    Gesture(kMoveWalk);
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown(hint));
    EXPECT_EQ(hint->GetComponentInChildren<LocalizedText>()->identificador, "tutorialSwipeUp");
    EXPECT_EQ(Guide().reminderFinger->GetComponent<Animator>()->currentStateName(), "SwipeUp");
    // The next lesson takes the screen back.
    MoveUntil(15);
    StepSeconds(0.6f);
    EXPECT_TRUE(Invisible(hint));
}

// In the tutorial's own climb, after the guide, a forgiven wrong move still shows what was needed: the
// move's symbol, for a moment.
TEST_F(TutorialFlow, AForgivenWrongMoveAfterTheGuideShowsTheNeededMovesSymbolAMoment) {
    PlayFirstTime();
    Answer(Guide().skipTap);
    MoveUntil(10);
    Answer(Guide().skipSwipeUp);
    MoveUntil(15);
    Answer(Guide().skipSwipeDown);
    MoveUntil(25);
    ASSERT_EQ(Guide().estado, tutorialStage::phase4);
    ASSERT_TRUE(StepUntil([&] { return Match().tutorialOver && Player().ControlActive; }, 30 * 60))
        << "the guide never handed over";
    ASSERT_TRUE(Guide().moveSymbol);
    GameObject& symbol = Guide().moveSymbol->gameObject();
    EXPECT_FALSE(symbol.activeSelf());
    const MoveCode required = Player().keyToPress;
    Gesture(required == kMoveJump ? kMoveWalk : kMoveJump);
    StepSeconds(0.2f);
    EXPECT_EQ(Moves(), 25) << "forgiven";
    EXPECT_TRUE(Player().ControlActive);
    EXPECT_TRUE(symbol.activeSelf());
    EXPECT_EQ(Guide().moveSymbol->sprite, required == kMoveJump     ? Guide().jumpSymbol
                                          : required == kMoveCrouch ? Guide().crouchSymbol
                                                                    : Guide().walkSymbol);
    StepSeconds(Guide().moveSymbolSeconds + 0.2f);
    EXPECT_FALSE(symbol.activeSelf()) << "only a moment";
}

}  // namespace
}  // namespace tw::test
