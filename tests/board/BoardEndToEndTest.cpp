// The board as it is run, with the game's own --verify-run as its verifier: a replay the game played is
// accepted at the score it replays to, and a forged claim or a damaged replay is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BoardTestSupport.h"
#include "board/Crypto.h"

namespace tw::board {
namespace {

using nlohmann::json;
using namespace test;

// Opened as binary so that the replay's bytes arrive unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The board is a separate process here, so requests are signed with the system's time instead of a
// test clock. A new submission id per call makes posts of one replay count as separate runs.
// `p.id` has to be set beforehand.
httplib::Result PostRun(httplib::Client& client, const TestPlayer& p, const std::string& replay, int64_t claim) {
    std::string body = json{{"submission", NewSubmission()}, {"score", claim}, {"replay", EncodeBase64(replay)}}.dump();
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return client.Post("/v1/runs", p.Headers("POST", "/v1/runs", body, now.count()), body, "application/json");
}

// The forged and the truncated post reuse the replay that was just accepted, so what was altered
// is the only cause for their refusal.
TEST(BoardEndToEnd, TheGamesOwnReplayIsVerifiedAndForgeriesRefused) {
    if (!GameVerifies(TW_GAME_BINARY))
        GTEST_SKIP() << "the game has no --verify-run yet: this test runs once replays land";
    TempFolder data, store;
    auto replays = PlayAndCollectReplays(TW_GAME_BINARY, data);
    ASSERT_FALSE(replays.empty()) << "the bot's matches left no replay that --verify-run takes in " << data.path;
    const auto& [path, result] = replays.front();
    std::string replay = ReadFile(path);
    int64_t score = result["score"].get<int64_t>();

    // A bot's match may run faster than the wall clock, and without --allow-fast-runs such a
    // replay is refused.
    std::vector<std::string> args{"--store", "sqlite:" + (store.path / "board.db").string(), "--verifier",
                                  TW_GAME_BINARY, "--allow-fast-runs"};
#ifdef TW_SANITIZED_GAME
    // A sanitized game runs much slower and maps far more memory, so the verifier's limits are
    // changed for it.
    args.insert(args.end(), {"--verify-memory", "0", "--verify-cpu", "120", "--verify-wall", "180"});
#endif
    BoardProcess board(TW_BOARD_BINARY, args);
    ASSERT_TRUE(board.ok()) << "tarnwhistle-board did not start";
    httplib::Client client("127.0.0.1", board.port());
    // Longer than the 180 seconds of wall time a verification may take above, so the client does
    // not give up first.
    client.set_read_timeout(200, 0);
    TestPlayer p;
    json reg{{"name", "Bot"}, {"key", p.PublicKeyBase64()}};
    auto registered = client.Post("/v1/players", reg.dump(), "application/json");
    ASSERT_TRUE(registered && registered->status == 201);
    p.id = json::parse(registered->body)["id"];

    auto accepted = PostRun(client, p, replay, score);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->status, 201) << accepted->body;
    json answer = json::parse(accepted->body);
    EXPECT_EQ(answer["score"], score);
    std::string mode = result["mode"];
    // Daily runs go to a board per date, such as daily-2027-01-04; other modes use their own name.
    EXPECT_EQ(answer["board"], mode == "daily" ? "daily-" + result["date"].get<std::string>() : mode);
    auto stored = client.Get(("/v1/runs/" + answer["id"].get<std::string>()).c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, replay);
    // Taken after the accepted run, to be compared byte for byte once both forgeries have been
    // refused.
    std::string boardBefore = client.Get(("/v1/boards/" + answer["board"].get<std::string>()).c_str())->body;

    auto forged = PostRun(client, p, replay, score + 1);
    EXPECT_EQ(forged->status, 422) << forged->body;
    // Keeps the first two thirds, so 900 bytes would become 600, while the claimed score stays the
    // true one.
    auto truncated = PostRun(client, p, replay.substr(0, replay.size() * 2 / 3), score);
    EXPECT_EQ(truncated->status, 422) << truncated->body;
    EXPECT_EQ(client.Get(("/v1/boards/" + answer["board"].get<std::string>()).c_str())->body, boardBefore);
    EXPECT_EQ(json::parse(client.Get("/v1/stats")->body), (json{{"accepted", 1}, {"refused", 2}, {"listed", 0}}))
        << "the bot's replay took no ticket, so it counts for the player but is not listed";
}

// Checks the command line itself: the named store file is created and the named verifier is used.
TEST(BoardEndToEnd, TheProgramServesOnItsCommandLinesStoreAndVerifier) {
    TempFolder store;
    BoardProcess board(TW_BOARD_BINARY, {"--store", "sqlite:" + (store.path / "b.db").string(), "--verifier",
                                         TW_TEST_VERIFIER});
    ASSERT_TRUE(board.ok());
    httplib::Client client("127.0.0.1", board.port());
    TestPlayer p;
    auto registered = client.Post("/v1/players", json{{"name", "Ada"}, {"key", p.PublicKeyBase64()}}.dump(),
                                  "application/json");
    ASSERT_TRUE(registered && registered->status == 201);
    p.id = json::parse(registered->body)["id"];
    // Without a ticket the run is still accepted with 201, which is enough to show that the
    // verifier ran.
    auto res = PostRun(client, p, FakeReplay(VerifiedResult(9, "")), 9);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201) << res->body;
    EXPECT_TRUE(std::filesystem::exists(store.path / "b.db"));

    std::string out;
    // In turn: no store, an unknown kind of store, a bad listen address, a Redis that does not
    // answer and a verifier that does not exist. The program has to exit with an error for each
    // instead of starting to serve.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{TW_BOARD_BINARY}, {TW_BOARD_BINARY, "--store", "mysql://x"},
          {TW_BOARD_BINARY, "--store", "sqlite:/tmp/x.db", "--listen", "nowhere"},
          {TW_BOARD_BINARY, "--store", "redis://127.0.0.1:1"},
          {TW_BOARD_BINARY, "--store", "sqlite:" + (store.path / "c.db").string(), "--verifier", "/no/such/game"}})
        EXPECT_NE(RunProgram(wrong, out), 0) << wrong.back();
}

}  // namespace
}  // namespace tw::board
