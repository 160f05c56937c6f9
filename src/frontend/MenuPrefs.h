#pragma once

namespace tw::menu_prefs {

/// The preference keys the menu keeps outside the progress record.
inline constexpr const char* kTutorialLaunched = "TutorialLaunched";
inline constexpr const char* kConnects = "Connects";
inline constexpr const char* kIsConnected = "IsConnected";

}  // namespace tw::menu_prefs
