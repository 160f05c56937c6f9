#include "engine/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/FileOps.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace tw::AtomicFile {
namespace {

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Fail(std::string* error, const char* operation, int rc) {
    if (error != nullptr) *error = std::string(operation) + " failed: " + std::strerror(rc);
    return false;
}

using BadFile = std::pair<long long, std::string>;  // its stamp in seconds, its name

/// The "<name>.bad-<seconds>" files of `path`, newest first; false when the folder cannot be listed.
bool ListBadFiles(FileOps& ops, const std::string& path, std::vector<BadFile>& bad) {
    const std::string prefix = NameOf(path) + ".bad-";
    std::vector<std::string> names;
    bad.clear();
    if (ops.ListFolder(FolderOf(path), names) != 0) return false;
    for (const std::string& name : names) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        long long seconds = 0;
        auto [end, ec] = std::from_chars(first, last, seconds);
        if (ec != std::errc() || end != last) continue;
        bad.emplace_back(seconds, name);
    }
    std::sort(bad.begin(), bad.end(), [](const BadFile& a, const BadFile& b) { return a.first > b.first; });
    return true;
}

/// One place loading looked at: read, or found to be no stored file (`unfit` says why).
struct Found {
    std::string path;
    std::string bytes;
    std::string unfit;
    bool temporary = false;
};

std::string UnfitReason(int rc, std::size_t maxBytes) {
    if (rc == SafeFile::kNotAFile) return "it is not a plain file";
    return "it holds more than " +
           (maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MB" : std::to_string(maxBytes) + " bytes");
}

std::vector<std::string> ListTemps(FileOps& ops, const std::string& path, int& rc) {
    std::vector<std::string> names, temps;
    rc = ops.ListFolder(FolderOf(path), names);
    for (const std::string& name : names) {
        if (SafeFile::IsTempNameOf(name, NameOf(path))) temps.push_back(FolderOf(path) + "/" + name);
    }
    std::sort(temps.begin(), temps.end());
    return temps;
}

/// Every place of `path` in load order, with the first read error that was not "missing".
std::vector<Found> Gather(FileOps& ops, const std::string& path, std::size_t maxBytes, int& readError,
                          std::string& readErrorPath) {
    std::vector<Found> found;
    readError = 0;
    readErrorPath.clear();
    const auto error = [&](int rc, const std::string& where) {
        if (rc == ENOENT || readError != 0) return;
        readError = rc;
        readErrorPath = where;
    };
    const auto read = [&](const std::string& file, bool temporary) {
        Found place{file, {}, {}, temporary};
        const int rc = ops.ReadAll(file, place.bytes, maxBytes);
        if (rc == SafeFile::kNotAFile || rc == SafeFile::kTooLarge) {
            place.unfit = UnfitReason(rc, maxBytes);
        } else if (rc != 0) {
            return error(rc, file);
        }
        found.push_back(std::move(place));
    };
    read(path, false);
    int listed = 0;
    const std::vector<std::string> temps = ListTemps(ops, path, listed);
    // A folder that cannot be listed may hide the newest copy, as an unreadable file would.
    error(listed, TempPath(path));
    for (const std::string& temp : temps) read(temp, true);
    read(BackupPath(path), false);
    return found;
}

/// Finishes the load of a winner found in a temporary file or the backup by putting it in place.
bool PutBack(FileOps& ops, const Found& found, const std::string& path) {
    if (found.temporary) {
        // A write that stopped between its two renames: finishing it is its last step.
        if (int rc = ops.Rename(found.path, path); rc != 0) {
            Log::Error("Could not put " + NameOf(found.path) + " back in place (" + std::strerror(rc) +
                       "); " + NameOf(path) + " is not written until the next start");
            return false;
        }
        if (int rc = ops.FsyncFolder(FolderOf(path)); rc != 0) {
            Log::Warning("Could not sync the folder of " + NameOf(path) + ": " + std::strerror(rc));
        }
        return true;
    }
    std::string error;
    if (!Write(path, found.bytes, &error)) {
        Log::Error("Could not put " + NameOf(found.path) + " back in place (" + error + "); " + NameOf(path) +
                   " is not written until the next start");
        return false;
    }
    return true;
}

/// An earlier set-aside copy of `path` holding exactly `bytes`, if any.
std::optional<std::string> SameDamage(FileOps& ops, const std::string& path, const std::vector<BadFile>& bad,
                                      const std::string& bytes) {
    for (const auto& [stamp, name] : bad) {
        const std::string file = FolderOf(path) + "/" + name;
        std::uint64_t size = 0;
        if (ops.SizeOf(file, size) != 0 || size != bytes.size()) continue;
        std::string kept;
        if (ops.ReadAll(file, kept, bytes.size()) == 0 && kept == bytes) return file;
    }
    return std::nullopt;
}

/// SetAside, with the damaged file's bytes when they are known (nothing: it is no file to compare).
std::optional<std::string> SetAsideKnown(FileOps& ops, const std::string& damaged, const std::string& path,
                                         const std::string* bytes) {
    long long seconds = static_cast<long long>(std::time(nullptr));
    std::vector<BadFile> bad;
    const bool listed = ListBadFiles(ops, path, bad);
    if (bytes != nullptr) {
        if (auto same = SameDamage(ops, path, bad, *bytes)) {
            // The same damage is already kept: removing this copy loses nothing.
            if (ops.Remove(damaged) == 0) return same;
        }
    }
    // Name it after the newest existing stamp when that is later (a clock set back), so that it sorts
    // as the newest and the pruning below never takes it.
    if (!bad.empty() && bad.front().first >= seconds) {
        if (bad.front().first == std::numeric_limits<long long>::max()) return std::nullopt;
        seconds = bad.front().first + 1;
    }
    std::string name = path + ".bad-" + std::to_string(seconds);
    // Bounded: a folder holding that many set-aside files in a row is not worth searching further.
    for (int tries = 0; ops.Exists(name); ++tries) {
        if (tries == 1000 || seconds == std::numeric_limits<long long>::max()) return std::nullopt;
        name = path + ".bad-" + std::to_string(++seconds);
    }
    if (ops.Rename(damaged, name) != 0) return std::nullopt;
    if (listed) {
        // The new file is the newest and always kept; older ones go, oldest first, only past the budget.
        std::uint64_t total = 0;
        if (ops.SizeOf(name, total) != 0) total = 0;
        for (const auto& [stamp, old] : bad) {
            const std::string file = FolderOf(path) + "/" + old;
            std::uint64_t size = 0;
            if (ops.SizeOf(file, size) != 0) continue;
            total += size;
            if (total > kKeptBadBytes) ops.Remove(file);
        }
    }
    return name;
}

}  // namespace

