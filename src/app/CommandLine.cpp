/*
 * Reads the program's arguments from left to right into one options record, and holds the help
 * text that describes them. Each argument is matched against a chain of known names; an option
 * that takes a value pulls the next argument through a shared helper, checks it where a form is
 * required, and stores it. The first argument that cannot be accepted ends the reading with a
 * message, so a caller gets either a complete record or an error, not a half-filled record.
 * Numbers pass through two strict parsers that accept a text only when all of it is used up.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "engine/Renderer.h"
#include "progression/PlayDay.h"
#include "run/MatchSetup.h"

namespace tw {
namespace {

/// A whole number written with digits only (no sign, no spaces), within [0, max].
std::optional<int> ParseCount(std::string_view text, int max) {
    // The sign test further down calls front(), which needs at least one character.
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: for "12px" from_chars reads 12 and stops at 'p'. A
    // number too large for int comes back as an error in ec. "-5" fails on value < 0, but "-0"
    // gives 0 and passes this line, so the sign is tested separately.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max) return std::nullopt;
    // from_chars takes a leading '-'; a count never has one.
    if (text.front() == '-') return std::nullopt;
    return value;
}

/// A plain decimal ("0", "0.25", "1", ".5") within [0, max]. No sign, exponent, "nan" or "inf":
/// from_chars would take those.
std::optional<double> ParseDecimal(std::string_view text, double max) {
    // Letting through digits and dots alone rules out "-0.5", "1e3" and "nan" before from_chars
    // sees them.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    // With no dot both searches give npos, and with one dot they give the same place, so only two
    // or more differ: in "1.2.3" they give 1 and 3.
    if (text.find('.') != text.rfind('.')) return std::nullopt;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A lone "." passes both tests above and is refused here, since from_chars finds no digit in
    // it. Both bounds are inclusive, so with a max of 1.0 the text "1" is accepted and "1.01" is
    // not.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.0 && value <= max)) return std::nullopt;
    return value;
}

}  // namespace

// Options may come in any order, and when one that takes a value is repeated the last value wins.
// On failure the result carries no record, only the message.
ParseResult CommandLine::Parse(int argc, char** argv) {
    CommandLine options;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty text, which matches no option and ends in the
        // "unexpected argument" message.
        const std::string_view option = argv[i] != nullptr ? argv[i] : "";
        // The value of an option; a following option ("--scene --headless") means it was left out.
        auto value = [&]() -> std::optional<std::string_view> {
            // The option was the last argument, so there is nothing to take.
            if (i + 1 >= argc || argv[i + 1] == nullptr) return std::nullopt;
            std::string_view next = argv[i + 1];
            // Only a double dash marks a following option. A value such as "-5" is taken, and it
            // is then up to the option's own check to refuse it.
            if (next.empty() || next.substr(0, 2) == "--") return std::nullopt;
            // Moves the loop's own index past the value, so that the next round does not read it
            // as an option. Call this helper at most once per option, or it takes a second
            // argument.
            ++i;
            return next;
        };
        // The text passed in completes the sentence: "--scene needs a scene name".
        auto missing = [&](std::string_view what) {
            return fail(std::string(option) + " needs " + std::string(what));
        };

        if (option == "--size") {
            auto text = value();
            if (!text) return missing("a size WxH, such as 540x960");
            // Splits at the first 'x': for "540x960" it is at 3, giving "540" and "960". A second
            // 'x' stays in the height, which ParseCount then refuses.
            const std::size_t x = text->find('x');
            // Without the npos test a text with no 'x' would be read whole as both sides, because
            // npos + 1 wraps round to 0.
            std::optional<int> w = x == std::string_view::npos ? std::nullopt : ParseCount(text->substr(0, x), kMaxSide);
            std::optional<int> h = x == std::string_view::npos ? std::nullopt : ParseCount(text->substr(x + 1), kMaxSide);
            // ParseCount accepts 0, so an empty side is ruled out here.
            if (!w || !h || *w == 0 || *h == 0) {
                return fail("--size expects WxH with whole numbers from 1 to " + std::to_string(kMaxSide) +
                            ", not '" + std::string(*text) + "'");
            }
            options.width = *w;
            options.height = *h;
        } else if (option == "--board-url" || option == "--board-name") {
            // The two options share a branch; the conditional below yields the chosen field
            // itself, so the assignment writes straight into it.
            auto text = value();
            if (!text) return missing(option == "--board-url" ? "an http(s) address" : "a display name");
            (option == "--board-url" ? options.boardUrl : options.boardName) = *text;
        } else if (option == "--scene") {
            auto text = value();
            if (!text) return missing("a scene name");
            options.scene = *text;
        } else if (option == "--data-dir") {
            auto text = value();
            if (!text) return missing("a folder");
            options.dataDir = *text;
        } else if (option == "--frames") {
            auto text = value();
            if (!text) return missing("a number of frames");
            // 0 is a valid count here, and the upper bound is simply the largest int.
            std::optional<int> frames = ParseCount(*text, std::numeric_limits<int>::max());
            if (!frames) return fail("--frames expects a whole number of 0 or more, not '" + std::string(*text) + "'");
            options.frames = *frames;
        } else if (option == "--screenshot") {
            auto text = value();
            if (!text) return missing("a file name");
            options.screenshot = *text;
        } else if (option == "--renderer") {
            auto text = value();
            if (!text) return missing("auto, software or accelerated");
            // The parsed choice serves only as a check; the record keeps the text.
            if (!Renderer::ChoiceFromText(*text))
                return fail("--renderer expects auto, software or accelerated, not '" + std::string(*text) + "'");
            options.renderer = *text;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--autoplay") {
            options.autoplay = true;
        } else if (option == "--autoplay-errors") {
            auto text = value();
            if (!text) return missing("a share of wrong moves from 0 to 1, such as 0.1");
            std::optional<double> share = ParseDecimal(*text, 1.0);
            if (!share) {
                return fail("--autoplay-errors expects a number from 0 to 1, not '" + std::string(*text) + "'");
            }
            options.autoplayErrors = *share;
            // Asking for a share of errors turns the bot on by itself, even when the share is 0.
            options.autoplay = true;
        } else if (option == "--autoplay-delay") {
            auto text = value();
            if (!text) return missing("the bot's seconds a move, such as 0.3");
            std::optional<double> seconds = ParseDecimal(*text, 10.0);
            if (!seconds) {
                return fail("--autoplay-delay expects seconds from 0 to 10, such as 0.3, not '" +
                            std::string(*text) + "'");
            }
            options.autoplayDelay = *seconds;
            options.autoplay = true;
        } else if (option == "--mode") {
            auto text = value();
            if (!text) return missing("classic, rush or daily");
            if (!ParseMode(*text)) return fail("--mode expects classic, rush or daily, not '" + std::string(*text) + "'");
            options.mode = *text;
        } else if (option == "--date") {
            auto text = value();
            if (!text) return missing("a day, YYYY-MM-DD");
            if (!PlayDay::Parse(*text))
                return fail("--date expects a day YYYY-MM-DD (1970 or later), not '" + std::string(*text) + "'");
            options.date = *text;
        } else if (option == "--verify-run" || option == "--record-run" || option == "--watch-run") {
            // Each of the three has its own field, so giving one does not overwrite another.
            auto text = value();
            if (!text) return missing("a replay file");
            (option == "--verify-run" ? options.verifyRun : option == "--record-run" ? options.recordRun
                                                                                     : options.watchRun) = *text;
        } else if (option == "--decrypt-save") {
            options.decryptSave = true;
        } else if (option == "--save-loop") {
            options.saveLoop = true;
        } else if (option == "--help") {
            // Reading goes on after this, so a bad argument later on the line still gives an error
            // instead of the help.
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option.substr(0, 1) == "-") {
            // This test has to stay below the known names, as it matches anything that starts with
            // a dash, including short forms such as "-h".
            return fail("unknown option '" + std::string(option) + "' (see --help)");
        } else {
            return fail("unexpected argument '" + std::string(option) + "' (see --help)");
        }
    }
    // An empty message goes with the record; the presence of the record is what marks success.
    return ParseResult{std::move(options), {}};
}

// The limits in this text are typed by hand and do not follow the code: a change to kMaxSide, or
// to the bounds Parse gives for the bot's errors and delay, needs the same change here, as does a
// new option.
std::string CommandLine::UsageText() {
    // The manual page and the README's tables are checked against this text: it is their one source.
    return "Usage: tarnwhistle [options]\n"
           "An endless one-finger climb up a generated staircase, with a sticker collection around it.\n"
           "\n"
           "Options:\n"
           "  --size WxH           window size in pixels (default 540x960, each side at most 8192)\n"
           "  --scene NAME         start in the scene NAME, after the persistent objects\n"
           "  --data-dir DIR       keep the save file and preferences in DIR\n"
           "  --headless           run without a window, on a fixed time step\n"
           "  --frames N           quit after N frames\n"
           "  --autoplay           let a bot play matches (in the Game scene unless --scene is given)\n"
           "  --autoplay-errors P  wrong bot moves with probability P (0 to 1); implies --autoplay\n"
           "  --autoplay-delay S   the bot waits about S seconds a move (0 to 10); implies --autoplay\n"
           "  --mode MODE          play classic, rush or daily matches (with --scene Game or --autoplay)\n"
           "  --date YYYY-MM-DD    the day of the daily climb and the daily gift (default today)\n"
           "  --screenshot FILE    write the last frame to FILE (PNG)\n"
           "  --renderer KIND      auto (the default), software or accelerated drawing in the window\n"
           "  --record-run FILE    write each finished match's replay to FILE; with the bot, play one match\n"
           "  --verify-run FILE    re-play the replay FILE headless and print its result as one JSON line\n"
           "                       (exit 0; a damaged, forged or impossible replay: exit 1 and a reason)\n"
           "  --watch-run FILE     play the replay FILE back in the game\n"
           "  --decrypt-save       write the decrypted save text next to the save file\n"
           "  --board-url URL      post best runs to the online board at URL (http or https)\n"
           "  --board-name NAME    with --board-url: post as NAME without asking (tests, scripts)\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "\n"
           "Environment:\n"
           "  TARNWHISTLE_DATA_DIR   the data folder (as --data-dir; the option wins)\n"
           "  TARNWHISTLE_CACHE_DIR  the cache of drawn pictures and sounds\n"
           "  TARNWHISTLE_ASSETS     read the assets from another folder\n"
           "  TARNWHISTLE_RENDERER   auto, software or accelerated, as --renderer (the option wins)\n"
           "  TARNWHISTLE_BOARD_URL  the online board's address, as --board-url (the option wins)\n"
           "\n"
           "Files:\n"
           "  ~/.local/share/Tarnwhistle/Tarnwhistle.dat  the save file; a write goes through .tmp, the last\n"
           "                      good one is kept as .bak, a damaged one aside as .bad-<time>\n"
           "  ~/.local/share/Tarnwhistle/prefs.json  the settings\n"
           "  ~/.local/share/Tarnwhistle/games-service.json  the achievements and the twenty best scores\n"
           "  ~/.local/share/Tarnwhistle/replays/  your best replay of each mode and of each day's climb\n"
           "  ~/.local/share/Tarnwhistle/board-key  the key that signs runs for the online board (0600)\n"
           "  ~/.local/share/Tarnwhistle/board-outbox.json  best runs waiting to be posted\n"
           "  ~/.cache/Tarnwhistle  the pictures and sounds the game draws for itself ($XDG_CACHE_HOME)\n";
}

}  // namespace tw
