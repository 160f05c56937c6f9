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
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

bool LocalRedis::Available() { return std::system("command -v redis-server >/dev/null 2>&1") == 0; }

LocalRedis::LocalRedis() {
    for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt) {
        m_port = FreePort();
        std::string port = std::to_string(m_port), dir = m_dir.path.string();
        pid_t pid = fork();
        if (pid == 0) {
            execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                   "--appendonly", "no", "--dir", dir.c_str(), "--loglevel", "warning", "--daemonize", "no",
                   static_cast<char*>(nullptr));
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
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key->key);
    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(ctx);
    return EncodeBase64(std::string_view(reinterpret_cast<char*>(sig), len));
}

httplib::Headers TestPlayer::Headers(const std::string& method, const std::string& path, const std::string& body,
                                     int64_t time) const {
    std::string t = std::to_string(time);
    return {{"X-Tw-Player", id}, {"X-Tw-Time", t}, {"X-Tw-Signature", Sign(t + "\n" + method + " " + path + "\n" + body)}};
}

std::unique_ptr<Store> MakeStore(const std::string& backend, const TempFolder& folder, LocalRedis* redis) {
    std::string error;
    auto store = OpenStore(backend == "redis" ? redis->Spec() : "sqlite:" + (folder.path / "board.db").string(), error);
    if (!store) throw std::runtime_error(error);
    return store;
}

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
    if (overrides.is_object()) r.update(overrides);
    return r;
}

std::string FakeReplay(const nlohmann::json& result) { return "exit 0\n" + result.dump() + "\n"; }

std::string RefusedReplay(const std::string& reason) {
    return "exit 1\n" + nlohmann::json{{"error", reason}}.dump() + "\n";
}

std::string NewSubmission() { return RandomHex(16); }

}  // namespace tw::board::test
