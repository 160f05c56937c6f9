#pragma once
#include <string>

namespace tw {

/// Registers the builder of every scene of the game under its name ("Loading", ...).
void RegisterScenes();

/// The scene a launch without --scene opens (after the long-lived objects).
std::string StartSceneName();

}  // namespace tw
