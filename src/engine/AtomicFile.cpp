#include "engine/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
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

/// Drops the oldest "<name>.bad-<seconds>" files beyond the newest kKeptBadFiles.
void PruneBadFiles(FileOps& ops, const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + ".bad-";
    std::vector<std::string> names;
    if (ops.ListFolder(folder, names) != 0) return;
    std::vector<std::pair<long long, std::string>> bad;
    for (const std::string& name : names) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        long long seconds = 0;
        auto [end, ec] = std::from_chars(first, last, seconds);
        if (ec != std::errc() || end != last) continue;
        bad.emplace_back(seconds, name);
    }
    if (bad.size() <= kKeptBadFiles) return;
    std::sort(bad.begin(), bad.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = kKeptBadFiles; i < bad.size(); ++i) ops.Remove(folder + "/" + bad[i].second);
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
    std::string name = path + ".bad-" + std::to_string(seconds);
    // Bounded: a folder holding that many set-aside files in a row is not worth searching further.
    for (int tries = 0; ops.Exists(name); ++tries) {
        if (tries == 1000) return std::nullopt;
        name = path + ".bad-" + std::to_string(++seconds);
    }
    if (ops.Rename(damaged, name) != 0) return std::nullopt;
    PruneBadFiles(ops, path);
    return name;
}

}  // namespace tw::AtomicFile
