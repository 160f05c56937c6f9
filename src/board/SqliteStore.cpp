/*
 * Keeps players, signatures, tickets, runs, board entries and counters in one SQLite file. The
 * public methods borrow a Connection from the pool, build a Query on one of its cached statements,
 * bind in order, step, and copy the columns out. The writing methods open a Write first, so their
 * statements take effect together at Commit, or not at all when an exception or early return drops
 * the Write. SaveRun and Disqualify keep two tables in step: runs holds the saved runs, entries
 * one listed run per player and board.
 */
#include "board/SqliteStore.h"

#include <sqlite3.h>

#include <atomic>
#include <map>

namespace tw::board {
namespace {

// Each statement has IF NOT EXISTS, so running this at every start leaves existing tables as they
// are, and editing a column list here does not alter them. The index entries_rank follows the
// ORDER BY in Range, and runs_best the search in Disqualify; change each pair together.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL, key BLOB NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS signatures(sig TEXT PRIMARY KEY, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS signatures_at ON signatures(at);
CREATE TABLE IF NOT EXISTS tickets(id TEXT NOT NULL, player TEXT NOT NULL, mode TEXT NOT NULL,
    date TEXT NOT NULL, issued INTEGER NOT NULL, PRIMARY KEY(player, id));
CREATE INDEX IF NOT EXISTS tickets_issued ON tickets(issued);
CREATE TABLE IF NOT EXISTS runs(id TEXT PRIMARY KEY, player TEXT NOT NULL, submission TEXT NOT NULL,
    board TEXT NOT NULL, character TEXT NOT NULL, score INTEGER NOT NULL, time INTEGER NOT NULL,
    rank INTEGER NOT NULL, listed INTEGER NOT NULL, reason TEXT NOT NULL, disqualified INTEGER NOT NULL,
    disqualifiedFor TEXT NOT NULL DEFAULT '', result TEXT NOT NULL, replay BLOB NOT NULL,
    UNIQUE(player, submission));
CREATE INDEX IF NOT EXISTS runs_best ON runs(player, board, listed, disqualified, score DESC, time);
CREATE TABLE IF NOT EXISTS entries(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,
    time INTEGER NOT NULL, run TEXT NOT NULL, character TEXT NOT NULL, name TEXT NOT NULL,
    UNIQUE(board, player));
-- Covering: a page of a board is read from the index alone, in rank order.
CREATE INDEX IF NOT EXISTS entries_rank ON entries(board, score DESC, time, player DESC, name, character, run);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
)sql";

// Signatures are kept past the 300 s freshness window with room to spare; tickets for a day.
constexpr int64_t kSignatureKeep = 900;
constexpr int64_t kTicketKeep = 86400;

const char* CounterName(Counter counter) {
    switch (counter) {
        case Counter::Accepted: return "accepted";
        case Counter::Refused: return "refused";
        case Counter::Listed: return "listed";
    }
    return "";
}

}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    // Keyed by the pointer, not the text. A string built at run time could reuse an old address
    // and get the wrong statement, so pass only literals.
    std::map<const char*, sqlite3_stmt*> statements;

    // Statements go first, because sqlite3_close refuses a connection that still has unfinalized
    // ones.
    ~Connection() {
        for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    [[noreturn]] void Fail(const char* what) const {
        throw StoreError(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db));
    }

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw StoreError("sqlite: " + text);
        }
    }

    /// A prepared statement, kept for the connection's life and reset for each use.
    class Query {
    public:
        // Two live Query objects on one connection must not use the same literal, as they would
        // step and reset one shared statement.
        Query(Connection& c, const char* sql) : m_c(c) {
            auto& slot = c.statements[sql];
            if (!slot && sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK)
                c.Fail("prepare");
            m_s = slot;
        }
        // The reset ends the statement's hold on its read snapshot; clearing the bindings keeps
        // old values out of the next use.
        ~Query() {
            sqlite3_reset(m_s);
            sqlite3_clear_bindings(m_s);
        }
        Query& Bind(const std::string& text) {
            sqlite3_bind_text(m_s, ++m_arg, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return *this;
        }
        Query& BindBlob(const std::string& bytes) {
            sqlite3_bind_blob(m_s, ++m_arg, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            return *this;
        }
        Query& Bind(int64_t value) {
            sqlite3_bind_int64(m_s, ++m_arg, value);
            return *this;
        }
        /// True while there is a row.
        bool Step() {
            int rc = sqlite3_step(m_s);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) return false;
            m_c.Fail("step");
        }
        void Run() {
            while (Step()) {
            }
        }
        int64_t Int(int column) const { return sqlite3_column_int64(m_s, column); }
        // Reads raw bytes with their length, so blobs with embedded zeros come back whole. NULL
        // and a zero-length blob give an empty string.
        std::string Text(int column) const {
            auto* data = static_cast<const char*>(sqlite3_column_blob(m_s, column));
            return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_s, column))) : std::string();
        }
        // Counts the rows of the latest finished write on the whole connection, so read it before
        // another runs. An insert skipped by ON CONFLICT gives 0.
        int Changes() const { return sqlite3_changes(m_c.db); }

    private:
        Connection& m_c;
        sqlite3_stmt* m_s = nullptr;
        int m_arg = 0;
    };

    /// A write transaction: BEGIN IMMEDIATE takes the write lock up front, so two writers never both read
    /// first and then fail to upgrade.
    class Write {
    public:
        explicit Write(Connection& c) : m_c(c) { c.Exec("BEGIN IMMEDIATE"); }
        // Covers each exit without a successful COMMIT. The result is ignored because a destructor
        // must not throw.
        ~Write() {
            if (!m_done) sqlite3_exec(m_c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            m_c.Exec("COMMIT");
            m_done = true;
        }

    private:
        Connection& m_c;
        bool m_done = false;
    };
};

