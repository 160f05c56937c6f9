#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/CharacterData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Mission.h"
#include "save/GameProgress.h"
#include "services/RewardHandlers.h"

namespace tw {

class MissionSet;
class ProgressManager;

/// The record's fields of one mission slot, 1 to 3.
struct MissionSlot {
    int32_t& mission;
    int32_t& completed;
    int32_t& progress;
    int32_t& redeemed;
    std::string& name;

    /// Slot `n` of `record`; asserts that `n` is 1, 2 or 3.
    static MissionSlot Of(GameProgress& record, int n);
};

/// The three daily missions: draws templates into the record's three slots, counts each finished
/// match toward them, replaces them when the day of the month changes, pays collected rewards and
/// keeps the slot panels up to date. One per scene that shows or counts missions (the main menu and
/// each match scene), found as the component of the object named "MissionManager". Everything that
/// lasts is in the record's mission fields.
class MissionManager : public Component {
public:
    // Scene data, set before the object wakes.
    /// The templates, IDs 0..n-1 (MissionData::LoadMissions).
    std::vector<Mission> missions;
    /// The slot panels; any of them may be missing (a match scene has none).
    Ref<MissionSet> Miss1;
    Ref<MissionSet> Miss2;
    Ref<MissionSet> Miss3;

    /// Every template by ID. Character missions' texts and names are rewritten here, in memory only.
    std::map<int, Mission> MissionsDatabase;
    /// The template IDs drawn in this run for each slot; -1 after a reset.
    int Miss1ID = 0;
    int Miss2ID = 0;
    int Miss3ID = 0;

    void Awake() override;

    /// -1: draws all three slots; 0: every uncompleted slot; 1 to 3: that slot and every uncompleted
    /// other one. Saves.
    void Assign3Missions(int mission);
    /// Counts one finished match; `character` is the display name and `shape` the shape played.
    void CheckMissions(int steps, int jumps, int crouchs, const std::string& character, Shape shape);
    /// The daily reset, when the day of the month has changed since the missions were assigned.
    void checkDayPassed();
    /// Frees all three slots (saves).
    void ResetMissions();
    void MissionAccomplished(int n, const Mission& mission);
    void MissionAdvance(int n, int actual);
    /// The template with that ID; nullptr when there is none.
    Mission* MissionSearch(int ID);
    /// Collects the reward of slot `n` (the slot panel's redeem button).
    void redeemReward(int n);
    /// Marks the day's refresh by advert as used (saves).
    void setMissionsRefreshed();
    /// Shows the three panels' texts again (after a language change).
    void refresh3Missions();
    /// Draws a character for the character mission `id` in slot `n`, stores its name in the slot and
    /// writes it into the template's texts (saves).
    void nameReplace(int id, int n);
    /// The same with the name the slot already holds (no draw, no save).
    void nameSet(int id, int n);

    /// Today's day of the month, from the engine's clock.
    static int Today();
    /// Slots are being drawn right now.
    bool assigning() const { return m_assigning; }

private:
    bool DayPassed() const;
    void DailyReset();
    /// A template ID that slot `mission` may take, or -1 when no template can be drawn at all.
    int getValidMission(int mission);
    /// Whether the template may be drawn for slot `mission` now; runs nameReplace for a character one.
    bool Accept(int id, int mission);
    void AssignSlot(int k);
    void WriteName(Mission& m, const std::string& displayName);
    void LoadPanels();
    Ref<MissionSet> Panel(int n) const;
    int& RememberedID(int n);
    static ProgressManager& progressManager();

    /// Set while slots are being drawn: a panel that finds no template then shows an empty slot
    /// instead of starting another draw.
    bool m_assigning = false;
    /// A finished missions advert in the menu redraws the unfinished missions.
    RewardHandlers::Registration m_redrawReward;
};

}  // namespace tw
