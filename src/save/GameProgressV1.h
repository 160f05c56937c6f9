#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "save/OrderedMap.h"

namespace tw {

/// The player's lasting progress in the shape of the earlier release (the base of GameProgress).
///
/// The lists and the map are held by shared pointer, so copying a record shares them with the
/// copy, as V1copy requires; a new record always gets new empty containers of its own.
/// Reach them as `progress.UnlockedCharacters->push_back("Kuby_Kuby")`.
class GameProgressV1 {
public:
    using StringList = std::shared_ptr<std::vector<std::string>>;
    using IntList = std::shared_ptr<std::vector<int32_t>>;
    using CountMap = std::shared_ptr<OrderedMap<std::string, int32_t>>;

    int32_t saveVersion = 1;
    std::string hash;
    std::string googlePlayUserId;
    int32_t Coins = 600;
    int32_t HighScore = 0;
    bool adsPurchased = false;
    StringList purchasedExpansions = std::make_shared<std::vector<std::string>>();
    std::string SelectedCharacter;
    StringList UnlockedCharacters = std::make_shared<std::vector<std::string>>();
    std::string Language;
    int32_t Stats_AllTimeCoins = 0;
    int32_t Stats_AllPacksOpened = 0;
    int32_t Stats_GameTime = 0;
    int32_t Stats_GamesPlayed = 0;
    int32_t Stats_MissionsCompleted = 0;
    int32_t Stats_Steps = 0;
    int32_t Stats_Jumps = 0;
    int32_t Stats_Crouches = 0;
    int32_t Stats_StepDeaths = 0;
    int32_t Stats_ObstacleDeaths = 0;
    int32_t Stats_HoleDeaths = 0;
    int32_t Stats_TimeDeaths = 0;
    /// Current between a load and the next save; mirrored into the two lists below for storing.
    CountMap Stats_CharacterGamesPlayed = std::make_shared<OrderedMap<std::string, int32_t>>();
    StringList Stats_CharacterGamesPlayed_Name = std::make_shared<std::vector<std::string>>();
    IntList Stats_CharacterGamesPlayed_Count = std::make_shared<std::vector<int32_t>>();
    int32_t lastTimeStampGameAd = 0;
    IntList lastMatchesScore = std::make_shared<std::vector<int32_t>>();
    int32_t remainingAds = 3;
    int32_t lastTimeStampCoins = 0;
    int32_t MissionToday = 0;
    int32_t MissionRefresh = 0;
    int32_t Mission1 = -1;
    int32_t Mission2 = -1;
    int32_t Mission3 = -1;
    int32_t Mission1Completed = 0;
    int32_t Mission2Completed = 0;
    int32_t Mission3Completed = 0;
    int32_t Mission1Progress = 0;
    int32_t Mission2Progress = 0;
    int32_t Mission3Progress = 0;
    int32_t Mission1Redeemed = 0;
    int32_t Mission2Redeemed = 0;
    int32_t Mission3Redeemed = 0;
    std::string Mission1Name;
    std::string Mission2Name;
    std::string Mission3Name;
};

}  // namespace tw
