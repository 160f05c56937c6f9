/*
 * Reads and writes the game's own files through POSIX calls and judges the folders that hold them.
 * Read checks the descriptor it has opened, not the path, so what it tested is what it reads.
 * Temporary names are built by UniqueTempName and parsed again through ProcessOfSuffix, so the two
 * must agree on the form. MakePrivateFolder creates what is missing and then leaves the verdict to
 * UnfitFolder.
 */
#include "engine/SafeFile.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::SafeFile {
namespace {

constexpr const char* kTempMark = ".tmp";

// Asks the kernel without waiting; if its pool is not ready or the answer is short, two 32-bit
// draws from random_device are joined instead.
std::uint64_t RandomPart() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

// Fills the digits from the right, so leading zeros stay and the text has the 16 characters
// ProcessOfSuffix insists on: 0x2f gives fourteen zeros and then "2f".
std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15u];
    return text;
}

bool AllHex(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

/// The "<pid>-<16 hex>" after ".tmp-", or nothing.
std::optional<long> ProcessOfSuffix(std::string_view suffix) {
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    long pid = 0;
    auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + dash, pid);
    // The number has to end exactly at the dash, so "12x-" is refused, as are zero and a value too
    // big for a long.
    if (ec != std::errc() || end != suffix.data() + dash || pid <= 0) return std::nullopt;
    const std::string_view random = suffix.substr(dash + 1);
    if (random.size() != 16 || !AllHex(random)) return std::nullopt;
    return pid;
}

}  // namespace

int Read(const std::string& path, std::string& bytes, std::size_t maxBytes, bool followLinks) {
    bytes.clear();
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // With O_NOFOLLOW a link at the end of the path fails as ELOOP. When links are followed,
        // ELOOP means a chain that never resolves and is passed on as an errno value.
        if (errno == ELOOP && !followLinks) return kNotAFile;
        // A folder opens read-only on Linux; elsewhere it may say so here.
        return errno == EISDIR ? kNotAFile : errno;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Kept before close, which may set errno itself.
        const int rc = errno;
        ::close(fd);
        return rc;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return kNotAFile;
    }
    // Refuses by the stated size first, so nothing large is reserved.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return kTooLarge;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    int rc = 0;
    for (;;) {
        // The size is only where the file stood at fstat: it may grow while we read.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            rc = errno;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so `bytes` stays within the cap even if the file grows: with a
        // cap of 10, ten bytes pass and an eleventh gives kTooLarge.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            rc = kTooLarge;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A failed read hands back no partial content.
    if (rc != 0) bytes.clear();
    return rc;
}

int Create(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, from, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // a write that moves nothing would loop for ever
        from += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string UniqueTempName(const std::string& path) {
    return path + kTempMark + "-" + std::to_string(::getpid()) + "-" + Hex(RandomPart());
}

// For "a.sav" this accepts "a.sav.tmp" and "a.sav.tmp-12-" followed by 16 hex digits, but not
// "a.sav.tmpx".
bool IsTempNameOf(const std::string& name, const std::string& of) {
    const std::string prefix = of + kTempMark;
    if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.size() == prefix.size()) return true;
    return name[prefix.size()] == '-' && ProcessOfSuffix(std::string_view(name).substr(prefix.size() + 1));
}

std::optional<long> TempNameProcess(const std::string& name) {
    const std::string mark = std::string(kTempMark) + "-";
    // The last mark counts, so a folder or base name that contains ".tmp-" itself does not mislead
    // the search.
    const std::size_t at = name.rfind(mark);
    if (at == std::string::npos) return std::nullopt;
    return ProcessOfSuffix(std::string_view(name).substr(at + mark.size()));
}

std::optional<std::string> UnfitFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::string("it cannot be opened (") + std::strerror(errno) + ")";
    if (!S_ISDIR(info.st_mode)) return std::string("it is not a folder");
    if (info.st_uid != ::geteuid()) return std::string("it belongs to another user");
    // Only the write bits matter: 0755 passes, 0775 does not.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::string("other users may write in it (chmod go-w \"") + folder + "\" makes it private)";
    }
    return std::nullopt;
}

std::optional<std::string> MakePrivateFolder(const std::string& folder) {
    struct stat info {};
    // Errors other than ENOENT skip the creation and are reported by UnfitFolder.
    if (::stat(folder.c_str(), &info) != 0 && errno == ENOENT) {
        // Parents in the usual mode (they may be shared, such as ~/.local/share); the game's own 0700.
        std::vector<std::string> missing;
        std::string at = folder;
        // Collects from the deepest folder upwards. For "/a/b/c" with only "/a" present the list
        // is "/a/b/c", "/a/b", and the loop below walks it backwards so that each parent exists
        // before its child.
        while (!at.empty() && at != "/" && ::stat(at.c_str(), &info) != 0 && errno == ENOENT) {
            missing.push_back(at);
            const std::size_t slash = at.rfind('/');
            if (slash == std::string::npos) break;
            at = slash == 0 ? std::string("/") : at.substr(0, slash);
        }
        for (std::size_t i = missing.size(); i-- > 0;) {
            const mode_t mode = i == 0 ? 0700 : 0755;
            // EEXIST is accepted because another process may have made the folder in the meantime;
            // the check at the end still judges it.
            if (::mkdir(missing[i].c_str(), mode) != 0 && errno != EEXIST) {
                return std::string("it cannot be created (") + std::strerror(errno) + ")";
            }
        }
    }
    return UnfitFolder(folder);
}

std::string MakeUniqueFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    // mkdtemp writes the chosen letters over the X's, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return std::string(buffer.data());
}

}  // namespace tw::SafeFile
