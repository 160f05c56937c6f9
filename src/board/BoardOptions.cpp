/*
 * Turns the board's arguments into a BoardOptions, and finds the game executable when none is
 * named. ParseBoardOptions walks the list once, with two small lambdas that take an option's value
 * and move the index past it. The first wrong argument stops the walk with a message in `error`.
 * Requirements that concern the command line as a whole are checked after the loop, so options may
 * come in any order.
 */
#include "board/BoardOptions.h"

#include <unistd.h>

#include <charconv>
#include <climits>
#include <thread>

namespace tw::board {
namespace {

// The whole text must be a number: for "12x" from_chars stops at the x, so `end` falls short and
// nothing is returned. Empty text, a leading space or plus sign, and a value too large for long
// long are refused as well. Both bounds are inclusive.
std::optional<long long> Number(const std::string& text, long long low, long long high) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

const char* BoardUsage() {
    // The manual page is written from this text (packaging/man-from-help.sh): keep its shape.
    return "Usage: tarnwhistle-board --store SPEC [options]\n"
           "The Tarnwhistle online board: every run is re-played with the game's own rules before it counts.\n"
           "\n"
           "Options:\n"
           "  --listen HOST:PORT        address to answer on (default 127.0.0.1:8642)\n"
           "  --store SPEC              sqlite:PATH (one machine) or redis://HOST:PORT (many servers)\n"
           "  --verifier PATH           the game run as PATH --verify-run FILE (default: tarnwhistle beside this\n"
           "                            program, or in ../games as installed)\n"
           "  --allow-fast-runs         list runs whose game clock ran ahead of the wall clock (headless runs)\n"
           "  --verifiers N             runs verified at once (default: the number of cores)\n"
           "  --verify-cpu SECONDS      CPU limit of one verification (default 20)\n"
           "  --verify-wall SECONDS     wall-clock limit of one verification (default 30)\n"
           "  --verify-memory MB        address-space limit of one verification, 0 for none (default 2048)\n"
           "  --threads N               requests answered at once (default 64)\n"
           "  --body-limit KB           largest request body (default 1024)\n"
           "  --player-limit N          signed requests per player per minute, 0 for no limit (default 60)\n"
           "  --address-limit N         requests per address per minute, 0 for no limit (default 600)\n"
           "  --disqualify RUN [--reason TEXT]  mark a run disqualified (kept, off its board) and exit\n"
           "  --help                    show this text\n"
           "\n"
           "Files:\n"
           "  /etc/tarnwhistle-board/board.conf  LISTEN, STORE and OPTIONS of the packaged service\n"
           "  /var/lib/tarnwhistle-board  the packaged service's SQLite store\n";
}

std::string DefaultVerifierPath() {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "tarnwhistle";
    std::string dir(self, static_cast<size_t>(n));
    // Keeps the trailing slash: /usr/bin/tarnwhistle-board gives /usr/bin/, and the paths tried
    // are then /usr/bin/tarnwhistle and /usr/bin/../games/tarnwhistle.
    dir = dir.substr(0, dir.rfind('/') + 1);
    // Beside the board, or where Debian puts games when the board is in bin/.
    for (const std::string& path : {dir + "tarnwhistle", dir + "../games/tarnwhistle"})
        if (access(path.c_str(), X_OK) == 0) return path;
    // Neither path can be executed; the likelier one is still returned, so the caller gets a
    // definite path.
    return dir + "tarnwhistle";
}

std::optional<BoardOptions> ParseBoardOptions(const std::vector<std::string>& args, std::string& error) {
    BoardOptions o;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    o.config.verifiers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to the value, so the loop does not read it as an option. `arg` stays bound
        // to the option itself, which is why messages written afterwards still name it.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](long long low, long long high) -> std::optional<long long> {
            auto text = value();
            if (!text) return std::nullopt;
            auto n = Number(*text, low, high);
            if (!n) error = arg + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            return n;
        };
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--allow-fast-runs") {
            o.config.allowFastRuns = true;
        } else if (arg == "--listen") {
            auto text = value();
            if (!text) return std::nullopt;
            // The last colon separates the port, so a host may contain colons itself. Port 0 is
            // accepted, and BoardServer::Bind takes it as a request for any free port.
            size_t colon = text->rfind(':');
            auto port = colon == std::string::npos ? std::nullopt : Number(text->substr(colon + 1), 0, 65535);
            if (!port || colon == 0) {
                error = "--listen takes HOST:PORT, such as 127.0.0.1:8642";
                return std::nullopt;
            }
            o.host = text->substr(0, colon);
            o.port = static_cast<int>(*port);
        } else if (arg == "--store") {
            auto text = value();
            if (!text) return std::nullopt;
            o.store = *text;
        } else if (arg == "--verifier") {
            auto text = value();
            if (!text) return std::nullopt;
            o.config.verifier.path = *text;
        } else if (arg == "--disqualify") {
            auto text = value();
            if (!text) return std::nullopt;
            o.disqualify = *text;
        } else if (arg == "--reason") {
            auto text = value();
            if (!text) return std::nullopt;
            o.disqualifyReason = *text;
        } else {
            // Each test calls number() only when the name matches. A bad value makes its condition
            // false, the remaining names do not match, and control reaches the final else with
            // `error` already set.
            std::optional<long long> n;
            if (arg == "--verifiers" && (n = number(1, 256))) o.config.verifiers = int(*n);
            else if (arg == "--verify-cpu" && (n = number(1, 3600))) o.config.verifier.cpuSeconds = int(*n);
            else if (arg == "--verify-wall" && (n = number(1, 3600))) o.config.verifier.wallSeconds = int(*n);
            else if (arg == "--verify-memory" && (n = number(0, 1 << 20))) o.config.verifier.memoryBytes = size_t(*n) << 20;
            else if (arg == "--threads" && (n = number(2, 1024))) o.config.threads = int(*n);
            else if (arg == "--body-limit" && (n = number(1, 1 << 20))) o.config.bodyLimit = size_t(*n) << 10;
            else if (arg == "--player-limit" && (n = number(0, 1 << 30))) o.config.playerPerMinute = int(*n);
            else if (arg == "--address-limit" && (n = number(0, 1 << 30))) o.config.addressPerMinute = int(*n);
            else {
                // Keeps the more exact message from value() or number(). This relies on the caller
                // passing `error` in empty.
                if (error.empty()) error = "unknown option " + arg + " (try --help)";
                return std::nullopt;
            }
        }
    }
    // Help needs no store, so it returns before that check; a wrong argument anywhere in the list
    // still wins over it.
    if (o.help) return o;
    if (o.store.empty()) {
        error = "--store is needed: sqlite:PATH or redis://HOST:PORT";
        return std::nullopt;
    }
    // Looked up only when the option was left out or given an empty value.
    if (o.config.verifier.path.empty()) o.config.verifier.path = DefaultVerifierPath();
    return o;
}

}  // namespace tw::board
