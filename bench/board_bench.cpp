// The board under load on loopback, on each store: 64 clients, 100,000 board reads (as fast as they go,
// then paced at 1,000 a second against the 10 ms p99 budget) and 2,000 verified runs. The runs are
// re-played by the game's --verify-run when the build's game has it, by the test verifier otherwise
// (said so in the output). Bounded: every phase stops at its count or its time limit.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "board/Crypto.h"
#include "board/Boards.h"
#include "BoardTestSupport.h"

using namespace tw::board;
using namespace tw::board::test;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Each client is one thread with its own connection. The board's --threads is derived from this
// number (64 + 16 = 80), so changing it changes both ends of the test.
constexpr int kClients = 64;
constexpr int kReads = 100000;
constexpr int kPacedReads = 10000;  // ten seconds at 1,000 a second
constexpr int kPacedRate = 1000;
constexpr int kRuns = 2000;
// Applies to each PostRuns or Read call on its own and is checked before a new item starts, so a
// request already under way may end after it.
constexpr auto kPhaseLimit = std::chrono::seconds(150);

// CPU seconds, user and system together, added up over the process's life: one reading says
// little, and callers subtract two.
struct Cpu {
    double self = 0, children = 0;
};

/// The board process's own CPU and that of the verifiers it has waited for, from /proc.
Cpu ProcessCpu(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    // The process name stands in parentheses and may itself hold spaces or ')', so parsing starts
    // after the last ')' and the space behind it.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f[20];
    for (auto& x : f) fields >> x;
    // The kernel counts these fields in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    double tick = double(sysconf(_SC_CLK_TCK));
    // Fields after the name: state is [0]; utime, stime, cutime, cstime are [11] to [14].
    return {(std::stod(f[11]) + std::stod(f[12])) / tick, (std::stod(f[13]) + std::stod(f[14])) / tick};
}

// Sorts `ms` in place, and Read relies on that for its maximum. The index is p times the size,
// rounded down and capped at the last element: of 10 samples, p = 0.99 gives 9.9 and so the
// element at index 9.
double Percentile(std::vector<double>& ms, double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))];
}

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string Register(httplib::Client& c, TestPlayer& p, const std::string& name) {
    auto res = c.Post("/v1/players", json{{"name", name}, {"key", p.PublicKeyBase64()}}.dump(), "application/json");
    // Both 201 and 200 count as registered. On any other answer, or none, the reason is printed
    // and p.id keeps its earlier value.
    if (res && (res->status == 201 || res->status == 200)) p.id = json::parse(res->body)["id"];
    else
        std::fprintf(stderr, "  registration refused: %s\n",
                     res ? (std::to_string(res->status) + " " + res->body).c_str() : httplib::to_string(res.error()).c_str());
    return p.id;
}

httplib::Result Signed(httplib::Client& c, const TestPlayer& p, const std::string& path, const json& body) {
    // The body is serialised once, so the text the headers are made from is byte for byte the text
    // that is posted.
    std::string text = body.dump();
    return c.Post(path.c_str(), p.Headers("POST", path, text, UnixNow()), text, "application/json");
}

/// One client's connection: kept alive, no Nagle delay, patient with a busy board.
std::unique_ptr<httplib::Client> Client(int port) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_read_timeout(120, 0);
    return c;
}

// cpuPerRun is in CPU seconds per accepted run; playPerRun is the caller's own figure for one
// run's length, passed through so that main can set the two against each other.
struct RunFigures {
    int done = 0, failed = 0;
    double seconds = 0, cpuPerRun = 0, playPerRun = 0;
};

