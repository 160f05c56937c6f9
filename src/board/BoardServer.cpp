/*
 * Serves the online board over HTTP: players register a key, take tickets, send in runs and read
 * the rankings. A request first passes the address limit, then its route; ticket and run requests
 * also go through Authenticate, which ties them to a registered player. A submitted run is
 * replayed by the verifier, and its score, mode and clocks are taken from that result and not from
 * the sender. Handlers run on a pool of threads and share the store, the two rate limiters and the
 * verifier slots. Bind must succeed before Serve is called, and Stop ends serving.
 */
#include "board/BoardServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "board/Boards.h"
#include "board/Crypto.h"
#include "board/PlayerName.h"

namespace tw::board {
namespace {

using nlohmann::json;

// Largest distance, in either direction, between a signed request's time and the board's clock.
constexpr int64_t kFreshSeconds = 300;
// Share of the play time by which the game clock and the wall clock may differ. It outgrows the
// fixed grace below from 10 seconds of play on, where 5 % is 0.5 seconds.
constexpr double kClockDrift = 0.05;
// Below a few seconds of play, the once-a-second clock samples alone differ by more than 5 %.
constexpr double kClockGraceSeconds = 0.5;
// Slack between play time and the ticket's age: a ticket issued at 1000 and a run kept at 1090
// allow up to 95 seconds of play.
constexpr double kTicketGraceSeconds = 5;
constexpr int kPageLimit = 100;
constexpr int64_t kAroundEach = 5;

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) { Answer(res, status, {{"error", reason}}); }

json EntryJson(const Entry& e) {
    return {{"rank", e.rank}, {"name", e.name},   {"score", e.score},
            {"character", e.character}, {"time", e.time}, {"run", e.run}};
}

json RunAnswer(const Run& run) {
    return {{"id", run.id},         {"board", run.board},   {"score", run.score},
            {"rank", run.rank},     {"listed", run.listed}, {"reason", run.reason}};
}

/// The request's body as a JSON object, or a 400 already answered.
std::optional<json> BodyObject(const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so one
    // test covers both broken text and a wrong type.
    auto body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) {
        Refuse(res, 400, "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// A missing field or one that is not a string gives a single control character instead of an empty
// string, so callers can tell it from a field sent empty. PostTicket checks for `date` first
// because there a missing date is allowed and has to become empty.
std::string TextField(const json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string("\x01");
}

}  // namespace

// Proof that Authenticate succeeded; it carries the player as the store knows them, not as the
// request describes them.
struct BoardServer::Signed {
    Player player;
};

// The limiters and slots read m_config because `config` has been moved from by then, so m_config
// must be declared before them in the class.
BoardServer::BoardServer(Store& store, BoardConfig config)
    : m_store(store),
      m_config(std::move(config)),
      m_http(std::make_unique<httplib::Server>()),
      m_byAddress(m_config.addressPerMinute),
      m_byPlayer(m_config.playerPerMinute),
      m_verifierSlots(std::clamp(m_config.verifiers, 1, 1024)) {
    // A clock given in the config is kept, which lets a caller control time; otherwise Now() is in
    // whole seconds since the Unix epoch.
    if (!m_config.clock)
        m_config.clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    int threads = std::max(2, m_config.threads);
    // The server takes ownership of the pool returned here. The count is captured by value because
    // the lambda runs later, when listening starts.
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The library's own default has been unlimited: every body is bounded here.
    m_http->set_payload_max_length(m_config.bodyLimit);
    m_http->set_read_timeout(10, 0);
    m_http->set_write_timeout(10, 0);
    m_http->set_keep_alive_timeout(10);
    m_http->set_keep_alive_max_count(10000);  // the library's 5 makes a busy client reconnect every few requests
    // Headers and body go out as separate writes: without this, Nagle and delayed ACKs add 40 ms to a read.
    m_http->set_tcp_nodelay(true);
    Routes();
}

BoardServer::~BoardServer() { Stop(); }

int64_t BoardServer::Now() const { return m_config.clock(); }

// Returns the port really bound, or -1 on failure. With port 0 the system chooses one, so callers
// must use the result and not their argument.
int BoardServer::Bind(const std::string& host, int port) {
    m_http->set_socket_options([this](int sock) {
        int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Remembered so that listen can be called again below. The callback has to be installed
        // before binding, as the library runs it while creating the socket.
        m_listening = sock;
    });
    int bound = port == 0 ? m_http->bind_to_any_port(host) : (m_http->bind_to_port(host, port) ? port : -1);
    // The library listens with a backlog of 5: 64 clients connecting at once would wait out SYN retries.
    if (bound > 0 && m_listening >= 0) ::listen(m_listening, SOMAXCONN);
    return bound;
}

// Blocks the calling thread until Stop is called from elsewhere.
void BoardServer::Serve() { m_http->listen_after_bind(); }

void BoardServer::Stop() {
    if (m_http) m_http->stop();
}

void BoardServer::Routes() {
    // Runs before a route is chosen, so requests for unknown paths count toward the address limit
    // too.
    m_http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!m_byAddress.Allow(req.remote_addr, Now())) {
            res.set_header("Retry-After", "60");
            Refuse(res, 429, "too many requests from this address; try again in a minute");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Refusals the library answers itself (too large, unknown address) still carry a reason.
    m_http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for the board's own refusals as well; a body already present
        // holds their reason and must be kept.
        if (!res.body.empty()) return;
        const char* reason = res.status == 413   ? "the request is larger than the board takes"
                             : res.status == 404 ? "there is nothing at this address"
                             : res.status == 405 ? "this address does not take that method"
                                                 : "the request could not be read";
        Refuse(res, res.status, reason);
    });
    // Where a handler throws, for example from the store, the cause goes to the log and the client
    // gets only a general 503 that invites another try.
    m_http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "tarnwhistle-board: %s\n", what.c_str());
        res.set_header("Retry-After", "5");
        Refuse(res, 503, "the board cannot answer right now; try again soon");
    });

    m_http->Post("/v1/players", [this](const httplib::Request& q, httplib::Response& s) { PostPlayer(q, s); });
    m_http->Post("/v1/tickets", [this](const httplib::Request& q, httplib::Response& s) { PostTicket(q, s); });
    m_http->Post("/v1/runs", [this](const httplib::Request& q, httplib::Response& s) { PostRun(q, s); });
    m_http->Get(R"(/v1/boards/([^/]+))", [this](const httplib::Request& q, httplib::Response& s) { GetBoard(q, s); });
    m_http->Get(R"(/v1/runs/([^/]+))", [this](const httplib::Request& q, httplib::Response& s) { GetRun(q, s); });
    m_http->Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
        m_store.Counts();  // a store that does not answer makes this a 503
        Answer(res, 200, {{"ok", true}});
    });
    m_http->Get("/v1/stats", [this](const httplib::Request&, httplib::Response& res) {
        Counters c = m_store.Counts();
        Answer(res, 200, {{"accepted", c.accepted}, {"refused", c.refused}, {"listed", c.listed}});
    });
}

