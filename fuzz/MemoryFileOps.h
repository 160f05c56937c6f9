#pragma once
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/FileOps.h"
#include "engine/SafeFile.h"

namespace tw::fuzz {

/// Files held in memory: a fuzz run loads and saves hundreds of thousands of times, and the disk would
/// only slow it down. Installs itself while it lives. Paths are plain strings; a folder is every path
/// that starts with it and a slash.
class MemoryFileOps final : public FileOps {
public:
    MemoryFileOps() : m_previous(FileOps::Install(this)) {}
    ~MemoryFileOps() override { FileOps::Install(m_previous); }
    MemoryFileOps(const MemoryFileOps&) = delete;
    MemoryFileOps& operator=(const MemoryFileOps&) = delete;

    std::map<std::string, std::string> files;

    int OpenForWrite(const std::string& path, int& fd) override {
        if (files.count(path) != 0) return EEXIST;  // as the real one: only new files
        fd = m_nextFd++;
        m_open[fd] = path;
        files[path].clear();
        return 0;
    }
    int Write(int fd, const void* data, std::size_t size, std::size_t& written) override {
        auto open = m_open.find(fd);
        if (open == m_open.end()) return EBADF;
        files[open->second].append(static_cast<const char*>(data), size);
        written = size;
        return 0;
    }
    int Fsync(int fd) override { return m_open.count(fd) != 0 ? 0 : EBADF; }
    int Close(int fd) override { return m_open.erase(fd) != 0 ? 0 : EBADF; }
    int Rename(const std::string& from, const std::string& to) override {
        auto found = files.find(from);
        if (found == files.end()) return ENOENT;
        std::string bytes = std::move(found->second);
        files.erase(found);
        files[to] = std::move(bytes);
        return 0;
    }
    int Remove(const std::string& path) override { return files.erase(path) != 0 ? 0 : ENOENT; }
    int FsyncFolder(const std::string&) override { return 0; }
    int ReadAll(const std::string& path, std::string& bytes, std::size_t maxBytes) override {
        auto found = files.find(path);
        if (found == files.end()) return ENOENT;
        if (found->second.size() > maxBytes) return SafeFile::kTooLarge;
        bytes = found->second;
        return 0;
    }
    int SizeOf(const std::string& path, std::uint64_t& size) override {
        auto found = files.find(path);
        if (found == files.end()) return ENOENT;
        size = found->second.size();
        return 0;
    }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        names.clear();
        const std::string prefix = folder + "/";
        for (const auto& [path, bytes] : files) {
            if (path.compare(0, prefix.size(), prefix) == 0 && path.find('/', prefix.size()) == std::string::npos) {
                names.push_back(path.substr(prefix.size()));
            }
        }
        return 0;
    }

private:
    FileOps* m_previous;
    std::map<int, std::string> m_open;
    int m_nextFd = 100;
};

/// Stops the run with a message: libFuzzer keeps the input that got here.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace tw::fuzz
