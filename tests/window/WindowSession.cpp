/*
 * Runs the game binary on a private X display and lets a test press it and look at it from
 * outside. Spawn, WaitFor and Stop handle the child processes; the session keeps one pid each for
 * Xvfb, the game and a second copy. StartDisplay must come before StartGame, which finds the
 * window id that input and geometry depend on. Clicks, drags and region captures take fractions of
 * the game's screen, and DisplayPoint turns them into display pixels. Results are read back from
 * root-window captures, the log and the files in the session's data folder.
 */
#include "window/WindowSession.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "save/DataSerializer.h"

extern char** environ;

namespace tw::test {
namespace {

using Clock = std::chrono::steady_clock;

// Walks the PATH folders in order and takes the first executable hit. An unset PATH reads as empty
// and finds nothing; empty entries are skipped.
bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// The returned pointers borrow the strings in `command`, which must outlive them. execvp wants a
// null pointer after the last argument.
std::vector<char*> Argv(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    return argv;
}

/// Starts `command` with `display` as DISPLAY (when given), its output to `outputFd` (or nowhere).
pid_t Spawn(const std::vector<std::string>& command, const std::string& display, int outputFd,
            const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const pid_t pid = ::fork();
    // The parent leaves here with the child's pid, or with -1 when fork failed; only the child,
    // which sees 0, goes on.
    if (pid != 0) return pid;
    // The child: its own process group, so that nothing it starts outlives the session.
    ::setpgid(0, 0);
    const int out = outputFd >= 0 ? outputFd : ::open("/dev/null", O_WRONLY);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    // An empty name leaves the inherited DISPLAY as it is. Xvfb itself is started that way, since
    // its display does not exist yet.
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    // The exec keeps the environment set above. If it fails, the child leaves with 127 through
    // _exit, which skips the exit handlers and stdio buffers copied from the test process; Run
    // then sees a non-zero status.
    std::vector<char*> argv = Argv(command);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

/// Waits for `pid` to end within `seconds`; its exit status, or none when it is still running.
std::optional<int> WaitFor(pid_t pid, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // The check comes before the clock, so even a zero wait looks once and can collect a child
    // that has already ended.
    do {
        int status = 0;
        // This is the raw wait status: callers take it apart with WIFEXITED and WEXITSTATUS. A
        // successful wait also reaps the child, so its pid must not be used afterwards.
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < until);
    return std::nullopt;
}

void Stop(pid_t& pid, double graceSeconds) {
    // kill gives 0 and negative pids a group-wide meaning, so an unset pid has to stop here.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!WaitFor(pid, graceSeconds)) {
        ::kill(pid, SIGKILL);
        WaitFor(pid, 5.0);
    }
    // Cleared through the reference, so a second Stop does nothing and a pid the system has reused
    // is not signalled.
    pid = -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The number after `key=` in xdotool's --shell output.
int ShellValue(const std::string& text, const std::string& key) {
    // For "X=100\nY=40" and key "X", atoi starts just past the equals sign and stops at the line
    // end, giving 100. A missing key gives 0.
    const auto at = text.find(key + "=");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size() + 1);
}

/// What `fd` gives until it closes, `enough` says so or the time is up.
std::string ReadUntil(int fd, Clock::time_point until, const std::function<bool(const std::string&)>& enough) {
    std::string text;
    pollfd wait{fd, POLLIN, 0};
    while (Clock::now() < until && !(enough && enough(text))) {
        // Polling in 50 ms slices lets the loop look at the deadline and at `enough` again while
        // the child stays silent.
        if (::poll(&wait, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Zero means every write end is closed. That is why callers close their own copy of the
        // write end before reading.
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

Shot LoadPng(const std::string& path) {
    Shot shot;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return shot;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on either endianness, which the
    // comparison relies on when it skips the fourth byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return shot;
    shot.width = rgba->w;
    shot.height = rgba->h;
    shot.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface's pitch may be wider than its pixels; the Shot holds its
    // rows with no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(shot.pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return shot;
}

}  // namespace

// The share of pixels with a colour channel off by more than `tolerance`; alpha is ignored.
// Different sizes or an empty shot count as 1.0, so a failed capture reads as a complete change
// and not as a match.
double Shot::DifferenceFrom(const Shot& other, int tolerance) const {
    if (width != other.width || height != other.height || empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(pixels[i + c]) - int(other.pixels[i + c])) > tolerance) {
                // A pixel counts once, however many of its channels differ: 30 such pixels in a
                // 100 by 100 shot give 0.003.
                ++differing;
                break;
            }
    return double(differing) / double(std::size_t(width) * height);
}

std::string WindowSession::MissingTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

WindowSession::WindowSession() : m_data("tarnwhistle-window") { m_logPath = m_data.File("game.log"); }

// The display goes last because the game and the second copy are its clients. m_data is destroyed
// after this body, so the processes are stopped before their folder object goes.
WindowSession::~WindowSession() {
    Stop(m_second, 5.0);
    Stop(m_game, 10.0);
    Stop(m_xvfb, 5.0);
}

bool WindowSession::StartDisplay() {
    // Xvfb picks a free display number itself and writes it down the pipe.
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // The pipe's write end stays open across fork and exec, so Xvfb can use the same descriptor
    // number that is passed as text.
    m_xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x2200x24", "-nolisten", "tcp"},
                   "", -1);
    ::close(fds[1]);
    const std::string number = ReadUntil(fds[0], Clock::now() + std::chrono::seconds(20),
                                         [](const std::string& text) { return text.find('\n') != std::string::npos; });
    ::close(fds[0]);
    // Only a complete line counts: "99\n" becomes ":99", while digits without the newline may be a
    // number cut short.
    if (number.find('\n') == std::string::npos) {
        m_error = "Xvfb did not start";
        return false;
    }
    m_display = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool WindowSession::StartGame(const std::vector<std::string>& options) {
    std::vector<std::string> command{TW_GAME_BINARY, "--data-dir", m_data.path()};
    command.insert(command.end(), options.begin(), options.end());
    // DisplayPoint needs the game's own screen size for its letter-boxing, so a size option such
    // as "540x960" is read here as well as passed on.
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
        if (options[i] == "--size") std::sscanf(options[i + 1].c_str(), "%dx%d", &m_gameWidth, &m_gameHeight);
    // Appending keeps the lines of earlier launches in this session. The child has its own copy of
    // the descriptor, so the parent closes this one after the spawn.
    const int log = ::open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // SDL's dummy audio driver needs no sound device, and the pictures folder is pointed inside
    // the session's own data.
    m_game = Spawn(command, m_display, log,
                   {{"TARNWHISTLE_PICTURES_DIR", m_data.File("Pictures")}, {"SDL_AUDIODRIVER", "dummy"}});
    if (log >= 0) ::close(log);
    // --sync waits for the window to be mapped; the timeout covers a slow sanitizer start.
    const auto found = Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tarnwhistle$"}, 60.0);
    if (!found || found->empty()) {
        m_error = "the game's window never showed; its log:\n" + GameLog();
        return false;
    }
    m_windowId = found->substr(0, found->find('\n'));
    // Keys go to the window under the pointer (there is no window manager to give focus).
    const auto [x, y] = DisplayPoint(0.5, 0.5);
    Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
    return true;
}

std::string WindowSession::StartSecondCopy(double seconds) {
    const std::string logPath = m_data.File("second.log");
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    m_second = Spawn({TW_GAME_BINARY, "--data-dir", m_data.path()}, m_display, log, {{"SDL_AUDIODRIVER", "dummy"}});
    if (log >= 0) ::close(log);
    std::string window;
    WaitUntil(
        [&] {
            // Both copies' windows carry the same title, so the new one is told apart by not being
            // m_windowId. There is no --sync here: the first copy's window would satisfy it at
            // once.
            const auto found = Run({"xdotool", "search", "--onlyvisible", "--name", "^Tarnwhistle$"}, 5.0);
            std::istringstream ids(found.value_or(""));
            for (std::string id; std::getline(ids, id);) {
                if (!id.empty() && id != m_windowId) window = id;
            }
            return !window.empty();
        },
        seconds);
    return window;
}

std::optional<int> WindowSession::PressAndWaitForSecondCopy(const std::string& window, const std::string& key) {
    Run({"xdotool", "key", "--window", window, key});
    std::optional<int> status = WaitFor(m_second, 20.0);
    // WaitFor has already reaped the process, so the pid is only forgotten; otherwise Stop ends it
    // and clears the pid itself.
    if (status) m_second = -1;
    else Stop(m_second, 1.0);
    return status;
}

std::string WindowSession::SecondCopyLog() const { return ReadFile(m_data.File("second.log")); }

bool WindowSession::StopGame() {
    if (m_game <= 0) return true;
    ::kill(m_game, SIGTERM);  // SDL turns it into a quit event: the game saves and leaves as on closing
    // True means the game ended within 30 seconds of the request, whatever its exit status; a game
    // that had to be forced gives false.
    const bool ended = WaitFor(m_game, 30.0).has_value();
    if (!ended) Stop(m_game, 1.0);
    m_game = -1;
    m_windowId.clear();
    return ended;
}

bool WindowSession::WaitForScene(const std::string& scene, double seconds) {
    // The newline is part of the search, so "Game" does not match a longer scene name that begins
    // with it.
    const std::string line = "[info] scene " + scene + "\n";
    return WaitUntil([&] { return GameLog().find(line) != std::string::npos; }, seconds);
}

bool WindowSession::WaitForStillPicture(double seconds) {
    Shot last = Capture();
    int stillInARow = 0;
    return WaitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Shot now = Capture();
            // Two quiet comparisons in a row are needed, so three successive pictures must nearly
            // agree. A change of 1% or more, or a failed capture, starts the count again.
            stillInARow = now.DifferenceFrom(last) < 0.01 ? stillInARow + 1 : 0;
            last = std::move(now);
            return stillInARow >= 2;
        },
        seconds);
}

bool WindowSession::WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so it runs at least once and once more after the
    // last sleep. A slow condition can overrun `seconds`, since it is not interrupted.
    while (!done()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void WindowSession::Click(double x, double y) {
    const auto [px, py] = DisplayPoint(x, y);
    Run({"xdotool", "mousemove", std::to_string(px), std::to_string(py), "click", "1"});
}

void WindowSession::Drag(double x0, double y0, double x1, double y1, int steps) {
    // One xdotool run for the whole gesture: a tool started per move would make it too slow for a swipe.
    const auto [ax, ay] = DisplayPoint(x0, y0);
    std::vector<std::string> command{"xdotool", "mousemove", std::to_string(ax), std::to_string(ay), "mousedown", "1"};
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        // With four steps from 0.6 to 0.4 the pointer passes 0.55, 0.5 and 0.45 and lands on 0.4.
        // Each point queries the window while the command is being built, before the button goes
        // down.
        const auto [px, py] = DisplayPoint(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        command.insert(command.end(), {"sleep", "0.02", "mousemove", std::to_string(px), std::to_string(py)});
    }
    command.insert(command.end(), {"mouseup", "1"});
    Run(command);
}

void WindowSession::Key(const std::string& name) { Run({"xdotool", "key", name}); }

Shot WindowSession::Capture() {
    const std::string path = m_data.File("capture.png");
    // Removed first, so that an earlier picture cannot be taken for the new one.
    std::filesystem::remove(path);
    if (!Run({"import", "-window", "root", "png24:" + path})) return {};
    return LoadPng(path);
}

Shot WindowSession::CaptureRegion(double x0, double y0, double x1, double y1) {
    const Shot whole = Capture();
    // The capture covers the whole root window, so display points index straight into its pixels.
    // A region that is empty or reaches past the picture gives an empty Shot.
    const auto [left, top] = DisplayPoint(x0, y0);
    const auto [right, bottom] = DisplayPoint(x1, y1);
    Shot part;
    if (whole.empty() || left < 0 || top < 0 || right > whole.width || bottom > whole.height || right <= left ||
        bottom <= top)
        return part;
    part.width = right - left;
    part.height = bottom - top;
    for (int y = top; y < bottom; ++y) {
        const auto* row = whole.pixels.data() + (static_cast<std::size_t>(y) * whole.width + left) * 4;
        part.pixels.insert(part.pixels.end(), row, row + static_cast<std::size_t>(part.width) * 4);
    }
    return part;
}

std::optional<GameProgress> WindowSession::SavedRecord() const {
    const std::string bytes = ReadFile(m_data.File("Tarnwhistle.dat"));
    if (bytes.empty()) return std::nullopt;
    try {
        return DataSerializer::Deserialize(bytes);
    } catch (const std::exception&) {
        return std::nullopt;  // caught mid-write or not there yet
    }
}

std::optional<int> WindowSession::SavedPref(const std::string& key) const {
    // With exceptions off, a missing or half-written file parses to a discarded value, which is
    // not an object and so gives none.
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(m_data.File("prefs.json")), nullptr, false);
    if (!prefs.is_object()) return std::nullopt;
    // The file keeps integers and strings apart; look wherever the key is.
    for (const auto& [name, value] : prefs.items()) {
        if (name == key && value.is_number_integer()) return value.get<int>();
        if (value.is_object() && value.contains(key) && value[key].is_number_integer()) return value[key].get<int>();
    }
    return std::nullopt;
}

std::string WindowSession::GameLog() const { return ReadFile(m_logPath); }

std::optional<std::string> WindowSession::Run(const std::vector<std::string>& command, double timeoutSeconds) const {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = Spawn(command, m_display, fds[1]);
    ::close(fds[1]);
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    // Output is drained before the wait, so a command that writes more than the pipe holds cannot
    // block for good.
    const std::string output = ReadUntil(fds[0], until, {});
    ::close(fds[0]);
    pid_t child = pid;
    // Reading may have used up the whole timeout; the floor of 0.1 seconds still lets a command
    // that has just closed its output be collected.
    const std::optional<int> status = WaitFor(pid, std::max(0.1, std::chrono::duration<double>(until - Clock::now()).count()));
    if (!status) {
        Stop(child, 1.0);
        return std::nullopt;
    }
    // A returned string, even an empty one, therefore means the command exited with 0.
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
    return output;
}

WindowSession::Geometry WindowSession::WindowGeometry() {
    Geometry g;
    if (m_windowId.empty()) return g;
    if (auto text = Run({"xdotool", "getwindowgeometry", "--shell", m_windowId})) {
        g.x = ShellValue(*text, "X");
        g.y = ShellValue(*text, "Y");
        g.width = ShellValue(*text, "WIDTH");
        g.height = ShellValue(*text, "HEIGHT");
    }
    return g;
}

std::pair<int, int> WindowSession::DisplayPoint(double x, double y) {
    // Asked anew for each point, so a window that moved or changed size, as on F11, is followed.
    const Geometry g = WindowGeometry();
    // The game's screen letter-boxed in the window, as the game itself places it.
    const double scale = std::min(double(g.width) / m_gameWidth, double(g.height) / m_gameHeight);
    // A 1080x1920 game in a 1000x1000 window scales by 0.5208 to 562.5 pixels wide, leaving 218.75
    // on each side: x = 0 maps to 219 and x = 0.5 to 500, counted from the window's left edge.
    const double w = m_gameWidth * scale;
    const double h = m_gameHeight * scale;
    const double left = g.x + (g.width - w) * 0.5;
    const double top = g.y + (g.height - h) * 0.5;
    return {int(std::lround(left + x * w)), int(std::lround(top + y * h))};
}

}  // namespace tw::test