void BoardServer::PostPlayer(const httplib::Request& req, httplib::Response& res) {
    auto body = BodyObject(req, res);
    if (!body) return;
    NameCheck name = CheckPlayerName(TextField(*body, "name"));
    if (!name.name) return Refuse(res, 422, name.error);
    std::string keyText = TextField(*body, "key");
    // The length is bounded before decoding: 32 bytes take 44 base64 characters, so 64 leaves a
    // real key enough room.
    auto key = keyText.size() <= 64 ? DecodeBase64(keyText) : std::nullopt;
    if (!key || !IsEd25519Key(*key)) return Refuse(res, 422, "the key must be a base64 Ed25519 public key of 32 bytes");
    // The id follows from the key, so registering again after a lost answer gives the same player.
    Player player{Sha256Hex(*key, 32), *name.name, *key};
    bool added = m_store.AddPlayer(player);
    // 201 for a new player, 200 for one registered before; the id is the same in both cases.
    Answer(res, added ? 201 : 200, {{"id", player.id}});
}

// Checks run from cheap to costly: headers, time, player lookup, then the signature. On any
// failure the answer is already written, so the caller just returns.
std::optional<BoardServer::Signed> BoardServer::Authenticate(const httplib::Request& req, httplib::Response& res) {
    std::string id = req.get_header_value("X-Tw-Player");
    std::string time = req.get_header_value("X-Tw-Time");
    std::string signatureText = req.get_header_value("X-Tw-Signature");
    if (id.empty() || time.empty() || signatureText.empty()) {
        Refuse(res, 401, "this request must be signed by a registered player");
        return std::nullopt;
    }
    int64_t sent = 0;
    // Digits only and at most 12 of them, so stoll can neither throw nor overflow.
    bool timeOk = time.size() <= 12 && time.find_first_not_of("0123456789") == std::string::npos;
    if (timeOk) sent = std::stoll(time);
    // With the board's clock at 1000000, times from 999700 to 1000300 pass.
    if (!timeOk || std::llabs(sent - Now()) > kFreshSeconds) {
        Refuse(res, 401, "the request's time is too far from the board's clock; check the computer's clock");
        return std::nullopt;
    }
    auto player = IsHex(id, 32) ? m_store.FindPlayer(id) : std::nullopt;
    if (!player) {
        Refuse(res, 401, "unknown player; register again");
        return std::nullopt;
    }
    auto signature = signatureText.size() <= 100 ? DecodeBase64(signatureText) : std::nullopt;
    // The client must sign exactly these bytes: the time, a newline, method and path with a space
    // between, a newline, then the raw body. Reformatting the JSON after signing would break the
    // match.
    std::string message = time + "\n" + req.method + " " + req.path + "\n" + req.body;
    if (!signature || !VerifyEd25519(player->key, message, *signature)) {
        Refuse(res, 401, "the signature does not match the player's key");
        return std::nullopt;
    }
    // Comes after the signature check, so a request uses up a player's allowance only if that
    // player's key signed it.
    if (!m_byPlayer.Allow(id, Now())) {
        res.set_header("Retry-After", "60");
        Refuse(res, 429, "too many requests from this player; try again in a minute");
        return std::nullopt;
    }
    // Only a genuine signature is remembered, so nobody can block another's request in advance.
    if (!m_store.RememberSignature(signatureText, Now())) {
        Refuse(res, 409, "this request was received already");
        return std::nullopt;
    }
    return Signed{std::move(*player)};
}

