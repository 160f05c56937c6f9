/*
 * Fills, counts and pays the three mission slots kept in the progress record. Awake builds the
 * template map first, since drawing, counting and the daily reset all return early while it is
 * empty, and then draws or shows the slots. A draw runs from Assign3Missions through AssignSlot
 * and getValidMission to Accept, which may already write a character name into the slot.
 * CheckMissions adds a finished match to the open slots, and redeemReward pays a completed one.
 * Slots are read and written through MissionSlot, whose references point straight into the record,
 * so a change lasts once SaveProgress runs.
 */
#include "progression/MissionManager.h"

#include <algorithm>

#include "content/GameData.h"
#include "engine/Assert.h"
#include "engine/LocalDate.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "progression/Characters.h"
#include "progression/MissionSet.h"
#include "save/ProgressManager.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

/// Random draws before the draw falls back to taking the first acceptable template in ID order.
constexpr int kDrawAttempts = 1000;

GameProgress& Record() { return ProgressManager::Instance().progress; }
bool ValidSlot(int n) { return n >= 1 && n <= 3; }

}  // namespace

// The result holds references, not copies: assigning to slot.progress changes the record itself.
// It must not outlive the record it was made from.
MissionSlot MissionSlot::Of(GameProgress& record, int n) {
    TW_ASSERT(ValidSlot(n), "a mission slot number outside 1..3");
    switch (n) {
        case 1:
            return {record.Mission1, record.Mission1Completed, record.Mission1Progress,
                    record.Mission1Redeemed, record.Mission1Name};
        case 2:
            return {record.Mission2, record.Mission2Completed, record.Mission2Progress,
                    record.Mission2Redeemed, record.Mission2Name};
        default:
            return {record.Mission3, record.Mission3Completed, record.Mission3Progress,
                    record.Mission3Redeemed, record.Mission3Name};
    }
}

ProgressManager& MissionManager::progressManager() { return ProgressManager::Instance(); }

int MissionManager::Today() { return SystemClock::Today().day; }

void MissionManager::Awake() {
    // The argument 0 matches no slot number, so only slots with completed == 0 are redrawn and a
    // finished mission keeps its uncollected reward. The scene check keeps a reward settled during
    // a match from replacing missions there.
    m_redrawReward = RewardHandlers::OnReward(rewardedVideoType::missions, RewardStep::settle, [this] {
        if (SceneManager::ActiveSceneName() == "MainMenu") Assign3Missions(0);
    });
    MissionsDatabase.clear();
    for (const Mission& m : missions) {
        if (MissionsDatabase.contains(m.ID)) {
            Log::Error("MissionManager: the template ID " + std::to_string(m.ID) + " is given twice");
            TW_ASSERT(false, "MissionManager::missions holds the same ID twice");
        }
        // emplace does not overwrite, so with a repeated ID the first template stays in the map.
        MissionsDatabase.emplace(m.ID, m);
    }
    // Without templates (the data file was refused) the saved missions are left exactly as they are:
    // redrawing would wipe their progress and any reward not yet collected.
    if (MissionsDatabase.empty()) {
        Log::Error("MissionManager: no mission templates; the saved missions are kept as they are");
        return;
    }

    const GameProgress& record = Record();
    // One unassigned slot (-1) is enough to draw all three anew. AssignSlot loads each panel
    // itself, so only the other branch needs LoadPanels.
    if (record.Mission1 == -1 || record.Mission2 == -1 || record.Mission3 == -1) {
        ResetMissions();
        Assign3Missions(-1);
    } else {
        LoadPanels();
    }
    // Comes after the slots are filled, so when the stored day differs even missions drawn just
    // above are replaced.
    if (DayPassed()) DailyReset();
}

Ref<MissionSet> MissionManager::Panel(int n) const {
    switch (n) {
        case 1:
            return Miss1;
        case 2:
            return Miss2;
        case 3:
            return Miss3;
        default:
            return {};
    }
}

