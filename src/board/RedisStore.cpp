/*
 * Keeps players, tickets, runs, rankings and counters in Redis, over a pool of connections that
 * With lends out for one call at a time. A board is a sorted set of players ordered by Encode,
 * beside a hash that holds each player's entry as one joined string, and the two have to change
 * together. Saving a run and reading a page go through Lua scripts, which Redis runs with no other
 * command in between. Failures come out as StoreError.
 */
#include "board/RedisStore.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>

namespace tw::board {
namespace {

// Seconds a signature is remembered; after that RememberSignature takes the same one as new.
constexpr int64_t kSignatureKeep = 900;
constexpr int64_t kTicketKeep = 86400;

// KEYS: submission, run, player's runs, board, board's entries, player, stats, ticket.
// ARGV: run id, encoded score, player id, listed, the entry's fields (run, character, score, time), "1" when
// the run uses up its ticket, the reason when that ticket is gone, then the run hash's field/value pairs.
constexpr const char* kSaveRun = R"lua(
local kept = redis.call('GET', KEYS[1])
if kept then return {0, kept} end
redis.call('SET', KEYS[1], ARGV[1])
redis.call('HSET', KEYS[2], unpack(ARGV, 11))
local listed = ARGV[4]
if ARGV[9] == '1' and redis.call('DEL', KEYS[8]) == 0 and listed == '1' then
  listed = '0'
  redis.call('HSET', KEYS[2], 'listed', '0', 'reason', ARGV[10])
end
redis.call('SADD', KEYS[3], ARGV[1])
redis.call('HINCRBY', KEYS[7], 'accepted', 1)
if listed == '1' then
  redis.call('HINCRBY', KEYS[7], 'listed', 1)
  if redis.call('ZADD', KEYS[4], 'GT', 'CH', ARGV[2], ARGV[3]) == 1 then
    local name = redis.call('HGET', KEYS[6], 'name') or ''
    redis.call('HSET', KEYS[5], ARGV[3], table.concat({ARGV[5], ARGV[6], ARGV[7], ARGV[8], name}, '\31'))
  end
end
local rank = redis.call('ZCOUNT', KEYS[4], '(' .. ARGV[2], '+inf') + 1
redis.call('HSET', KEYS[2], 'rank', rank)
return {1, ARGV[1]}
)lua";

// KEYS: board, board's entries, player. ARGV: encoded score, player id, run, character, score, time.
constexpr const char* kPutEntry = R"lua(
redis.call('ZADD', KEYS[1], ARGV[1], ARGV[2])
local name = redis.call('HGET', KEYS[3], 'name') or ''
redis.call('HSET', KEYS[2], ARGV[2], table.concat({ARGV[3], ARGV[4], ARGV[5], ARGV[6], name}, '\31'))
return 1
)lua";

// KEYS: board, board's entries. ARGV: first and last index. One round trip for a page of a board.
constexpr const char* kRange = R"lua(
local ids = redis.call('ZRANGE', KEYS[1], ARGV[1], ARGV[2], 'REV')
if #ids == 0 then return {} end
local entries = redis.call('HMGET', KEYS[2], unpack(ids))
local out = {}
for i = 1, #ids do out[#out + 1] = ids[i]; out[#out + 1] = entries[i] or '' end
return out
)lua";

// Redis names a cached script by the SHA-1 of its exact text, so this has to match byte for byte.
std::string Sha1Hex(const char* text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text), std::char_traits<char>::length(text), digest);
    char hex[2 * SHA_DIGEST_LENGTH + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

// Owns a hiredis reply and frees it once; a move leaves the source null, and it must not be read
// afterwards. Text, Int, Size and At give an empty or zero value for another reply type, so a nil
// field reads as empty. At checks no bounds: compare Size first.
struct Reply {
    redisReply* r = nullptr;
    explicit Reply(void* reply) : r(static_cast<redisReply*>(reply)) {}
    Reply(const Reply&) = delete;
    Reply(Reply&& other) noexcept : r(other.r) { other.r = nullptr; }
    ~Reply() {
        if (r) freeReplyObject(r);
    }
    bool Nil() const { return r->type == REDIS_REPLY_NIL; }
    std::string Text() const { return r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : std::string(); }
    long long Int() const { return r->type == REDIS_REPLY_INTEGER ? r->integer : 0; }
    size_t Size() const { return r->type == REDIS_REPLY_ARRAY ? r->elements : 0; }
    std::string At(size_t i) const {
        auto* e = r->element[i];
        return e->type == REDIS_REPLY_STRING ? std::string(e->str, e->len) : std::string();
    }
};

std::string Key(std::initializer_list<std::string_view> parts) {
    std::string key = "tw";
    for (auto part : parts) {
        key += ':';
        key += part;
    }
    return key;
}

std::string Num(int64_t value) { return std::to_string(value); }

}  // namespace

