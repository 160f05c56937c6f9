#pragma once

namespace tw {

/// SIGTERM and SIGINT (a session ending, Ctrl+C, a service manager) end the run the way closing the
/// window does: Platform::Quit, so that the frame loop stops, saves and exits 0. A second signal while
/// the game is leaving kills it at once, as the signal would by default.
namespace QuitSignals {

void Install();
/// The signal that asked the run to end, or 0.
int Received();

}  // namespace QuitSignals
}  // namespace tw
