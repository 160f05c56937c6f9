#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// The file operations that saving uses, behind one seam so that tests can stop or fail any of them.
/// Every call returns 0 on success or an errno value.
class FileOps {
public:
    virtual ~FileOps() = default;

    /// Creates a new file for writing (SafeFile::Create: never over anything already there, never
    /// through a link, mode 0600); `fd` receives the descriptor.
    virtual int OpenForWrite(const std::string& path, int& fd) = 0;
    /// Writes up to `size` bytes; `written` receives how many (may be short).
    virtual int Write(int fd, const void* data, std::size_t size, std::size_t& written) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    virtual int FsyncFolder(const std::string& folder) = 0;
    /// Reads the whole file as SafeFile::Read does: ENOENT when it does not exist, SafeFile::kNotAFile
    /// for a folder, pipe or device, SafeFile::kTooLarge past `maxBytes`.
    virtual int ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) = 0;
    /// The size of what is at `path` (a link itself, not its target).
    virtual int SizeOf(const std::string& path, std::uint64_t& size) = 0;
    virtual bool Exists(const std::string& path) = 0;
    /// The names (not paths) of the entries of `folder`, without "." and "..".
    virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;

    /// The operations in use: the real POSIX ones unless a test installed its own.
    static FileOps& Current();
    /// Installs `ops` (nullptr restores the real ones); returns the previous one.
    static FileOps* Install(FileOps* ops);
};

}  // namespace tw
