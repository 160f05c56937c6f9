#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <semaphore>
#include <string>

#include "board/RateLimiter.h"
#include "board/Store.h"
#include "board/Verifier.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tw::board {

/// What a board server is run with; the command line fills it.
struct BoardConfig {
    VerifierLimits verifier;
    int verifiers = 4;  ///< runs re-played at once; more wait for a free one
    bool allowFastRuns = false;
    size_t bodyLimit = 1 << 20;
    int playerPerMinute = 60;
    int addressPerMinute = 600;
    int threads = 64;
    /// Unix seconds; tests give their own clock.
    std::function<int64_t()> clock;
};

/// The board's HTTP API over a store: players, signed tickets and runs, boards, replays, health and stats.
class BoardServer {
public:
    BoardServer(Store& store, BoardConfig config);
    ~BoardServer();

    /// Binds HOST:PORT (a port of 0 takes a free one); the port bound, or -1.
    int Bind(const std::string& host, int port);
    /// Answers requests until Stop().
    void Serve();
    void Stop();

private:
    struct Signed;
    void Routes();
    std::optional<Signed> Authenticate(const httplib::Request& req, httplib::Response& res);
    void PostPlayer(const httplib::Request& req, httplib::Response& res);
    void PostTicket(const httplib::Request& req, httplib::Response& res);
    void PostRun(const httplib::Request& req, httplib::Response& res);
    void GetBoard(const httplib::Request& req, httplib::Response& res);
    void GetRun(const httplib::Request& req, httplib::Response& res);
    int64_t Now() const;

    Store& m_store;
    BoardConfig m_config;
    std::unique_ptr<httplib::Server> m_http;
    RateLimiter m_byAddress;
    RateLimiter m_byPlayer;
    std::counting_semaphore<1024> m_verifierSlots;
    int m_listening = -1;
};

}  // namespace tw::board
