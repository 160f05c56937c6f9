/*
 * Puts itself in front of the current FileOps, numbering and logging each operation so that a test
 * can make a chosen one fail or cut off all that follow. Every operation asks Begin first and
 * makes the real call only when that returns 0. It also tracks open descriptors and paths with
 * unsynced data, from which LoseUnsyncedData imitates a power cut.
 */
#include "support/FaultyFileOps.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <unistd.h>

namespace tw::test {

// The real operations are taken before this object installs itself; the other way round it would
// forward to itself.
FaultyFileOps::FaultyFileOps() : m_real(&FileOps::Current()) { FileOps::Install(this); }

FaultyFileOps::~FaultyFileOps() {
    // Descriptors whose Close was refused are still open; closing them through the real operations
    // avoids any fault still set.
    for (const auto& [fd, path] : m_open) m_real->Close(fd);
    FileOps::Install(m_real);
}

// Counts from now: after 4 operations, CrashAfter(2) lets 5 and 6 through and fails everything
// from 7 on.
void FaultyFileOps::CrashAfter(int k) { m_crashAfter = m_operations + k; }

// Here k names the failing operation itself: after 4 operations, FailAt(2) fails number 6, and the
// later ones too if persistent.
void FaultyFileOps::FailAt(int k, int error, bool persistent) {
    m_failAt = m_operations + k;
    m_failError = error;
    m_failPersistent = persistent;
}

void FaultyFileOps::FailReads(const std::string& path, int error) { m_readFaults[path] = error; }

void FaultyFileOps::LimitWrites(std::size_t bytes) { m_writeLimit = bytes; }

void FaultyFileOps::ClearFaults() {
    m_crashAfter = -1;
    m_failAt = -1;
    m_failPersistent = false;
    m_readFaults.clear();
}

// The files keep their names but lose their contents.
void FaultyFileOps::LoseUnsyncedData() {
    for (const std::string& path : m_unsynced) {
        ::truncate(path.c_str(), 0);
    }
    m_unsynced.clear();
}

std::string FaultyFileOps::TraceText() const {
    std::string text;
    for (std::size_t i = 0; i < m_trace.size(); ++i) text += std::to_string(i + 1) + ": " + m_trace[i] + "\n";
    return text;
}

int FaultyFileOps::Begin(std::string what) {
    ++m_operations;
    int rc = 0;
    // The crash is tested first, so it wins over a single failure set for the same operation.
    if (m_crashAfter >= 0 && m_operations > m_crashAfter) {
        rc = EIO;
        what += "  [after the crash]";
    } else if (m_failAt > 0 && (m_operations == m_failAt || (m_failPersistent && m_operations > m_failAt))) {
        rc = m_failError;
        what += "  [fails]";
    }
    m_trace.push_back(std::move(what));
    return rc;
}

int FaultyFileOps::OpenForWrite(const std::string& path, int& fd) {
    fd = -1;
    if (int rc = Begin("OpenForWrite " + path)) return rc;
    int rc = m_real->OpenForWrite(path, fd);
    if (rc == 0) m_open[fd] = path;
    return rc;
}

int FaultyFileOps::Write(int fd, const void* data, std::size_t size, std::size_t& written) {
    written = 0;
    if (int rc = Begin("Write " + std::to_string(size) + " bytes")) return rc;
    // A shortened write still reports success, with `written` below the requested size, so the
    // caller has to loop.
    if (m_writeLimit > 0) size = std::min(size, m_writeLimit);
    int rc = m_real->Write(fd, data, size, written);
    // Judged by the bytes written and not by the result, since a failed write may have stored
    // some.
    if (written > 0 && m_open.contains(fd)) m_unsynced.insert(m_open[fd]);
    return rc;
}

int FaultyFileOps::Fsync(int fd) {
    if (int rc = Begin("Fsync")) return rc;
    int rc = m_real->Fsync(fd);
    if (rc == 0 && m_open.contains(fd)) m_unsynced.erase(m_open[fd]);
    return rc;
}

int FaultyFileOps::Close(int fd) {
    // A refused Close leaves the descriptor open and listed for the destructor.
    if (int rc = Begin("Close")) return rc;
    m_open.erase(fd);
    return m_real->Close(fd);
}

int FaultyFileOps::Rename(const std::string& from, const std::string& to) {
    if (int rc = Begin("Rename " + from + " -> " + to)) return rc;
    int rc = m_real->Rename(from, to);
    if (rc == 0) {
        // The target's old mark goes with its old contents, then the source's mark moves over. A
        // file written and renamed without Fsync is therefore emptied under its new name.
        m_unsynced.erase(to);
        if (m_unsynced.erase(from) > 0) m_unsynced.insert(to);
    }
    return rc;
}

int FaultyFileOps::Remove(const std::string& path) {
    if (int rc = Begin("Remove " + path)) return rc;
    int rc = m_real->Remove(path);
    if (rc == 0) m_unsynced.erase(path);
    return rc;
}

int FaultyFileOps::FsyncFolder(const std::string& folder) {
    if (int rc = Begin("FsyncFolder " + folder)) return rc;
    return m_real->FsyncFolder(folder);
}

int FaultyFileOps::ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    ++m_reads;
    if (int rc = Begin("ReadAll " + path)) return rc;
    // Tested after Begin, so this failure is in the trace without the "[fails]" mark.
    if (auto it = m_readFaults.find(path); it != m_readFaults.end()) return it->second;
    return m_real->ReadAll(path, bytes, maxBytes);
}

int FaultyFileOps::SizeOf(const std::string& path, std::uint64_t& size) {
    if (int rc = Begin("SizeOf " + path)) return rc;
    return m_real->SizeOf(path, size);
}

bool FaultyFileOps::Exists(const std::string& path) {
    // There is no error code to return, so a fault looks like a missing file.
    if (Begin("Exists " + path) != 0) return false;
    return m_real->Exists(path);
}

int FaultyFileOps::ListFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    if (int rc = Begin("ListFolder " + folder)) return rc;
    return m_real->ListFolder(folder, names);
}

}  // namespace tw::test