struct RedisStore::Connection {
    redisContext* c = nullptr;
    ~Connection() {
        if (c) redisFree(c);
    }

    // Sends one command with explicit lengths, so arguments may hold spaces, line breaks or zero
    // bytes. A missing reply and an error reply both become StoreError.
    Reply Command(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        void* raw = redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
        if (!raw) throw StoreError(std::string("redis: ") + (c->errstr[0] ? c->errstr : "no answer"));
        Reply reply(raw);
        if (reply.r->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + std::string(reply.r->str, reply.r->len));
        return reply;
    }

    /// Runs a script by its digest, sending its text only when this Redis has not seen it yet.
    Reply Script(const char* script, const std::vector<std::string>& keys, const std::vector<std::string>& args) {
        // Worked out once, at the first call, and shared by all connections. A new script has to
        // be added to this list.
        static const auto digests = [] {
            std::vector<std::pair<const char*, std::string>> d;
            for (const char* s : {kSaveRun, kPutEntry, kRange}) d.emplace_back(s, Sha1Hex(s));
            return d;
        }();
        // The match is on the pointer, not the text, so callers pass the script constants
        // themselves.
        std::string digest;
        for (auto& [s, d] : digests)
            if (s == script) digest = d;
        std::vector<std::string> call{"EVALSHA", digest, Num(static_cast<int64_t>(keys.size()))};
        call.insert(call.end(), keys.begin(), keys.end());
        call.insert(call.end(), args.begin(), args.end());
        try {
            return Command(call);
        } catch (const StoreError& e) {
            // NOSCRIPT comes before any of the script has run, so sending it again cannot apply it
            // twice. Other errors are passed on.
            if (std::string_view(e.what()).find("NOSCRIPT") == std::string_view::npos) throw;
        }
        call[0] = "EVAL";
        call[1] = script;
        return Command(call);
    }
};

namespace {

using Connection = RedisStore::Connection;

/// Runs `body` on a borrowed connection; a connection that failed is dropped so the next call reconnects.
template <typename F>
auto With(Pool<Connection>& pool, F&& body) {
    auto c = pool.Borrow();
    try {
        return body(*c);
    } catch (const StoreError&) {
        // An error reply leaves err at 0 and the connection usable, so it returns to the pool. A
        // lost connection or a timeout sets err, and hiredis cannot go on with such a context.
        if (c->c->err) c.Drop();
        throw;
    }
}

// Field and value pairs for the HSET in kSaveRun. The rank is not among them, as the script sets
// it once the board is updated.
std::vector<std::string> RunFields(const Run& run) {
    return {"id",     run.id,        "player", run.player,        "submission", run.submission,
            "board",  run.board,     "character", run.character,  "score",      Num(run.score),
            "time",   Num(run.time), "listed", run.listed ? "1" : "0", "reason", run.reason,
            "disqualified", "0",     "result", run.result,        "replay",     run.replay};
}

std::optional<Run> ReadRun(Connection& c, const std::string& id, bool withReplay) {
    std::vector<std::string> call{"HMGET", Key({"run", id}), "id",   "player", "submission", "board", "character",
                                  "score", "time",           "rank", "listed", "reason",     "disqualified",
                                  "result"};
    if (withReplay) call.push_back("replay");
    Reply r = c.Command(call);
    // HMGET answers a missing key with an array of nils, so a nil id means there is no such run.
    if (r.Size() < 12 || r.r->element[0]->type == REDIS_REPLY_NIL) return std::nullopt;
    Run run;
    run.id = r.At(0);
    run.player = r.At(1);
    run.submission = r.At(2);
    run.board = r.At(3);
    run.character = r.At(4);
    run.score = std::atoll(r.At(5).c_str());
    run.time = std::atoll(r.At(6).c_str());
    // Worked out by kSaveRun on saving, for unlisted runs too: one more than the number of entries
    // with a higher encoded score.
    run.rank = std::atoll(r.At(7).c_str());
    run.listed = r.At(8) == "1";
    run.reason = r.At(9);
    run.disqualified = r.At(10) == "1";
    run.result = r.At(11);
    if (withReplay) run.replay = r.At(12);
    return run;
}

// An entry's value: run, character, score, time and name joined by the unit separator, which neither a
// checked name nor a kept character holds; read without a JSON parse, as a page reads a hundred.
Entry ReadEntry(const std::string& player, const std::string& value, int64_t rank) {
    Entry entry;
    entry.rank = rank;
    entry.player = player;
    std::string_view rest = value;
    auto next = [&rest] {
        size_t cut = rest.find('\x1f');
        std::string_view field = rest.substr(0, cut);
        // Without the npos case, cut + 1 would wrap to 0 and the last field would be read again.
        // Missing fields come out empty, and missing numbers as 0.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        return std::string(field);
    };
    entry.run = next();
    entry.character = next();
    entry.score = std::atoll(next().c_str());
    entry.time = std::atoll(next().c_str());
    entry.name = std::string(rest);
    return entry;
}

}  // namespace

