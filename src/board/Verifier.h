#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw::board {

/// How the game's verifier is started for each run.
struct VerifierLimits {
    std::string path;              ///< the game executable, run as `PATH --verify-run FILE`
    int cpuSeconds = 20;           ///< RLIMIT_CPU
    int wallSeconds = 30;          ///< killed after this long, whatever it is doing
    size_t memoryBytes = size_t{2} << 30;  ///< RLIMIT_AS; 0 leaves it unlimited (sanitizer builds)
};

/// What re-playing a run gave.
struct Verdict {
    enum class Kind {
        Verified,     ///< exit 0 and its result line
        Refused,      ///< exit 1: the replay itself is at fault, `error` says why
        Unavailable,  ///< a time or memory limit, a crash or garbage: the server's fault, to retry
    };
    Kind kind = Kind::Unavailable;
    nlohmann::json result;
    std::string error;
    double cpuSeconds = 0;  ///< the verifier's own user and system time
};

/// Re-plays `replay` in a child process of its own, bounded by `limits`. Safe from any thread; holds no
/// lock while the child runs.
Verdict Verify(const VerifierLimits& limits, std::string_view replay);

}  // namespace tw::board
