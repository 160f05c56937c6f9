#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tw {

/// What the game asks of the device: folders, version, language, links, frame rate, quitting.
namespace Platform {

/// The per-user data folder, created on first use and ending without "/". In order: the folder set
/// by SetDataFolder (the --data-dir option), the environment variable TARNWHISTLE_DATA_DIR, SDL's
/// pref path for "Tarnwhistle".
std::string DataFolder();
void SetDataFolder(const std::string& folder);
/// Why the data folder may not hold the player's files (it is no folder, belongs to another user, or
/// others may write in it), or nothing when it is fit or could not be made at all. Makes it (mode 0700)
/// when it is missing.
std::optional<std::string> DataFolderProblem();
/// A folder for temporary files (a "cache" folder inside the data folder), created on first use.
std::string CacheFolder();
/// The running build's version text, from the CMake project version.
std::string VersionText();
/// The system language (SystemLocale::LanguageCode) as the game's lower-case name of it ("english",
/// "spanish", ...); "english" for a language the game is not written in and when it cannot be told.
std::string SystemLanguage();
/// Opens a link with the system's handler, never through a shell. Only http(s) links are opened.
bool OpenURL(const std::string& url);
/// Whether `url` is an http(s) link that OpenURL would hand on.
bool IsWebLink(std::string_view url);
void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();
/// Asks the frame loop to end after the current frame.
void Quit();
bool QuitRequested();
void ResetQuit();

}  // namespace Platform
}  // namespace tw