std::string TempPath(const std::string& path) { return path + ".tmp"; }
std::string BackupPath(const std::string& path) { return path + ".bak"; }

bool Write(const std::string& path, std::string_view bytes, std::string* error) {
    FileOps& ops = FileOps::Current();
    const std::string temp = SafeFile::UniqueTempName(path);
    const std::string backup = BackupPath(path);

    int fd = -1;
    // The name is new: a failed open created nothing, and anything already there is not ours to remove.
    if (int rc = ops.OpenForWrite(temp, fd); rc != 0) return Fail(error, "opening the temporary file", rc);
    auto abandon = [&](const char* operation, int rc, bool open) {
        if (open) ops.Close(fd);
        ops.Remove(temp);
        return Fail(error, operation, rc);
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t written = 0;
        int rc = ops.Write(fd, bytes.data() + done, bytes.size() - done, written);
        // A write that reports success but moves nothing would loop for ever.
        if (rc == 0 && written == 0) rc = EIO;
        if (rc != 0) return abandon("writing the temporary file", rc, true);
        done += written;
    }
    if (int rc = ops.Fsync(fd); rc != 0) return abandon("syncing the temporary file", rc, true);
    if (int rc = ops.Close(fd); rc != 0) return abandon("closing the temporary file", rc, false);

    int rc = ops.Rename(path, backup);
    if (rc != 0 && rc != ENOENT) return abandon("keeping the backup", rc, false);
    const bool hadCurrent = rc == 0;
    if (rc = ops.Rename(temp, path); rc != 0) {
        // Put the current file back; only the previous backup generation is lost.
        if (hadCurrent) ops.Rename(backup, path);
        return abandon("replacing the file", rc, false);
    }
    // The new content is in place and synced; a folder that cannot be synced only risks the rename
    // itself, and every state a crash could then leave is still a good one.
    if (rc = ops.FsyncFolder(FolderOf(path)); rc != 0) {
        Log::Warning("Could not sync the folder of " + NameOf(path) + ": " + std::strerror(rc));
    }
    return true;
}

