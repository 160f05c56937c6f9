#pragma once
#include <optional>
#include <string>

namespace tw::test {

/// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& path);
/// Replaces the file with `bytes` (plain write: tests set up the files the game will meet).
void WriteFileBytes(const std::string& path, const std::string& bytes);
/// A file of tests/fixtures; fails the test when it is missing.
std::string FixtureBytes(const std::string& relativePath);

}  // namespace tw::test
