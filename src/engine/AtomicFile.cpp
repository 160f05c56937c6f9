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

namespace tw::AtomicFile {
namespace {

constexpr std::size_t kKeptBadFiles = 3;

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

/// Finishes the load of a winner found in the temporary file or the backup by putting it in place.
bool PutBack(FileOps& ops, const Candidate& found, const std::string& path) {
    if (found.path == TempPath(path)) {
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

}  // namespace

std::string TempPath(const std::string& path) { return path + ".tmp"; }
std::string BackupPath(const std::string& path) { return path + ".bak"; }

bool Write(const std::string& path, std::string_view bytes, std::string* error) {
    FileOps& ops = FileOps::Current();
    const std::string temp = TempPath(path);
    const std::string backup = BackupPath(path);

    int fd = -1;
    if (int rc = ops.OpenForWrite(temp, fd); rc != 0) {
        ops.Remove(temp);  // a failed open may still have created it
        return Fail(error, "opening the temporary file", rc);
    }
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

std::vector<Candidate> ReadCandidates(const std::string& path, int* readError, std::string* readErrorPath) {
    FileOps& ops = FileOps::Current();
    std::vector<Candidate> candidates;
    if (readError != nullptr) *readError = 0;
    if (readErrorPath != nullptr) readErrorPath->clear();
    bool errorSeen = false;
    for (const std::string& candidate : {path, TempPath(path), BackupPath(path)}) {
        std::string bytes;
        int rc = ops.ReadAll(candidate, bytes);
        if (rc == 0) {
            candidates.push_back({candidate, std::move(bytes)});
        } else if (rc != ENOENT && !errorSeen) {
            errorSeen = true;
            if (readError != nullptr) *readError = rc;
            if (readErrorPath != nullptr) *readErrorPath = candidate;
        }
    }
    return candidates;
}

std::optional<std::string> SetAside(const std::string& damaged, const std::string& path) {
    FileOps& ops = FileOps::Current();
    long long seconds = static_cast<long long>(std::time(nullptr));
    std::vector<BadFile> bad;
    const bool listed = ListBadFiles(ops, path, bad);
    // Name it after the newest existing stamp when that is later (a clock set back), or the rotation
    // below would drop the file just set aside.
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
        // The new file is the newest: keep it and the newest of the others.
        for (std::size_t i = kKeptBadFiles - 1; i < bad.size(); ++i) {
            ops.Remove(FolderOf(path) + "/" + bad[i].second);
        }
    }
    return name;
}

Loaded LoadBest(const std::string& path, const Check& accept) {
    FileOps& ops = FileOps::Current();
    int readError = 0;
    std::string readErrorPath;
    const std::vector<Candidate> candidates = ReadCandidates(path, &readError, &readErrorPath);

    std::optional<std::size_t> winner;
    std::vector<std::pair<std::size_t, std::string>> damaged;  // candidate, what was wrong with it
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::string problem;
        if (!accept(candidates[i].bytes, problem)) {
            damaged.emplace_back(i, problem.empty() ? std::string("it failed its check") : problem);
        } else if (!winner) {
            winner = i;
        }
    }

    Loaded loaded;
    if (readError != 0) {
        const auto position = [&](const std::string& file) {
            return file == path ? 0 : file == TempPath(path) ? 1 : 2;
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
        const std::string name = NameOf(candidates[index].path);
        if (auto aside = SetAside(candidates[index].path, path)) {
            Log::Warning(name + " is damaged (" + problem + "); kept as " + NameOf(*aside));
            loaded.keptAside.push_back(*aside);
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
    const Candidate& found = candidates[*winner];
    loaded.bytes = found.bytes;
    if (found.path != path) {
        Log::Warning(NameOf(path) + " recovered from " + NameOf(found.path));
        if (loaded.writesAllowed && !PutBack(ops, found, path)) loaded.writesAllowed = false;
    }
    return loaded;
}

}  // namespace tw::AtomicFile