// Packs score and time into one sortable number: the score sits above the low 32 bits, which
// shrink as time passes, so on equal scores the earlier run ranks higher. Score 5 at kTimeEpoch
// gives 25769803775, ten seconds later 25769803765, and score 6 at least 25769803776. A double
// holds whole numbers exactly up to 2^53, so the order is exact while kMaxScore is below 2^21.
double RedisStore::Encode(int64_t score, int64_t time) {
    int64_t since = std::clamp<int64_t>(time - kTimeEpoch, 0, (int64_t{1} << 32) - 1);
    return static_cast<double>(std::clamp<int64_t>(score, 0, kMaxScore) * (int64_t{1} << 32) +
                               ((int64_t{1} << 32) - 1 - since));
}

RedisStore::RedisStore(std::string host, int port)
    : m_host(std::move(host)), m_port(port), m_pool([this] {
          auto c = std::make_unique<Connection>();
          timeval timeout{2, 0};
          c->c = redisConnectWithTimeout(m_host.c_str(), m_port, timeout);
          if (!c->c || c->c->err)
              throw StoreError("redis: cannot connect to " + m_host + ":" + std::to_string(m_port) + ": " +
                               (c->c ? c->c->errstr : "out of memory"));
          redisSetTimeout(c->c, timeval{5, 0});
          return c;
      }) {
    // A first command at once, so that an unreachable Redis fails the constructor and not a later
    // request.
    With(m_pool, [](Connection& c) { return c.Command({"PING"}).Text(); });
}

RedisStore::~RedisStore() = default;

// HSETNX succeeds only for the first key under an id, and && then skips the name, so a second
// registration gives false and leaves the player unchanged. HSET answers 0 when it overwrites a
// field, hence the >= 0.
bool RedisStore::AddPlayer(const Player& player) {
    return With(m_pool, [&](Connection& c) {
        return c.Command({"HSETNX", Key({"player", player.id}), "key", player.key}).Int() == 1 &&
               c.Command({"HSET", Key({"player", player.id}), "name", player.name}).Int() >= 0;
    });
}

std::optional<Player> RedisStore::FindPlayer(const std::string& id) {
    return With(m_pool, [&](Connection& c) -> std::optional<Player> {
        Reply r = c.Command({"HMGET", Key({"player", id}), "name", "key"});
        if (r.Size() != 2 || r.r->element[1]->type == REDIS_REPLY_NIL) return std::nullopt;
        return Player{id, r.At(0), r.At(1)};
    });
}