void BoardServer::PostTicket(const httplib::Request& req, httplib::Response& res) {
    // Authentication needs the body as raw bytes, so it comes before any parsing.
    auto who = Authenticate(req, res);
    if (!who) return;
    auto body = BodyObject(req, res);
    if (!body) return;
    std::string mode = TextField(*body, "mode");
    std::string date = body->contains("date") ? TextField(*body, "date") : std::string();
    auto board = BoardName(mode, date);
    if (!board) return Refuse(res, 422, "a ticket is for classic, rush, or daily with its YYYY-MM-DD date");
    if (mode == "daily" && !DailyOpen(date, Now()))
        return Refuse(res, 422, "that daily climb is not open: it is today or yesterday nowhere on Earth");
    // The ticket is bound to the player, mode, date and time of issue, and PostRun later compares
    // each of them with the run.
    Ticket ticket{RandomHex(16), who->player.id, mode, date, Now()};
    m_store.AddTicket(ticket);
    Answer(res, 201, {{"ticket", ticket.id}, {"issued", ticket.issued}});
}

// Takes a run through three stages: the request's form, the verifier's replay, then the board's
// own rules. Breaking a rule of the run itself refuses it, while trouble with the ticket only
// keeps it off the rankings: it is still saved, with the reason.
void BoardServer::PostRun(const httplib::Request& req, httplib::Response& res) {
    auto who = Authenticate(req, res);
    if (!who) return;
    const Player& player = who->player;
    // For refusals that count in the statistics. The two 503 answers below use Refuse directly,
    // because a busy or failing verifier says nothing about the run.
    auto refuse = [&](int status, const std::string& reason) {
        m_store.Count(Counter::Refused);
        Refuse(res, status, reason);
    };
    auto body = BodyObject(req, res);
    // BodyObject has already answered, so only the count is left to do.
    if (!body) return m_store.Count(Counter::Refused);
    std::string submission = TextField(*body, "submission");
    if (!IsHex(submission, 32)) return refuse(400, "the run needs a submission id of 32 lowercase hex digits");
    auto claim = body->find("score");
    // The type is tested before the value is read; a score such as 12.0 is not an integer in JSON
    // terms here and is refused.
    if (claim == body->end() || !claim->is_number_integer() || claim->get<int64_t>() < 0 ||
        claim->get<int64_t>() > kMaxScore)
        return refuse(400, "the run needs its score, a whole number from 0 to " + std::to_string(kMaxScore));
    int64_t claimed = claim->get<int64_t>();
    auto replay = DecodeBase64(TextField(*body, "replay"));
    if (!replay || replay->empty()) return refuse(400, "the run needs its replay file in base64");

    // The same submission again answers what the first one did and counts nothing twice.
    if (auto kept = m_store.FindSubmission(player.id, submission)) return Answer(res, 200, RunAnswer(*kept));

    Verdict verdict;
    {
        // Wait for a free verifier without holding anything else; the child runs with no lock taken.
        if (!m_verifierSlots.try_acquire_for(std::chrono::seconds(m_config.verifier.wallSeconds))) {
            // The wait for a slot has lasted as long as one verification's wall-clock limit, so
            // the client is asked to come back instead of holding this thread longer.
            res.set_header("Retry-After", "10");
            return Refuse(res, 503, "the board is busy verifying other runs; try again soon");
        }
        verdict = Verify(m_config.verifier, *replay);
        // The slot covers only the verifier's work; the checks and the store write that follow do
        // not keep other runs waiting.
        m_verifierSlots.release();
    }
    if (verdict.kind == Verdict::Kind::Unavailable) {
        std::fprintf(stderr, "tarnwhistle-board: run of %s not verified: %s\n", player.id.c_str(),
                     verdict.error.c_str());
        res.set_header("Retry-After", "30");
        return Refuse(res, 503, "the board could not verify the run now; try again later");
    }
    if (verdict.kind == Verdict::Kind::Refused) return refuse(422, verdict.error);

    const json& r = verdict.result;
    int64_t score = r["score"].get<int64_t>();
    std::string mode = r["mode"].get<std::string>();
    std::string date = r["date"].get<std::string>();
    double play = r["playSeconds"].get<double>();
    double wall = r["wallSeconds"].get<double>();
    if (score != claimed)
        return refuse(422, "the replay reaches a score of " + std::to_string(score) + ", not the " +
                               std::to_string(claimed) + " it claims");
    if (!r["dataKnown"].get<bool>()) return refuse(422, "the run was played with game data this board does not know");
    // Only a daily run has its date passed on; for the other modes the replay's date plays no part
    // in the board's name.
    auto board = BoardName(mode, mode == "daily" ? date : "");
    if (!board) return refuse(422, "the replay's mode or date is not one of the board's");
    if (mode == "daily" && !DailyOpen(date, Now()))
        return refuse(422, "that daily climb is over: its date is no longer today or yesterday anywhere");
    // Has to precede the comparisons below: any comparison with NaN is false, so such a clock
    // would pass both of them.
    if (!std::isfinite(play) || !std::isfinite(wall) || play < 0 || wall < 0)
        return refuse(422, "the replay's clocks are not readable");
    // For 200 seconds of play the tolerance is 10, so a wall time from 190 to 210 passes. For 4
    // seconds, 5 % is only 0.2 and the grace of 0.5 applies.
    double tolerance = std::max(kClockDrift * play, kClockGraceSeconds);
    if (wall - play > tolerance)
        return refuse(422, "the game's clock ran slower than real time during the run");
    // Only this direction can be allowed by configuration; a game clock slower than real time is
    // refused whatever the settings.
    if (play - wall > tolerance && !m_config.allowFastRuns)
        return refuse(422, "the game's clock ran faster than real time during the run");

    Run run;
    run.id = RandomHex(16);
    run.player = player.id;
    run.submission = submission;
    run.board = *board;
    // A code name as the board keeps it: printable, bounded (stores join fields with control characters).
    for (char c : r["character"].get<std::string>())
        if (static_cast<unsigned char>(c) >= 0x20 && run.character.size() < 64) run.character += c;
    run.score = score;
    run.time = Now();
    run.result = r.dump();
    // Moves the bytes out, so `replay` must not be read after this line.
    run.replay = std::move(*replay);
    run.listed = true;
    std::string ticketId = r["ticket"].get<std::string>();
    std::optional<Ticket> ticket;
    // The first matching case sets the reason. `ticket` stays empty when none was named or found,
    // and SaveRun then gets an empty ticket id.
    if (ticketId.empty()) {
        run.listed = false;
        run.reason = "the run was played without a ticket from this board";
    } else if (!IsHex(ticketId, 32) || !(ticket = m_store.FindTicket(player.id, ticketId))) {
        run.listed = false;
        run.reason = kTicketGone;
    } else if (ticket->mode != mode || ticket->date != (mode == "daily" ? date : "")) {
        run.listed = false;
        run.reason = "the run's ticket was taken for another match";
    } else if (play > double(run.time - ticket->issued) + kTicketGraceSeconds && !m_config.allowFastRuns) {
        run.listed = false;
        run.reason = "the run claims more play time than passed since its ticket";
    }

    bool created = false;
    // The ticket is used up by the same write that keeps the run, so of two retries arriving together the
    // one kept is the one that used it.
    Run kept = m_store.SaveRun(std::move(run), ticket ? ticket->id : std::string(), created);
    // The answer is built from what the store returned, not from the run sent, so a retry that
    // lost the race gets the result of the one kept.
    Answer(res, created ? 201 : 200, RunAnswer(kept));
}

