#pragma once
#include <string>

#include "board/Pool.h"
#include "board/Store.h"

namespace tw::board {

/// The shared store of many board servers: boards are sorted sets on one Redis (best score per player,
/// earlier ahead on equal scores, ranks in O(log n)); players and runs are hashes. Each write that must
/// be whole is one Lua script, so servers keep no state of their own.
class RedisStore final : public Store {
public:
    /// Connects to HOST:PORT; throws StoreError when Redis does not answer.
    RedisStore(std::string host, int port);
    ~RedisStore() override;

    bool AddPlayer(const Player& player) override;
    std::optional<Player> FindPlayer(const std::string& id) override;
    bool RememberSignature(const std::string& signature, int64_t now) override;
    void AddTicket(const Ticket& ticket) override;
    std::optional<Ticket> FindTicket(const std::string& player, const std::string& id) override;
    Run SaveRun(Run run, const std::string& ticket, bool& created) override;
    std::optional<Run> FindRun(const std::string& id) override;
    std::optional<Run> FindSubmission(const std::string& player, const std::string& submission) override;
    bool Disqualify(const std::string& runId, const std::string& reason) override;
    std::vector<Entry> Range(const std::string& board, int64_t first, int64_t last) override;
    std::optional<Entry> EntryOf(const std::string& board, const std::string& player) override;
    void Count(Counter counter) override;
    Counters Counts() override;

    /// A board's sorted-set score: the score above, the time since kTimeEpoch reversed below, so that a
    /// higher number is ahead and, on equal scores, the earlier run is. Exact within a double's 53 bits.
    static double Encode(int64_t score, int64_t time);

    struct Connection;

private:
    std::string m_host;
    int m_port;
    Pool<Connection> m_pool;
};

}  // namespace tw::board