// Returns a reference so that callers can assign the remembered ID of a slot by its number.
int& MissionManager::RememberedID(int n) {
    TW_ASSERT(ValidSlot(n), "a mission slot number outside 1..3");
    return n == 1 ? Miss1ID : n == 2 ? Miss2ID : Miss3ID;
}

void MissionManager::LoadPanels() {
    for (int n = 1; n <= 3; ++n)
        if (Ref<MissionSet> panel = Panel(n)) panel->LoadInfo(0);
}

Mission* MissionManager::MissionSearch(int ID) {
    // The upper bound relies on the IDs running 0..n-1 without gaps: with 40 templates the last
    // valid ID is 39. An unassigned slot's -1 ends here as nullptr. A pointer returned below
    // points into the map, so it is valid until Awake clears it.
    if (ID < 0 || ID >= static_cast<int>(MissionsDatabase.size())) return nullptr;
    auto it = MissionsDatabase.find(ID);
    return it == MissionsDatabase.end() ? nullptr : &it->second;
}

bool MissionManager::DayPassed() const { return Record().MissionToday != Today(); }

void MissionManager::checkDayPassed() {
    if (DayPassed()) DailyReset();
}

void MissionManager::DailyReset() {
    // Leaves before the new day is stored, so the reset stays due until templates are available.
    if (MissionsDatabase.empty()) return;
    Record().MissionRefresh = 0;
    progressManager().SaveProgress(false);
    // Clearing comes before drawing, so yesterday's missions do not block their templates in
    // Accept.
    ResetMissions();
    Assign3Missions(-1);
    LoadPanels();
    Record().MissionRefresh = 0;
    // Stored after the draw: if the game ends before this point, the saved record still has the
    // old day and the reset runs again.
    Record().MissionToday = Today();
    progressManager().SaveProgress(false);
}

void MissionManager::ResetMissions() {
    // -1 equals no template ID, so Accept no longer rejects the templates drawn before.
    Miss1ID = Miss2ID = Miss3ID = -1;
    for (int n = 1; n <= 3; ++n) {
        MissionSlot slot = MissionSlot::Of(Record(), n);
        // The name stays: only a character mission reads it, and it is drawn anew with one.
        slot.mission = -1;
        slot.completed = 0;
        slot.progress = 0;
        slot.redeemed = 0;
    }
    progressManager().SaveProgress(false);
}

void MissionManager::Assign3Missions(int mission) {
    if (MissionsDatabase.empty()) return;
    // The former value is put back at the end, so a nested call would not clear the flag while an
    // outer draw is still running.
    const bool wasAssigning = m_assigning;
    m_assigning = true;
    for (int k = 1; k <= 3; ++k)
        if (mission == -1 || mission == k || MissionSlot::Of(Record(), k).completed == 0) AssignSlot(k);
    // The flag has to stay set through the loop, because AssignSlot loads the panel, and a panel
    // without a template would otherwise ask for another draw.
    m_assigning = wasAssigning;
    progressManager().SaveProgress(false);
}

void MissionManager::AssignSlot(int k) {
    // Forgotten before the draw, so that the slot's own last template may come up again.
    RememberedID(k) = -1;
    // For a character mission the slot's name is already written when this returns, which is why
    // the lines below leave the name alone.
    const int id = getValidMission(k);
    RememberedID(k) = id;
    MissionSlot slot = MissionSlot::Of(Record(), k);
    // May be -1 when nothing could be drawn; the next Awake with templates then draws all three
    // slots again.
    slot.mission = id;
    slot.progress = 0;
    slot.completed = 0;
    if (Ref<MissionSet> panel = Panel(k)) panel->LoadInfo(0);
}

