#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tw {

/// The few ways the game touches a file or folder of its own, each safe against what another program
/// (or another user) may have put in the way: links, pipes, devices, huge files, shared folders.
namespace SafeFile {

/// What Read answers besides 0 and an errno value: there is something at the path, but it is no
/// stored file of ours. Negative, so that they never meet an errno value.
inline constexpr int kNotAFile = -1;  ///< a folder, a pipe, a device or a socket
inline constexpr int kTooLarge = -2;  ///< more than the reader's cap

/// Reads the whole file at `path` into `bytes`: 0, ENOENT when nothing is there, kNotAFile, kTooLarge
/// past `maxBytes`, or another errno value. Never blocks on a pipe (opened non-blocking, checked on the
/// descriptor) and never reads more than `maxBytes` + 1. `followLinks` false: a link is kNotAFile.
int Read(const std::string& path, std::string& bytes, std::size_t maxBytes, bool followLinks = true);

/// Creates `path` for writing, only if nothing (not even a link) is there: O_CREAT | O_EXCL |
/// O_NOFOLLOW, mode 0600. Returns the descriptor, or -1 with errno set.
int Create(const std::string& path);

/// Writes all of `size` bytes to `fd`, looping over short writes; 0 or an errno value.
int WriteAll(int fd, const void* data, std::size_t size);

/// A name beside `path` for a temporary file no other writer can pick: "<path>.tmp-<pid>-<random>".
std::string UniqueTempName(const std::string& path);
/// Whether `name` (a bare file name) is one of UniqueTempName's names for a file called `of`, or the
/// fixed "<of>.tmp" of earlier builds.
bool IsTempNameOf(const std::string& name, const std::string& of);
/// The process id in a UniqueTempName name (any folder), or nothing for another name.
std::optional<long> TempNameProcess(const std::string& name);

/// Why `folder` may not hold the player's files: it is missing or no folder, it belongs to another
/// user, or others may write in it (and so plant links or swap files). Nothing when it is fit.
std::optional<std::string> UnfitFolder(const std::string& folder);
/// Makes `folder` (and its missing parents) and checks it as UnfitFolder does; a folder made here is
/// mode 0700. Nothing when the folder is there and fit, else why not.
std::optional<std::string> MakePrivateFolder(const std::string& folder);
/// A fresh private folder "<parent>/<prefix>XXXXXX" (mkdtemp, 0700); empty when none could be made.
std::string MakeUniqueFolder(const std::string& parent, const std::string& prefix);

}  // namespace SafeFile
}  // namespace tw
