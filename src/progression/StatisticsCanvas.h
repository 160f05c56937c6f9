#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ScrollRect.h"

namespace tw {

/// One entry of the older statistics list: the row's caption and the preference key of its value.
struct StatisticEntry {
    std::string displayText;
    std::string statId;
};

/// The older statistics list: when its scene starts it builds one row per entry from the row
/// template inside its scroll view's content, showing integer values of the preference store. Nothing
/// in the game writes those keys; the record's statistics are on StatisticsRenderer's page.
class StatisticsCanvas : public Component {
public:
    /// A row: a RectTransform with the children "Background" (an image), "Text" and "Value" (labels).
    Prefab rowTemplate;
    std::vector<StatisticEntry> stats;
    /// The scroll view whose content receives the rows.
    Ref<ScrollRect> scroll;

    void Start() override;

    /// The older time form of `seconds`: "1 days 2 hours \n3 minutes 4 seconds", days only from one whole
    /// day and hours only when not 0.
    static std::string TimeText(int seconds);
};

}  // namespace tw
