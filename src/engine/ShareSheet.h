#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tw {

/// The device's share sheet. On the desktop there is none: the picture is copied into the user's
/// pictures folder under a time-stamped name and the message goes to the clipboard. Nothing is run
/// through a shell.
namespace ShareSheet {

/// What the last successful Share handed over (process-wide, so that headless runs can read it).
struct Shared {
    /// Where the copy of the picture went.
    std::string picture;
    std::string subject;
    std::string message;
    /// False when there was no clipboard (no SDL video, e.g. headless) or it refused the text.
    bool onClipboard = false;
};

/// Shares the picture at `path` with a subject line and a message. False (and a logged error) when the
/// picture cannot be copied; then nothing is shared.
bool Share(const std::string& path, const std::string& subject, const std::string& message);

/// The folder Share copies into, created on first use. In order: the folder set by
/// SetPicturesFolder, the environment variable TARNWHISTLE_PICTURES_DIR, XDG_PICTURES_DIR from the
/// environment, the same from user-dirs.dirs in the XDG config folder, ~/Pictures.
std::string PicturesFolder();
/// Points Share elsewhere (tests); an empty text goes back to the order above.
void SetPicturesFolder(const std::string& folder);

/// The XDG_PICTURES_DIR line of a user-dirs.dirs text, with "$HOME" replaced by `home`. None when the
/// text has no such line or names no absolute folder.
std::optional<std::string> PicturesFolderFromUserDirs(const std::string& text, const std::string& home);
/// The file name of a share at `when` (local time): "<subject>-YYYYMMDD-HHMMSS.png", with "-<n>" before
/// the extension for n >= 2. Characters of the subject that do not belong in a file name become '_'.
std::string PictureName(const std::string& subject, std::chrono::system_clock::time_point when, int n = 1);

std::optional<Shared> LastShared();
void ClearLastShared();
/// Replaces the clock of the time stamps (tests); an empty function restores the system clock.
void SetClock(std::function<std::chrono::system_clock::time_point()> now);

}  // namespace ShareSheet
}  // namespace tw
