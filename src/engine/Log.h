#pragma once
#include <string_view>

namespace tw {

/// The game's log: one line per call on stderr, with a level tag. Never given record contents or secrets.
namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// Tests silence the log or read it back; returns the previous state.
bool SetQuiet(bool quiet);
}  // namespace Log

}  // namespace tw