namespace {

using Connection = SqliteStore::Connection;
using Query = SqliteStore::Connection::Query;

// A literal, so that the statements built with it stay literals: the statement cache is keyed by them.
#define TW_RUN_COLUMNS "id, player, submission, board, character, score, time, rank, listed, reason, disqualified, result"

// The column numbers follow TW_RUN_COLUMNS, so a change to that list must be repeated here and in
// FindRun. The replay is not read here.
Run ReadRun(const Query& q) {
    Run run;
    run.id = q.Text(0);
    run.player = q.Text(1);
    run.submission = q.Text(2);
    run.board = q.Text(3);
    run.character = q.Text(4);
    run.score = q.Int(5);
    run.time = q.Int(6);
    run.rank = q.Int(7);
    run.listed = q.Int(8) != 0;
    run.reason = q.Text(9);
    run.disqualified = q.Int(10) != 0;
    run.result = q.Text(11);
    return run;
}

// Names never change, so each entry keeps its player's: a board is read without a join.
#define TW_ENTRY_SELECT "SELECT e.player, e.name, e.character, e.run, e.score, e.time FROM entries e "

Entry ReadEntry(const Query& q, int64_t rank) {
    return {rank, q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4), q.Int(5)};
}

// Ahead of (score, time): a higher score, or the same score earlier.
constexpr const char* kAheadCount =
    "SELECT COUNT(*) FROM entries WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND time < ?3))";

// With 900 at time 10 and 800 at time 20 on the board, a run of 800 at time 25 has two entries
// ahead and gets rank 3. The comparisons are strict, so a run's own entry does not count against
// it.
int64_t RankAmongEntries(Connection& c, const std::string& board, int64_t score, int64_t time) {
    Query q(c, kAheadCount);
    q.Bind(board).Bind(score).Bind(time);
    q.Step();
    return q.Int(0) + 1;
}

