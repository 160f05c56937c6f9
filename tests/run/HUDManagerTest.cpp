#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AnimatedTextColor.h"
#include "run/FloatingText.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/HudFixture.h"
#include "run/RematchPanel.h"
#include "run/TimebarAnimation.h"
#include "save/ProgressManager.h"
#include "support/GameWorld.h"
#include "support/ReducedMotion.h"

namespace tw::test {
namespace {

class Hud : public WithHud<GameWorld> {
protected:
    void SetUp() override {
        // Must come first: it sets the 1080 x 1920 screen and installs the silent audio backend
        // that Played() counts from.
        WithHud<GameWorld>::SetUp();
        // Set before the HUD is built, because the first test expects "HI: 40" and "600" without
        // calling Refresh itself.
        record().HighScore = 40;
        record().Coins = 600;
        match = BuildBareMatchManager(scene(), {"Meadow", "Cavern"});
        hud = BuildHud(scene());
        BuildAudio(scene());
        Step();
    }

    static GameProgress& record() { return ProgressManager::Instance().progress; }
    // Dereferences without a check, so pass only objects that carry a Text, as the banners from
    // MakeBanner do.
    Text& Label(const Ref<GameObject>& banner) { return *banner->GetComponent<Text>(); }

    Ref<GameManager> match;
    Ref<HUDManager> hud;
};

TEST_F(Hud, RefreshShowsTheMatchScoreBesideTheStoredRecordAndCoins) {
    EXPECT_EQ(HUDManager::instance.get(), hud.get());
    EXPECT_EQ(hud->HighScoreText->text, "HI: 40");
    EXPECT_EQ(hud->MoneyText->text, "600");

    match->score = 17;
    match->coins = 999;  // won in the match, not yet in the record: the balance shows it as it is won
    record().HighScore = 55;
    hud->Refresh();
    EXPECT_EQ(hud->ScoreText->text, "17");
    EXPECT_EQ(hud->HighScoreText->text, "HI: 55");
    EXPECT_EQ(hud->MoneyText->text, "999");
    // Each gain pops the label a moment; a refresh without one does not.
    Step();
    EXPECT_GT(hud->MoneyText->transform().localScale.x, 1.05f) << "no pop";
    StepSeconds(hud->moneyPopSeconds + 0.05f);
    EXPECT_FLOAT_EQ(hud->MoneyText->transform().localScale.x, 1.0f) << "the pop settles";
    hud->Refresh();
    Step();
    EXPECT_FLOAT_EQ(hud->MoneyText->transform().localScale.x, 1.0f);

    match->BarSize = 0.25f;
    Step();
    EXPECT_FLOAT_EQ(hud->TimeBar->fillAmount, 0.25f);
}

TEST_F(Hud, GameOverMenuIsLaidOutForTheScreenShape) {
    struct Case {
        int width, height;
        const char* trigger;
        bool scoreResized;
        int fontSize;
    };
    // Height over width picks the row: 1920/1080 is about 1.78, 2160/1080 is 2.0, 2048/1536 about
    // 1.33 and 2000/1200 about 1.67. The two squatter shapes enlarge the match score, the two
    // taller ones the game-over text.
    const Case cases[] = {
        {1080, 1920, "Game_over_16:9", false, 120},
        {1080, 2160, "Game_over_18:9", false, 140},
        {1536, 2048, "Game_over_4:3", true, 160},
        {1200, 2000, "Game_over_5:3", true, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        // All cases share one HUD, so what the previous case switched on or resized is undone
        // here. The font size of 100 appears in no row, which makes an untouched label
        // recognisable.
        hud->fadeBackground->SetActive(false);
        hud->MatchScore->fontSize = 100;
        hud->GameOverText->fontSize = 100;
        hud->home->interactable = false;
        hud->album->interactable = false;
        // The trigger log keeps growing from case to case, so only its growth counts.
        const std::size_t triggersBefore = CanvasTriggers().size();

        hud->ShowGameOverMenu(1.15f);
        // The delay is 1.15 s: nothing may have happened after 1.1 s, and everything must have
        // after 1.2 s.
        StepSeconds(1.1f);
        EXPECT_FALSE(hud->fadeBackground->activeSelf());
        EXPECT_EQ(CanvasTriggers().size(), triggersBefore);
        StepSeconds(0.1f);
        ASSERT_TRUE(hud->fadeBackground->activeSelf());
        // An ASSERT, because back() on an empty log would be undefined.
        ASSERT_EQ(CanvasTriggers().size(), triggersBefore + 1);
        EXPECT_EQ(CanvasTriggers().back(), c.trigger);
        const Text& resized = c.scoreResized ? *hud->MatchScore : *hud->GameOverText;
        const Text& other = c.scoreResized ? *hud->GameOverText : *hud->MatchScore;
        EXPECT_EQ(resized.fontSize, c.fontSize);
        EXPECT_EQ(other.fontSize, 100);
        EXPECT_TRUE(hud->home->interactable);
        EXPECT_TRUE(hud->album->interactable);
    }
}

TEST(HudLayout, RatioBoundariesBelongToTheTallerLayout) {
    // Each limit is the inclusive lower end of its layout: 1.619 still gives 4:3, while 1.62
    // already gives 5:3.
    const std::pair<float, std::string> cases[] = {
        {1.33f, "Game_over_4:3"},  {1.619f, "Game_over_4:3"},  {1.62f, "Game_over_5:3"},
        {1.769f, "Game_over_5:3"}, {1.77f, "Game_over_16:9"},  {1.899f, "Game_over_16:9"},
        {1.9f, "Game_over_18:9"},  {2.5f, "Game_over_18:9"},
    };
    for (const auto& [ratio, trigger] : cases) EXPECT_EQ(HUDManager::LayoutFor(ratio).trigger, trigger) << ratio;
}

TEST_F(Hud, MilestoneBannerShowsTheRewardAtThreeEighthsOfTheScreenAndHidesAgain) {
    hud->Milestone(5);
    ASSERT_TRUE(hud->milestone->activeSelf());
    EXPECT_EQ(Label(hud->milestone).text, "+5");
    EXPECT_EQ(Played("milestoneSound"), 1);
    // Waits out the entry tween, which moves and scales the banner, so that the resting pose is
    // measured: 1080 / 2 = 540 and 1920 * 3 / 8 = 720.
    StepSeconds(HudTuning::kBannerEntryTime + 0.1f);
    const Vector3 at = hud->milestone->transform().position();
    EXPECT_NEAR(at.x, 540.0f, 1e-2f);
    EXPECT_NEAR(at.y, 720.0f, 1e-2f);
    EXPECT_EQ(hud->milestone->transform().localScale, Vector3(0.5f, 0.5f, 1.0f));
    // About 1.9 s have now passed since the showing, beyond the 1.5 s after which the banner
    // hides.
    StepSeconds(HudTuning::kBannerShownFor);
    EXPECT_FALSE(hud->milestone->activeSelf());
    EXPECT_FALSE(hud->newRecordMilestone->activeSelf());
}

TEST_F(Hud, BannerPointIsInScreenPixelsWhateverTheCanvasScale) {
    // Without the entry tween (which keeps the pose of its first showing) the HUD's placement shows.
    Destroy(*hud->newRecordMilestone->GetComponent<AnimatedEntry>());
    Step();
    struct Case {
        int width, height;
        float x, y;
    };
    // Integer division: 1921 * 3 / 8 is 720.
    const Case cases[] = {{1080, 1920, 540, 720}, {1536, 2048, 768, 768}, {1081, 1921, 540, 720}, {720, 1280, 360, 480}};
    // Sizes other than 1080 x 1920 separate screen pixels from the canvas's reference units; 720 x
    // 1280 must give 720 / 2 = 360 and 1280 * 3 / 8 = 480.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Step();
        hud->newHiScore();
        const Vector3 at = hud->newRecordMilestone->transform().position();
        EXPECT_NEAR(at.x, c.x, 1e-2f);
        EXPECT_NEAR(at.y, c.y, 1e-2f);
        EXPECT_EQ(hud->newRecordMilestone->transform().localScale, Vector3(0.5f, 0.5f, 1.0f));
    }
}

TEST_F(Hud, BannersShareTheColourRememberedAtTheFirstShowing) {
    // Without their colour tweens, whatever colour the labels show comes from the HUD alone.
    Destroy(*hud->milestone->GetComponent<AnimatedTextColor>());
    Destroy(*hud->newRecordMilestone->GetComponent<AnimatedTextColor>());
    Step();

    hud->Milestone(5);
    EXPECT_EQ(hud->initialMilestoneColor, HudTuning::kMilestoneColor);
    EXPECT_EQ(Label(hud->milestone).color, HudTuning::kMilestoneColor);

    // The state the colour tween would leave behind: same hue, alpha zero. Without a reset by the
    // HUD the second showing would be invisible.
    const Color faded{1.0f, 0.8f, 0.1f, 0.0f};
    Label(hud->milestone).color = faded;
    StepSeconds(HudTuning::kBannerShownFor + 0.1f);
    hud->Milestone(6);
    EXPECT_EQ(Label(hud->milestone).color, HudTuning::kMilestoneColor);

    // This label was designed with kRecordColor, so finding kMilestoneColor on it proves that the
    // remembered colour serves both banners.
    hud->newHiScore();
    EXPECT_EQ(Label(hud->newRecordMilestone).color, HudTuning::kMilestoneColor);
}

TEST_F(Hud, NewRecordBannerShowsItsTextOnOneLine) {
    // Only the first line break turns into a space, with "\r\n" counting as one break; a later
    // break stays, as the second row shows.
    const std::pair<std::string, std::string> cases[] = {
        {"New\nrecord!", "New record!"},
        {"Nuevo\nrécord\n!", "Nuevo récord\n!"},
        {"Top\r\nscore", "Top score"},
        {"Record!", "Record!"},
    };
    for (const auto& [text, shown] : cases) {
        hud->newHiScoreText = text;
        hud->newHiScore();
        EXPECT_TRUE(hud->newRecordMilestone->activeSelf());
        EXPECT_EQ(Label(hud->newRecordMilestone).text, shown);
    }
    // Its sound is the match manager's to play.
    EXPECT_EQ(Played("newStickerSound"), 0);
    EXPECT_EQ(Played("milestoneSound"), 0);
}

TEST_F(Hud, CoinCountUpClimbsByTwoAFrameToTheRecordedCoins) {
    struct Case {
        int coins;
        std::vector<std::string> frames;
    };
    // The call itself shows the first step and each frame adds two. Towards 605 the count
    // overshoots to 606 and is then set to 605; towards 606 one more frame passes at 606 before
    // counting ends; with nothing to add it never starts.
    const Case cases[] = {
        {605, {"602", "604", "606", "605"}},
        {606, {"602", "604", "606", "606"}},
        {600, {"600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Counting starts from the number on the label, so each case puts 600 back.
        hud->MoneyText->text = "600";
        record().Coins = c.coins;
        hud->UpdateMoney();
        std::vector<std::string> seen{hud->MoneyText->text};
        // The limit of 20 frames keeps the test from hanging if counting never ends.
        for (int frame = 0; frame < 20 && hud->increasing; ++frame) {
            hud->UpdateMoney();  // ignored while counting
            Step();
            seen.push_back(hud->MoneyText->text);
        }
        EXPECT_FALSE(hud->increasing);
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(Hud, UnansweredContinueOfferDeclinesItselfAndEndsTheMatch) {
    auto& countdown = *hud->rematchPanel->GetComponent<RematchPanel>();
    hud->ShowGameOverAd(0.5f, 0.2f);
    // Pause is blocked by the call itself, before the offer appears.
    EXPECT_FALSE(hud->pause->interactable);
    StepSeconds(0.55f);
    ASSERT_TRUE(hud->rematchPanel->activeSelf());
    EXPECT_TRUE(hud->fadeBackgroundAd->activeSelf());
    EXPECT_TRUE(hud->y->interactable);
    EXPECT_TRUE(hud->n->interactable);

    // Half the bar after 5 s means a ten-second offer; the tolerance of 0.02 covers 0.2 s of it.
    StepSeconds(5.0f);
    EXPECT_NEAR(countdown.adTimeBar->fillAmount, 0.5f, 0.02f);
    // Roughly 9.8 s into the offer it must still be open; the 0.3 s step further down carries it
    // past ten.
    StepSeconds(4.8f);
    EXPECT_TRUE(countdown.active);
    EXPECT_FALSE(hud->fadeBackground->activeSelf());

    StepSeconds(0.3f);
    EXPECT_FALSE(countdown.active);
    EXPECT_FALSE(hud->y->interactable);
    EXPECT_FALSE(hud->n->interactable);
    EXPECT_FALSE(hud->fadeBackgroundAd->activeSelf());
    // denyRematch ended the match: the game-over menu follows the end routine.
    StepSeconds(1.3f);
    EXPECT_TRUE(hud->fadeBackground->activeSelf());
    EXPECT_EQ(hud->MatchScore->text, "0");

    // A panel shown anew counts from zero again.
    hud->ShowGameOverAd(0.0f, 0.0f);
    // Two frames are about 0.033 s, whereas a timer left over from the first offer would stand
    // near ten.
    Step(2);
    EXPECT_TRUE(countdown.active);
    EXPECT_LT(countdown.time, 0.1f);
}

class HudPieces : public GameWorld {};

TEST_F(HudPieces, TimebarStripWrapsByItsMaxOffset) {
    auto& strip = SceneManager::GetActiveScene().Create("Strip").AddComponent<TimebarAnimation>();
    strip.maxOffset = 10.0f;
    struct Case {
        float start, speed, after;
    };
    // One frame of 1/60 s: speed 60 moves one unit.
    const Case cases[] = {{9.5f, 60.0f, 0.5f}, {-9.5f, -60.0f, -0.5f}, {5.0f, 60.0f, 6.0f}, {-5.0f, -60.0f, -6.0f}};
    for (const Case& c : cases) {
        strip.speed = c.speed;
        strip.transform().localPosition.x = c.start;
        Step();
        EXPECT_NEAR(strip.transform().localPosition.x, c.after, 1e-4f) << c.start << " at " << c.speed;
    }
    strip.speed = 540.0f;  // nine units a frame
    // Starting at the -6 left by the last case, the strip goes to 3, then 12 wraps to 2 and 11 to
    // 1, so nearly every frame wraps.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        ASSERT_LE(std::abs(strip.transform().localPosition.x), strip.maxOffset) << frame;
    }
}

TEST_F(HudPieces, FloatingTextFadesInRisesHoldsFadesOutAndDropsBack) {
    GameObject& object = SceneManager::GetActiveScene().Create("Floating");
    // The odd depth of 7 is there to show that startMovement sets z to zero.
    object.transform().localPosition = {0.0f, 100.0f, 7.0f};
    Text& label = object.AddComponent<Text>();
    auto& floating = object.AddComponent<FloatingText>();
    Step();

    floating.startMovement();
    EXPECT_TRUE(floating.showing);
    EXPECT_EQ(object.transform().localPosition.z, 0.0f);
    // Sampled before any frame, because startMovement already takes the first step: alpha 0.05 and
    // height 100.5.
    std::vector<float> alphas{label.color.a};
    std::vector<float> heights{object.transform().localPosition.y};
    for (int frame = 0; frame < 200 && floating.showing; ++frame) {
        floating.startMovement();  // ignored while showing
        Step();
        alphas.push_back(label.color.a);
        heights.push_back(object.transform().localPosition.y);
    }
    ASSERT_FALSE(floating.showing);

    // Every frame but the last rose half a unit; the alpha climbed in 0.05 steps to 1, held, fell to 0.
    const int risen = static_cast<int>(heights.size()) - 1;
    for (int i = 0; i < risen; ++i) EXPECT_NEAR(heights[i], 100.0f + 0.5f * static_cast<float>(i + 1), 1e-3f) << i;
    EXPECT_NEAR(alphas.front(), 0.05f, 1e-4f);
    const auto full = std::count_if(alphas.begin(), alphas.end(), [](float a) { return a == 1.0f; });
    // Alpha is exactly 1 in the frame that reaches it and in each hold frame after that.
    EXPECT_EQ(full, 1 + FloatingText::kHoldFrames);
    // A range, since 0.05 has no exact float form and a fade may need an extra frame.
    EXPECT_GE(risen, 90);
    EXPECT_LE(risen, 92);
    EXPECT_EQ(alphas.back(), 0.0f);
    // The drop is a whole number from integer division: after 91 rises the text stands at 145.5,
    // falls by 45 and ends at 100.5; after 90 it ends at 100.
    EXPECT_NEAR(heights.back(), 100.0f + 0.5f * static_cast<float>(risen) - static_cast<float>(risen / 2), 1e-3f);
}

TEST_F(Hud, TimeBarWarnsInTheLastThreeSecondsAndNotBefore) {
    const Color normal = hud->TimeBar->color;
    match->GameStarted = true;
    struct Case {
        float used;
        bool warns;
    };
    // 15 s to a bar; a clock can give time back, which ends the warning.
    const Case cases[] = {{0.0f, false}, {11.9f, false}, {12.0f, true}, {14.9f, true}, {10.0f, false}, {13.0f, true}};
    for (const Case& c : cases) {
        match->time = c.used;
        Step();
        EXPECT_EQ(hud->LowTimeShown(), c.warns) << c.used << " s used";
        const Color shown = hud->TimeBar->color;
        if (c.warns)
            EXPECT_LT(shown.g, normal.g * 0.8f) << "reddened at " << c.used;
        else
            EXPECT_EQ(shown, normal) << "its own colour at " << c.used;
    }
    match->GameStarted = false;
    Step();
    EXPECT_FALSE(hud->LowTimeShown()) << "no warning outside a running match";
}

TEST_F(Hud, LowTimeWarningPulsesUnlessMotionIsReduced) {
    match->GameStarted = true;
    match->time = 13.0f;
    for (const bool reduced : {false, true}) {
        std::optional<ReducedMotion> motion;
        if (reduced) motion.emplace();
        float lowest = 1.0f, highest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            lowest = std::min(lowest, hud->TimeBar->color.g);
            highest = std::max(highest, hud->TimeBar->color.g);
        }
        ASSERT_TRUE(hud->LowTimeShown());
        if (reduced)
            EXPECT_FLOAT_EQ(lowest, highest) << "a steady warning";
        else
            EXPECT_GT(highest - lowest, 0.2f) << "a pulsing warning";
    }
}

TEST_F(HudPieces, FloatingTextFadesInPlaceWithReducedMotion) {
    ReducedMotion reduced;
    GameObject& object = SceneManager::GetActiveScene().Create("Floating");
    object.transform().localPosition = {0.0f, 100.0f, 0.0f};
    Text& label = object.AddComponent<Text>();
    auto& floating = object.AddComponent<FloatingText>();
    Step();
    floating.startMovement();
    float brightest = 0.0f;
    for (int frame = 0; frame < 200 && floating.showing; ++frame) {
        Step();
        brightest = std::max(brightest, label.color.a);
        ASSERT_FLOAT_EQ(object.transform().localPosition.y, 100.0f) << frame;
    }
    EXPECT_FALSE(floating.showing);
    EXPECT_EQ(brightest, 1.0f) << "it still shows";
}

}  // namespace
}  // namespace tw::test
