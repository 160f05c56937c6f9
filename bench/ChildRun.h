#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tw::bench {

/// What a finished child process cost, from the kernel's own accounting (wait4).
struct ChildCost {
    double cpuSeconds = 0.0;  ///< user and system time of all its threads
    double peakMb = 0.0;      ///< its peak resident memory, as the game itself logs it
};

/// Runs `program` with `args`, with `env` added to this process's environment, and waits for it; nothing
/// when it cannot be started or does not exit with 0.
inline std::optional<ChildCost> RunChild(const std::string& program, const std::vector<std::string>& args,
                                         const std::vector<std::string>& env) {
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Its log would break up the table: it goes to a file, read back for the peak memory line.
    char logPath[] = "/tmp/tw_child_log_XXXXXX";
    const int logFile = mkstemp(logPath);
    if (logFile < 0) return std::nullopt;
    close(logFile);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, logPath, O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    const bool finished = spawned == 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
                          WEXITSTATUS(status) == 0;
    std::ifstream log(logPath);
    std::string line;
    double loggedPeakMb = -1.0;
    while (std::getline(log, line))
        if (const auto at = line.find("peak memory "); at != std::string::npos)
            loggedPeakMb = std::atof(line.c_str() + at + 12);
    std::remove(logPath);
    if (!finished) return std::nullopt;
    ChildCost cost;
    cost.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
    // wait4's ru_maxrss would also count this (large) benchmark process, which the child was spawned from.
    cost.peakMb = loggedPeakMb >= 0.0 ? loggedPeakMb : usage.ru_maxrss / 1024.0;
    return cost;
}

}  // namespace tw::bench