// Puts a run on the board if it is the player's first there or beats the stored score; an equal
// score changes nothing. The name is copied from players, so an unknown player id selects no row
// and adds no entry.
void UpsertEntry(Connection& c, const std::string& board, const std::string& player, int64_t score, int64_t time,
                 const std::string& run, const std::string& character) {
    Query q(c,
            "INSERT INTO entries(board, player, score, time, run, character, name) "
            "SELECT ?1, ?2, ?3, ?4, ?5, ?6, name FROM players WHERE id = ?2 "
            "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, time = excluded.time, "
            "run = excluded.run, character = excluded.character WHERE excluded.score > score");
    q.Bind(board).Bind(player).Bind(score).Bind(time).Bind(run).Bind(character).Run();
}

void Bump(Connection& c, Counter counter) {
    Query(c, "INSERT INTO counters(name, value) VALUES(?, 1) ON CONFLICT(name) DO UPDATE SET value = value + 1")
        .Bind(std::string(CounterName(counter)))
        .Run();
}

}  // namespace

SqliteStore::SqliteStore(std::string path)
    : m_path(std::move(path)), m_pool([this] {
          // The lambda reads m_path, so m_path must stay declared before m_pool.
          // SQLITE_OPEN_NOMUTEX drops SQLite's own lock, so a connection must serve one thread at
          // a time. A failed open normally still yields a handle, from which Fail reads the
          // message and which the destructor closes.
          auto c = std::make_unique<Connection>();
          if (sqlite3_open_v2(m_path.c_str(), &c->db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) != SQLITE_OK)
              c->Fail("open");
          // A writer waits up to 5 seconds for another's lock before its BEGIN IMMEDIATE fails.
          sqlite3_busy_timeout(c->db, 5000);
          c->Exec("PRAGMA synchronous = NORMAL;");
          return c;
      }) {
    // WAL is kept in the file; set once here, since a connection opened under load cannot switch modes.
    auto c = m_pool.Borrow();
    c->Exec("PRAGMA journal_mode = WAL;");
    c->Exec(kSchema);
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::AddPlayer(const Player& player) {
    auto c = m_pool.Borrow();
    Connection::Write write(*c);
    Query q(*c, "INSERT INTO players(id, name, key) VALUES(?, ?, ?) ON CONFLICT(id) DO NOTHING");
    q.Bind(player.id).Bind(player.name).BindBlob(player.key).Run();
    bool added = q.Changes() == 1;
    write.Commit();
    return added;
}

std::optional<Player> SqliteStore::FindPlayer(const std::string& id) {
    auto c = m_pool.Borrow();
    Query q(*c, "SELECT id, name, key FROM players WHERE id = ?");
    q.Bind(id);
    if (!q.Step()) return std::nullopt;
    return Player{q.Text(0), q.Text(1), q.Text(2)};
}

// True for a signature not on record, false for a repeat. The primary key decides, so two calls at
// once cannot both get true.
bool SqliteStore::RememberSignature(const std::string& signature, int64_t now) {
    static std::atomic<unsigned> calls{0};
    auto c = m_pool.Borrow();
    Connection::Write write(*c);
    // Every 512th call in the process clears old rows, tickets included. With now at 10000,
    // signatures from before 9100 go and one from 9100 stays.
    if (++calls % 512 == 0) {
        Query(*c, "DELETE FROM signatures WHERE at < ?").Bind(now - kSignatureKeep).Run();
        Query(*c, "DELETE FROM tickets WHERE issued < ?").Bind(now - kTicketKeep).Run();
    }
    Query q(*c, "INSERT INTO signatures(sig, at) VALUES(?, ?) ON CONFLICT(sig) DO NOTHING");
    q.Bind(signature).Bind(now).Run();
    bool fresh = q.Changes() == 1;
    write.Commit();
    return fresh;
}

// Throws StoreError if the player already has a ticket with this id, since the insert has no
// conflict clause.
void SqliteStore::AddTicket(const Ticket& ticket) {
    auto c = m_pool.Borrow();
    Connection::Write write(*c);
    Query(*c, "INSERT INTO tickets(id, player, mode, date, issued) VALUES(?, ?, ?, ?, ?)")
        .Bind(ticket.id)
        .Bind(ticket.player)
        .Bind(ticket.mode)
        .Bind(ticket.date)
        .Bind(ticket.issued)
        .Run();
    write.Commit();
}

std::optional<Ticket> SqliteStore::FindTicket(const std::string& player, const std::string& id) {
    auto c = m_pool.Borrow();
    Query q(*c, "SELECT id, player, mode, date, issued FROM tickets WHERE player = ? AND id = ?");
    q.Bind(player).Bind(id);
    if (!q.Step()) return std::nullopt;
    return Ticket{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4)};
}

