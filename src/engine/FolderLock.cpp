#include "engine/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

FolderLock::Result FolderLock::Take(const std::string& folder, std::string* error) {
    if (m_fd >= 0) return Result::Held;
    const std::string path = folder + "/" + kFileName;
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = path + ": " + why;
        return Result::Failed;
    };
    // Never through a link, and never waiting on a pipe someone put in its place. The file stays between
    // runs and is never written: only the lock on it counts.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("it is not a plain file");
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Result::InUse;
        return fail(std::strerror(why));
    }
    m_fd = fd;
    return Result::Held;
}

}  // namespace tw
