#pragma once
#include <string>

namespace tw {

/// The text of `key` in the system's language, read straight from its language file, or `english`
/// when that file cannot say: for what must be told before the game has started (its language
/// manager, and the player's chosen language in the save, come later or not at all).
std::string SystemText(const std::string& key, const std::string& english);

}  // namespace tw
