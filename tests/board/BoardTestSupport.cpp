/*
 * Gives the board's tests real peers to talk to: a redis-server in a child process, a board served
 * from a thread of the test or run as a program of its own, and key pairs that sign requests. The
 * pieces build on each other: MakeStore opens the store that RunningBoard serves, and Register
 * fills in the player id that later signed posts carry. PostSigned stamps requests from the same
 * settable clock the server is given, so a test can move time without the two disagreeing.
 * Long-running children are polled until they answer and stopped by their owner's destructor.
 */
#include "BoardTestSupport.h"

#include <arpa/inet.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "board/Crypto.h"

namespace tw::board::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-board-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in the buffer itself, so afterwards `pattern`
    // is the real folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which lets the kernel pick a free one; getsockname then
    // reads back which it was.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

bool LocalRedis::Available() { return std::system("command -v redis-server >/dev/null 2>&1") == 0; }

// Up to five tries, each waiting about 5 seconds (200 polls, 25 ms apart). m_pid is set only once
// the server has answered, so it both ends the outer loop and tells the destructor that there is a
// process to stop.
LocalRedis::LocalRedis() {
    for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt) {
        m_port = FreePort();
        std::string port = std::to_string(m_port), dir = m_dir.path.string();
        pid_t pid = fork();
        if (pid == 0) {
            execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                   "--appendonly", "no", "--dir", dir.c_str(), "--loglevel", "warning", "--daemonize", "no",
                   static_cast<char*>(nullptr));
            // Reached only when the exec failed; _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        // Ready once it answers PING; gone early means the port was taken: another try.
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            redisContext* c = redisConnect("127.0.0.1", m_port);
            if (c && !c->err) {
                auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
                bool ok = r && r->type == REDIS_REPLY_STATUS;
                if (r) freeReplyObject(r);
                redisFree(c);
                if (ok) {
                    m_pid = pid;
                    break;
                }
            } else if (c) {
                redisFree(c);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (m_pid < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (m_pid < 0) throw std::runtime_error("redis-server did not start");
}

LocalRedis::~LocalRedis() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

void LocalRedis::Flush() {
    redisContext* c = redisConnect("127.0.0.1", m_port);
    if (c && !c->err) freeReplyObject(redisCommand(c, "FLUSHALL"));
    if (c) redisFree(c);
}

struct TestPlayer::Key {
    EVP_PKEY* key = nullptr;
    ~Key() { EVP_PKEY_free(key); }
};

TestPlayer::TestPlayer() : m_key(std::make_unique<Key>()) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &m_key->key);
    EVP_PKEY_CTX_free(ctx);
}

// Defaulted here and not in the header because unique_ptr needs the complete Key to delete it.
TestPlayer::~TestPlayer() = default;

std::string TestPlayer::PublicKeyBase64() const {
    unsigned char raw[32];
    size_t len = sizeof raw;
    EVP_PKEY_get_raw_public_key(m_key->key, raw, &len);
    return EncodeBase64(std::string_view(reinterpret_cast<char*>(raw), len));
}

std::string TestPlayer::Sign(const std::string& message) const {
    unsigned char sig[64];
    size_t len = sizeof sig;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so the digest argument stays null and the message goes through
    // one EVP_DigestSign call, not through updates.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key->key);
    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(ctx);
    return EncodeBase64(std::string_view(reinterpret_cast<char*>(sig), len));
}

httplib::Headers TestPlayer::Headers(const std::string& method, const std::string& path, const std::string& body,
                                     int64_t time) const {
    std::string t = std::to_string(time);
    // A POST of "{}" to /v1/runs at 1799020800 signs "1799020800\nPOST /v1/runs\n{}"; the time
    // header must carry that same number.
    return {{"X-Tw-Player", id}, {"X-Tw-Time", t}, {"X-Tw-Signature", Sign(t + "\n" + method + " " + path + "\n" + body)}};
}

std::unique_ptr<Store> MakeStore(const std::string& backend, const TempFolder& folder, LocalRedis* redis) {
    // `redis` is dereferenced for "redis" alone, so the SQLite tests may pass null. Any other
    // backend name opens SQLite too.
    std::string error;
    auto store = OpenStore(backend == "redis" ? redis->Spec() : "sqlite:" + (folder.path / "board.db").string(), error);
    if (!store) throw std::runtime_error(error);
    return store;
}

