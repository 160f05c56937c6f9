// The game killed (SIGKILL) at random moments while it saves again and again: every next start loads
// the newest record whose save had returned, or the one being written when the kill came, never an
// older or a fresh one.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "support/TempDataDir.h"

namespace tw {
namespace {

/// How many kills: TW_KILLS when set, 1,000 with TW_LONG=1, else a short run for CI.
int KillCount() {
    if (const char* kills = std::getenv("TW_KILLS")) return std::atoi(kills);
    const char* longRun = std::getenv("TW_LONG");
    return longRun != nullptr && std::string(longRun) == "1" ? 1000 : 100;
}

/// The game built with this test, or TW_GAME (a copy, for a long campaign while the tree is rebuilt).
const char* GameBinary() {
    const char* game = std::getenv("TW_GAME");
    return game != nullptr ? game : TW_GAME_BINARY;
}

/// What one launch told over its pipe before it was killed.
struct Launch {
    std::optional<int> loaded;  ///< the counter of the record it started on
    std::optional<int> saved;   ///< the counter of the last save that returned
    int saves = 0;
    bool failed = false;        ///< some save returned false
};

/// Starts `tarnwhistle --save-loop` on `folder`, kills it after `delay` (none: after its first line),
/// and reads everything it wrote.
Launch LaunchAndKill(const std::string& folder, std::optional<std::chrono::microseconds> delay) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(GameBinary(), GameBinary(), "--headless", "--save-loop", "--data-dir", folder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    if (delay) {
        std::this_thread::sleep_for(*delay);
    } else {
        while (output.find('\n') == std::string::npos) {
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::kill(child, SIGKILL);
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) throw std::runtime_error("the save loop ended by itself: " + output);

    Launch launch;
    std::istringstream lines(output);
    for (std::string word; lines >> word;) {
        int value = 0;
        if (word == "failed") {
            launch.failed = true;
        } else if (word == "loaded" && lines >> value) {
            launch.loaded = value;
        } else if (word == "saved" && lines >> value) {
            launch.saved = value;
            ++launch.saves;
        }
    }
    return launch;
}

TEST(SaveKillTest, EveryStartAfterAKillLoadsTheLastSavedRecord) {
    test::TempDataDir folder("tw-kill");
    const int kills = KillCount();
    std::mt19937 random(20261223);
    // Up to three times what a start takes to load (a sanitized build is slower): about a third of the
    // kills land in the start-up and its load, the rest among the saves.
    const auto before = std::chrono::steady_clock::now();
    const Launch first = LaunchAndKill(folder.path(), std::nullopt);
    ASSERT_TRUE(first.loaded);
    const auto startUp = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
    std::uniform_int_distribution<long> micros(0, 3 * startUp.count());

    // The game goes on saving between its first line and the kill, more so on a busy machine.
    int lastSaved = first.saved.value_or(0);
    int launchesThatLoaded = 0;
    int savesReported = 0;
    int faults = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k <= kills && faults < 5; ++k) {
        // The last launch only reads what the previous kill left.
        const Launch launch = LaunchAndKill(folder.path(), k < kills ? std::optional(std::chrono::microseconds(micros(random)))
                                                                   : std::nullopt);
        EXPECT_FALSE(launch.failed) << "a save failed in launch " << k;
        if (launch.loaded) {
            ++launchesThatLoaded;
            // At most one save can have returned without its line reaching the pipe.
            if (*launch.loaded < lastSaved || *launch.loaded > lastSaved + 1) {
                ADD_FAILURE() << "launch " << k << " loaded " << *launch.loaded << " after " << lastSaved
                              << " was reported saved";
                ++faults;
            }
            lastSaved = std::max(lastSaved, *launch.loaded);
        }
        if (launch.saved) {
            ASSERT_TRUE(launch.loaded) << "saves reported before the load";
            lastSaved = *launch.saved;
            savesReported += launch.saves;
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills: %d launches got past the load, %d saves reported, record at %d, %.1f s\n", kills,
                launchesThatLoaded, savesReported, lastSaved, took);
    EXPECT_GT(lastSaved, 0) << "no save ever returned";
}

}  // namespace
}  // namespace tw
