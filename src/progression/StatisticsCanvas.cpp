/*
 * Builds the list once, in Start: each entry gets a copy of the row template, a place below the
 * previous row, a caption and a value from the preferences. The values are not read again later.
 */
#include "progression/StatisticsCanvas.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace tw {
namespace {

// A row without the named child, or a child without a label, is left as it is.
void SetLabel(GameObject& row, const char* child, const std::string& text) {
    if (GameObject* object = row.FindChild(child))
        if (Text* label = object->GetComponent<Text>()) label->text = text;
}

}  // namespace

std::string StatisticsCanvas::TimeText(int seconds) {
    // Negative input counts as 0. For 93784, days is 1, hours is 26 % 24 = 2, and 3 minutes 4
    // seconds remain.
    const int t = std::max(seconds, 0);
    const int days = t / 86400;
    const int hours = (t / 3600) % 24;
    std::string text;
    if (days >= 1) text += std::to_string(days) + " days ";
    if (hours != 0) text += std::to_string(hours) + " hours \n";
    return text + std::to_string((t / 60) % 60) + " minutes " + std::to_string(t % 60) + " seconds";
}

void StatisticsCanvas::Start() {
    if (!scroll || !scroll->content || !rowTemplate) {
        if (!stats.empty()) Log::Warning("StatisticsCanvas: no scroll content or row template, so no rows");
        return;
    }
    RectTransform& content = *scroll->content;
    float rowHeight = 0.0f;
    for (std::size_t i = 0; i < stats.size(); ++i) {
        GameObject& row = Instantiate(rowTemplate, &content.gameObject());
        RectTransform& place = RectTransform::Of(row);
        // The first row's height serves for all rows and for the content's total height.
        if (i == 0) rowHeight = place.rect().h;
        // Rows hang from the content's top edge, one row height apart.
        place.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        // With the pivot in the middle, rows 100 high sit at -50, -150, -250.
        place.SetPivot({0.5f, 0.5f});
        place.SetAnchoredPosition(
            {place.anchoredPosition().x, -rowHeight * 0.5f - rowHeight * static_cast<float>(i)});
        // Shows the background on every second row, starting with the second.
        if (GameObject* background = row.FindChild("Background")) background->SetActive(i % 2 != 0);

        const StatisticEntry& entry = stats[i];
        SetLabel(row, "Text", entry.displayText);
        const int value = Prefs::GetInt(entry.statId);
        SetLabel(row, "Value", entry.statId == "Stats_GameTime" ? TimeText(value) : std::to_string(value));
    }
    content.SetSizeDelta({content.sizeDelta().x, rowHeight * static_cast<float>(stats.size())});
}

}  // namespace tw