/// `kRuns` runs by fresh players, `kClients` at a time; `replay` makes each run's file from its ticket.
/// The players' ids go to `ids`.
RunFigures PostRuns(int port, pid_t board, const std::function<std::pair<std::string, int64_t>(const std::string&)>& replay,
                    double playSeconds, std::vector<std::string>& ids) {
    // The clients share these counters: `next` hands each run number to exactly one thread, and
    // the other two gather the outcomes.
    std::atomic<int> next{0}, done{0}, failed{0};
    std::mutex idsMutex;
    Cpu before = ProcessCpu(board);
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t)
        clients.emplace_back([&] {
            auto client = Client(port);
            httplib::Client& c = *client;
            // The number is taken before the limits are tested, so `next` ends above kRuns, which
            // does no harm. When time runs out first, done + failed stays below kRuns.
            for (int i; (i = next++) < kRuns && Clock::now() - start < kPhaseLimit;) {
                TestPlayer p;
                Register(c, p, "Runner " + std::to_string(i));
                {
                    std::lock_guard lock(idsMutex);
                    ids.push_back(p.id);
                }
                auto ticket = Signed(c, p, "/v1/tickets", {{"mode", "classic"}, {"date", ""}});
                // A refused ticket leaves the id empty and the run is posted all the same, so each
                // run is counted once, by the answer to its last request.
                std::string id = ticket && ticket->status == 201 ? json::parse(ticket->body).value("ticket", "") : "";
                // `replay` is called from all client threads at once and without a lock, so it
                // must not change shared state unless that state is atomic, like the score counter
                // in main.
                auto [bytes, claim] = replay(id);
                auto res = Signed(c, p, "/v1/runs", {{"submission", NewSubmission()}, {"score", claim},
                                                    {"replay", EncodeBase64(bytes)}});
                (res && res->status == 201 ? done : failed)++;
                // The counter has already gone up here, so a limit of 3 keeps a board that refuses
                // everything from flooding the output. Status -1 means that no answer came at all.
                if (!(res && res->status == 201) && failed.load() <= 3)
                    std::fprintf(stderr, "  run refused: %d %s\n", res ? res->status : -1, res ? res->body.c_str() : "");
            }
        });
    for (auto& c : clients) c.join();
    RunFigures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Read after the joins, when every post has been answered.
    Cpu after = ProcessCpu(board);
    f.done = done;
    f.failed = failed;
    // Registrations, tickets and refused runs are in this CPU too, but only accepted runs share
    // it: 6 s of the board and 40 s of its verifiers over 2,000 runs make 0.023 s each. With none
    // accepted it is 0, which avoids a division by zero.
    f.cpuPerRun = f.done ? (after.self - before.self + after.children - before.children) / f.done : 0;
    f.playPerRun = playSeconds;
    return f;
}

// p50, p99 and max are in milliseconds. `done` counts every read that was sent, the failed ones
// included.
struct ReadFigures {
    int done = 0, failed = 0;
    double seconds = 0, p50 = 0, p99 = 0, max = 0;
};

/// `count` reads of the top 100, every other one also asking for a player's place; `rate` reads a second
/// in all (0: as fast as they go).
ReadFigures Read(int port, int count, int rate, const std::vector<std::string>& players) {
    std::atomic<int> next{0}, failed{0};
    std::mutex merge;
    std::vector<double> all;
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t)
        clients.emplace_back([&] {
            auto client = Client(port);
            httplib::Client& c = *client;
            // Each thread keeps its own samples and merges them once at the end, so the clients
            // don't wait on a shared lock between reads.
            std::vector<double> mine;
            for (int i; (i = next++) < count && Clock::now() - start < kPhaseLimit;) {
                // Read i has a fixed due time: at 1,000 a second, read 2,500 is due 2.5 s after
                // the start. A thread that is late doesn't sleep, so the schedule catches up. The
                // 64-bit cast matters because i * 1000000 overflows an int from i = 2,148 on.
                if (rate > 0) std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(i) * 1000000 / rate));
                std::string path = "/v1/boards/classic";
                if (i % 2 && !players.empty()) path += "?around=" + players[size_t(i) % players.size()];
                // Taken after the sleep, so waiting for the due time is not part of the latency.
                auto sent = Clock::now();
                auto res = c.Get(path.c_str());
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!res || res->status != 200) failed++;
            }
            std::lock_guard lock(merge);
            all.insert(all.end(), mine.begin(), mine.end());
        });
    for (auto& c : clients) c.join();
    ReadFigures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    f.done = int(all.size());
    f.failed = failed;
    f.p50 = Percentile(all, 0.50);
    f.p99 = Percentile(all, 0.99);
    // The last element is the largest only because Percentile has sorted `all` just above; this
    // line must stay behind those calls.
    f.max = all.empty() ? 0 : all.back();
    return f;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

