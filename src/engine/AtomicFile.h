#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// Crash-safe file replacement and recovery, shared by the save file and the preference file.
///
/// Write: the whole content goes to "<path>.tmp" (looping on short writes), is fsynced, the current
/// "<path>" is renamed to "<path>.bak", the temporary file is renamed to "<path>" and the folder is
/// fsynced. A crash at any moment leaves a good file, a good temporary file or a good backup.
namespace AtomicFile {

std::string TempPath(const std::string& path);
std::string BackupPath(const std::string& path);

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

/// Reads "<path>", "<path>.tmp" and "<path>.bak" in that order, skipping those that do not exist.
/// `readError` receives the first error that was not "missing" (a folder we may not read, say) and
/// `readErrorPath` the file it came from, so that a caller can tell whether it lies ahead of the
/// candidate it picks. Which candidate is good is for the caller to check.
std::vector<Candidate> ReadCandidates(const std::string& path, int* readError = nullptr,
                                      std::string* readErrorPath = nullptr);

/// Renames a damaged file aside as "<path>.bad-<unix seconds>" (never deletes it) and keeps only the
/// newest three such files of `path`. When that name is taken (two files set aside within a second)
/// the next free second is used, so one damaged file never replaces another. Returns the new name,
/// or nothing when the rename failed.
std::optional<std::string> SetAside(const std::string& damaged, const std::string& path);

}  // namespace AtomicFile
}  // namespace tw
