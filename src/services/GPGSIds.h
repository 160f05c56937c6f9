/*
 * Holds the id strings of the achievements and the leaderboard, and an array that puts the
 * achievements in page order. The array refers to the constants, so a changed string reaches it
 * without a second edit. It does not grow by itself: a new achievement needs its constant and also
 * an entry in the array, or code that walks the array will miss it.
 */
#pragma once

namespace tw {

/// The games service's ids for the game's achievements and its leaderboard.
namespace GPGSIds {
// Callers pass the string on, not the constant's name, so a constant can be renamed freely, while
// a changed string is a different id.
inline constexpr const char* achievement_what_was_it_first = "tarnwhistle.achievement.what_was_it_first";
inline constexpr const char* achievement_pranked = "tarnwhistle.achievement.pranked";
inline constexpr const char* achievement_jump_jump_jump = "tarnwhistle.achievement.jump_jump_jump";
inline constexpr const char* achievement_eureka = "tarnwhistle.achievement.eureka";
inline constexpr const char* achievement_who_are_you = "tarnwhistle.achievement.who_are_you";
// The one id here that is no achievement, and so the one left out of kAchievements.
inline constexpr const char* leaderboard_score = "tarnwhistle.leaderboard.score";
inline constexpr const char* achievement_almost_a_collector = "tarnwhistle.achievement.almost_a_collector";
inline constexpr const char* achievement_feel_like_a_child = "tarnwhistle.achievement.feel_like_a_child";
inline constexpr const char* achievement_im_too_old_for_this = "tarnwhistle.achievement.im_too_old_for_this";
// The prefix lets a name go on with a digit, which could not begin a C++ identifier.
inline constexpr const char* achievement_20_cooler = "tarnwhistle.achievement.20_cooler";
inline constexpr const char* achievement_rich_boy = "tarnwhistle.achievement.rich_boy";
inline constexpr const char* achievement_a_matter_of_time = "tarnwhistle.achievement.a_matter_of_time";
inline constexpr const char* achievement_a_nice_long_jump = "tarnwhistle.achievement.a_nice_long_jump";
inline constexpr const char* achievement_everyone_is_here = "tarnwhistle.achievement.everyone_is_here";
// Declared late yet first in kAchievements: the order of these declarations has no effect on the
// page.
inline constexpr const char* achievement_leeson_learnt = "tarnwhistle.achievement.leeson_learnt";
inline constexpr const char* achievement_youll_float_too = "tarnwhistle.achievement.youll_float_too";
// The three rush ids close the array, from the lowest number to the highest.
inline constexpr const char* achievement_rush_250 = "tarnwhistle.achievement.rush_250";
inline constexpr const char* achievement_rush_500 = "tarnwhistle.achievement.rush_500";
inline constexpr const char* achievement_rush_1000 = "tarnwhistle.achievement.rush_1000";

/// The achievements in the order the achievements page lists them.
inline constexpr const char* kAchievements[] = {
    achievement_leeson_learnt,     achievement_jump_jump_jump,  achievement_im_too_old_for_this,
    achievement_a_matter_of_time,  achievement_a_nice_long_jump, achievement_rich_boy,
    achievement_what_was_it_first, achievement_pranked,          achievement_eureka,
    achievement_20_cooler,         achievement_youll_float_too,  achievement_almost_a_collector,
    achievement_everyone_is_here,  achievement_who_are_you,      achievement_feel_like_a_child,
    achievement_rush_250,          achievement_rush_500,         achievement_rush_1000,
};
}  // namespace GPGSIds

}  // namespace tw
