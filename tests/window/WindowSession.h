#pragma once
// The real game in a real window: a private Xvfb display, the `tarnwhistle` binary on it with a
// temporary data folder, and xdotool pressing it as a person would. Everything is started and stopped
// here; nothing is left running when the session goes.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "save/GameProgress.h"
#include "support/TempDataDir.h"

namespace tw::test {

/// A picture of the display (or part of it), RGBA.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The share of pixels (0..1) where any channel differs from `other` by more than `tolerance`;
    /// 1 when the sizes differ.
    double DifferenceFrom(const Shot& other, int tolerance = 48) const;
};

class WindowSession {
public:
    /// What is missing to run window tests (Xvfb, xdotool, import), empty when nothing is.
    static std::string MissingTools();

    WindowSession();
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Starts the display; false (and `error()`) when it does not come up.
    bool StartDisplay();
    /// Starts the game with these options (the data folder is added) and waits for its window.
    bool StartGame(const std::vector<std::string>& options);
    /// Ends the game as closing its window does and waits for it; false when it had to be killed.
    bool StopGame();

    /// Starts another copy of the game on the same data folder and display, and waits for a window of it
    /// (one named as the game's, other than the game's own); that window's id, empty when none showed.
    std::string StartSecondCopy(double seconds);
    /// Presses `key` in the second copy's window and waits for it to end: its exit status (as waitpid
    /// gives it), none when it did not end (it is then stopped).
    std::optional<int> PressAndWaitForSecondCopy(const std::string& window, const std::string& key);
    /// What the second copy wrote to stdout and stderr.
    std::string SecondCopyLog() const;

    /// Waits until the game's log names `scene` as the scene shown.
    bool WaitForScene(const std::string& scene, double seconds);
    /// Waits until two pictures of the window a moment apart barely differ (entrances have played).
    bool WaitForStillPicture(double seconds);
    /// Polls `done` every tenth of a second until it holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& done, double seconds);

    /// A left click at a point of the game's screen, as fractions of its width and height from the top left.
    void Click(double x, double y);
    /// A press, a slide in `steps` moves and a release, between two such points.
    void Drag(double x0, double y0, double x1, double y1, int steps = 6);
    /// Presses and releases a key (an X key name such as "space", "Up", "F11").
    void Key(const std::string& name);

    /// The whole display as it is.
    Shot Capture();
    /// A part of the game's screen (fractions from the top left) as it is on the display.
    Shot CaptureRegion(double x0, double y0, double x1, double y1);

    const std::string& dataFolder() const { return m_data.path(); }
    /// The saved record, when the save file exists and reads.
    std::optional<GameProgress> SavedRecord() const;
    /// An integer of the preference file; none when absent.
    std::optional<int> SavedPref(const std::string& key) const;
    const std::string& error() const { return m_error; }
    std::string GameLog() const;

private:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// Runs a tool on the display and returns its output; none when it fails.
    std::optional<std::string> Run(const std::vector<std::string>& command, double timeoutSeconds = 20.0) const;
    Geometry WindowGeometry();
    /// The point of the display under a point of the game's screen (fractions, from the top left).
    std::pair<int, int> DisplayPoint(double x, double y);

    TempDataDir m_data;
    std::string m_display;
    std::string m_windowId;
    std::string m_logPath;
    pid_t m_xvfb = -1;
    pid_t m_game = -1;
    pid_t m_second = -1;
    int m_gameWidth = 540;
    int m_gameHeight = 960;
    std::string m_error;
};

}  // namespace tw::test