bool RedisStore::RememberSignature(const std::string& signature, int64_t now) {
    return With(m_pool, [&](Connection& c) {
        // NX makes the test and the write one step: of two requests with the same signature at the
        // same moment, one gets OK and the other nil.
        return !c.Command({"SET", Key({"sig", signature}), Num(now), "NX", "EX", Num(kSignatureKeep)}).Nil();
    });
}

void RedisStore::AddTicket(const Ticket& ticket) {
    With(m_pool, [&](Connection& c) {
        return c.Command({"SET", Key({"ticket", ticket.player, ticket.id}),
                          ticket.mode + "\n" + ticket.date + "\n" + Num(ticket.issued), "EX", Num(kTicketKeep)})
            .Nil();
    });
}

std::optional<Ticket> RedisStore::FindTicket(const std::string& player, const std::string& id) {
    return With(m_pool, [&](Connection& c) -> std::optional<Ticket> {
        Reply r = c.Command({"GET", Key({"ticket", player, id})});
        if (r.Nil()) return std::nullopt;
        std::string value = r.Text();
        // The value is mode, date and issue time, one per line. For classic, no date and 100, a is
        // 7 and b is 8: the date is empty and the number starts at index 9.
        size_t a = value.find('\n'), b = value.find('\n', a + 1);
        if (a == std::string::npos || b == std::string::npos) return std::nullopt;
        return Ticket{id, player, value.substr(0, a), value.substr(a + 1, b - a - 1),
                      std::atoll(value.c_str() + b + 1)};
    });
}

// Stores a run once per player and submission: for a known submission kSaveRun changes nothing and
// names the earlier run, which is returned with `created` false. A ticket is used up by deleting
// it; if it is already gone, a run that would be listed is stored unlisted, with kTicketGone as
// its reason. The board entry changes only if the player had none or the encoded score is higher.
Run RedisStore::SaveRun(Run run, const std::string& ticket, bool& created) {
    return With(m_pool, [&](Connection& c) {
        char encoded[32];
        std::snprintf(encoded, sizeof encoded, "%.0f", Encode(run.score, run.time));
        // These fill ARGV[1] to ARGV[10]. The script takes everything from ARGV[11] on as hash
        // fields, so another argument here shifts that start.
        std::vector<std::string> args{run.id,        encoded,        run.player,   run.listed ? "1" : "0",
                                      run.id,        run.character,  Num(run.score), Num(run.time),
                                      ticket.empty() ? "0" : "1", kTicketGone};
        for (auto& field : RunFields(run)) args.push_back(field);
        // With no ticket the last key is a placeholder the script does not touch, as ARGV[9] is 0.
        Reply r = c.Script(kSaveRun,
                           {Key({"sub", run.player, run.submission}), Key({"run", run.id}), Key({"runs", run.player}),
                            Key({"board", run.board}), Key({"entry", run.board}), Key({"player", run.player}),
                            Key({"stats"}), Key({"ticket", run.player, ticket.empty() ? "-" : ticket})},
                           args);
        if (r.Size() != 2) throw StoreError("redis: the run script answered nothing");
        created = r.r->element[0]->integer == 1;
        // Read back because the script sets the rank and may have changed listed and reason, or
        // named an earlier run.
        auto kept = ReadRun(c, r.At(1), false);
        if (!kept) throw StoreError("redis: a kept submission names a missing run");
        return *kept;
    });
}

std::optional<Run> RedisStore::FindRun(const std::string& id) {
    return With(m_pool, [&](Connection& c) { return ReadRun(c, id, true); });
}

std::optional<Run> RedisStore::FindSubmission(const std::string& player, const std::string& submission) {
    return With(m_pool, [&](Connection& c) -> std::optional<Run> {
        Reply r = c.Command({"GET", Key({"sub", player, submission})});
        if (r.Nil()) return std::nullopt;
        return ReadRun(c, r.Text(), false);
    });
}

