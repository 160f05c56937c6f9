#pragma once

namespace tw {

/// The player's "Reduce motion" choice, kept in the preferences under kPrefKey (off unless the stored
/// value is exactly 1). Moving pieces ask On() each time they move, so a change applies at once.
namespace ReduceMotion {

inline constexpr const char* kPrefKey = "ReduceMotion";

bool On();
/// Stores the choice and writes the preferences.
void Set(bool on);

}  // namespace ReduceMotion
}  // namespace tw