// Tries random IDs first and then walks all IDs in order. A successful Accept may have stored a
// character name for the slot, so its ID has to be returned at once and no further template
// tested.
int MissionManager::getValidMission(int mission) {
    const int count = static_cast<int>(MissionsDatabase.size());
    if (count == 0) return -1;
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        const int id = Random::Range(0, count);
        if (Accept(id, mission)) return id;
    }
    // A small or restrictive template set must not hang the game in an endless draw.
    for (int id = 0; id < count; ++id)
        if (Accept(id, mission)) return id;
    Log::Warning("MissionManager: no template can be drawn for slot " + std::to_string(mission));
    return -1;
}

bool MissionManager::Accept(int id, int mission) {
    if (id == Miss1ID || id == Miss2ID) return false;
    // Nor a template another slot holds now: the remembered IDs are only those drawn in this run, and
    // a redraw of some slots would otherwise show the same mission twice.
    for (int other = 1; other <= 3; ++other)
        if (other != mission && MissionSlot::Of(Record(), other).mission == id) return false;
    // A gap in the IDs, or an ID past the end, is just one more rejected draw.
    Mission* m = MissionSearch(id);
    if (!m) return false;
    if (m->isCharacterMission()) {
        // nameReplace needs the character list to draw from, so character missions wait until it
        // is loaded. It comes after the other checks because it changes the slot.
        if (!Characters::instance || !Characters::instance->isLoadedCharacters()) return false;
        nameReplace(id, mission);
        return true;
    }
    // A shape mission is drawn only if the player has an unlocked character of that shape, as it
    // could not be completed otherwise.
    if (m->isShapeMission())
        return Characters::instance && Characters::instance->shapeCharacterUnlocked(m->cond[1].shape);
    // What is left must be a plain count; a template with a second condition of another kind is
    // refused.
    return m->cond.size() == 1;
}

void MissionManager::WriteName(Mission& m, const std::string& displayName) {
    // Stays within both the texts present and the languages available; texts beyond that keep
    // their old wording.
    std::size_t languages = m.Descriptions.size();
    if (LocalizationManager::instance)
        languages = std::min(
            languages, static_cast<std::size_t>(LocalizationManager::instance->getAvailableLanguages()));
    for (std::size_t i = 0; i < languages; ++i) {
        // With the name "Bo", "Play as: Al" is cut to "Play as" and becomes "Play as: Bo". Without
        // a colon, find gives npos and substr keeps the whole text.
        std::string& text = m.Descriptions[i];
        // Everything after the colon is the previous name; a text without one gets one.
        text = text.substr(0, text.find(':')) + ": " + displayName;
    }
    // CheckMissions compares the played character with this name, so it must match the one shown
    // in the text.
    if (m.isCharacterMission()) m.cond[1].name = displayName;
}

void MissionManager::nameReplace(int id, int n) {
    if (!ValidSlot(n) || !Characters::instance) return;
    const std::string displayName =
        GameData::DisplayName(Characters::instance->RandomUnlockedCharacter(false));
    // The record keeps the name because the template map is rebuilt on each Awake; nameSet copies
    // it back from here.
    MissionSlot::Of(Record(), n).name = displayName;
    RememberedID(n) = id;
    progressManager().SaveProgress(false);
    if (Mission* m = MissionSearch(id)) WriteName(*m, displayName);
}

// Needed after the map was rebuilt, when the template has the wording of the data file again. The
// record is only read.
void MissionManager::nameSet(int id, int n) {
    if (!ValidSlot(n)) return;
    if (Mission* m = MissionSearch(id)) WriteName(*m, MissionSlot::Of(Record(), n).name);
}

