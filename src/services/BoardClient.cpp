/*
 * Posts finished runs to an online board and reads boards, replays and tickets from it, with all
 * network traffic on one worker thread. The public calls only queue a request or copy out a result
 * under m_mutex, then wake the worker through m_wake; Work takes the requests, talks to the board
 * with the mutex released, and stores the answers for Board, TakeRun and TakeTicket to pick up.
 * Runs wait in m_outbox, which is mirrored to a file, until the board takes or refuses them. A
 * second mutex, m_exchangeMutex, guards only the request under way, so the destructor can cut it.
 */
#include "services/BoardClient.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace tw {
namespace {

using Json = nlohmann::json;
constexpr auto kMaxBackoff = std::chrono::seconds(60);
// Fetched boards are asked for again only after this long, so a screen opened twice costs one request.
constexpr auto kBoardFreshFor = std::chrono::seconds(20);

std::unique_ptr<BoardClient>& TheActive() {
    static std::unique_ptr<BoardClient> active;
    return active;
}

std::string PathIn(const std::string& folder, const char* name) { return (std::filesystem::path(folder) / name).string(); }

/// A short text for the log: a refusal's reason, never a body full of replay.
std::string Reason(const std::string& body) {
    // With exceptions off, text that is not JSON parses to a discarded value, is_object() is
    // false, and the first 120 bytes of the body are used instead.
    Json answer = Json::parse(body, nullptr, false);
    if (answer.is_object() && answer.contains("error") && answer["error"].is_string()) return answer["error"];
    return body.substr(0, 120);
}

}  // namespace

BoardClient* BoardClient::Active() { return TheActive().get(); }
// The client being replaced is destroyed here, which joins its worker on the calling thread.
void BoardClient::SetActive(std::unique_ptr<BoardClient> client) { TheActive() = std::move(client); }

BoardClient::BoardClient(Config config) : m_config(std::move(config)) {
    // The worker starts last, so LoadFiles can fill the members without taking the mutex.
    LoadFiles();
    m_status.queued = m_outbox.size();
    m_worker = std::thread([this] { Work(); });
}

BoardClient::~BoardClient() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so the worker cannot test its wait condition, miss the change and
        // then sleep through the wake-up below.
        m_stop = true;
    }
    {
        // Quitting never waits on a slow board: the exchange under way is cut.
        std::lock_guard lock(m_exchangeMutex);
        // The flag covers a request that has not begun: Send checks it under the same mutex and
        // gives up. Such a request ends with status 0, which is not a refusal, so the run being
        // sent stays in the outbox.
        m_stopping = true;
        if (m_exchange) m_exchange->stop();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

// Turns 16 random bytes into 32 lowercase hex digits, high half first: the byte 0xA7 becomes "a7".
// The result is empty when the random source fails.
std::string BoardClient::NewId() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (unsigned char byte : raw) {
        id += kHex[byte >> 4];
        id += kHex[byte & 15];
    }
    return id;
}

void BoardClient::LoadFiles() {
    std::string error;
    // Without a signer the client neither registers nor posts runs, but boards and replays can
    // still be fetched.
    m_signer = BoardSigner::LoadOrCreate(PathIn(m_config.dataFolder, kKeyFile), &error);
    if (!m_signer) Log::Warning("online board: " + error);

    auto accept = [](std::string_view bytes, std::string& problem) {
        if (!Json::accept(bytes)) {
            problem = "not JSON";
            return false;
        }
        return true;
    };
    // The id belongs to the board it was made on: another address means registering again.
    if (auto identity = AtomicFile::LoadBest(PathIn(m_config.dataFolder, kIdentityFile), accept).bytes) {
        // The public key must match as well as the address, so a new key pair also leads to a new
        // registration.
        Json json = Json::parse(*identity);
        if (json.value("url", "") == m_config.url && json.value("key", "") == (m_signer ? m_signer->PublicKeyBase64() : ""))
            m_playerId = json.value("id", "");
    }
    if (auto outbox = AtomicFile::LoadBest(PathIn(m_config.dataFolder, kOutboxFile), accept).bytes) {
        Json json = Json::parse(*outbox);
        for (const Json& run : json.value("runs", Json::array())) {
            if (!run.is_object() || !run["submission"].is_string() || !run["board"].is_string() ||
                !run["score"].is_number_integer() || !run["replay"].is_string())
                continue;
            // A reloaded run keeps its submission id, so it is posted after a restart under the id
            // it had before. Its replay is already Base64 text and must not be encoded again.
            m_outbox.push_back({run["submission"], run["board"], run["score"], run["replay"]});
        }
    }
    m_status.registered = !m_playerId.empty();
}

