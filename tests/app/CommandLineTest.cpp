/*
 * Checks the command line parser from its accepted input to its error messages. Each test passes a
 * list of arguments through ParseArgs, which builds the argc and argv that a real start would
 * supply, and then inspects the returned options or error. Tables of cases cover the limits from
 * both sides: values that must just pass stand in one test, and values just beyond them in the
 * rejection test.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Takes the list by value, so the program name can be put in front without changing the caller's
// copy; tests can still print their own arguments afterwards.
ParseResult ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "tarnwhistle");
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so the list must not grow or change after this
    // loop. They stay valid until the function returns.
    for (std::string& arg : args) argv.push_back(arg.data());
    // argv ends with a null pointer by convention. It is not counted: two arguments give a count
    // of 3, with the program name, and four pointers.
    argv.push_back(nullptr);
    return CommandLine::Parse(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, NoArgumentsGiveThePortraitWindowDefaults) {
    ParseResult result = ParseArgs({});
    // Stops the test on a failed parse, before the options are dereferenced; the message shows the
    // parser's error.
    ASSERT_TRUE(result) << result.error;
    const CommandLine& options = *result.options;
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
    EXPECT_TRUE(options.scene.empty());
    EXPECT_TRUE(options.dataDir.empty());
    EXPECT_FALSE(options.headless);
    // `frames` is optional, so "not given" stays distinct from 0, which is itself an accepted
    // value.
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_FALSE(options.autoplay || options.decryptSave || options.help || options.version);
    EXPECT_EQ(options.autoplayErrors, 0.0);
    EXPECT_TRUE(options.screenshot.empty());
}

// One command line carries many options together, which also shows that --help and --version do
// not stop the parser from reading what follows. The data folder contains a space and must arrive
// whole, since it is a single argument.
TEST(CommandLine, ReadsEveryOption) {
    ParseResult result =
        ParseArgs({"--size", "1080x1920", "--scene", "Menu", "--data-dir", "/tmp/tw data", "--headless", "--frames",
                   "120", "--autoplay", "--screenshot", "out/last.png", "--decrypt-save", "--help", "--version",
                   "--renderer", "software"});
    ASSERT_TRUE(result) << result.error;
    const CommandLine& options = *result.options;
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 1920);
    EXPECT_EQ(options.scene, "Menu");
    EXPECT_EQ(options.dataDir, "/tmp/tw data");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.screenshot, "out/last.png");
    EXPECT_EQ(options.renderer, "software");
    EXPECT_TRUE(options.decryptSave);
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
}

TEST(CommandLine, ReadsTheReplayFilesAndNeedsEach) {
    ParseResult result = ParseArgs({"--verify-run", "in.twr", "--record-run", "out dir/run.twr", "--watch-run", "w.twr"});
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.options->verifyRun, "in.twr");
    EXPECT_EQ(result.options->recordRun, "out dir/run.twr");
    EXPECT_EQ(result.options->watchRun, "w.twr");
    // Each option is tried as the last argument, with nothing after it, and then followed by
    // another option, which must not be taken as its file name.
    for (const char* option : {"--verify-run", "--record-run", "--watch-run"}) {
        EXPECT_FALSE(ParseArgs({option})) << option;
        EXPECT_FALSE(ParseArgs({option, "--headless"})) << option;
    }
}

// Covers the smallest and largest accepted values: 1 and 8192 for each side of the window, 0 and
// 2147483647 for the frames. The last is the largest 32-bit signed number.
TEST(CommandLine, AcceptsBoundaryValues) {
    struct Case {
        std::vector<std::string> args;
        int width, height, frames;
    };
    const Case cases[] = {
        {{"--size", "1x1", "--frames", "0"}, 1, 1, 0},
        {{"--size", "8192x8192", "--frames", "2147483647"}, 8192, 8192, 2147483647},
        // Frames without --headless: a windowed run that quits after N frames.
        {{"--frames", "3"}, 540, 960, 3},
    };
    for (const Case& c : cases) {
        ParseResult result = ParseArgs(c.args);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.options->width, c.width);
        EXPECT_EQ(result.options->height, c.height);
        EXPECT_EQ(result.options->frames, c.frames);
        EXPECT_FALSE(result.options->headless);
    }
}

// The share runs from 0 to 1, both ends included, and may be written without a leading zero. Even
// a share of 0 turns the bot on, although the first five cases do not pass --autoplay.
TEST(CommandLine, AutoplayErrorsTakesAShareAndTurnsTheBotOn) {
    struct Case {
        std::vector<std::string> args;
        double errors;
    };
    const Case cases[] = {
        {{"--autoplay-errors", "0"}, 0.0},
        {{"--autoplay-errors", "1"}, 1.0},
        {{"--autoplay-errors", "1.000"}, 1.0},
        {{"--autoplay-errors", "0.25"}, 0.25},
        {{"--autoplay-errors", ".5"}, 0.5},
        // Given twice, the last one holds, as for every other option.
        {{"--autoplay", "--autoplay-errors", "0.9", "--autoplay-errors", "0.1"}, 0.1},
    };
    for (const Case& c : cases) {
        ParseResult result = ParseArgs(c.args);
        // back() is the last argument of the case, the share that should hold, so it names the
        // failing case in the message.
        ASSERT_TRUE(result) << c.args.back() << ": " << result.error;
        EXPECT_TRUE(result.options->autoplay) << c.args.back();
        EXPECT_DOUBLE_EQ(result.options->autoplayErrors, c.errors) << c.args.back();
    }
}

// 2028 is a leap year, so 29 February must be accepted; the rejection test has the same day in
// 2027, which must fail. The bot is on here without --autoplay.
TEST(CommandLine, ModeDateAndBotPaceAreRead) {
    const ParseResult parsed =
        ParseArgs({"--scene", "Game", "--mode", "daily", "--date", "2028-02-29", "--autoplay-delay", "0.45"});
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.options->mode, "daily");
    EXPECT_EQ(parsed.options->date, "2028-02-29");
    EXPECT_DOUBLE_EQ(parsed.options->autoplayDelay, 0.45);
    EXPECT_TRUE(parsed.options->autoplay) << "a pace implies the bot";
}

TEST(CommandLine, RejectsBadInputNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string named;  // must appear in the message
    };
    // Several cases sit just past an accepted limit: 8193 for a side, 2147483648 for the frames,
    // 1.01 for the share. Others hold text that a lenient number reader would accept in part or
    // whole, such as "10s", " 10", "+0.5" or "1e-1". The rest are missing values, unknown names,
    // wrong letter case and impossible dates.
    const Case cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"-h"}, "-h"},
        {{"--size=540x960"}, "--size=540x960"},
        {{"Menu"}, "Menu"},
        {{"--size"}, "--size"},
        {{"--size", "540"}, "--size"},
        {{"--size", "540x"}, "--size"},
        {{"--size", "x960"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "540x8193"}, "--size"},
        {{"--size", "-540x960"}, "--size"},
        {{"--size", "+540x960"}, "--size"},
        {{"--size", "540X960"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size", "540.5x960"}, "--size"},
        {{"--size", "99999999999x960"}, "--size"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "10s"}, "--frames"},
        {{"--frames", " 10"}, "--frames"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--scene"}, "--scene"},
        {{"--scene", ""}, "--scene"},
        {{"--scene", "--headless"}, "--scene"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot"}, "--screenshot"},
        {{"--renderer"}, "--renderer"},
        {{"--renderer", "opengl"}, "--renderer"},
        {{"--renderer", "Software"}, "--renderer"},
        {{"--headless", "--frames", "5", "--bogus"}, "--bogus"},
        {{"--autoplay-errors"}, "--autoplay-errors"},
        {{"--autoplay-errors", "--headless"}, "--autoplay-errors"},
        {{"--autoplay-errors", "-0.1"}, "--autoplay-errors"},
        {{"--autoplay-errors", "1.01"}, "--autoplay-errors"},
        {{"--autoplay-errors", "2"}, "--autoplay-errors"},
        {{"--autoplay-errors", "+0.5"}, "--autoplay-errors"},
        {{"--autoplay-errors", "0,5"}, "--autoplay-errors"},
        {{"--autoplay-errors", "0.1.2"}, "--autoplay-errors"},
        {{"--autoplay-errors", "1e-1"}, "--autoplay-errors"},
        {{"--autoplay-errors", "nan"}, "--autoplay-errors"},
        {{"--autoplay-errors", "inf"}, "--autoplay-errors"},
        {{"--autoplay-errors", "."}, "--autoplay-errors"},
        {{"--autoplay-errors", "10%"}, "--autoplay-errors"},
        {{"--mode"}, "--mode"},
        {{"--mode", "Rush"}, "--mode"},
        {{"--mode", "endless"}, "--mode"},
        {{"--date"}, "--date"},
        {{"--date", "2027-13-01"}, "--date"},
        {{"--date", "2027-02-29"}, "--date"},
        {{"--date", "2027-1-4"}, "--date"},
        {{"--date", "1969-12-31"}, "--date"},
        {{"--autoplay-delay"}, "--autoplay-delay"},
        {{"--autoplay-delay", "-0.3"}, "--autoplay-delay"},
        {{"--autoplay-delay", "10.5"}, "--autoplay-delay"},
        {{"--autoplay-delay", "0.3s"}, "--autoplay-delay"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Brackets make empty arguments and spaces visible: an empty scene name is shown as
        // [--scene][].
        for (const std::string& arg : c.args) joined += "[" + arg + "]";
        ParseResult result = ParseArgs(c.args);
        EXPECT_FALSE(result) << joined;
        // A failed parse must leave no options behind, so a caller cannot go on with half-read
        // ones.
        EXPECT_FALSE(result.options.has_value()) << joined;
        // The message must contain the option at fault, or the argument itself when it is not a
        // known option. For --headless --frames 5 --bogus that is --bogus, not the valid options
        // before it.
        EXPECT_NE(result.error.find(c.named), std::string::npos) << joined << " gave: " << result.error;
    }
}

// The value's placeholder is part of the searched text, so renaming WxH or DIR in the usage text
// fails here too. The list is written by hand: a new option is checked once it is added to it.
TEST(CommandLine, UsageTextListsEveryOption) {
    const std::string usage = CommandLine::UsageText();
    for (const char* option : {"--size WxH", "--scene NAME", "--data-dir DIR", "--headless", "--frames N",
                               "--autoplay", "--autoplay-errors P", "--screenshot FILE", "--renderer KIND", "--decrypt-save",
                               "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace tw
