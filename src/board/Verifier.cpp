/*
 * Re-plays a submitted run by handing its bytes to the game executable in a child process and
 * turning what comes back into a Verdict. Verify writes the bytes to a temporary file, prepares
 * arguments, environment and limits, forks, reads the child's stdout through a pipe until it ends
 * or a bound is hit, then reaps the child. Exit code and last output line together decide between
 * Verified and Refused; whatever fits neither becomes Unavailable, so the run itself is not
 * blamed.
 */
#include "board/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace tw::board {
namespace {

// Checked after each append, so the output can pass it by up to one 4096-byte read before the
// child is killed.
constexpr size_t kOutputMax = 64 * 1024;

Verdict Unavailable(std::string why) {
    Verdict v;
    v.kind = Verdict::Kind::Unavailable;
    v.error = std::move(why);
    return v;
}

/// The replay as a private temporary file, removed when this goes.
struct TempFile {
    std::string path;
    bool ok = false;
    explicit TempFile(std::string_view bytes) {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/tw-board-run-XXXXXX";
        int fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return;
        size_t written = 0;
        // write may take only part of the bytes, so the loop goes on from where it stopped. A
        // failed write or close leaves ok false.
        while (written < bytes.size()) {
            ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        ok = written == bytes.size() && close(fd) == 0;
        if (written != bytes.size()) close(fd);
    }
    ~TempFile() { unlink(path.c_str()); }
};

bool HasFields(const nlohmann::json& r) {
    // contains is asked first because reading a missing key through a const json object is
    // undefined. An integer field refuses 3.0, while isNum takes both forms.
    auto isInt = [&](const char* k) { return r.contains(k) && r[k].is_number_integer(); };
    auto isNum = [&](const char* k) { return r.contains(k) && r[k].is_number(); };
    auto isText = [&](const char* k) { return r.contains(k) && r[k].is_string(); };
    return isInt("score") && isInt("steps") && isInt("coins") && isText("mode") && isText("ended") &&
           isText("date") && isInt("seed") && isText("version") && isText("data") && r.contains("dataKnown") &&
           r["dataKnown"].is_boolean() && isText("character") && isNum("playSeconds") && isNum("wallSeconds") &&
           isText("ticket") && isInt("frames");
}

}  // namespace

Verdict Verify(const VerifierLimits& limits, std::string_view replay) {
    TempFile file(replay);
    if (!file.ok) return Unavailable("could not write the replay for the verifier");

    // Everything the child needs is made before fork: after it only async-signal-safe calls are allowed.
    std::vector<std::string> envText;
    // Inherited values of the two SDL variables are left out: with a name listed twice, which one
    // the child reads is not settled.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            envText.emplace_back(*e);
    envText.emplace_back("SDL_VIDEODRIVER=dummy");
    envText.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> env;
    // Pointers are taken once envText is complete, since a growing vector could move its strings
    // and leave them dangling.
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    std::string flag = "--verify-run";
    std::vector<char*> argv{const_cast<char*>(limits.path.c_str()), flag.data(), file.path.data(), nullptr};
    // The soft limit sends SIGXCPU and the hard one, a second later, SIGKILL: 20 and 21 CPU
    // seconds by default. Both signals are reported as running out of time below.
    rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 1)};
    rlimit memory{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
    rlimit noCore{0, 0};

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return Unavailable("could not start the verifier");
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return Unavailable("could not start the verifier");
    }
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(out[1], 1);
        dup2(devnull, 2);
        // A process group of its own lets one kill(-pid) reach the child together with what it
        // started in that group.
        setpgid(0, 0);
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_CPU, &cpu);
        if (limits.memoryBytes > 0) setrlimit(RLIMIT_AS, &memory);
        close_range(3, ~0U, 0);  // the server's sockets and files stay with the server
        execve(argv[0], argv.data(), env.data());
        _exit(127);
    }
    // The parent drops its write end, or read would never report the end of the child's output.
    close(out[1]);
    setpgid(pid, pid);  // also here, so that a kill finds the group however the two raced

    std::string output;
    bool timedOut = false, tooLong = false;
    // A child that only sleeps uses no CPU time, so the CPU limit alone would not end it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // When poll times out, the check at the top of the loop sees the deadline passed and
        // records it.
        if (ready <= 0) continue;
        char buffer[4096];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
        if (output.size() > kOutputMax) {
            tooLong = true;
            break;
        }
    }
    close(out[0]);
    // Sent before the wait, which would otherwise block on a child still running. SIGKILL cannot
    // be caught or blocked.
    if (timedOut || tooLong) kill(-pid, SIGKILL);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (timedOut || tooLong) kill(-pid, SIGKILL);  // anything it started goes with it
    double cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

    if (timedOut) return Unavailable("the verifier took too long");
    if (tooLong) return Unavailable("the verifier said too much");
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        return Unavailable(sig == SIGXCPU || sig == SIGKILL ? "the verifier ran out of time"
                                                            : "the verifier stopped on signal " + std::to_string(sig));
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    // The result is the last line with text on it.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' '))
        output.pop_back();
    // For "loading\n{...}\n" the trailing newline is gone by now, so this finds the one before the
    // brace and only {...} is parsed. With exceptions off, text that is not JSON gives a discarded
    // value, which fails is_object below.
    size_t start = output.rfind('\n');
    auto line = nlohmann::json::parse(start == std::string::npos ? output : output.substr(start + 1), nullptr, false);

    Verdict v;
    v.cpuSeconds = cpuSeconds;
    if (code == 0 && line.is_object() && HasFields(line)) {
        v.kind = Verdict::Kind::Verified;
        v.result = std::move(line);
        return v;
    }
    if (code == 1 && line.is_object() && line.contains("error") && line["error"].is_string()) {
        v.kind = Verdict::Kind::Refused;
        v.error = line["error"].get<std::string>().substr(0, 300);
        return v;
    }
    if (code == 127) return Unavailable("the verifier could not be started");
    v = Unavailable("the verifier gave no result (exit " + std::to_string(code) + ")");
    // Unavailable builds a fresh Verdict with zero CPU time, so the measured time is put back.
    v.cpuSeconds = cpuSeconds;
    return v;
}

}  // namespace tw::board