void BoardServer::GetBoard(const httplib::Request& req, httplib::Response& res) {
    std::string board = req.matches[1];
    if (!IsBoardName(board)) return Refuse(res, 404, "no such board: boards are classic, rush and daily-YYYY-MM-DD");
    int64_t limit = kPageLimit;
    if (req.has_param("limit")) {
        std::string text = req.get_param_value("limit");
        // The length test comes before stoll, so a long string of digits cannot overflow it.
        if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos ||
            std::stoll(text) < 1 || std::stoll(text) > kPageLimit)
            return Refuse(res, 400, "limit is a whole number from 1 to 100");
        limit = std::stoll(text);
    }
    std::string around = req.has_param("around") ? req.get_param_value("around") : "";
    if (!around.empty() && !IsHex(around, 32)) return Refuse(res, 400, "around is a player id of 32 hex digits");

    json entries = json::array();
    for (const Entry& e : m_store.Range(board, 1, limit)) entries.push_back(EntryJson(e));
    // Stays null, with an empty `around` list, when no player was asked for or the player has no
    // entry on this board.
    json you = nullptr;
    json near = json::array();
    if (!around.empty()) {
        if (auto mine = m_store.EntryOf(board, around)) {
            you = EntryJson(*mine);
            // Five places each side with the player's own row between them: rank 40 asks for 35 to
            // 45.
            for (const Entry& e : m_store.Range(board, mine->rank - kAroundEach, mine->rank + kAroundEach))
                near.push_back(EntryJson(e));
        }
    }
    Answer(res, 200, {{"board", board}, {"entries", entries}, {"you", you}, {"around", near}});
}

// The body is the replay file itself, byte for byte, so the facts about the run travel in headers.
// An id of the wrong form gets the same 404 as an unknown one, without asking the store.
void BoardServer::GetRun(const httplib::Request& req, httplib::Response& res) {
    std::string id = req.matches[1];
    auto run = IsHex(id, 32) ? m_store.FindRun(id) : std::nullopt;
    if (!run) return Refuse(res, 404, "no such run");
    res.set_header("X-Tw-Board", run->board);
    res.set_header("X-Tw-Score", std::to_string(run->score));
    if (run->disqualified) res.set_header("X-Tw-Disqualified", "1");
    res.status = 200;
    res.set_content(run->replay, "application/octet-stream");
}

}  // namespace tw::board
