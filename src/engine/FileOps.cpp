/*
 * Carries out file work through POSIX and SafeFile, behind a pointer that can be swapped at run
 * time. Callers reach the operations through Current(), which gives the built-in object until
 * Install puts another in its place. Failures come back as errno values, so each call reads errno
 * before anything else can overwrite it.
 */
#include "engine/FileOps.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/SafeFile.h"

namespace tw {
namespace {

/// The real operations: thin POSIX calls that turn -1 into errno and retry on EINTR.
class PosixFileOps final : public FileOps {
public:
    int OpenForWrite(const std::string& path, int& fd) override {
        fd = SafeFile::Create(path);
        return fd < 0 ? errno : 0;
    }

    // Makes one successful write at most and passes a short count on, so the caller has to loop:
    // if 60 of 100 bytes are accepted, it returns 0 with `written` at 60.
    int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
        written = 0;
        ssize_t n;
        do {
            n = ::write(fd, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return errno;
        written = static_cast<std::size_t>(n);
        return 0;
    }

    int Fsync(int fd) override {
        int rc;
        do {
            rc = ::fsync(fd);
        } while (rc < 0 && errno == EINTR);
        return rc < 0 ? errno : 0;
    }

    // No retry on EINTR: after close() the descriptor is gone whatever it reported.
    int Close(int fd) override { return ::close(fd) < 0 ? errno : 0; }

    int Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) < 0 ? errno : 0;
    }

    int Remove(const std::string& path) override { return ::unlink(path.c_str()) < 0 ? errno : 0; }

    // A rename or a new entry is sure to survive a crash only once the folder itself is synced.
    // Folders cannot be opened for writing, hence O_RDONLY.
    int FsyncFolder(const std::string& folder) override {
        int fd;
        do {
            fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return errno;
        int rc = Fsync(fd);
        ::close(fd);
        return rc;
    }

    int ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) override {
        return SafeFile::Read(path, bytes, maxBytes);
    }

    int SizeOf(const std::string& path, std::uint64_t& size) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return errno;
        size = static_cast<std::uint64_t>(info.st_size);
        return 0;
    }

    // Follows links, unlike SizeOf: a link whose target is gone counts as absent here. Any other
    // stat failure also gives false.
    bool Exists(const std::string& path) override {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0;
    }

    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        names.clear();
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) return errno;
        // readdir returns null both at the end and on failure; only a changed errno tells them
        // apart.
        errno = 0;
        while (dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.emplace_back(entry->d_name);
            }
        }
        int rc = errno;
        ::closedir(dir);
        return rc;
    }
};

PosixFileOps g_posix;
FileOps* g_current = &g_posix;

}  // namespace

FileOps& FileOps::Current() { return *g_current; }

FileOps* FileOps::Install(FileOps* ops) {
    FileOps* previous = g_current;
    // The pointer is never null. `ops` is not owned and must outlive its use.
    g_current = ops != nullptr ? ops : &g_posix;
    return previous;
}

}  // namespace tw
