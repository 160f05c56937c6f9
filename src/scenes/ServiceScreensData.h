#pragma once
#include <cstdint>
#include <string>

namespace tw {

class Scene;

/// The desktop games service's screens (achievements, leaderboard, privacy text) and its unlock
/// banner: the canvas over every scene and the pages' layout, built with the long-lived objects.
void BuildServiceScreens(Scene& scene);

/// The language key stem of an achievement ("jump_jump_jump" for its id): "<stem>Title" and
/// "<stem>Desc" hold its texts.
std::string AchievementTextKey(const std::string& achievementId);

/// A unix time as the player's local date, "2027-01-02".
std::string LocalDateText(std::int64_t unixTime);

}  // namespace tw
