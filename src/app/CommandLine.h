#pragma once
#include <optional>
#include <string>

namespace tw {

struct ParseResult;

/// The options `tarnwhistle` was started with.
struct CommandLine {
    static constexpr int kMaxSide = 8192;

    int width = 540;
    int height = 960;
    std::string scene;       ///< start in this scene instead of "Loading"; empty: the usual start
    std::string dataDir;     ///< empty: the usual data folder
    bool headless = false;   ///< no window, fixed time step
    std::optional<int> frames;  ///< quit after this many frames; none: run until asked to quit
    bool autoplay = false;
    /// Share of the bot's moves that are wrong on purpose, 0..1 (`--autoplay-errors P`).
    double autoplayErrors = 0.0;
    /// The bot's mean seconds a move (`--autoplay-delay`); 0 as fast as the match lets it.
    double autoplayDelay = 0.0;
    /// "classic", "rush" or "daily" (`--mode`): the mode of the matches; empty: the player's choice.
    std::string mode;
    /// "YYYY-MM-DD" (`--date`): the day of the daily climb and the daily gift; empty: today.
    std::string date;
    std::string screenshot;  ///< write the last frame here as PNG; empty: no screenshot
    /// "auto", "software" or "accelerated" (`--renderer`); empty: the environment's, else auto.
    std::string renderer;
    /// Re-play this replay file headless and print its result as one JSON line (`--verify-run`).
    std::string verifyRun;
    /// Write the replay of each finished match here (`--record-run`); with the bot, one match is played.
    std::string recordRun;
    /// Play this replay file back in the game (`--watch-run`).
    std::string watchRun;
    bool decryptSave = false;
    /// The online board's address and the name to post under (`--board-url`, `--board-name`).
    std::string boardUrl;
    std::string boardName;
    /// Hidden (crash tests): load the record, then save it again and again, one line on stdout each.
    bool saveLoop = false;
    bool help = false;
    bool version = false;

    /// Reads argv[1..argc-1]; argv[0] is the program name.
    static ParseResult Parse(int argc, char** argv);
    static std::string UsageText();
};

/// Either the options or, when the command line cannot be used, a message naming the option.
struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;

    explicit operator bool() const { return options.has_value(); }
};

}  // namespace tw