// The clock reads `now` through `this`, from the server's threads, hence the atomic. Binding comes
// before the thread starts, so the port is known and a failure throws here in the test's thread;
// the health loop then waits until Serve is answering.
RunningBoard::RunningBoard(Store& store, BoardConfig config) : now(1799020800) {  // 2027-01-04 00:00 UTC
    config.clock = [this] { return now.load(); };
    m_server = std::make_unique<BoardServer>(store, std::move(config));
    m_port = m_server->Bind("127.0.0.1", 0);
    if (m_port < 0) throw std::runtime_error("the board could not bind");
    m_thread = std::thread([this] { m_server->Serve(); });
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    m_client->set_read_timeout(60, 0);
    for (int i = 0; i < 200 && !m_client->Get("/v1/health"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

RunningBoard::~RunningBoard() {
    // Stop has to come before the join: it makes Serve return, and the thread runs nothing else.
    m_server->Stop();
    m_thread.join();
}

int RunningBoard::Register(TestPlayer& player, const std::string& name) {
    nlohmann::json body{{"name", name}, {"key", player.PublicKeyBase64()}};
    auto res = m_client->Post("/v1/players", body.dump(), "application/json");
    if (!res) return -1;
    auto answer = nlohmann::json::parse(res->body, nullptr, false);
    if ((res->status == 201 || res->status == 200) && answer.is_object()) player.id = answer.value("id", "");
    return res->status;
}

httplib::Result RunningBoard::PostSigned(const TestPlayer& player, const std::string& path, const nlohmann::json& body) {
    // Dumped once, so the signature covers exactly the bytes that are sent; even an added space
    // would make it fail.
    std::string text = body.dump();
    return m_client->Post(path.c_str(), player.Headers("POST", path, text, now.load()), text, "application/json");
}

std::string RunningBoard::Ticket(const TestPlayer& player, const std::string& mode, const std::string& date) {
    auto res = PostSigned(player, "/v1/tickets", {{"mode", mode}, {"date", date}});
    if (!res || res->status != 201) return "";
    return nlohmann::json::parse(res->body).value("ticket", "");
}

httplib::Result RunningBoard::PostRun(const TestPlayer& player, const std::string& replay, int64_t claim,
                                      const std::string& submission) {
    // A caller passes `submission` to send the same id again; left empty, each call gets a fresh
    // one. The replay is base64 because a JSON string cannot hold arbitrary bytes.
    return PostSigned(player, "/v1/runs",
                      {{"submission", submission.empty() ? NewSubmission() : submission},
                       {"score", claim},
                       {"replay", EncodeBase64(replay)}});
}

nlohmann::json RunningBoard::Board(const std::string& query) {
    auto res = m_client->Get(("/v1/boards/" + query).c_str());
    if (!res || res->status != 200) return nullptr;
    return nlohmann::json::parse(res->body);
}

nlohmann::json VerifiedResult(int64_t score, const std::string& ticket, nlohmann::json overrides) {
    nlohmann::json r{{"score", score},         {"steps", score},     {"coins", 3},         {"mode", "classic"},
                     {"ended", "hole"},        {"date", ""},         {"seed", 12345},      {"version", "1.1.0"},
                     {"data", "ab12"},         {"dataKnown", true},  {"character", "rana"}, {"playSeconds", 3.0},
                     {"wallSeconds", 3.02},    {"ticket", ticket},   {"frames", 180}};
    // The default argument is a null json, which update would reject. Fields given here replace
    // those above or are added: {"frames", 60} changes that one and leaves the rest.
    if (overrides.is_object()) r.update(overrides);
    return r;
}

std::string FakeReplay(const nlohmann::json& result) { return "exit 0\n" + result.dump() + "\n"; }

std::string RefusedReplay(const std::string& reason) {
    return "exit 1\n" + nlohmann::json{{"error", reason}}.dump() + "\n";
}

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && Running()) {
        // Asks first, then waits about 2 seconds (200 polls of 10 ms) before SIGKILL. If a poll
        // has already reaped the child, the last waitpid just fails at once.
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 200 && Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Running()) kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

// waitpid gives 0 while the child runs, its pid on the call that finds it ended, and -1 after
// that. The call that finds it ended also reaps it and drops its exit status.
bool ChildProcess::Running() {
    int status = 0;
    return waitpid(m_pid, &status, WNOHANG) == 0;
}

// Another process can take the port between FreePort and the child's bind, so there are three
// tries, each on a new port. A child that exits ends its try early. Failure does not throw: the
// caller checks ok().
BoardProcess::BoardProcess(const std::string& binary, std::vector<std::string> args) {
    for (int attempt = 0; attempt < 3 && !m_ok; ++attempt) {
        m_port = FreePort();
        std::vector<std::string> all{binary, "--listen", "127.0.0.1:" + std::to_string(m_port)};
        all.insert(all.end(), args.begin(), args.end());
        m_child = std::make_unique<ChildProcess>(all);
        httplib::Client client("127.0.0.1", m_port);
        for (int i = 0; i < 300 && m_child->Running() && !m_ok; ++i) {
            auto res = client.Get("/v1/health");
            m_ok = res && res->status == 200;
            if (!m_ok) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

int RunProgram(const std::vector<std::string>& args, std::string& output) {
    int out[2];
    if (pipe(out) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent holds a write end open, read would never report the end of the output.
    close(out[1]);
    output.clear();
    char buffer[4096];
    // Read to the end before waiting: a child that prints more than the pipe holds blocks until
    // someone reads, and waiting first would hang both.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool GameVerifies(const std::string& game) {
    std::string help;
    RunProgram({game, "--help"}, help);
    return help.find("--verify-run") != std::string::npos;
}

std::vector<std::pair<std::string, nlohmann::json>> PlayAndCollectReplays(const std::string& game,
                                                                          const TempFolder& data) {
    // Bots that make mistakes end their matches, and every ended match may keep a replay.
    std::string ignored;
    for (const char* errors : {"0.05", "0.2"})
        RunProgram({game, "--headless", "--autoplay-errors", errors, "--frames", "4000", "--data-dir",
                    data.path.string()},
                   ignored);
    std::vector<std::pair<std::string, nlohmann::json>> replays;
    for (auto& file : std::filesystem::recursive_directory_iterator(data.path)) {
        if (!file.is_regular_file() || file.file_size() > (1 << 20)) continue;
        std::string line;
        // The verifier itself sorts replays from the other files in the data folder: whatever it
        // does not accept with exit 0 is passed over.
        if (RunProgram({game, "--verify-run", file.path().string()}, line) != 0) continue;
        auto result = nlohmann::json::parse(line, nullptr, false);
        if (result.is_object() && result.contains("score")) replays.emplace_back(file.path().string(), result);
    }
    return replays;
}

std::string NewSubmission() { return RandomHex(16); }

}  // namespace tw::board::test