// Saves a run once per player and submission. On a repeat, created is false, the stored run comes
// back, and ticket, board and counters stay untouched.
Run SqliteStore::SaveRun(Run run, const std::string& ticket, bool& created) {
    auto c = m_pool.Borrow();
    Connection::Write write(*c);
    // Checked under the write lock, so two equal submissions cannot both find nothing.
    Query kept(*c, "SELECT " TW_RUN_COLUMNS " FROM runs WHERE player = ? AND submission = ?");
    kept.Bind(run.player).Bind(run.submission);
    if (kept.Step()) {
        created = false;
        return ReadRun(kept);
    }
    // An empty ticket skips this check. Otherwise the delete count shows whether the ticket was
    // still there, so one ticket row lists one run at most. If it was gone, the run is still saved
    // but unlisted; a run that came in unlisted keeps its own reason.
    if (!ticket.empty()) {
        Query used(*c, "DELETE FROM tickets WHERE player = ? AND id = ?");
        used.Bind(run.player).Bind(ticket).Run();
        if (used.Changes() == 0 && run.listed) {
            run.listed = false;
            run.reason = kTicketGone;
        }
    }
    if (run.listed) UpsertEntry(*c, run.board, run.player, run.score, run.time, run.id, run.character);
    // Taken after the upsert and stored as the rank at saving time. If the player's entry is a
    // better run, it counts as ahead too. An unlisted run is ranked against the same entries.
    run.rank = RankAmongEntries(*c, run.board, run.score, run.time);
    Query(*c,
          "INSERT INTO runs(id, player, submission, board, character, score, time, rank, listed, reason, "
          "disqualified, result, replay) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)")
        .Bind(run.id)
        .Bind(run.player)
        .Bind(run.submission)
        .Bind(run.board)
        .Bind(run.character)
        .Bind(run.score)
        .Bind(run.time)
        .Bind(run.rank)
        .Bind(int64_t{run.listed})
        .Bind(run.reason)
        .Bind(run.result)
        .BindBlob(run.replay)
        .Run();
    Bump(*c, Counter::Accepted);
    if (run.listed) Bump(*c, Counter::Listed);
    write.Commit();
    created = true;
    return run;
}

std::optional<Run> SqliteStore::FindRun(const std::string& id) {
    auto c = m_pool.Borrow();
    Query q(*c, "SELECT " TW_RUN_COLUMNS ", replay FROM runs WHERE id = ?");
    q.Bind(id);
    if (!q.Step()) return std::nullopt;
    Run run = ReadRun(q);
    // The run columns take 0 to 11, so the replay is 12.
    run.replay = q.Text(12);
    return run;
}

std::optional<Run> SqliteStore::FindSubmission(const std::string& player, const std::string& submission) {
    auto c = m_pool.Borrow();
    Query q(*c, "SELECT " TW_RUN_COLUMNS " FROM runs WHERE player = ? AND submission = ?");
    q.Bind(player).Bind(submission);
    if (!q.Step()) return std::nullopt;
    return ReadRun(q);
}

