#pragma once
#include <string>

namespace tw {

/// One running game per data folder: an exclusive lock on "<folder>/Tarnwhistle.lock", held while the
/// object lives. The kernel lets go when the process ends however it ends, so a killed game never
/// leaves a stale lock behind.
class FolderLock {
public:
    static constexpr const char* kFileName = "Tarnwhistle.lock";

    enum class Result {
        Held,     ///< this process holds the folder now
        InUse,    ///< another process holds it
        Failed,   ///< the lock file cannot be opened or locked (`error` says why)
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    /// Tries once, without waiting.
    Result Take(const std::string& folder, std::string* error = nullptr);
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace tw
