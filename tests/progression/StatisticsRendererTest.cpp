/*
 * Checks the statistics page: how seconds become text, how the favourite character is chosen,
 * which row shows which number, and how the list is held at its top. The fixture builds a page by
 * hand, with a scroll view, its content and a text per row. Tests then write numbers into the
 * progress record, call UpdateStats and read the row texts. The time words come from a
 * localization manager that is either given four words directly or loaded from the language files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "progression/Characters.h"
#include "progression/StatisticInfo.h"
#include "progression/StatisticsRenderer.h"
#include "progression/TestRoster.h"
#include "save/ProgressManager.h"
#include "support/GameWorld.h"
#include "words/Language.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

class StatisticsRendererTest : public test::GameWorld {
protected:
    static GameProgress& record() { return ProgressManager::Instance().progress; }

    /// The statistics page: a scroll view whose content holds the 13 rows.
    StatisticsRenderer& BuildPage(int rows = StatisticsRenderer::kRows) {
        GameObject& page = SceneManager::GetActiveScene().Create("Stats");
        RectTransform::Of(page).SetSizeDelta({800, 600});
        // The page stays inactive until its scroll view and rows are attached, so the renderer
        // wakes with them in place.
        page.SetActive(false);
        GameObject& content = page.CreateChild("Content");
        RectTransform& contentPlace = RectTransform::Of(content);
        // Each row takes 100 units, so 13 rows make 1300 in a page 600 high and leave 700 to
        // scroll; three rows would leave nothing to scroll.
        contentPlace.SetSizeDelta({800, 100.0f * rows});
        auto& scroll = page.AddComponent<ScrollRect>();
        scroll.content = &contentPlace;
        scroll.horizontal = false;
        auto& renderer = page.AddComponent<StatisticsRenderer>();
        renderer.scroll = &scroll;
        for (int i = 0; i < rows; ++i) {
            GameObject& row = content.CreateChild("Row" + std::to_string(i));
            RectTransform::Of(row);
            auto& info = row.AddComponent<StatisticInfo>();
            info.value = &row.CreateChild("Value").AddComponent<Text>();
            renderer.stats.push_back(&info);
        }
        page.SetActive(true);
        return renderer;
    }

    static LocalizationManager& Words(const std::string& day, const std::string& hour,
                                      const std::string& minute, const std::string& second) {
        // Only the english table is filled below, so the language must be english for these words
        // to be found.
        record().Language = "english";
        auto& texts =
            SceneManager::PersistentScene().Create("LocalizationManager").AddComponent<LocalizationManager>();
        texts.english = {{"day", day}, {"hour", hour}, {"minute", minute}, {"second", second}};
        return texts;
    }
};

/// `text` with each '~' written as a no-break space.
std::string Glued(std::string text) {
    // The search can resume at the same place because the replacement holds no '~', so the loop
    // always ends.
    for (size_t at = text.find('~'); at != std::string::npos; at = text.find('~', at)) text.replace(at, 1, "\u00A0");
    return text;
}

TEST_F(StatisticsRendererTest, TimePlayedShowsOnlyTheUnitsThatAreNotZero) {
    Words(" d", " h", " min", " s");
    // Units that are zero are left out: 273600 is 3 days (259200) plus 14400 seconds, or 4 hours,
    // with no minutes or seconds. Zero and negative times still show "0 s". A number is tied to
    // its unit by a no-break space, while the units are parted by plain spaces.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "0~s"},           {59, "59~s"},           {80, "1~min 20~s"},    {3600, "1~h"},
        {3725, "1~h 2~min 5~s"}, {7500, "2~h 5~min"},  {86400, "1~d"},        {273600, "3~d 4~h"},
        {86401, "1~d 1~s"},   {172799, "1~d 23~h 59~min 59~s"},               {-5, "0~s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(StatisticsRenderer::TimeText(seconds), Glued(text)) << seconds;
}

TEST_F(StatisticsRendererTest, TimeWordsComeFromEveryLanguageFile) {
    auto& texts = Words("", "", "", "");
    texts.inicializaDic();
    // The tables are not taken as loaded at once; half a second is allowed before readiness is
    // asserted.
    StepSeconds(0.5f);
    ASSERT_TRUE(texts.getReady());
    for (int i = 0; i < kLanguageCount; ++i) {
        texts.setLanguage(i);
        for (const char* key : {"day", "hour", "minute", "second"}) {
            const auto word = texts.getText(key);
            EXPECT_TRUE(word && !word->empty()) << key << " in " << languageToString(intToLanguage(i));
        }
    }
    texts.setLanguage(0);
    // The words follow their number after a no-break space in place of their own leading one.
    const auto glued = [&](const char* key) { return "\u00A0" + texts.getText(key)->substr(1); };
    EXPECT_EQ(StatisticsRenderer::TimeText(3725), "1" + glued("hour") + " 2" + glued("minute") + " 5" + glued("second"));
    texts.setLanguage(4);
    EXPECT_EQ(StatisticsRenderer::TimeText(273600), "3" + glued("day") + " 4" + glued("hour"));
}

TEST_F(StatisticsRendererTest, FavouriteIsTheMostPlayedUnlockedCharacterTiesToTheEarlier) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> counts;
        const char* favourite;
    };
    // In the first tie Blue_Bird wins because it stands before Star_Stella in the roster.
    // Pepe_Pranks is never unlocked here, so its 9 games lose to Eric_Egg's 5. In the last case
    // Barry_Balloon wins although Eric_Egg comes first in the roster, because Barry was unlocked
    // first.
    const std::vector<Case> cases{
        {"nothing played", {}, " "},
        {"a tie", {{"Kuby_Kuby", 1}, {"Star_Stella", 3}, {"Blue_Bird", 3}}, "Blue Bird"},
        {"a locked character does not count", {{"Pepe_Pranks", 9}, {"Eric_Egg", 5}}, "Eric Egg"},
        {"unlock order decides a tie", {{"Eric_Egg", 2}, {"Barry_Balloon", 2}}, "Barry Balloon"},
    };
    Characters& roster = test::BuildCharacters();
    // Unlocked after the starters, Barry before Eric: the run-time list is in unlock order.
    roster.UnlockCharacter("Barry_Balloon");
    roster.UnlockCharacter("Eric_Egg");
    StatisticsRenderer& page = BuildPage();
    for (const Case& c : cases) {
        // The cases share one record, so counts left by the previous case are wiped before the new
        // ones are set.
        for (auto& [name, count] : *record().Stats_CharacterGamesPlayed) count = 0;
        for (const auto& [name, count] : c.counts) (*record().Stats_CharacterGamesPlayed)[name] = count;
        page.UpdateStats();
        EXPECT_EQ(page.showName, c.favourite) << c.what;
        EXPECT_EQ(page.stats[2]->value->text, c.favourite) << c.what;
    }
}

TEST_F(StatisticsRendererTest, FillsTheThirteenRowsInScreenOrder) {
    Words(" d", " h", " min", " s");
    GameProgress& r = record();
    // Every number differs from the others, so two swapped rows cannot pass unnoticed.
    r.Stats_GamesPlayed = 12;
    r.Stats_GameTime = 3725;
    r.Stats_Steps = 1500;
    r.Stats_Jumps = 300;
    r.Stats_Crouches = 250;
    r.Stats_StepDeaths = 4;
    r.Stats_HoleDeaths = 5;
    r.Stats_ObstacleDeaths = 2;
    r.Stats_TimeDeaths = 1;
    r.Stats_MissionsCompleted = 7;
    r.Stats_AllTimeCoins = 123456;
    r.Stats_AllPacksOpened = 33;
    StatisticsRenderer& page = BuildPage();
    page.UpdateStats();
    // The third row is a single space because no character has been played. The deaths follow in
    // the order step, hole, obstacle, time, which is 4, 5, 2, 1.
    const std::vector<std::string> expected{
        "12", Glued("1~h 2~min 5~s"), " ", "1500", "300", "250", "4", "5", "2", "1", "7", "123456", "33"};
    ASSERT_EQ(page.stats.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(page.stats[i]->value->text, expected[i]) << "row " << i;

    // A page laid out with fewer rows fills what it has.
    StatisticsRenderer::instance.reset();
    StatisticsRenderer& shorter = BuildPage(3);
    shorter.UpdateStats();
    EXPECT_EQ(shorter.stats[1]->value->text, Glued("1~h 2~min 5~s"));
}

TEST_F(StatisticsRendererTest, KeepsTheListAtItsTopUntilToldOtherwise) {
    StatisticsRenderer& page = BuildPage();
    Step();
    ScrollRect& scroll = *page.scroll;
    // While top is set, a list pushed to its bottom (0) is back at its top (1) after one step.
    scroll.SetVerticalNormalizedPosition(0.0f);
    Step();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

    page.toggleTop(false);
    // The switch is delayed by about a second: top is still true after 0.9 s and false after 1.1
    // s. Only then does a position of 0 stay put.
    StepSeconds(0.9f);
    EXPECT_TRUE(page.top);
    StepSeconds(0.2f);
    EXPECT_FALSE(page.top);
    scroll.SetVerticalNormalizedPosition(0.0f);
    Step(3);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-4f);

    // Switching back on also pulls the list up from the bottom, with no scroll call from the test.
    page.toggleTop(true);
    StepSeconds(1.1f);
    EXPECT_TRUE(page.top);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
}

TEST_F(StatisticsRendererTest, ASecondPageInTheSceneRemovesItself) {
    StatisticsRenderer& first = BuildPage();
    BuildPage();
    Step();
    EXPECT_EQ(StatisticsRenderer::instance.get(), &first);
    // Unlike the long-lived managers, the page stays in the active scene and is not moved to the
    // persistent one.
    EXPECT_EQ(first.gameObject().scene(), &SceneManager::GetActiveScene());
}

}  // namespace
}  // namespace tw