// Marks a run and, if the player's board entry came from it, puts the player's next best run
// there. With runs of 900, 700 and an earlier 700, striking out the 900 leaves the earlier 700.
// False only for an unknown run.
bool RedisStore::Disqualify(const std::string& runId, const std::string& reason) {
    return With(m_pool, [&](Connection& c) {
        auto run = ReadRun(c, runId, false);
        if (!run) return false;
        // Marked before the search, so the loop below reads this run as disqualified and passes
        // over it.
        c.Command({"HSET", Key({"run", runId}), "disqualified", "1", "disqualifiedFor", reason});
        Reply held = c.Command({"HGET", Key({"entry", run->board}), run->player});
        if (held.Nil() || ReadEntry(run->player, held.Text(), 0).run != runId) return true;
        c.Command({"ZREM", Key({"board", run->board}), run->player});
        c.Command({"HDEL", Key({"entry", run->board}), run->player});
        std::optional<Run> best;
        Reply ids = c.Command({"SMEMBERS", Key({"runs", run->player})});
        for (size_t i = 0; i < ids.Size(); ++i) {
            auto other = ReadRun(c, ids.At(i), false);
            if (!other || other->board != run->board || !other->listed || other->disqualified) continue;
            // The same order as Encode: higher score, then earlier time.
            if (!best || other->score > best->score || (other->score == best->score && other->time < best->time))
                best = other;
        }
        if (best) {
            char encoded[32];
            std::snprintf(encoded, sizeof encoded, "%.0f", Encode(best->score, best->time));
            c.Script(kPutEntry,
                     {Key({"board", best->board}), Key({"entry", best->board}), Key({"player", best->player})},
                     {encoded, best->player, best->id, best->character, Num(best->score), Num(best->time)});
        }
        return true;
    });
}

// Ranks count from 1 and both ends are included, while Redis counts from 0: ranks 11 to 20 ask for
// indexes 10 to 19. A board that ends earlier gives fewer entries.
std::vector<Entry> RedisStore::Range(const std::string& board, int64_t first, int64_t last) {
    std::vector<Entry> entries;
    if (first < 1) first = 1;
    if (last < first) return entries;
    return With(m_pool, [&](Connection& c) {
        Reply r = c.Script(kRange, {Key({"board", board}), Key({"entry", board})}, {Num(first - 1), Num(last - 1)});
        for (size_t i = 0; i + 1 < r.Size(); i += 2)
            entries.push_back(ReadEntry(r.At(i), r.At(i + 1), first + static_cast<int64_t>(i / 2)));
        return entries;
    });
}

std::optional<Entry> RedisStore::EntryOf(const std::string& board, const std::string& player) {
    return With(m_pool, [&](Connection& c) -> std::optional<Entry> {
        // Both asked at once: one round trip.
        redisAppendCommand(c.c, "ZREVRANK %s %s", Key({"board", board}).c_str(), player.c_str());
        redisAppendCommand(c.c, "HGET %s %s", Key({"entry", board}).c_str(), player.c_str());
        void* raw[2] = {nullptr, nullptr};
        for (auto& slot : raw)
            if (redisGetReply(c.c, &slot) != REDIS_OK) {
                // No Reply owns raw yet, so the first one is freed by hand when the second fails.
                // err is set by then, and With drops the connection.
                if (raw[0]) freeReplyObject(raw[0]);
                throw StoreError(std::string("redis: ") + c.c->errstr);
            }
        Reply rank(raw[0]), entry(raw[1]);
        if (rank.Nil() || entry.Nil() || rank.r->type != REDIS_REPLY_INTEGER) return std::nullopt;
        return ReadEntry(player, entry.Text(), rank.Int() + 1);
    });
}

// SaveRun's script already raises accepted, and listed for a listed run; counting the same run
// here too would count it twice.
void RedisStore::Count(Counter counter) {
    const char* field = counter == Counter::Accepted ? "accepted" : counter == Counter::Refused ? "refused" : "listed";
    With(m_pool, [&](Connection& c) { return c.Command({"HINCRBY", Key({"stats"}), field, "1"}).Int(); });
}

Counters RedisStore::Counts() {
    return With(m_pool, [&](Connection& c) {
        Reply r = c.Command({"HMGET", Key({"stats"}), "accepted", "refused", "listed"});
        Counters counts;
        if (r.Size() == 3) {
            // A counter that was never raised is nil and reads as 0.
            counts.accepted = std::atoll(r.At(0).c_str());
            counts.refused = std::atoll(r.At(1).c_str());
            counts.listed = std::atoll(r.At(2).c_str());
        }
        return counts;
    });
}

}  // namespace tw::board
