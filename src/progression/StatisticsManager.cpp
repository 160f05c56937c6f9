/*
 * Adds one finished match to the lifetime totals of the live progress record and then saves it.
 * The leaderboard is given the steps of this match alone, not the running total, and only for a
 * match that counts and climbed at least one step.
 */
#include "progression/StatisticsManager.h"

#include "engine/Prefs.h"
#include "engine/Singleton.h"
#include "save/ProgressManager.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"

namespace tw {

Ref<StatisticsManager> StatisticsManager::instance;

ProgressManager& StatisticsManager::progressManager() { return ProgressManager::Instance(); }

void StatisticsManager::Awake() { ClaimInstance(instance, *this, true); }

void StatisticsManager::SaveStatistics(int steps, int jumps, int crouchs, int time, char16_t deathType,
                                       const std::string& character, bool postScore) {
    if (postScore && steps > 0) PlayGamesScript::AddScoreToLeaderboard(GPGSIds::leaderboard_score, steps);

    GameProgress& record = progressManager().progress;
    record.Stats_Steps += steps;
    record.Stats_Jumps += jumps;
    record.Stats_Crouches += crouchs;
    record.Stats_GameTime += time;
    record.Stats_GamesPlayed += 1;
    // The roster has put every character in the map; an empty name (no roster at all) is not a character.
    if (!character.empty()) (*record.Stats_CharacterGamesPlayed)[character] += 1;

    // At most one death counter goes up. A code outside these four still counts as a game played,
    // so the four death counters together can stay below the number of games.
    switch (deathType) {
        case u'w':
            record.Stats_StepDeaths += 1;
            break;
        case u'd':
            record.Stats_ObstacleDeaths += 1;
            break;
        case u'u':
            record.Stats_HoleDeaths += 1;
            break;
        case u't':
            record.Stats_TimeDeaths += 1;
            break;
        default:
            break;
    }

    Prefs::Flush();
    // Saving comes last, so that the saved record includes every addition above.
    progressManager().SaveProgress(false);
}

}  // namespace tw