std::vector<std::string> TempFiles(const std::string& path) {
    int listed = 0;
    return ListTemps(FileOps::Current(), path, listed);
}

std::vector<Candidate> ReadCandidates(const std::string& path, int* readError, std::string* readErrorPath,
                                      std::size_t maxBytes) {
    int error = 0;
    std::string where;
    std::vector<Candidate> candidates;
    for (Found& found : Gather(FileOps::Current(), path, maxBytes, error, where)) {
        if (found.unfit.empty()) candidates.push_back({std::move(found.path), std::move(found.bytes)});
    }
    if (readError != nullptr) *readError = error;
    if (readErrorPath != nullptr) *readErrorPath = where;
    return candidates;
}

std::optional<std::string> SetAside(const std::string& damaged, const std::string& path) {
    FileOps& ops = FileOps::Current();
    std::string bytes;
    const bool read = ops.ReadAll(damaged, bytes, kStoredFileCap) == 0;
    return SetAsideKnown(ops, damaged, path, read ? &bytes : nullptr);
}

Loaded LoadBest(const std::string& path, const Check& accept, std::size_t maxBytes) {
    FileOps& ops = FileOps::Current();
    int readError = 0;
    std::string readErrorPath;
    const std::vector<Found> candidates = Gather(ops, path, maxBytes, readError, readErrorPath);

    std::optional<std::size_t> winner;
    std::vector<std::pair<std::size_t, std::string>> damaged;  // candidate, what was wrong with it
    std::vector<bool> accepted(candidates.size(), false);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::string problem = candidates[i].unfit;
        if (!problem.empty() || !accept(candidates[i].bytes, problem)) {
            damaged.emplace_back(i, problem.empty() ? std::string("it failed its check") : problem);
            continue;
        }
        accepted[i] = true;
        if (!winner) winner = i;
    }

    Loaded loaded;
    if (readError != 0) {
        const auto position = [&](const std::string& file) {
            return file == path ? 0 : file == BackupPath(path) ? 2 : 1;
        };
        // Files behind the winner are older generations that every write replaces anyway.
        if (!winner || position(readErrorPath) < position(candidates[*winner].path)) {
            // The unreadable file may hold newer content than any copy read: play on the best copy that
            // could be read, and touch none of the files (no write, no put-back, no set-aside).
            Log::Error("Could not read " + NameOf(readErrorPath) + " (" + std::strerror(readError) +
                       "): its files are left alone and not written until the next start");
            loaded.writesAllowed = false;
            if (winner) loaded.bytes = candidates[*winner].bytes;
            return loaded;
        }
        Log::Warning("Could not read " + NameOf(readErrorPath) + " (" + std::strerror(readError) +
                     "), an older copy behind the one used");
    }

    for (const auto& [index, problem] : damaged) {
        const Found& bad = candidates[index];
        const std::string name = NameOf(bad.path);
        if (bad.temporary && bad.unfit.empty()) {
            // A write cut short (empty or partial) never replaced anything: it is no damage to keep.
            if (ops.Remove(bad.path) == 0) {
                Log::Info("Removed " + name + ", a write that did not finish");
                continue;
            }
        }
        if (auto aside = SetAsideKnown(ops, bad.path, path, bad.unfit.empty() ? &bad.bytes : nullptr)) {
            Log::Warning(name + " is damaged (" + problem + "); kept as " + NameOf(*aside));
            continue;
        }
        Log::Error(name + " is damaged (" + problem + ") and could not be set aside: its files are left "
                   "alone and not written until the next start");
        loaded.writesAllowed = false;
        break;
    }

    if (!winner) {
        if (!candidates.empty()) Log::Warning("No copy of " + NameOf(path) + " passed its check");
        return loaded;
    }
    const Found& found = candidates[*winner];
    loaded.bytes = found.bytes;
    if (found.path != path) {
        Log::Warning(NameOf(path) + " recovered from " + NameOf(found.path));
        if (loaded.writesAllowed && !PutBack(ops, found, path)) loaded.writesAllowed = false;
    }
    if (loaded.writesAllowed) {
        // Whole writes of a killed run that never took the file's place: the winner is as new or newer.
        for (std::size_t i = *winner + 1; i < candidates.size(); ++i) {
            const Found& left = candidates[i];
            if (left.temporary && left.unfit.empty() && accepted[i]) ops.Remove(left.path);
        }
    }
    return loaded;
}

}  // namespace tw::AtomicFile
