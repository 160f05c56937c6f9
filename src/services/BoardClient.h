#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "services/BoardSigner.h"

namespace httplib {
class Client;
}

namespace tw {

/// The game's side of the online board. Everything that touches the network runs on a worker thread
/// of its own, so a slow or absent server never stalls a frame: the frame only queues requests and
/// reads the last answers.
///
/// Runs to post wait in an outbox file in the data folder, written crash-safe before they are sent;
/// each carries a submission id made once, which the board answers idempotently, so a kill at any
/// moment loses no run and counts none twice. Offline, the outbox waits and retries with backoff; a
/// run the board refuses (4xx) is dropped with a log line.
class BoardClient {
public:
    struct Config {
        std::string url;         ///< "http://host:port"
        std::string name;        ///< the display name the player chose
        std::string dataFolder;  ///< where the key, the identity and the outbox live
    };

    /// One board as last fetched.
    struct BoardView {
        std::string json;  ///< the board's answer, as it came
        std::chrono::system_clock::time_point fetched{};
        bool fresh = false;  ///< the last fetch of it worked
    };

    /// What the player sees of the client.
    struct Status {
        bool registered = false;
        bool online = false;  ///< the last exchange with the board worked
        std::string lastError;
        std::size_t queued = 0;
        /// The board's answer to the last run it took (rank, listed), as it came.
        std::string lastRun;
    };

    static constexpr const char* kKeyFile = "board-key";
    static constexpr const char* kIdentityFile = "board-player.json";
    static constexpr const char* kOutboxFile = "board-outbox.json";
    /// A replay larger than this is not posted: the board would refuse it anyway.
    static constexpr std::size_t kMaxReplayBytes = 1 << 20;

    explicit BoardClient(Config config);
    /// Stops the worker (an exchange under way ends within its timeouts); the outbox stays on disk.
    ~BoardClient();
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    /// The client of this run, when a board is configured and the player said yes (nothing otherwise).
    static BoardClient* Active();
    static void SetActive(std::unique_ptr<BoardClient> client);

    /// Queues a finished run for its board ("classic", "rush", "daily-YYYY-MM-DD"). Returns at once.
    void Submit(const std::string& board, std::int64_t score, std::string replay);
    /// Asks for a start ticket for a match beginning now; TakeTicket() gives it once it came.
    void RequestTicket(const std::string& mode, const std::string& date);
    /// The ticket the last RequestTicket got, once (empty while none came).
    std::string TakeTicket();
    /// Asks for a board (top 100 and the ten around the player); Board() gives it once it came.
    void Fetch(const std::string& board);
    std::optional<BoardView> Board(const std::string& board) const;
    /// Asks for a listed run's replay (GET /v1/runs/ID); TakeRun() gives its bytes once they came.
    void FetchRun(const std::string& runId);
    std::optional<std::string> TakeRun();
    Status status() const;
    /// The player's id on the board, empty until registered.
    std::string playerId() const;

    /// Blocks until the worker has nothing left it can do now (tests).
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    struct Run {
        std::string submission;
        std::string board;
        std::int64_t score = 0;
        std::string replay;  ///< base64
    };
    struct Answer {
        int status = 0;  ///< the HTTP status, 0 when the board could not be reached
        std::string body;
    };

    void Work();
    bool Register();
    Answer Send(const std::string& method, const std::string& path, const std::string& body, bool sign);
    void LoadFiles();
    bool SaveOutbox();
    static std::string NewId();

    Config m_config;
    std::optional<BoardSigner> m_signer;
    std::string m_playerId;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_busy = false;
    std::deque<Run> m_outbox;
    std::deque<std::string> m_fetches;
    std::string m_runRequest;
    std::optional<std::string> m_run;
    std::optional<std::pair<std::string, std::string>> m_ticketRequest;
    std::string m_ticket;
    std::map<std::string, BoardView> m_boards;
    Status m_status;
    std::chrono::steady_clock::time_point m_retryAt{};
    std::chrono::seconds m_backoff{1};

    std::mutex m_exchangeMutex;
    httplib::Client* m_exchange = nullptr;  ///< the exchange under way, cut short when the client stops
    bool m_stopping = false;

    std::thread m_worker;
};

}  // namespace tw
