/*
 * Launches the game's menu or a match in a simulated world and checks the achievement and
 * leaderboard screens, the card of settings buttons and the banner for a new unlock. Tests act
 * through PlayGamesScript or through clicks and keys, step the frames so the interface can react,
 * then read texts, sprites and screen rectangles back from the live objects. Those objects are
 * reached through singletons that exist only after a launch, so each scene test opens its scene
 * first. The clock, the preferences and the outbound links are shared state, so they are set
 * before the action that reads them.
 */
#include "scenes/ServiceScreensData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "frontend/MenuManager.h"
#include "progression/Characters.h"
#include "run/GameManager.h"
#include "save/ProgressManager.h"
#include "scenes/SceneKit.h"
#include "services/AdvertBackend.h"
#include "services/GPGSIds.h"
#include "services/GamesServiceBackend.h"
#include "services/LocalGamesService.h"
#include "services/PlayGamesScript.h"
#include "services/ServiceScreens.h"
#include "support/ScopedLinks.h"
#include "MenuWorld.h"

namespace tw::test {
namespace {

// Gives a marker such as "<no Date>" when the child or its Text is absent, so a comparison fails
// with a readable message instead of dereferencing null.
std::string TextIn(GameObject& row, const std::string& child) {
    GameObject* found = row.FindChild(child);
    if (!found || !found->GetComponent<Text>()) return "<no " + child + ">";
    return found->GetComponent<Text>()->text;
}

class GamesServiceMenu : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // Written before a test launches the menu, so the launch already finds the value.
        Prefs::SetInt("TutorialLaunched", 1);
    }
    void TearDown() override {
        // One test replaces the clock with a fixed time; clearing the source here keeps that time
        // from leaking into the next test.
        UnixClock::SetSource({});
        MenuWorld::TearDown();
    }
    ServiceScreens& Screens() { return *ServiceScreens::instance; }
    // Dereferences without a check, so assert isOpen() before using this or Row().
    GameObject& Sheet() { return *Screens().sheet(); }
    GameObject& Row(const std::string& name) {
        GameObject* row = Sheet().FindChild("Panel/" + name);
        // Throwing ends the one test with the row's name in the report, where a null reference
        // would bring down the whole program.
        if (!row) throw std::runtime_error("no row " + name);
        return *row;
    }
    void OpenSettings() {
        Click(Menu().options);
        StepSeconds(0.8f);
    }
};

