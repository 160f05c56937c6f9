#pragma once
#include <string>
#include <string_view>

namespace tw {

/// Whether and where the game posts to an online board. Off unless an address is configured: the
/// command line (`--board-url`), else TARNWHISTLE_BOARD_URL, else the "BoardUrl" preference. The first
/// time, the player is asked once whether to post there and under which name; nothing is sent
/// without that yes. `--board-url URL --board-name NAME` is that yes, for tests and scripts.
namespace BoardSetup {

/// Preference keys: the address, the player's answer (kAgreed, kDeclined; missing: not asked) and name.
inline constexpr const char* kUrlPref = "BoardUrl";
inline constexpr const char* kConsentPref = "BoardConsent";
inline constexpr const char* kNamePref = "BoardName";
inline constexpr int kAgreed = 1;
inline constexpr int kDeclined = 2;
/// A display name's longest length, in characters.
inline constexpr std::size_t kMaxNameLength = 16;

/// What the command line said; an empty url leaves the environment and preferences to decide.
void SetCommandLine(std::string url, std::string name);
/// The configured board's address, when it is an http(s) address; empty when there is none.
std::string Url();
/// A board is configured but the player has not answered yet: the home page asks.
bool ShouldAsk();
/// Starts the client when a board is configured and the player agreed (or the command line did).
void StartIfAgreed();
/// The player's answer to the question; a yes with a valid name starts the client at once.
void Answer(bool agreed, const std::string& name);
/// `name` trimmed, when it is 1 to 16 characters with no control characters; empty otherwise. (The
/// board checks letters, digits and spaces itself and says why it refuses.)
std::string CleanName(std::string_view name);
/// Stops the client (at quit, before the data folder goes away).
void Stop();

}  // namespace BoardSetup
}  // namespace tw
