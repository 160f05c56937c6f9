#pragma once
#include <string>

#include "board/Pool.h"
#include "board/Store.h"

struct sqlite3;

namespace tw::board {

/// The embedded store of one machine: one SQLite file in WAL mode, a connection per busy thread.
class SqliteStore final : public Store {
public:
    /// Opens (creating) the database at `path`; throws StoreError when it cannot.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;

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

    struct Connection;

private:
    std::string m_path;
    Pool<Connection> m_pool;
};

}  // namespace tw::board