// Copies the runs under the mutex and writes the file after releasing it, so callers on other
// threads do not wait for the disk. It takes m_mutex itself and must be called without it.
bool BoardClient::SaveOutbox() {
    Json runs = Json::array();
    {
        std::lock_guard lock(m_mutex);
        for (const Run& run : m_outbox)
            runs.push_back({{"submission", run.submission}, {"board", run.board}, {"score", run.score}, {"replay", run.replay}});
    }
    std::string error;
    const std::string path = PathIn(m_config.dataFolder, kOutboxFile);
    if (!AtomicFile::Write(path, Json{{"runs", runs}}.dump(), &error)) {
        Log::Warning("online board: the runs to post cannot be kept: " + error);
        return false;
    }
    return true;
}

void BoardClient::Submit(const std::string& board, std::int64_t score, std::string replay) {
    if (replay.size() > kMaxReplayBytes) {
        Log::Warning("online board: a replay of " + std::to_string(replay.size()) + " bytes is too large to post");
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // The worker writes the outbox: the frame never waits for a disk.
        m_outbox.push_back({"", board, score, BoardSigner::Base64(replay)});
        m_status.queued = m_outbox.size();
        // The zero time point is long past, so a new run cancels any back-off and the outbox is
        // tried at once.
        m_retryAt = {};
    }
    m_wake.notify_all();
}

void BoardClient::RequestTicket(const std::string& mode, const std::string& date) {
    {
        std::lock_guard lock(m_mutex);
        // There is one slot: a newer request replaces one the worker has not taken yet, and the
        // ticket held from before is dropped.
        m_ticketRequest = std::make_pair(mode, date);
        m_ticket.clear();
    }
    m_wake.notify_all();
}

std::string BoardClient::TakeTicket() {
    std::lock_guard lock(m_mutex);
    // A ticket is handed out once; the text is empty while none has arrived.
    return std::exchange(m_ticket, {});
}

void BoardClient::Fetch(const std::string& board) {
    {
        std::lock_guard lock(m_mutex);
        auto known = m_boards.find(board);
        // Only a successful last fetch counts as fresh. A board fetched 5 seconds ago is skipped,
        // one fetched 25 seconds ago is asked for again, and one whose last fetch failed is asked
        // for again at once.
        if (known != m_boards.end() && known->second.fresh &&
            std::chrono::system_clock::now() - known->second.fetched < kBoardFreshFor)
            return;
        m_fetches.push_back(board);
    }
    m_wake.notify_all();
}

void BoardClient::FetchRun(const std::string& runId) {
    // Run ids are the board's own hex: anything else never reaches a request path.
    if (runId.empty() || runId.size() > 64 || runId.find_first_not_of("0123456789abcdef") != std::string::npos) return;
    {
        std::lock_guard lock(m_mutex);
        m_runRequest = runId;
        // Dropping the earlier replay keeps TakeRun from handing it out as the answer to this
        // request.
        m_run.reset();
    }
    m_wake.notify_all();
}

std::optional<std::string> BoardClient::TakeRun() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_run, std::nullopt);
}

std::optional<BoardClient::BoardView> BoardClient::Board(const std::string& board) const {
    std::lock_guard lock(m_mutex);
    auto found = m_boards.find(board);
    if (found == m_boards.end()) return std::nullopt;
    return found->second;
}

BoardClient::Status BoardClient::status() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

std::string BoardClient::playerId() const {
    std::lock_guard lock(m_mutex);
    return m_playerId;
}

// Blocks until the worker has nothing it can do now, and returns false if the timeout comes first.
// Runs held back by a retry delay, or by a missing signer, count as idle because they cannot be
// sent yet. It sleeps on the same condition variable as the worker, which is why notify_all is
// used throughout.
bool BoardClient::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, timeout, [this] {
        const bool waitingOnRetry = std::chrono::steady_clock::now() < m_retryAt;
        return !m_busy && m_fetches.empty() && !m_ticketRequest && m_runRequest.empty() &&
               (m_outbox.empty() || waitingOnRetry || !m_signer);
    });
}

