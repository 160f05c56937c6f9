#pragma once
#include <optional>
#include <string>

namespace tw {

/// `--verify-run FILE`: prints the one JSON line of the verdict on stdout; returns the exit code
/// (0 verified, 1 refused).
int VerifyRunFile(const std::string& path);

/// Reads a replay file of at most the format's size; nothing when it cannot be read or is larger.
/// `error` says which.
std::optional<std::string> ReadReplayFile(const std::string& path, std::string& error);

}  // namespace tw
