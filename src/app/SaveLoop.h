#pragma once

namespace tw {

/// `tarnwhistle --save-loop`, for tests that kill the game while it saves: loads the record as a start
/// does and writes "loaded N" on stdout (N: Stats_GamesPlayed), then raises N and saves, writing
/// "saved N" after each save that returned true, until the process is killed. Each line is one
/// unbuffered write, so a reader sees every save that returned before the kill.
int RunSaveLoop();

}  // namespace tw