TEST(LocalDate, EveryTimeTheServiceKeepsMakesADateAndOthersNone) {
    // Only the length is checked, ten characters as in "2027-01-01", because the day itself
    // depends on the time zone: time 0 is still 1969-12-31 west of Greenwich.
    for (std::int64_t t : {std::int64_t{0}, std::int64_t{86400}, LocalGamesService::kLatestTime})
        EXPECT_EQ(LocalDateText(t).size(), 10u) << t;
    for (std::int64_t t : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(LocalDateText(t), "") << t;
}

TEST_F(GamesServiceMenu, TheDesktopPlayerIsSignedInFromTheStartAndTheirButtonOpensTheirAchievements) {
    LaunchOffline();
    MenuManager& menu = Menu();
    EXPECT_FALSE(menu.connectPanelShow) << "no sign-in offer";
    EXPECT_EQ(Prefs::GetInt("Connects"), 1);
    // With an empty name the caption check below would accept a bare "Player: ".
    ASSERT_FALSE(OfflineGamesService::AccountUserName().empty());
    // The name says what it is.
    EXPECT_EQ(kit::CaptionOf(*menu.signIn).text, "Player: " + OfflineGamesService::AccountUserName());

    OpenSettings();
    Click(menu.signIn);
    ASSERT_TRUE(Screens().isOpen());
    EXPECT_EQ(Screens().openKind(), ServiceScreens::Sheet::achievements);
    EXPECT_FALSE(menu.connectPanelShow);
}

TEST_F(GamesServiceMenu, TheScreensShowWhatWasEarnedAndHoldTheMenuUntilClosed) {
    LaunchOffline();
    constexpr std::int32_t kNewYear = 1798761600;  // 2027-01-01 00:00 UTC
    // Fixed before the unlocks and scores, whose dates are checked later. Noon is 1798761600 +
    // 43200 = 1798804800, which still fits in 32 bits, and it keeps the date at 1 January for
    // offsets from UTC-12 up to just short of UTC+12.
    UnixClock::SetSource([] { return kNewYear + 12 * 3600; });
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_leeson_learnt);
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_pranked);
    // Selected before the scores are added, since the best score's row is expected to carry this
    // character's sticker.
    ProgressManager::Instance().progress.SelectedCharacter = "Kuby_Kuby";
    // The lower score goes in first, so finding 50 in row 1 proves the rows are sorted and not
    // merely in order of arrival.
    PlayGamesScript::AddScoreToLeaderboard(GPGSIds::leaderboard_score, 30);
    PlayGamesScript::AddScoreToLeaderboard(GPGSIds::leaderboard_score, 50);

    PlayGamesScript::ShowAchievementsUI();
    ASSERT_TRUE(Screens().isOpen());
    const int achievements = static_cast<int>(std::size(GPGSIds::kAchievements));
    EXPECT_EQ(TextIn(*Sheet().FindChild("Panel"), "Count"), "2 / " + std::to_string(achievements));
    for (int i = 0; i < achievements; ++i) {
        // Rows count from 1 while the table counts from 0: kAchievements[0] is shown in
        // Achievement_1.
        GameObject& row = Row("Achievement_" + std::to_string(i + 1));
        const std::string id = GPGSIds::kAchievements[i];
        SCOPED_TRACE(id);
        EXPECT_NE(TextIn(row, "Title"), AchievementTextKey(id)) << "no title in the language file";
        EXPECT_FALSE(TextIn(row, "Description").empty());
        const bool earned = id == GPGSIds::achievement_leeson_learnt || id == GPGSIds::achievement_pranked;
        // This line ties the row to LocalDateText; the next one pins the literal text, so a
        // mistake inside LocalDateText cannot confirm itself.
        EXPECT_EQ(TextIn(row, "Date"), earned ? LocalDateText(kNewYear + 12 * 3600) : "Locked");
        EXPECT_EQ(TextIn(row, "Date"), earned ? "2027-01-01" : "Locked") << "noon UTC is that day everywhere near";
    }
    // Earned in colour, locked greyed: the two kinds of badge differ, and every locked one is alike.
    auto badge = [&](int n) {
        return Row("Achievement_" + std::to_string(n))
            .FindChild("Badge")
            ->GetComponent<Image>()
            ->sprite->FetchPixelsToShow();
    };
    // The row numbers are fixed, so these two checks lean on the order of kAchievements and on
    // which two were unlocked above. Reordering the table means choosing the rows again.
    EXPECT_NE(badge(1), badge(2));
    EXPECT_EQ(badge(2), badge(3));

    // The menu behind takes no press and no back key.
    Click(Menu().options);
    // As long as OpenSettings waits, so a press that got through would have changed the state by
    // now.
    StepSeconds(0.8f);
    EXPECT_EQ(Menu().state, menuState::main);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(Screens().isOpen());
    StepSeconds(0.4f);
    EXPECT_TRUE(Menu().exitPanelShown) << "the back key that closed the screen did not open the exit question";

    PlayGamesScript::ShowLeaderboardUI();
    ASSERT_TRUE(Screens().isOpen());
    EXPECT_EQ(TextIn(Row("Score_1"), "Score"), "50");
    EXPECT_EQ(TextIn(Row("Score_2"), "Score"), "30");
    EXPECT_EQ(TextIn(Row("Score_1"), "Date"), "2027-01-01");
    // Two scores were added, so a third row must not exist, not even an empty one.
    EXPECT_EQ(Sheet().FindChild("Panel/Score_3"), nullptr);
    EXPECT_NE(Row("Score_1").GetComponent<Image>()->sprite->FetchPixelsToShow(),
              Row("Score_2").GetComponent<Image>()->sprite->FetchPixelsToShow())
        << "the best is highlighted";
    ASSERT_TRUE(Characters::instance);
    GameObject* sticker = Row("Score_1").FindChild("Sticker");
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->GetComponent<Image>()->sprite, Characters::instance->CharactersDatabase.find("Kuby_Kuby")->second->mainSprite);
    Click(Ref<Button>(Sheet().FindChild("Panel/CloseButton")->GetComponent<Button>()));
    EXPECT_FALSE(Screens().isOpen());
    Click(Menu().options);
    StepSeconds(0.8f);
    EXPECT_EQ(Menu().state, menuState::config) << "the menu answers again";
}

struct LayoutCase {
    bool links;
    PhoneShape shape;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << (c.links ? "links " : "no links ") << Describe(c.shape); }

class SettingsLayout : public GamesServiceMenu, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SettingsLayout, TheButtonsFillTheCardTwoToARowWithoutGaps) {
    const LayoutCase c = GetParam();
    // Must come before Launch, because whether the two link buttons exist depends on it.
    ScopedLinks links(c.links ? ScopedLinks::All() : OutboundLinks{});
    Launch(c.shape);
    MenuManager& menu = Menu();
    OpenSettings();
    EXPECT_EQ(static_cast<bool>(menu.twitterButton), c.links);
    EXPECT_EQ(static_cast<bool>(menu.googlePlayButton), c.links);

