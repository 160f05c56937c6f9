#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// Crash-safe file replacement and recovery, shared by the save file and the preference file.
///
/// Write: the whole content goes to a temporary file of its own beside "<path>" (a new file, never a
/// link: SafeFile::UniqueTempName and SafeFile::Create), is fsynced, the current "<path>" is renamed to
/// "<path>.bak", the temporary file is renamed to "<path>" and the folder is fsynced. A crash at any
/// moment leaves a good file, a good temporary file or a good backup.
namespace AtomicFile {

/// The most a stored file (save, preferences, games service) may hold; anything larger is damage.
inline constexpr std::size_t kStoredFileCap = std::size_t{4} << 20;
/// Set-aside copies are kept, newest first, while together they hold no more than this.
inline constexpr std::uint64_t kKeptBadBytes = std::uint64_t{16} << 20;

/// The fixed temporary name of earlier builds, "<path>.tmp": still looked at when loading, as every
/// temporary name of `path` (SafeFile::IsTempNameOf) is.
std::string TempPath(const std::string& path);
std::string BackupPath(const std::string& path);
/// The temporary files of `path` in its folder (full paths, in name order).
std::vector<std::string> TempFiles(const std::string& path);

/// Replaces `path` with `bytes`. On failure the temporary file is removed, the files on disk stay as
/// they were, `error` (when given) says which operation failed, and false is returned. (A failure of
/// the last rename puts the current file back from the backup, so only the previous backup
/// generation is lost.) A folder that cannot be synced after the renames is logged as a warning and
/// the write counts as done: the new content is already in place and synced.
bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// One place a file's content may be found, in the order loading should try them.
struct Candidate {
    std::string path;   ///< the file itself, its temporary file or its backup
    std::string bytes;  ///< its whole content
};

/// Reads "<path>", its temporary files and "<path>.bak" in that order, skipping those that do not exist
/// and those that are no stored file (a folder, a pipe, a device, more than `maxBytes`).
/// `readError` receives the first error that was not "missing" (a folder we may not read, say) and
/// `readErrorPath` the file it came from, so that a caller can tell whether it lies ahead of the
/// candidate it picks. Which candidate is good is for the caller to check.
std::vector<Candidate> ReadCandidates(const std::string& path, int* readError = nullptr,
                                      std::string* readErrorPath = nullptr,
                                      std::size_t maxBytes = kStoredFileCap);

/// Renames a damaged file aside as "<path>.bad-<unix seconds>" (never deletes a distinct copy). When an
/// earlier set-aside copy holds the same bytes, the damaged file is removed and that copy's name
/// returned: one copy of the same damage is enough. Older copies are removed only once all of them
/// together hold more than kKeptBadBytes, oldest first, and never the one just set aside. The stamp is
/// the later of now and one past the newest existing stamp, so the file just set aside is always the
/// newest and never replaces another. Returns where the damage is kept, or nothing when the rename
/// failed.
std::optional<std::string> SetAside(const std::string& damaged, const std::string& path);

/// Whether one candidate's bytes are good; `problem` receives why not (for the log, never the data).
using Check = std::function<bool(std::string_view bytes, std::string& problem)>;

/// What LoadBest found.
struct Loaded {
    std::optional<std::string> bytes;  ///< the winner's content; nothing when no candidate may be used
    bool writesAllowed = true;         ///< false: leave every file of `path` alone for the rest of the run
};

/// The load chain of a crash-safe file: tries "<path>", its temporary files and "<path>.bak" in that
/// order with `accept` (called once on every candidate read) and takes the first that passes.
/// - What is no stored file (a folder, a pipe, a device, a link to one, more than `maxBytes`) is damage.
/// - A temporary file that fails is an unfinished write, not damage: it is removed. Temporary files
///   left behind the winner (a killed run's) are removed too.
/// - A read error (other than "missing") ahead of the winner, or with no winner: the unreadable file
///   may hold the newest content, so writes are refused and no file is touched; the winner (an older
///   copy that could be read), if any, is still returned to play on.
/// - Every candidate that fails is set aside, since the next write would replace it unseen. If a
///   set-aside fails, the rest are left alone and writes are refused; the winner is still returned.
/// - A winner found in the temporary file or the backup is put back in place as "<path>"; when that
///   fails writes are refused, since a failed write's clean-up would remove the only copy.
/// Everything noteworthy is logged here, once, by file name.
Loaded LoadBest(const std::string& path, const Check& accept, std::size_t maxBytes = kStoredFileCap);

}  // namespace AtomicFile
}  // namespace tw
