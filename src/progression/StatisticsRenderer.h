#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ScrollRect.h"
#include "progression/StatisticInfo.h"

namespace tw {

/// The statistics page of the main menu: fills its 13 rows from the record's lifetime statistics,
/// with the favourite character and the time played, and keeps the list at its top while asked to.
/// One per scene (`instance`); a later copy destroys its own object.
class StatisticsRenderer : public Component {
public:
    static constexpr int kRows = 13;
    /// Seconds toggleTop waits before it sets `top`.
    static constexpr float kToggleDelay = 1.0f;

    static Ref<StatisticsRenderer> instance;

    /// The rows in screen order (scene data): games, time, favourite, steps, jumps, crouches, step,
    /// hole, obstacle and time deaths, missions, coins, packs.
    std::vector<Ref<StatisticInfo>> stats;
    /// The favourite character's display name; a single space while there is none.
    std::string showName;
    /// The scroll view of the list.
    Ref<ScrollRect> scroll;
    /// Keep the list scrolled to its top.
    bool top = true;

    void Awake() override;
    void Update() override;

    /// Finds the favourite character and fills every row.
    void UpdateStats();
    /// Sets `top` to `v` after kToggleDelay seconds.
    void toggleTop(bool v);
    void topTrue() { top = true; }
    void topFalse() { top = false; }

    /// The time played for `seconds`: those of days, hours, minutes and seconds that are not zero, each
    /// followed by its word in the current language ("day", "hour", "minute", "second"), joined by
    /// spaces ("1 min 20 s"); no time at all is "0 s". A number and its word never part at a line end.
    static std::string TimeText(int seconds);
    /// The code name played most among the unlocked characters, in their order (ties go to the earlier
    /// one); a single space when none has been played.
    static std::string FavouriteCharacter();

private:
    void renderStats();
};

}  // namespace tw