    const RectF card = RectTransform::Of(*menu.SETTINGS->FindChild("SettingsCard")).screenRect();
    std::vector<RectF> rects;
    for (const Ref<Button>& b : menu.SettingsButtons())
        if (b != menu.optionsBack) rects.push_back(RectTransform::Of(b->gameObject()).screenRect());
    // The two link buttons account for the difference between 14 and 12; the back button is left
    // out of both counts.
    ASSERT_EQ(rects.size(), c.links ? 14u : 12u);
    // The two volume sliders sit on the rows of their mute toggles.
    ASSERT_TRUE(menu.musicVolumeSlider && menu.sfxVolumeSlider);
    // The slider's parent is measured, because it also holds the percentage text and that must not
    // overlap a button either.
    for (const Ref<Slider>& s : {menu.musicVolumeSlider, menu.sfxVolumeSlider})
        rects.push_back(RectTransform::Of(*s->gameObject().parent()).screenRect());
    std::set<int> rowTops;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // The four bounds below would accept a rectangle of no size; a non-empty intersection
        // rules that out.
        EXPECT_FALSE(RectF::Intersect(rects[i], card).empty());
        EXPECT_GE(rects[i].x, card.x);
        EXPECT_LE(rects[i].xMax(), card.xMax());
        EXPECT_GE(rects[i].y, card.y);
        EXPECT_LE(rects[i].yMax(), card.yMax());
        for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(RectF::Intersect(rects[i], rects[j]).empty()) << i << " " << j;
        // Rounding to whole pixels lets neighbours in one row collapse into a single entry of the
        // set.
        rowTops.insert(static_cast<int>(std::lround(rects[i].y)));
    }
    // Two to a row (an odd last button in the middle), then the music and the effects rows.
    const std::size_t buttons = rects.size() - 4;
    // The 4 taken off are the two mute toggles and the two slider areas, which make up the last 2
    // rows. Without links, 14 rectangles leave 10 buttons: 5 + 2 = 7 rows. With links, 16 leave
    // 12: 6 + 2 = 8. The + 1 gives an odd last button a row of its own.
    ASSERT_EQ(rowTops.size(), (buttons + 1) / 2 + 2) << "two to a row";
    // The set is sorted and y grows downwards, so the tops run from the first row to the last.
    const std::vector<int> tops(rowTops.begin(), rowTops.end());
    const int step = tops[1] - tops[0];
    // A skipped row would double the distance; the tolerance of 1 covers the rounding of the tops.
    for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_NEAR(tops[i] - tops[i - 1], step, 1) << "an empty row";
    // Takes the last row to be as tall as the first button.
    const float below = card.yMax() - (tops.back() + rects[0].h);
    EXPECT_LT(below, step * 0.5f) << "the card keeps room for a missing row";
    EXPECT_NEAR(below, tops.front() - card.y, 2.0f) << "as much room under the last row as above the first";
}

INSTANTIATE_TEST_SUITE_P(Builds, SettingsLayout,
                         ::testing::Values(LayoutCase{false, {1080, 1920}}, LayoutCase{true, {1080, 1920}},
                                           LayoutCase{false, {1536, 2048}}),
                         [](const auto& info) {
                             // GoogleTest needs unique names of letters, digits and underscores.
                             // Two cases share "NoLinks", so the shape has to be part of the name.
                             return std::string(info.param.links ? "Links" : "NoLinks") + "_" +
                                    Describe(info.param.shape);
                         });

/// A match with a banner over it.
class BannerInPlay : public SceneWorld {};

TEST_F(BannerInPlay, AnUnlockDuringAMatchSlidesInBelowTheScoreAndTimeBarWithoutPausing) {
    OpenScene("Game", {540, 960}, true);
    // Positions and texts can be read without a picture, so the frames are stepped undrawn until
    // one is wanted for the saved image.
    engine().SetRenderer({});
    StepSeconds(1.1f);  // the top bar slides in
    ASSERT_TRUE(GameManager::instance);
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_jump_jump_jump);
    ASSERT_TRUE(ServiceScreens::instance && ServiceScreens::instance->banner());
    // Gives the banner time to slide in before its rectangle is measured.
    StepSeconds(0.5f);
    GameObject& banner = *ServiceScreens::instance->banner();
    const RectF rect = RectTransform::Of(banner).screenRect();
    EXPECT_GE(rect.y, 0.0f) << "slid in, on the screen";
    EXPECT_LT(rect.y, Screen::height() * 0.3f) << "at the top";
    for (const char* name : {"ScorePlate", "TimeBar", "TimeBarClock", "Stats", "PauseButton"})
        EXPECT_TRUE(RectF::Intersect(rect, RectTransform::Of(Get(name)).screenRect()).empty()) << name;
    EXPECT_EQ(TextIn(banner, "Title"), "Jump, jump, jump");
    EXPECT_FALSE(GameManager::instance->Paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // Kept for people to look at.
    renderer->Install(engine());
    // One drawn frame is needed here, with the banner still up, before SavePng has a picture of it
    // to write.
    Step();
    engine().SetRenderer({});
    const auto folder = std::filesystem::current_path() / "test-output" / "ServiceScreensDataTest";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(renderer->SavePng((folder / "banner_in_match.png").string()));

    // Repeats an unlock already made. The four seconds outlast the first banner, so one still
    // present afterwards would mean that the repeat had raised its own.
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_jump_jump_jump);
    StepSeconds(4.0f);
    EXPECT_FALSE(ServiceScreens::instance->banner()) << "gone, and no second banner for an old unlock";
}

}  // namespace
}  // namespace tw::test
