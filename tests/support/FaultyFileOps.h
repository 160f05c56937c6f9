#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/FileOps.h"

namespace tw::test {

/// Wraps the file operations in use and lets a test count them, stop them as a crash would, or fail
/// them. Installs itself while it lives and puts the previous operations back when it goes.
/// Every call is one operation; CrashAfter and FailAt count from 1 starting with the next call.
class FaultyFileOps final : public FileOps {
public:
    FaultyFileOps();
    ~FaultyFileOps() override;
    FaultyFileOps(const FaultyFileOps&) = delete;
    FaultyFileOps& operator=(const FaultyFileOps&) = delete;

    /// Every operation after the `k`-th does nothing and reports EIO: the program stopped there.
    /// Descriptors it left open are closed when the shim goes, as the system would.
    void CrashAfter(int k);
    /// Operation `k` does nothing and reports `error`; with `persistent`, so does every later one.
    void FailAt(int k, int error, bool persistent);
    /// Every read of `path` reports `error`.
    void FailReads(const std::string& path, int error);
    /// Each write moves at most `bytes` (short writes).
    void LimitWrites(std::size_t bytes);
    /// Drops every fault; the counts go on.
    void ClearFaults();
    /// A power cut: every file written through the shim since its last fsync is left empty, as a
    /// file system that had not yet put its data on disk would leave it (renames carry this along).
    void LoseUnsyncedData();

    int operations() const { return m_operations; }
    int reads() const { return m_reads; }
    /// What was asked, one line per operation ("Rename a -> b"), for failure messages.
    const std::vector<std::string>& trace() const { return m_trace; }
    std::string TraceText() const;

    int OpenForWrite(const std::string& path, int& fd) override;
    int Write(int fd, const void* data, std::size_t size, std::size_t& written) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int FsyncFolder(const std::string& folder) override;
    int ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) override;
    int SizeOf(const std::string& path, std::uint64_t& size) override;
    bool Exists(const std::string& path) override;
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override;

private:
    /// Counts one operation; returns the error it must report instead of running, or 0.
    int Begin(std::string what);

    FileOps* m_real;
    int m_operations = 0;
    int m_reads = 0;
    int m_crashAfter = -1;
    int m_failAt = -1;
    int m_failError = 0;
    bool m_failPersistent = false;
    std::size_t m_writeLimit = 0;
    std::map<std::string, int> m_readFaults;
    std::map<int, std::string> m_open;  // descriptor -> path
    std::set<std::string> m_unsynced;
    std::vector<std::string> m_trace;
};

}  // namespace tw::test
