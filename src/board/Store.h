#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw::board {

/// A registered player: a display name and the Ed25519 public key that signs their requests.
struct Player {
    std::string id;    ///< 32 lowercase hex
    std::string name;  ///< checked by CheckPlayerName
    std::string key;   ///< the 32 raw bytes of the public key
};

/// A start ticket handed out as a match begins; a run consumes it.
struct Ticket {
    std::string id;
    std::string player;
    std::string mode;  ///< "classic", "rush" or "daily"
    std::string date;  ///< the daily climb's day, empty otherwise
    int64_t issued = 0;
};

/// A verified run as kept: its replay beside the server's own result of re-playing it.
struct Run {
    std::string id;
    std::string player;
    std::string submission;  ///< the client's id for the run; a second post of it changes nothing
    std::string board;
    std::string character;
    int64_t score = 0;
    int64_t time = 0;  ///< when the board accepted it, unix seconds
    int64_t rank = 0;  ///< where its score stood on its board when accepted
    bool listed = false;
    std::string reason;  ///< why it is not listed
    bool disqualified = false;
    std::string result;  ///< the verifier's JSON line
    std::string replay;  ///< the replay file's bytes
};

/// One line of a board: a player's best listed run.
struct Entry {
    int64_t rank = 0;
    std::string player;
    std::string name;
    std::string character;
    std::string run;
    int64_t score = 0;
    int64_t time = 0;
};

struct Counters {
    int64_t accepted = 0;
    int64_t refused = 0;
    int64_t listed = 0;
};

enum class Counter { Accepted, Refused, Listed };

/// The store could not be reached or failed: the request may be retried, nothing was decided.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Boards order by score, then the earlier run ahead, then (for the same second) the greater player id;
// both backends keep exactly this order so that their ranks agree.
constexpr int64_t kMaxScore = (int64_t{1} << 21) - 1;
constexpr int64_t kTimeEpoch = 1767225600;  // 2026-01-01: entry times are counted from it in 32 bits

constexpr const char* kTicketGone = "the run's ticket is unknown, used already or another player's";

/// Everything the board keeps, behind one interface with an SQLite and a Redis backend. Every call is
/// safe from any thread; each write is atomic on its own. Failures throw StoreError.
class Store {
public:
    virtual ~Store() = default;

    /// Adds the player; false (and nothing changes) when the id is taken.
    virtual bool AddPlayer(const Player& player) = 0;
    virtual std::optional<Player> FindPlayer(const std::string& id) = 0;

    /// Records a signature as seen at `now`; false when it was seen before. Signatures older than the
    /// board's freshness window may be forgotten.
    virtual bool RememberSignature(const std::string& signature, int64_t now) = 0;

    virtual void AddTicket(const Ticket& ticket) = 0;
    /// The player's ticket, left in place: SaveRun is what uses it up.
    virtual std::optional<Ticket> FindTicket(const std::string& player, const std::string& id) = 0;

    /// Keeps the run (its rank filled in), counts it accepted (and listed) and, when listed, makes it the
    /// player's entry on its board if it beats their best. A non-empty `ticket` is used up in the same
    /// step; when it is gone already (another run took it) the run is kept unlisted, with kTicketGone as its
    /// reason. When the player's submission is kept already nothing changes (the ticket stays) and the kept
    /// run is answered, with `created` false.
    virtual Run SaveRun(Run run, const std::string& ticket, bool& created) = 0;
    /// The run with its replay.
    virtual std::optional<Run> FindRun(const std::string& id) = 0;
    /// The run without its replay.
    virtual std::optional<Run> FindSubmission(const std::string& player, const std::string& submission) = 0;
    /// Marks the run disqualified and, if it was the player's entry, puts their next best in its place.
    virtual bool Disqualify(const std::string& runId, const std::string& reason) = 0;

    /// Entries of ranks first..last (1-based, inclusive), best first.
    virtual std::vector<Entry> Range(const std::string& board, int64_t first, int64_t last) = 0;
    virtual std::optional<Entry> EntryOf(const std::string& board, const std::string& player) = 0;

    /// Counts one more of `counter` (runs refused; SaveRun counts the others with the run).
    virtual void Count(Counter counter) = 0;
    virtual Counters Counts() = 0;
};

/// Opens "sqlite:PATH" or "redis://HOST:PORT"; null with `error` set otherwise.
std::unique_ptr<Store> OpenStore(const std::string& spec, std::string& error);

}  // namespace tw::board