int main() {
    bool realVerifier = GameVerifies(TW_GAME_EXECUTABLE);
    std::vector<std::pair<std::string, json>> replays;
    // The replays are kept as paths and read much later, so this folder is declared at the top of
    // main and lives until it returns.
    TempFolder gameData;
    if (realVerifier) replays = PlayAndCollectReplays(TW_GAME_EXECUTABLE, gameData);
    std::printf("board_bench: %d clients on loopback, %d reads, %d paced at %d/s, %d runs\n", kClients, kReads,
                kPacedReads, kPacedRate, kRuns);
    if (!realVerifier || replays.empty())
        std::printf("  runs are verified by the TEST verifier: the build's game has %s\n",
                    realVerifier ? "--verify-run but left no replay" : "no --verify-run yet");
    // hardware_concurrency may return 0 when the count is unknown; at least one verifier is asked
    // for then.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::unique_ptr<LocalRedis> redis;
    if (LocalRedis::Available()) redis = std::make_unique<LocalRedis>();
    int verdict = 0;
    for (std::string backend : {"sqlite", "redis"}) {
        if (backend == "redis" && !redis) {
            std::printf("[redis] skipped: redis-server is not installed\n");
            continue;
        }
        TempFolder folder;
        std::string spec = backend == "redis" ? redis->Spec() : "sqlite:" + (folder.path / "board.db").string();
        std::vector<std::string> common{"--store", spec, "--address-limit", "0", "--player-limit", "0", "--threads",
                                        std::to_string(kClients + 16), "--verifiers", std::to_string(std::min(8u, cores))};
        // The board the reads go to is filled by the test verifier's runs: one listed run per player.
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--verifier", TW_TEST_VERIFIER});
        BoardProcess board(TW_BOARD_BINARY, args);
        if (!board.ok()) {
            std::printf("[%s] the board did not start\n", backend.c_str());
            return 1;
        }
        std::atomic<int64_t> fakeScore{0};
        std::vector<std::string> players;
        RunFigures fake = PostRuns(board.port(), board.pid(), [&](const std::string& ticket) {
            // 7919 shares no factor with 5000, so the first 5,000 scores all differ and lie from
            // 100 to 5099, in scattered order: 100, 3019, 938 and so on. The 2,000 runs therefore
            // never tie.
            int64_t score = 100 + (fakeScore++ * 7919) % 5000;
            return std::make_pair(FakeReplay(VerifiedResult(score, ticket)), score);
        }, 3.0, players);
        // These readings enclose the unpaced reads alone: filling the board comes before them and
        // the paced reads after, so neither enters the CPU a read.
        Cpu boardBefore = ProcessCpu(board.pid()), redisBefore = redis ? ProcessCpu(redis->pid()) : Cpu{};
        ReadFigures fast = Read(board.port(), kReads, 0, players);
        Cpu boardAfter = ProcessCpu(board.pid()), redisAfter = redis ? ProcessCpu(redis->pid()) : Cpu{};
        ReadFigures paced = Read(board.port(), kPacedReads, kPacedRate, players);
        std::printf("[%s] reads: %d in %.2f s = %.0f reads/s, p50 %.2f ms, p99 %.2f ms, max %.1f ms, %d failed; "
                    "CPU a read: board %.0f us",
                    backend.c_str(), fast.done, fast.seconds, fast.done / fast.seconds, fast.p50, fast.p99, fast.max,
                    fast.failed, 1e6 * (boardAfter.self - boardBefore.self) / fast.done);
        if (backend == "redis")
            std::printf(", redis-server %.0f us", 1e6 * (redisAfter.self - redisBefore.self) / fast.done);
        std::printf("\n");
        std::printf("[%s] reads at %d/s: %d, p50 %.2f ms, p99 %.2f ms (budget 10 ms: %s), %d failed\n",
                    backend.c_str(), kPacedRate, paced.done, paced.p50, paced.p99, paced.p99 < 10 ? "within" : "OVER",
                    paced.failed);
        // Latency is judged on the paced reads only, while a failed read in either pass is enough
        // to fail the program.
        if (paced.p99 >= 10 || paced.failed || fast.failed) verdict = 1;

        // Without a replay from the game, the runs that filled the board are also the ones
        // reported.
        RunFigures runs = fake;
        const char* by = "test verifier";
        std::unique_ptr<BoardProcess> real;
        if (!replays.empty()) {
            args = common;
            args.insert(args.end(), {"--verifier", TW_GAME_EXECUTABLE, "--allow-fast-runs"});
            if (backend == "redis") redis->Flush();
            real = std::make_unique<BoardProcess>(TW_BOARD_BINARY, args);
            // One replay serves every runner: the threads only read `bytes` and `score`, and each
            // call returns its own copy. The ticket is ignored.
            std::string bytes = ReadBytes(replays.front().first);
            int64_t score = replays.front().second["score"].get<int64_t>();
            double play = replays.front().second["playSeconds"].get<double>();
            std::vector<std::string> runners;
            runs = PostRuns(real->port(), real->pid(), [&](const std::string&) { return std::make_pair(bytes, score); },
                            play, runners);
            by = "the game's --verify-run";
        }
        std::printf("[%s] runs (%s): %d verified in %.2f s = %.1f runs/s, CPU %.1f ms a run", backend.c_str(), by,
                    runs.done, runs.seconds, runs.done / runs.seconds, runs.cpuPerRun * 1000);
        // CPU as a share of play: 0.05 s for a run of 5 s is 1 %. This figure is printed only; the
        // exit code depends on failed runs and on the reads.
        if (!replays.empty())
            std::printf(" = %.2f %% of its %.1f s of play (budget 2 %%)", 100 * runs.cpuPerRun / runs.playPerRun,
                        runs.playPerRun);
        std::printf(", %d failed\n", runs.failed);
        if (runs.failed) verdict = 1;
    }
    return verdict;
}