void MissionManager::CheckMissions(int steps, int jumps, int crouchs, const std::string& character,
                                   Shape shape) {
    if (MissionsDatabase.empty()) return;
    std::string played = character;
    Shape playedShape = shape;
    // With both settings at 1 the match counts as kRandomCharacter with the square shape, whatever
    // the arguments say.
    if (Prefs::GetInt("RandomCharacter") == 1 && Prefs::GetInt("isRandomRandy") == 1) {
        played = GameData::DisplayName(Characters::kRandomCharacter);
        playedShape = Shape::square;
    }

    for (int n = 1; n <= 3; ++n) {
        MissionSlot slot = MissionSlot::Of(Record(), n);
        // A completed slot takes no more counts, even while its reward waits to be collected.
        if (slot.completed != 0) continue;
        const int id = slot.mission;
        Mission* m = MissionSearch(id);
        if (!m) {
            // The slot gets a new mission, but this match is not counted toward it.
            Assign3Missions(n);
            continue;
        }
        // With two conditions the first is the one counted and the second decides whether this
        // match counts at all.
        if (m->cond.size() == 2) {
            if (m->isCharacterMission()) {
                // The name lives in the record; a scene without panels has not put it in the template yet.
                nameSet(id, n);
                if (played != m->cond[1].name) continue;
            } else if (m->isShapeMission() && playedShape != m->cond[1].shape) {
                continue;
            }
        }
        int count = 0;
        switch (m->cond.front().type) {
            case MissionType::steps:
                count = steps;
                break;
            case MissionType::jumps:
                count = jumps;
                break;
            case MissionType::crouch:
                count = crouchs;
                break;
            default:
                // Only the three counted actions can stand first; this continue goes on with the
                // next slot.
                continue;
        }
        const int target = m->target();
        // With target 100 and a best of 80, a run of 60 changes nothing, 85 is stored, and 100
        // completes the mission.
        if (m->oneRun) {
            // The best run so far is kept, so the slot reads "80 / 100" rather than a bare flag.
            if (count >= target)
                MissionAccomplished(n, *m);
            else if (count > slot.progress)
                MissionAdvance(n, count);
        } else {
            // Adds up over matches: with target 100 and 80 stored, 15 more gives 95, while 30 more
            // gives 110 and completes it.
            const int actual = slot.progress + count;
            if (actual < target)
                MissionAdvance(n, actual);
            else
                MissionAccomplished(n, *m);
        }
    }
    // MissionAccomplished does not save, so this call is what keeps a completion.
    progressManager().SaveProgress(false);
    LoadPanels();
}

void MissionManager::MissionAccomplished(int n, const Mission& mission) {
    if (!ValidSlot(n)) return;
    MissionSlot slot = MissionSlot::Of(Record(), n);
    slot.completed = 1;
    // Set to the target, not the count reached, so 110 of 100 is stored as 100.
    slot.progress = mission.target();
    Record().Stats_MissionsCompleted += 1;
}

void MissionManager::MissionAdvance(int n, int actual) {
    if (!ValidSlot(n)) return;
    // Stores the value as given; the caller has already added up the total or picked the better
    // run.
    MissionSlot::Of(Record(), n).progress = actual;
    progressManager().SaveProgress(false);
}

void MissionManager::redeemReward(int n) {
    if (ValidSlot(n)) {
        MissionSlot slot = MissionSlot::Of(Record(), n);
        // Only a completed, uncollected mission pays, so a second press cannot pay twice.
        if (slot.completed == 1 && slot.redeemed == 0) {
            Ref<MissionSet> panel = Panel(n);
            // Stays 0 when the template cannot be found; the slot is then marked collected without
            // adding coins.
            int amount = 0;
            if (panel)
                amount = panel->missionReward(nullptr);
            else if (const Mission* m = MissionSearch(slot.mission))
                amount = m->reward;
            slot.redeemed = 1;
            if (panel) panel->redeem();
            Record().Coins += amount;
            Record().Stats_AllTimeCoins += amount;
        }
    }
    progressManager().SaveProgress(false);
}

void MissionManager::setMissionsRefreshed() {
    // Stays 1 until DailyReset sets it back to 0.
    Record().MissionRefresh = 1;
    progressManager().SaveProgress(false);
}

void MissionManager::refresh3Missions() { LoadPanels(); }

}  // namespace tw