// Makes one blocking request and reports status 0 when no HTTP answer came, which callers treat as
// the board being out of reach. It runs on the worker with m_mutex released; m_playerId can be
// read here without the lock because, once the worker runs, it is Register on that same thread
// that changes it.
BoardClient::Answer BoardClient::Send(const std::string& method, const std::string& path, const std::string& body,
                                      bool sign) {
    httplib::Client client(m_config.url);
    client.set_connection_timeout(3);
    client.set_read_timeout(10);
    client.set_write_timeout(10);
    {
        std::lock_guard lock(m_exchangeMutex);
        if (m_stopping) return {0, "stopping"};
        m_exchange = &client;
    }
    // Declared after the client and so destroyed before it: m_exchange is cleared on every return
    // while the client still exists, and the destructor can never stop a dead one.
    struct Done {
        BoardClient* self;
        ~Done() {
            std::lock_guard lock(self->m_exchangeMutex);
            self->m_exchange = nullptr;
        }
    } done{this};
    httplib::Headers headers;
    if (sign && m_signer) {
        const std::string time = std::to_string(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
        headers.emplace("X-Tw-Player", m_playerId);
        headers.emplace("X-Tw-Time", time);
        // The signed text is the time, the method with the path, and the body, on separate lines,
        // as in "1700000000", "POST /v1/runs" and then the JSON. The time must be the same string
        // as in the header, and the path must include any query.
        headers.emplace("X-Tw-Signature", m_signer->Sign(time + "\n" + method + " " + path + "\n" + body));
    }
    httplib::Result result = method == "GET" ? client.Get(path, headers)
                                             : client.Post(path, headers, body, "application/json");
    if (!result) return {0, httplib::to_string(result.error())};
    return {result->status, result->body};
}

// Obtains the player id for this name and public key, sent unsigned since there is no id to sign
// for yet. A false result makes Work treat the turn as failed and back off.
bool BoardClient::Register() {
    if (!m_signer) return false;
    const Answer answer =
        Send("POST", "/v1/players", Json{{"name", m_config.name}, {"key", m_signer->PublicKeyBase64()}}.dump(), false);
    if (answer.status != 201 && answer.status != 200) {
        std::lock_guard lock(m_mutex);
        m_status.online = answer.status != 0;
        m_status.lastError = answer.status == 0 ? "the board cannot be reached" : Reason(answer.body);
        // Only lasting refusals are logged: a 409 is, while a 429, a 503 or no answer at all is
        // left to the retries.
        if (answer.status >= 400 && answer.status < 500 && answer.status != 429)
            Log::Warning("online board: registering as '" + m_config.name + "' refused: " + Reason(answer.body));
        return false;
    }
    Json json = Json::parse(answer.body, nullptr, false);
    // A missing "id" becomes null through operator[] on this non-const object, so it fails the
    // string test like a wrong type does.
    if (!json.is_object() || !json["id"].is_string()) return false;
    const std::string id = json["id"];
    std::string error;
    // If this write fails the id still serves for the current session, and the next start
    // registers again.
    if (!AtomicFile::Write(PathIn(m_config.dataFolder, kIdentityFile),
                           Json{{"url", m_config.url}, {"id", id}, {"name", m_config.name},
                                {"key", m_signer->PublicKeyBase64()}}
                               .dump(),
                           &error))
        Log::Warning("online board: the player's id cannot be kept: " + error);
    std::lock_guard lock(m_mutex);
    m_playerId = id;
    m_status.registered = true;
    m_status.online = true;
    Log::Info("online board: registered as '" + m_config.name + "'");
    return true;
}

// The worker's loop: sleep until there is work, take the requests under the mutex, carry them out
// unlocked, then record the outcome and any retry time. At most one run is posted per turn; those
// left make the wait end at once, so the outbox empties in order.
void BoardClient::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_busy = false;
        m_wake.notify_all();
        // With a retry pending the sleep ends at that time, otherwise it lasts until a
        // notification. Fetches, tickets and replay requests wake the worker even during a
        // back-off; only the outbox has to wait for it.
        m_wake.wait_until(lock, m_retryAt > std::chrono::steady_clock::now() ? m_retryAt : std::chrono::steady_clock::time_point::max(),
                          [this] {
                              const bool due = std::chrono::steady_clock::now() >= m_retryAt;
                              return m_stop || !m_fetches.empty() || m_ticketRequest || !m_runRequest.empty() ||
                                     (due && !m_outbox.empty() && m_signer);
                          });
        if (m_stop) return;
        // Set before the mutex is released, so WaitIdle does not report idle once the requests
        // have left their queues.
        m_busy = true;
        const bool due = std::chrono::steady_clock::now() >= m_retryAt;
        lock.unlock();

        bool reached = true;
        if (m_playerId.empty() && m_signer) reached = Register();

        // New runs get their submission id, and are on disk, before anything is sent.
        bool fresh = false;
        {
            std::lock_guard guard(m_mutex);
            for (Run& run : m_outbox)
                if (run.submission.empty()) run.submission = NewId(), fresh = true;
        }
        if (fresh) SaveOutbox();

        lock.lock();
        auto ticket = std::exchange(m_ticketRequest, std::nullopt);
        std::deque<std::string> fetches = std::exchange(m_fetches, {});
        const std::string runRequest = std::exchange(m_runRequest, {});
        // A copy, because Submit may change the outbox while the request is under way. The run
        // stays at the front until the board has answered.
        std::optional<Run> next = due && !m_outbox.empty() ? std::optional<Run>(m_outbox.front()) : std::nullopt;
        const std::string around = m_playerId.empty() ? "" : "&around=" + m_playerId;
        lock.unlock();

        if (!runRequest.empty()) {
            const Answer answer = Send("GET", "/v1/runs/" + runRequest, "", false);
            std::lock_guard guard(m_mutex);
            if (answer.status == 200 && answer.body.size() <= kMaxReplayBytes) m_run = answer.body;
            // An error status still counts as reached; only the absence of an answer makes the
            // turn fail.
            reached = reached && answer.status != 0;
        }
        // Boards can be read by anyone; tickets and runs need the player registered.
        for (const std::string& board : fetches) {
            const Answer answer = Send("GET", "/v1/boards/" + board + "?limit=100" + around, "", false);
            std::lock_guard guard(m_mutex);
            // A failed fetch keeps the earlier JSON and only clears `fresh`. For a board never
            // fetched it creates an entry, so Board() then returns a view that is not fresh rather
            // than nothing.
            BoardView& view = m_boards[board];
            view.fresh = answer.status == 200;
            if (view.fresh) {
                view.json = answer.body;
                view.fetched = std::chrono::system_clock::now();
            }
            reached = reached && answer.status != 0;
        }
        if (reached && !m_playerId.empty()) {
            if (ticket) {
                const Answer answer = Send("POST", "/v1/tickets", Json{{"mode", ticket->first}, {"date", ticket->second}}.dump(), true);
                Json json = Json::parse(answer.body, nullptr, false);
                std::lock_guard guard(m_mutex);
                if (answer.status == 201 && json.is_object() && json["ticket"].is_string()) m_ticket = json["ticket"];
                reached = answer.status != 0;
            }
            if (next) {
                const Answer answer = Send("POST", "/v1/runs",
                                           Json{{"submission", next->submission}, {"score", next->score}, {"replay", next->replay}}.dump(),
                                           true);
                const bool taken = answer.status == 200 || answer.status == 201;
                // A 422 would be refused again, so the run is dropped and cannot block those
                // behind it. A 408, a 429, a 503 or no answer may pass, so the run is kept and
                // retried.
                const bool refused = answer.status >= 400 && answer.status < 500 && answer.status != 408 && answer.status != 429;
                if (refused) Log::Warning("online board: the " + next->board + " run of " + std::to_string(next->score) +
                                          " was refused and is dropped: " + Reason(answer.body));
                if (taken || refused) {
                    {
                        std::lock_guard guard(m_mutex);
                        // Submit only adds at the back, so the front should still be this run; the
                        // id is compared before anything is removed.
                        if (!m_outbox.empty() && m_outbox.front().submission == next->submission) m_outbox.pop_front();
                        if (taken) m_status.lastRun = answer.body;
                        m_backoff = std::chrono::seconds(1);
                    }
                    // Called after the guard's scope has ended, since SaveOutbox locks the same
                    // mutex.
                    SaveOutbox();
                } else {
                    reached = false;
                }
            }
        }

        lock.lock();
        m_status.online = reached;
        m_status.queued = m_outbox.size();
        if (!reached) {
            m_status.lastError = "the board cannot be reached";
            // The delay doubles with each failed turn up to the cap: from 1 second it goes 2, 4,
            // 8, 16, 32 and then 60. It returns to 1 when a run is taken or refused.
            m_retryAt = std::chrono::steady_clock::now() + m_backoff;
            m_backoff = std::min(m_backoff * 2, kMaxBackoff);
        } else {
            m_status.lastError.clear();
        }
    }
}

}  // namespace tw
