#pragma once
#include <cerrno>

#include "engine/FileOps.h"

namespace tw::test {

/// The real file operations with two switches. `skipSyncs`: tests that load thousands of damaged files
/// check what the game decides, not what reaches the disk, and a sync each time would make them
/// minutes long. `diskFull`: every write moves nothing and reports ENOSPC, as a full disk does, while
/// reads, renames and removals go on working. Installs itself while it lives.
class ShimFileOps final : public FileOps {
public:
    ShimFileOps() : m_real(FileOps::Install(this)) {}
    ~ShimFileOps() override { FileOps::Install(m_real); }
    ShimFileOps(const ShimFileOps&) = delete;
    ShimFileOps& operator=(const ShimFileOps&) = delete;

    bool skipSyncs = true;
    bool diskFull = false;

    int OpenForWrite(const std::string& path, int& fd) override { return m_real->OpenForWrite(path, fd); }
    int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
        if (diskFull) return ENOSPC;
        return m_real->Write(fd, data, size, written);
    }
    int Fsync(int fd) override { return skipSyncs ? 0 : m_real->Fsync(fd); }
    int Close(int fd) override { return m_real->Close(fd); }
    int Rename(const std::string& from, const std::string& to) override { return m_real->Rename(from, to); }
    int Remove(const std::string& path) override { return m_real->Remove(path); }
    int FsyncFolder(const std::string& folder) override { return skipSyncs ? 0 : m_real->FsyncFolder(folder); }
    int ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) override {
        return m_real->ReadAll(path, bytes, maxBytes);
    }
    int SizeOf(const std::string& path, std::uint64_t& size) override { return m_real->SizeOf(path, size); }
    bool Exists(const std::string& path) override { return m_real->Exists(path); }
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        return m_real->ListFolder(folder, names);
    }

private:
    FileOps* m_real;
};

}  // namespace tw::test