// Marks the run and, if it held the player's place on the board, puts their next best listed run
// there. Returns false for an unknown id. A repeat replaces the reason and still returns true.
bool SqliteStore::Disqualify(const std::string& runId, const std::string& reason) {
    auto c = m_pool.Borrow();
    Connection::Write write(*c);
    std::string player, board;
    {
        Query q(*c, "UPDATE runs SET disqualified = 1, disqualifiedFor = ? WHERE id = ? RETURNING player, board");
        q.Bind(reason).Bind(runId);
        if (!q.Step()) return false;
        player = q.Text(0);
        board = q.Text(1);
        // Runs the RETURNING statement to its end, so the UPDATE is finished before the DELETE and
        // its Changes().
        q.Run();
    }
    Query gone(*c, "DELETE FROM entries WHERE board = ? AND player = ? AND run = ?");
    gone.Bind(board).Bind(player).Bind(runId).Run();
    if (gone.Changes() == 1) {
        Query next(*c,
                   "SELECT id, score, time, character FROM runs WHERE player = ? AND board = ? AND listed = 1 "
                   "AND disqualified = 0 ORDER BY score DESC, time LIMIT 1");
        next.Bind(player).Bind(board);
        // With the old entry deleted this is a plain insert, so a lower score, say 700 after 900,
        // is accepted.
        if (next.Step()) UpsertEntry(*c, board, player, next.Int(1), next.Int(2), next.Text(0), next.Text(3));
    }
    write.Commit();
    return true;
}

// Ranks start at 1 and both ends count: 11 to 20 becomes LIMIT 10 OFFSET 10. An empty span returns
// before a connection is borrowed.
std::vector<Entry> SqliteStore::Range(const std::string& board, int64_t first, int64_t last) {
    std::vector<Entry> entries;
    if (first < 1) first = 1;
    if (last < first) return entries;
    auto c = m_pool.Borrow();
    Query q(*c, TW_ENTRY_SELECT "WHERE e.board = ? ORDER BY e.score DESC, e.time, e.player DESC LIMIT ? OFFSET ?");
    q.Bind(board).Bind(last - first + 1).Bind(first - 1);
    for (int64_t rank = first; q.Step(); ++rank) entries.push_back(ReadEntry(q, rank));
    return entries;
}

std::optional<Entry> SqliteStore::EntryOf(const std::string& board, const std::string& player) {
    auto c = m_pool.Borrow();
    Query q(*c, TW_ENTRY_SELECT "WHERE e.board = ? AND e.player = ?");
    q.Bind(board).Bind(player);
    if (!q.Step()) return std::nullopt;
    Entry entry = ReadEntry(q, 0);
    // The first query still stands on its row, so its read snapshot stays open and this count sees
    // the same board. Ties follow the order in Range, the greater player id ahead on equal score
    // and time, so both number entries alike.
    Query ahead(*c,
                "SELECT COUNT(*) FROM entries WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND "
                "(time < ?3 OR (time = ?3 AND player > ?4))))");
    ahead.Bind(board).Bind(entry.score).Bind(entry.time).Bind(player);
    ahead.Step();
    entry.rank = ahead.Int(0) + 1;
    return entry;
}

void SqliteStore::Count(Counter counter) {
    auto c = m_pool.Borrow();
    Connection::Write write(*c);
    Bump(*c, counter);
    write.Commit();
}

Counters SqliteStore::Counts() {
    auto c = m_pool.Borrow();
    Counters counts;
    Query q(*c, "SELECT name, value FROM counters");
    // A counter never bumped has no row, so its field keeps its starting value.
    while (q.Step()) {
        std::string name = q.Text(0);
        if (name == "accepted") counts.accepted = q.Int(1);
        if (name == "refused") counts.refused = q.Int(1);
        if (name == "listed") counts.listed = q.Int(1);
    }
    return counts;
}

}  // namespace tw::board
