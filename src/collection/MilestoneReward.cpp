/*
 * Turns the bar's position into a whole number, shows it, and stores it under the chosen kind's
 * key when lockValues is called.
 */
#include "collection/MilestoneReward.h"

#include "engine/Prefs.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"

namespace tw {

std::string MilestoneReward::Key() const {
    switch (tipoTest) {
        case pack: return "PackPriceTest";
        case milestone: return "MilestoneRewardTest";
    }
    return {};
}

void MilestoneReward::Start() {
    const std::string key = Key();
    if (key.empty()) return;
    v = Prefs::GetInt(key, 0);
    if (value) value->text = std::to_string(v);
}

void MilestoneReward::Update() {
    if (Key().empty() || !slider) return;
    const float now = slider->value();
    // lv starts at 0, so a bar resting at 0 leaves the stored value on show.
    if (now == lv) return;
    // 0 gives 10, 0.5 gives 60.
    v = static_cast<int32_t>(now * 100.0f) + 10;
    if (value) value->text = std::to_string(v);
    lv = now;
}

void MilestoneReward::lockValues() {
    const std::string key = Key();
    if (!key.empty()) Prefs::SetInt(key, v);
}

}  // namespace tw
