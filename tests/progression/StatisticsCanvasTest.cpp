/*
 * Checks the list page that turns preference keys into rows of text. One test covers the time
 * format alone. The other sets preferences, builds a scroll view with a row template, lets one
 * frame run and then checks the rows' texts, striping and places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "progression/StatisticsCanvas.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

using StatisticsCanvasTest = test::GameWorld;

// The prefab holds a function that builds a fresh row on each call. The children's names matter,
// because the test looks them up by name.
Prefab RowTemplate() {
    return Prefab("StatRow", [] {
        auto row = GameObject::New("StatRow");
        RectTransform::Of(*row).SetSizeDelta({700, 80});
        RectTransform::Of(row->CreateChild("Background"));
        row->FindChild("Background")->AddComponent<Image>();
        RectTransform::Of(row->CreateChild("Text"));
        row->FindChild("Text")->AddComponent<Text>();
        RectTransform::Of(row->CreateChild("Value"));
        row->FindChild("Value")->AddComponent<Text>();
        return row;
    });
}

TEST(StatisticsCanvas, OlderTimeFormShowsDaysAndHoursOnlyWhenThere) {
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Days and hours are left out at zero, while
    // minutes and seconds stay. The line break belongs to the hours part, so 86400 has none.
    const std::vector<std::pair<int, std::string>> cases{
        {59, "0 minutes 59 seconds"},
        {3725, "1 hours \n2 minutes 5 seconds"},
        {86400, "1 days 0 minutes 0 seconds"},
        {90061, "1 days 1 hours \n1 minutes 1 seconds"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(StatisticsCanvas::TimeText(seconds), text) << seconds;
}

TEST_F(StatisticsCanvasTest, BuildsOneRowPerEntryFromThePreferences) {
    // Set before the first frame, in which the rows are built. Stats_AllPacksOpened is left unset
    // on purpose and must read as "0".
    Prefs::SetInt("Stats_GamesPlayed", 42);
    Prefs::SetInt("Stats_GameTime", 3725);

    GameObject& view = SceneManager::GetActiveScene().Create("StatsList");
    RectTransform::Of(view).SetSizeDelta({700, 400});
    GameObject& content = view.CreateChild("Content");
    RectTransform& contentPlace = RectTransform::Of(content);
    // Anchors and pivot sit at the top centre, so the content grows downwards as its height goes
    // from 10 to 3 rows of 80, or 240.
    contentPlace.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    contentPlace.SetPivot({0.5f, 1.0f});
    contentPlace.SetSizeDelta({700, 10});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &contentPlace;
    auto& list = view.AddComponent<StatisticsCanvas>();
    list.scroll = &scroll;
    list.rowTemplate = RowTemplate();
    list.stats = {
        {"Games", "Stats_GamesPlayed"}, {"Time", "Stats_GameTime"}, {"Packs", "Stats_AllPacksOpened"}};
    Step();

    ASSERT_EQ(content.childCount(), 3);
    EXPECT_FLOAT_EQ(contentPlace.sizeDelta().y, 240.0f);
    // The game time shows as a time text, the other two entries as plain numbers.
    const std::vector<std::string> values{"42", "1 hours \n2 minutes 5 seconds", "0"};
    for (int i = 0; i < 3; ++i) {
        GameObject& row = content.GetChild(i);
        EXPECT_EQ(row.FindChild("Text")->GetComponent<Text>()->text, list.stats[i].displayText);
        EXPECT_EQ(row.FindChild("Value")->GetComponent<Text>()->text, values[i]) << i;
        // Rows 0 and 2 hide their background and row 1 shows it, which gives the stripes.
        EXPECT_EQ(row.FindChild("Background")->activeSelf(), i % 2 == 1) << i;
        // Row i's centre sits half a row and i rows below the content's top edge.
        RectTransform& place = RectTransform::Of(row);
        // Rows keep the template's height; with 80 each, the centres lie at -40, -120 and -200.
        EXPECT_FLOAT_EQ(place.rect().h, 80.0f);
        EXPECT_FLOAT_EQ(place.anchoredPosition().y, -40.0f - 80.0f * static_cast<float>(i)) << i;
    }
}

}  // namespace
}  // namespace tw
