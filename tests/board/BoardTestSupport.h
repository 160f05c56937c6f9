#pragma once
// What the board's tests and its load benchmark share: a private redis-server, a signing player, a board
// server on loopback with its own clock, and the test verifier's replays.
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "board/BoardServer.h"
#include "board/Store.h"

namespace tw::board::test {

/// A folder of its own under the system's temporary folder, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    TempFolder();
    ~TempFolder();
};

/// A free loopback TCP port (bound and let go: free for the moment).
int FreePort();

/// redis-server on a free loopback port, nothing saved to disk, stopped when this goes.
class LocalRedis {
public:
    /// False when redis-server is not installed: the caller skips.
    static bool Available();
    LocalRedis();
    ~LocalRedis();
    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    std::string Spec() const { return "redis://127.0.0.1:" + std::to_string(m_port); }
    /// Empties every key between tests.
    void Flush();

private:
    TempFolder m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

/// A player's Ed25519 key pair, signing requests as the game's client does.
class TestPlayer {
public:
    TestPlayer();
    ~TestPlayer();
    TestPlayer(const TestPlayer&) = delete;
    std::string PublicKeyBase64() const;
    std::string Sign(const std::string& message) const;  ///< base64
    /// The three signature headers for a request at unix time `time`.
    httplib::Headers Headers(const std::string& method, const std::string& path, const std::string& body,
                             int64_t time) const;
    std::string id;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

/// The store named by `backend` ("sqlite" in `folder`, or "redis" on `redis`).
std::unique_ptr<Store> MakeStore(const std::string& backend, const TempFolder& folder, LocalRedis* redis);

/// A board server answering on a free loopback port, its clock in the test's hands.
class RunningBoard {
public:
    RunningBoard(Store& store, BoardConfig config);
    ~RunningBoard();
    httplib::Client& client() { return *m_client; }
    int port() const { return m_port; }
    std::atomic<int64_t> now;

    /// Registers `player` as `name`; the answer's status.
    int Register(TestPlayer& player, const std::string& name);
    /// A signed POST at the board's current time.
    httplib::Result PostSigned(const TestPlayer& player, const std::string& path, const nlohmann::json& body);
    /// A ticket of `mode` (and `date`); empty when refused.
    std::string Ticket(const TestPlayer& player, const std::string& mode, const std::string& date = "");
    /// Posts a run; `claim` is the score it claims.
    httplib::Result PostRun(const TestPlayer& player, const std::string& replay, int64_t claim,
                            const std::string& submission = "");
    nlohmann::json Board(const std::string& query);

private:
    std::unique_ptr<BoardServer> m_server;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_client;
    int m_port = -1;
};

/// A program of the build started with `args`, stopped (SIGTERM, then waited for) when this goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    pid_t pid() const { return m_pid; }
    /// True while it has not exited.
    bool Running();

private:
    pid_t m_pid = -1;
};

/// `tarnwhistle-board` itself on a free loopback port, answering once this returns.
class BoardProcess {
public:
    BoardProcess(const std::string& binary, std::vector<std::string> args);
    int port() const { return m_port; }
    pid_t pid() const { return m_child->pid(); }
    bool ok() const { return m_ok; }

private:
    int m_port = 0;
    bool m_ok = false;
    std::unique_ptr<ChildProcess> m_child;
};

/// Runs `args`, answering its exit code and what it printed on stdout.
int RunProgram(const std::vector<std::string>& args, std::string& output);

/// True when the game's --help lists --verify-run.
bool GameVerifies(const std::string& game);
/// Plays matches headless with the bot in a fresh data folder and answers the replays it kept there (the
/// files its --verify-run takes), with the verifier's result of each.
std::vector<std::pair<std::string, nlohmann::json>> PlayAndCollectReplays(const std::string& game,
                                                                          const TempFolder& data);

/// The verifier's result line for a run, fields overridable.
nlohmann::json VerifiedResult(int64_t score, const std::string& ticket, nlohmann::json overrides = {});
/// A replay the test verifier answers with `result` (exit 0).
std::string FakeReplay(const nlohmann::json& result);
/// A replay the test verifier refuses with `reason` (exit 1).
std::string RefusedReplay(const std::string& reason);

/// A fresh 32-hex submission id.
std::string NewSubmission();

}  // namespace tw::board::test
