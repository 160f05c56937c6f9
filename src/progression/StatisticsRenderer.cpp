/*
 * Fills the statistics page from the progress record and words its time and favourite character.
 * UpdateStats is the way in: it works out the favourite's display name first, then writes the
 * values to the row labels by position. Separately, Update holds the list at its top for as long
 * as the flag is set, and toggleTop changes that flag after a delay through invocations registered
 * by name in Awake.
 */
#include "progression/StatisticsRenderer.h"

#include <algorithm>

#include "content/GameData.h"
#include "engine/Singleton.h"
#include "progression/Characters.h"
#include "save/ProgressManager.h"
#include "words/LocalizationManager.h"

namespace tw {

Ref<StatisticsRenderer> StatisticsRenderer::instance;

namespace {

const std::string kNoBreakSpace = "\u00A0";

/// The word of `key` in the current language; nothing when the tables lack it.
std::string Word(const std::string& key) {
    // Without a localization manager the word is empty, and TimeText then shows bare numbers.
    if (!LocalizationManager::instance) return {};
    return LocalizationManager::instance->getText(key).value_or(std::string());
}

/// The unit word of `key`, glued to its number: its leading space becomes a no-break space, so a line
/// never ends between "20" and "s".
std::string UnitWord(const std::string& key) {
    // " min" becomes a no-break space followed by "min"; a word without a leading space is
    // returned unchanged and sits directly against its number.
    std::string word = Word(key);
    if (word.empty() || word.front() != ' ') return word;
    std::string glued = kNoBreakSpace;
    glued.append(word, 1, std::string::npos);
    return glued;
}

}  // namespace

void StatisticsRenderer::Awake() {
    // A copy that fails to claim the instance stops here and registers no invocations.
    if (!ClaimInstance(instance, *this, false)) return;
    // These names must match the strings toggleTop passes to Invoke.
    Invokable("topTrue", [this] { topTrue(); });
    Invokable("topFalse", [this] { topFalse(); });
}

void StatisticsRenderer::Update() {
    // Set again on every update, so the list can't stay scrolled away while the flag is on.
    if (top && scroll) scroll->SetVerticalNormalizedPosition(1.0f);
}

void StatisticsRenderer::toggleTop(bool v) { Invoke(v ? "topTrue" : "topFalse", kToggleDelay); }

std::string StatisticsRenderer::TimeText(int seconds) {
    const int t = std::max(seconds, 0);
    // Each unit is the whole count less what the larger units hold; days have no upper limit.
    // 93784 seconds give 1 day, 2 hours (26 % 24), 3 minutes (1563 % 60) and 4 seconds.
    const std::pair<int, const char*> parts[] = {
        {t / 86400, "day"}, {(t / 3600) % 24, "hour"}, {(t / 60) % 60, "minute"}, {t % 60, "second"}};
    std::string text;
    for (const auto& [amount, key] : parts) {
        if (amount == 0) continue;
        if (!text.empty()) text.push_back(' ');
        text.append(std::to_string(amount)).append(UnitWord(key));
    }
    // With every part zero the loop adds nothing, so zero and negative times end up here.
    if (text.empty()) text.append("0").append(UnitWord("second"));
    return text;
}

std::string StatisticsRenderer::FavouriteCharacter() {
    std::string pick = " ";
    if (!Characters::instance) return pick;
    const auto& played = *ProgressManager::Instance().progress.Stats_CharacterGamesPlayed;
    // Starting from 0 with a strict comparison keeps unplayed characters out and lets the earlier
    // of two equals win: counts of 3, 5 and 5 pick the second.
    int best = 0;
    for (const std::string& codeName : Characters::instance->UnlockedCharacters) {
        const auto it = played.find(codeName);
        if (it != played.end() && it->second > best) {
            best = it->second;
            pick = codeName;
        }
    }
    return pick;
}

void StatisticsRenderer::UpdateStats() {
    // Must be set before renderStats, which reads it for the third row.
    showName = GameData::DisplayName(FavouriteCharacter());
    renderStats();
}

void StatisticsRenderer::renderStats() {
    const GameProgress& r = ProgressManager::Instance().progress;
    // The order here is the order of the page's rows; moving a value means moving its row in the
    // scene data too.
    const std::string values[kRows] = {std::to_string(r.Stats_GamesPlayed),
                                       TimeText(r.Stats_GameTime),
                                       showName,
                                       std::to_string(r.Stats_Steps),
                                       std::to_string(r.Stats_Jumps),
                                       std::to_string(r.Stats_Crouches),
                                       std::to_string(r.Stats_StepDeaths),
                                       std::to_string(r.Stats_HoleDeaths),
                                       std::to_string(r.Stats_ObstacleDeaths),
                                       std::to_string(r.Stats_TimeDeaths),
                                       std::to_string(r.Stats_MissionsCompleted),
                                       std::to_string(r.Stats_AllTimeCoins),
                                       std::to_string(r.Stats_AllPacksOpened)};
    // A page with fewer rows fills the ones it has.
    const std::size_t rows = std::min(stats.size(), static_cast<std::size_t>(kRows));
    // Rows beyond the thirteenth are left as they are, and an unset reference is skipped without
    // shifting the values after it.
    for (std::size_t i = 0; i < rows; ++i)
        if (stats[i]) stats[i]->setValue(values[i]);
}

}  // namespace tw
