#pragma once
#include <string>

namespace tw {

/// Before a run reads or writes the data folder: the folder must be the player's own, and no other copy
/// of the game may be playing from it. A second copy would overwrite the first's saves; a folder others
/// may write in lets them plant links or swap files.
namespace DataFolderClaim {

/// Checks the data folder and takes its lock for the rest of the process, then clears what killed
/// runs left there. 0 when the run may go on; otherwise the player has been told why (stderr, and a
/// message box unless `headless`), nothing has been written, and the exit code is returned.
int Claim(bool headless);

/// The text a player reads for `key` ("alreadyRunningNotice", "unsafeFolderNotice") in the system's
/// language, `fallback` when the language files cannot say.
std::string NoticeText(const std::string& key, const std::string& fallback);

}  // namespace DataFolderClaim
}  // namespace tw
