#pragma once
#include <optional>
#include <string>

#include "run/MatchSetup.h"
#include "run/Replay.h"

namespace tw {

/// The player's own best replays, kept in the data folder's "replays" folder: "best-classic.twr",
/// "best-rush.twr" and "best-daily-YYYY-MM-DD.twr" (the newest 14 days), each written crash-safe
/// like the save (AtomicFile: a temporary file, then a backup, then the rename).
///
/// To load one: `ReplayStore::LoadBest(setup)`; to watch it: `MatchReplay::Play(replay,
/// MatchReplay::Playback::Watch)` and load the "Game" scene (ReplayStore::Watch does both).
namespace ReplayStore {

std::string Folder();
/// The board `setup`'s runs are ranked on: "classic", "rush" or "daily-YYYY-MM-DD".
std::string BoardName(const MatchSetup& setup);
/// The file of the best replay of `setup`'s mode (and, for a daily climb, its date).
std::string BestPath(const MatchSetup& setup);
/// Keeps `replay` when its score beats the kept best of its mode or day (an equal score keeps the
/// older one). Returns whether it was written.
bool Offer(const Replay& replay);
/// The kept best of `setup`'s mode or day; nothing when there is none or it cannot be read.
std::optional<Replay> LoadBest(const MatchSetup& setup);
/// Plays the kept best of `setup` back in the game; false when there is none.
bool Watch(const MatchSetup& setup);

}  // namespace ReplayStore

}  // namespace tw
