#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/BoardServer.h"

namespace tw::board {

/// The board's command line.
struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8642;
    std::string store;
    BoardConfig config;
    std::string disqualify;  ///< a run id: mark it and exit, instead of serving
    std::string disqualifyReason = "disqualified by the board's keeper";
    bool help = false;
};

/// Reads the arguments after the program name; no value, with `error` set, for a wrong command line.
std::optional<BoardOptions> ParseBoardOptions(const std::vector<std::string>& args, std::string& error);

/// The text of --help.
const char* BoardUsage();

/// The game executable beside this program's own, or in ../games where an install puts it.
std::string DefaultVerifierPath();

}  // namespace tw::board
