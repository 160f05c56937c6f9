// The board's handlers over HTTP on loopback, each test run against both stores: SQLite in a temporary
// folder, and Redis on a redis-server of the test's own.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/Crypto.h"

namespace tw::board {
namespace {

using nlohmann::json;
using namespace test;

// Each test gets its own store, board and players. A test calls Start before Player, ListedRun or
// Stats, because those three go through m_board, which is null until then.
class BoardApi : public ::testing::TestWithParam<std::string> {
protected:
    // Runs once for the suite, so the Redis tests share one server process. Without redis-server
    // installed s_redis stays null and SetUp skips those tests.
    static void SetUpTestSuite() {
        if (LocalRedis::Available()) s_redis = new LocalRedis();
    }
    static void TearDownTestSuite() {
        delete s_redis;
        s_redis = nullptr;
    }

    void SetUp() override {
        // The shared server still holds what the previous test wrote, so it is flushed first.
        // Skipping here leaves SetUp before a store is made, and gtest then does not run the test
        // body.
        if (GetParam() == "redis") {
            if (!s_redis) GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
            s_redis->Flush();
        }
        m_store = MakeStore(GetParam(), m_folder, s_redis);
    }

    /// A board with the test verifier; `tune` changes its configuration first.
    RunningBoard& Start(const std::function<void(BoardConfig&)>& tune = {}) {
        // The limits are short so that a verifier which hangs costs a test about two seconds.
        // `tune` runs after these defaults and before the board is built, so a test can override
        // any of them.
        BoardConfig config;
        config.verifier.path = TW_TEST_VERIFIER;
        config.verifier.cpuSeconds = 2;
        config.verifier.wallSeconds = 2;
        config.verifiers = 4;
        config.threads = 8;
        if (tune) tune(config);
        m_board = std::make_unique<RunningBoard>(*m_store, config);
        return *m_board;
    }

    /// A registered player.
    TestPlayer& Player(const std::string& name) {
        // Players are held by pointer so that the references handed out stay valid when the vector
        // grows; the ranking test keeps sixteen of them at once.
        auto& p = m_players.emplace_back(std::make_unique<TestPlayer>());
        // 201 means a new player, so each call has to bring a key the store has not seen. Register
        // also fills in the player's id, which later signatures carry.
        EXPECT_EQ(m_board->Register(*p, name), 201);
        return *p;
    }

    /// A listed classic run of `score` by `player`, ticket and all; its run id. The clock moves a second
    /// first: the same signed request twice in one second is a replayed request.
    std::string ListedRun(TestPlayer& player, int64_t score) {
        m_board->now += 1;
        std::string ticket = m_board->Ticket(player, "classic");
        // The same score goes into the replay and the claim, since a claim above the replay's
        // score is refused. The ticket was issued in this same second, so the run depends on the
        // replay's default play time fitting that.
        auto res = m_board->PostRun(player, FakeReplay(VerifiedResult(score, ticket)), score);
        EXPECT_TRUE(res && res->status == 201) << (res ? res->body : "no answer");
        auto answer = json::parse(res->body);
        EXPECT_TRUE(answer["listed"].get<bool>()) << answer.dump();
        return answer["id"];
    }

    json Stats() { return json::parse(m_board->client().Get("/v1/stats")->body); }

    // Null when redis-server is not installed; MakeStore is handed it for SQLite too.
    static LocalRedis* s_redis;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // board goes before the store it was given by reference, and the store before the folder its
    // database lies in.
    TempFolder m_folder;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<RunningBoard> m_board;
    std::vector<std::unique_ptr<TestPlayer>> m_players;
};

LocalRedis* BoardApi::s_redis = nullptr;

// Identity follows the key: the second registration answers 200 instead of 201 and gives back the
// same id, even though the name is now sent without its surrounding spaces.
TEST_P(BoardApi, RegistersByKeyAndRefusesBadNamesAndKeys) {
    RunningBoard& board = Start();
    TestPlayer p;
    ASSERT_EQ(board.Register(p, "  Ана  "), 201);
    EXPECT_TRUE(IsHex(p.id, 32));
    std::string first = p.id;
    EXPECT_EQ(board.Register(p, "Ана"), 200) << "the same key again is the same player";
    EXPECT_EQ(p.id, first);

    struct Case {
        std::string body;
        int status;
    };
    // This player is never registered. Its key is a good one, so in the rows that use it only the
    // name can be the cause of the refusal.
    TestPlayer q;
    // 422 is for a JSON object with a missing, mistyped or unacceptable field; 400 is for a body
    // that is no JSON object at all, such as an array or a lone brace.
    const Case cases[] = {
        {json{{"name", "bob!"}, {"key", q.PublicKeyBase64()}}.dump(), 422},
        {json{{"name", ""}, {"key", q.PublicKeyBase64()}}.dump(), 422},
        {json{{"name", "Bob"}, {"key", "c2hvcnQ="}}.dump(), 422},
        {json{{"name", "Bob"}, {"key", "not base64!"}}.dump(), 422},
        {json{{"name", 7}, {"key", q.PublicKeyBase64()}}.dump(), 422},
        {json{{"name", "Bob"}}.dump(), 422},
        {"[1,2]", 400},
        {"{", 400},
    };
    for (const Case& c : cases) {
        auto res = board.client().Post("/v1/players", c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.body;
        EXPECT_TRUE(json::parse(res->body).contains("error")) << c.body;
    }
}

// Each request differs from a good one in a single respect, so a 401 points at that respect alone.
TEST_P(BoardApi, RefusesStaleReplayedForeignAndAlteredSignatures) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    TestPlayer& bob = Player("Bob");
    const std::string body = json{{"mode", "classic"}, {"date", ""}}.dump();
    // Headers are signed beforehand and passed in, so a request can be sent to another path or
    // with another body than it was signed for. An empty `sent` stands for the signed body, and -1
    // for no answer.
    auto post = [&](const httplib::Headers& headers, const std::string& path = "/v1/tickets",
                    const std::string& sent = "") {
        auto res = board.client().Post(path.c_str(), headers, sent.empty() ? body : sent, "application/json");
        return res ? res->status : -1;
    };
    int64_t now = board.now;
    httplib::Headers good = alice.Headers("POST", "/v1/tickets", body, now);
    // Bob's signature is valid in itself but goes out under Alice's id, so it has to be checked
    // against the key registered for that id.
    httplib::Headers foreign = bob.Headers("POST", "/v1/tickets", body, now);
    // httplib::Headers is a multimap: emplace alone would add a second value beside Bob's id
    // instead of replacing it.
    foreign.erase("X-Tw-Player");
    foreign.emplace("X-Tw-Player", alice.id);
    httplib::Headers unknown = alice.Headers("POST", "/v1/tickets", body, now);
    unknown.erase("X-Tw-Player");
    unknown.emplace("X-Tw-Player", std::string(32, 'a'));

    // The window is 300 seconds with its edge included: a signature 301 seconds old or ahead is
    // refused, one exactly 300 seconds old is taken.
    EXPECT_EQ(post(alice.Headers("POST", "/v1/tickets", body, now - 301)), 401) << "stale";
    EXPECT_EQ(post(alice.Headers("POST", "/v1/tickets", body, now + 301)), 401) << "from the future";
    EXPECT_EQ(post(alice.Headers("POST", "/v1/tickets", body, now - 300)), 201) << "at the edge";
    EXPECT_EQ(post(foreign), 401) << "another player's key";
    EXPECT_EQ(post(unknown), 401) << "an unregistered player";
    // `good` is sent twice in altered form before its proper use and still earns 201 afterwards,
    // so a request that fails its signature check must not mark the signature as used.
    EXPECT_EQ(post(good, "/v1/tickets", json{{"mode", "rush"}, {"date", ""}}.dump()), 401) << "altered body";
    EXPECT_EQ(post(good, "/v1/runs"), 401) << "signed for another path";
    EXPECT_EQ(post({}), 401) << "unsigned";
    EXPECT_EQ(post(good), 201);
    // Keep this after the 201 above: that answer is what makes the signature a used one, and a
    // repeat is 409, not 401.
    EXPECT_EQ(post(good), 409) << "the same signed request again";
}

// Follows one run through all the places it shows up: the answer to the post, the board, the
// stored replay and the counters.
TEST_P(BoardApi, ListsAVerifiedRunWithItsRankAndReplay) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    std::string ticket = board.Ticket(alice, "classic");
    ASSERT_EQ(ticket.size(), 32u);
    std::string replay = FakeReplay(VerifiedResult(120, ticket));
    auto res = board.PostRun(alice, replay, 120);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 201) << res->body;
    json answer = json::parse(res->body);
    EXPECT_EQ(answer["board"], "classic");
    EXPECT_EQ(answer["score"], 120);
    EXPECT_EQ(answer["rank"], 1);
    EXPECT_EQ(answer["listed"], true);
    EXPECT_EQ(answer["reason"], "");

    json top = board.Board("classic?around=" + alice.id);
    ASSERT_EQ(top["entries"].size(), 1u);
    // Whole objects are compared, so a field added to an entry breaks this test. The clock has not
    // moved since the post, which is why the entry's time equals the current one.
    EXPECT_EQ(top["entries"][0], (json{{"rank", 1}, {"name", "Alice"}, {"score", 120}, {"character", "rana"},
                                       {"time", board.now.load()}, {"run", answer["id"]}}));
    EXPECT_EQ(top["you"], top["entries"][0]);
    EXPECT_EQ(board.Board("rush")["entries"].size(), 0u);

    auto stored = board.client().Get(("/v1/runs/" + answer["id"].get<std::string>()).c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(stored->body, replay);
    EXPECT_EQ(stored->get_header_value("Content-Type"), "application/octet-stream");
    // An id of the right form that belongs to no run is 404, not a malformed request.
    EXPECT_EQ(board.client().Get(("/v1/runs/" + std::string(32, '0')).c_str())->status, 404);
    EXPECT_EQ(Stats(), (json{{"accepted", 1}, {"refused", 0}, {"listed", 1}}));
    EXPECT_EQ(json::parse(board.client().Get("/v1/health")->body), (json{{"ok", true}}));
}

// A refusal is 422 with its reason in `error`. Afterwards both boards are still empty and nothing
// counts as accepted; the refusals themselves are counted.
TEST_P(BoardApi, RefusesForgedAndImpossibleRunsChangingNothing) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    struct Case {
        const char* what;
        json result;  // null: the replay is refused by the verifier itself
        int64_t claim;
        std::string reasonPart;
    };
    // Both clock rows lie 6 seconds off in 100 seconds of play, 106 and 94 seconds of wall time,
    // one on each side of what is tolerated. Rows with an empty ticket show that these checks
    // refuse a run outright, whereas a lacking ticket merely keeps it unlisted.
    const Case cases[] = {
        {"a claim above the replay's score", VerifiedResult(50, ""), 51, "not the 51"},
        {"unknown game data", VerifiedResult(50, "", {{"dataKnown", false}}), 50, "game data"},
        {"a slowed game clock", VerifiedResult(50, "", {{"playSeconds", 100.0}, {"wallSeconds", 106.0}}), 50, "slower"},
        {"a game clock ahead", VerifiedResult(50, "", {{"playSeconds", 100.0}, {"wallSeconds", 94.0}}), 50, "faster"},
        {"a daily climb that is over", VerifiedResult(50, "", {{"mode", "daily"}, {"date", "2027-01-01"}}), 50, "over"},
        {"an unknown mode", VerifiedResult(50, "", {{"mode", "zen"}}), 50, "mode"},
        {"another version", nullptr, 50, "made with another version"},
    };
    for (const Case& c : cases) {
        std::string replay = c.result.is_null() ? RefusedReplay("made with another version") : FakeReplay(c.result);
        auto res = board.PostRun(alice, replay, c.claim);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, 422) << c.what << ": " << res->body;
        // Status 422 is shared by all the rows, so the text is searched as well, to make sure the
        // run was refused for the intended reason.
        EXPECT_NE(json::parse(res->body)["error"].get<std::string>().find(c.reasonPart), std::string::npos)
            << c.what << ": " << res->body;
    }
    // Malformed bodies are refused before anything is verified.
    for (const json& body : {json{{"submission", "xyz"}, {"score", 5}, {"replay", "ZXhpdA=="}},
                             json{{"submission", NewSubmission()}, {"score", -1}, {"replay", "ZXhpdA=="}},
                             json{{"submission", NewSubmission()}, {"score", 5}, {"replay", "@@"}},
                             json{{"submission", NewSubmission()}, {"score", "5"}, {"replay", "ZXhpdA=="}}}) {
        // These bodies are correctly signed; the 400 comes from a bad submission id, a negative
        // score, a replay that is not base64, or a score sent as a string.
        auto res = board.PostSigned(alice, "/v1/runs", body);
        EXPECT_EQ(res->status, 400) << body.dump();
    }
    EXPECT_EQ(board.Board("classic")["entries"].size(), 0u);
    EXPECT_EQ(board.Board("daily-2027-01-01")["entries"].size(), 0u);
    // Eleven is the seven cases plus the four malformed bodies: a signed run counts as refused
    // even if it never got as far as the verifier.
    EXPECT_EQ(Stats(), (json{{"accepted", 0}, {"refused", 11}, {"listed", 0}}));
}

// A run can be genuine and still stay off the board. Such a run is answered with 201, `listed`
// false and a reason, unlike the 422 of a run that fails verification.
TEST_P(BoardApi, KeepsRunsWithoutAValidTicketOffTheBoard) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    TestPlayer& bob = Player("Bob");
    std::string used = board.Ticket(alice, "classic");
    ASSERT_EQ(board.PostRun(alice, FakeReplay(VerifiedResult(10, used)), 10)->status, 201);
    struct Case {
        const char* what;
        // A function, so that a row takes its ticket and moves the clock when its turn comes.
        // Built up front, the last row's clock steps would already apply to the rows before it.
        std::function<json()> result;
        std::string reasonPart;
    };
    const Case cases[] = {
        {"no ticket", [&] { return VerifiedResult(30, ""); }, "without a ticket"},
        {"an unknown ticket", [&] { return VerifiedResult(30, std::string(32, 'e')); }, "unknown"},
        {"a used ticket", [&] { return VerifiedResult(30, used); }, "used"},
        {"another player's ticket", [&] { return VerifiedResult(30, board.Ticket(bob, "classic")); }, "another"},
        {"a ticket of another mode", [&] { return VerifiedResult(30, board.Ticket(alice, "rush")); }, "another match"},
        {"more play time than since the ticket",
         [&] {
             // Alice took a classic ticket at the starting second, so asking again without this
             // step would be a replayed request. The ticket is then 10 seconds old when the run
             // claims 16 seconds of play.
             board.now += 1;
             std::string t = board.Ticket(alice, "classic");
             board.now += 10;
             return VerifiedResult(30, t, {{"playSeconds", 16.0}, {"wallSeconds", 16.0}});
         },
         "more play time"},
    };
    for (const Case& c : cases) {
        auto res = board.PostRun(alice, FakeReplay(c.result()), 30);
        ASSERT_EQ(res->status, 201) << c.what << ": " << res->body;
        json answer = json::parse(res->body);
        EXPECT_FALSE(answer["listed"].get<bool>()) << c.what;
        EXPECT_NE(answer["reason"].get<std::string>().find(c.reasonPart), std::string::npos) << c.what << ": " << answer;
    }
    json top = board.Board("classic");
    ASSERT_EQ(top["entries"].size(), 1u);
    // The unlisted runs score 30, so if one slipped through it would displace this 10 as Alice's
    // best.
    EXPECT_EQ(top["entries"][0]["score"], 10) << "unlisted runs never reach the board";
    // Seven accepted are the first run and the six cases; only the first is listed.
    EXPECT_EQ(Stats(), (json{{"accepted", 7}, {"refused", 0}, {"listed", 1}}));
}

// With allowFastRuns set, neither the game clock running ahead nor play time beyond the ticket's
// age counts against a run. Here 60 seconds of play meet 2 of wall time and a ticket issued in the
// same second.
TEST_P(BoardApi, FastRunsAreListedOnlyWhenAllowed) {
    RunningBoard& board = Start([](BoardConfig& c) { c.allowFastRuns = true; });
    TestPlayer& alice = Player("Alice");
    std::string ticket = board.Ticket(alice, "daily", "2027-01-04");
    // A headless run: a minute of game time in two seconds of wall time, sent at once.
    auto res = board.PostRun(alice,
                             FakeReplay(VerifiedResult(77, ticket, {{"mode", "daily"}, {"date", "2027-01-04"},
                                                                    {"playSeconds", 60.0}, {"wallSeconds", 2.0}})),
                             77);
    ASSERT_EQ(res->status, 201) << res->body;
    EXPECT_TRUE(json::parse(res->body)["listed"].get<bool>());
    EXPECT_EQ(board.Board("daily-2027-01-04")["entries"][0]["score"], 77);
    // A slowed clock is never allowed.
    auto slow = board.PostRun(alice, FakeReplay(VerifiedResult(80, "", {{"playSeconds", 60.0}, {"wallSeconds", 90.0}})), 80);
    EXPECT_EQ(slow->status, 422);
}

// Ticket gives an empty string when the board refuses. A daily ticket needs an open date, here
// from 2027-01-02 to 2027-01-04, and a classic one must carry no date.
TEST_P(BoardApi, DailyTicketsOnlyWhileTheDateIsOpen) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    EXPECT_FALSE(board.Ticket(alice, "daily", "2027-01-02").empty());
    EXPECT_FALSE(board.Ticket(alice, "daily", "2027-01-04").empty());
    EXPECT_TRUE(board.Ticket(alice, "daily", "2027-01-05").empty());
    EXPECT_TRUE(board.Ticket(alice, "daily", "2027-01-01").empty());
    EXPECT_TRUE(board.Ticket(alice, "daily", "").empty());
    EXPECT_TRUE(board.Ticket(alice, "classic", "2027-01-04").empty());
    board.now += 12 * 3600;  // noon: 01-02 is now two days ago everywhere
    EXPECT_TRUE(board.Ticket(alice, "daily", "2027-01-02").empty());
}

// The submission id makes a post repeatable: the first answer is kept, and later posts under that
// id get it back with 200. The repeat is not judged anew, or its ticket would now count as used.
TEST_P(BoardApi, TheSameSubmissionAnswersTheSameAndCountsOnce) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    std::string ticket = board.Ticket(alice, "classic");
    std::string submission = NewSubmission();
    auto first = board.PostRun(alice, FakeReplay(VerifiedResult(40, ticket)), 40, submission);
    ASSERT_EQ(first->status, 201);
    board.now += 1;  // a fresh signature, as a client's retry has
    auto again = board.PostRun(alice, FakeReplay(VerifiedResult(40, ticket)), 40, submission);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(again->body, first->body);
    board.now += 1;
    // A higher score under the same id changes nothing; the body still has to equal the first
    // answer byte for byte.
    auto changed = board.PostRun(alice, FakeReplay(VerifiedResult(90, "")), 90, submission);
    EXPECT_EQ(changed->status, 200) << "a submission is kept as first received";
    EXPECT_EQ(changed->body, first->body);
    EXPECT_EQ(board.Board("classic")["entries"].size(), 1u);
    EXPECT_EQ(Stats(), (json{{"accepted", 1}, {"refused", 0}, {"listed", 1}}));
}

// The same promise under concurrency: eight posts of one submission race, and exactly one may
// create the run.
TEST_P(BoardApi, RetriesArrivingTogetherKeepOneRun) {
    // More threads than senders, so that all eight requests can be in the board at once.
    RunningBoard& board = Start([](BoardConfig& c) { c.threads = 16; });
    TestPlayer& alice = Player("Alice");
    std::string ticket = board.Ticket(alice, "classic");
    std::string body = json{{"submission", NewSubmission()},
                            {"score", 64},
                            {"replay", EncodeBase64(FakeReplay(VerifiedResult(64, ticket)))}}
                           .dump();
    constexpr int kRetries = 8;
    std::vector<std::thread> senders;
    // Sized before the threads start, so each one writes its own slot without a lock. A slot left
    // at status 0 means no answer and fails the check below.
    std::vector<std::pair<int, std::string>> answers(kRetries);
    for (int i = 0; i < kRetries; ++i)
        senders.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", board.port());
            c.set_read_timeout(30, 0);
            // Each retry signs at another second, as a client's retries do.
            auto res = c.Post("/v1/runs", alice.Headers("POST", "/v1/runs", body, board.now - i), body, "application/json");
            if (res) answers[size_t(i)] = {res->status, res->body};
        });
    for (auto& t : senders) t.join();
    int created = 0;
    for (auto& [status, text] : answers) {
        EXPECT_TRUE(status == 201 || status == 200) << status << " " << text;
        created += status == 201;
        EXPECT_EQ(json::parse(text)["id"], json::parse(answers[0].second)["id"]);
    }
    // One 201 and seven 200s; two would mean that two requests both found the submission missing
    // and stored it.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(Stats(), (json{{"accepted", 1}, {"refused", 0}, {"listed", 1}}));
}

TEST_P(BoardApi, RanksBestPerPlayerEarlierAheadAndTheTenAround) {
    RunningBoard& board = Start();
    std::vector<TestPlayer*> players;
    // Scores 150, 140, ... 10: player i is rank i + 1.
    for (int i = 0; i < 15; ++i) {
        players.push_back(&Player("Player " + std::to_string(i)));
        // ListedRun moves the clock a second per run, which gives the later tie its later time.
        ListedRun(*players.back(), 150 - 10 * i);
    }
    TestPlayer& late = Player("Late");
    ListedRun(late, 100);  // ties rank 6's score, later: behind it
    json top = board.Board("classic");
    ASSERT_EQ(top["entries"].size(), 16u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(top["entries"][i]["rank"], i + 1);
    EXPECT_EQ(top["entries"][5]["name"], "Player 5");
    EXPECT_EQ(top["entries"][6]["name"], "Late");

    // A worse run leaves the best in place; a better one moves the player up and keeps one entry.
    ListedRun(*players[14], 5);
    // The run of 5 was listed as well, yet Player 14 still stands at the earlier 10.
    EXPECT_EQ(board.Board("classic?around=" + players[14]->id)["you"]["score"], 10);
    board.now += 1;
    std::string ticket = board.Ticket(*players[14], "classic");
    // Posted directly, not through ListedRun, because the answer's rank is wanted: 145 falls
    // between 150 and 140, hence rank 2.
    auto better = board.PostRun(*players[14], FakeReplay(VerifiedResult(145, ticket)), 145);
    EXPECT_EQ(json::parse(better->body)["rank"], 2);
    // `limit` cuts the entries but not the window around the player. Player 7 is at rank 10, so
    // the window runs from 5 to 15: eleven rows, with the player at index 5.
    top = board.Board("classic?limit=3&around=" + players[7]->id);
    ASSERT_EQ(top["entries"].size(), 3u);
    EXPECT_EQ(top["entries"][1]["name"], "Player 14");
    EXPECT_EQ(top["you"]["rank"], 10) << "behind 0, 14, 1 to 5, Late and 6";
    ASSERT_EQ(top["around"].size(), 11u);
    EXPECT_EQ(top["around"][0]["rank"], 5);
    EXPECT_EQ(top["around"][5]["name"], "Player 7");
    EXPECT_EQ(top["around"][10]["rank"], 15);
    EXPECT_EQ(board.Board("classic")["entries"].size(), 16u);

    // Near the top the window is cut, not shifted.
    json first = board.Board("classic?limit=1&around=" + players[0]->id);
    EXPECT_EQ(first["you"]["rank"], 1);
    EXPECT_EQ(first["around"].size(), 6u);
    // A player not on the board has no place.
    EXPECT_TRUE(board.Board("classic?around=" + std::string(32, 'b'))["you"].is_null());

    // A bad query on a known board is 400, with `limit` refused at 0 and at 101; a board name that
    // cannot exist, such as one for February 30, is 404.
    for (const char* bad : {"classic?limit=0", "classic?limit=101", "classic?limit=x", "classic?around=zz"})
        EXPECT_EQ(board.client().Get((std::string("/v1/boards/") + bad).c_str())->status, 400) << bad;
    for (const char* unknown : {"weekly", "daily-2027-02-30", "daily-"})
        EXPECT_EQ(board.client().Get((std::string("/v1/boards/") + unknown).c_str())->status, 404) << unknown;
}

TEST_P(BoardApi, ADisqualifiedRunIsKeptAndTheNextBestTakesItsPlace) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    std::string honest = ListedRun(alice, 60);
    std::string cheat = ListedRun(alice, 900);
    ASSERT_EQ(board.Board("classic")["entries"][0]["run"], cheat);
    // Done on the store directly while the board is running; the board has to show the change on
    // its next read, with no restart.
    ASSERT_TRUE(m_store->Disqualify(cheat, "found out"));
    json top = board.Board("classic");
    ASSERT_EQ(top["entries"].size(), 1u);
    EXPECT_EQ(top["entries"][0]["run"], honest);
    EXPECT_EQ(top["entries"][0]["score"], 60);
    auto kept = board.client().Get(("/v1/runs/" + cheat).c_str());
    EXPECT_EQ(kept->status, 200);
    EXPECT_EQ(kept->get_header_value("X-Tw-Disqualified"), "1");
    // False tells the caller that no run has this id.
    EXPECT_FALSE(m_store->Disqualify(std::string(32, '1'), "no such run"));
}

TEST_P(BoardApi, LimitsRequestsPerPlayerPerAddressAndBodySize) {
    RunningBoard& board = Start([](BoardConfig& c) {
        c.playerPerMinute = 3;
        c.addressPerMinute = 12;
        c.bodyLimit = 2048;
    });
    TestPlayer& alice = Player("Alice");  // 1 request from this address
    // The clock steps a second per ticket so that no request is a replay; the three steps stay
    // within the same minute and use up Alice's allowance.
    for (int i = 0; i < 3; ++i, board.now += 1) EXPECT_FALSE(board.Ticket(alice, "classic").empty());
    auto past = board.PostSigned(alice, "/v1/tickets", {{"mode", "classic"}});
    EXPECT_EQ(past->status, 429);
    EXPECT_EQ(past->get_header_value("Retry-After"), "60");

    std::string big(4096, 'A');
    // Alice is already past her allowance, yet the answer is 413: the size of the body is judged
    // before the player's limit.
    auto large = board.PostSigned(alice, "/v1/runs", {{"submission", NewSubmission()}, {"score", 1}, {"replay", big}});
    EXPECT_EQ(large->status, 413);
    EXPECT_TRUE(json::parse(large->body).contains("error"));

    // 7 so far (the board's first health check, the registration, five posts); the address runs out at 12.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(board.client().Get("/v1/health")->status, 200);
    // The thirteenth request of the minute. Health checks count towards the address like any other
    // request.
    EXPECT_EQ(board.client().Get("/v1/health")->status, 429);
    board.now += 60;  // a new minute
    EXPECT_EQ(board.client().Get("/v1/health")->status, 200);
    EXPECT_FALSE(board.Ticket(alice, "classic").empty());
}

// A verifier that hangs, dies or prints no usable result says nothing about the run, so the answer
// is 503 with Retry-After and neither counter moves. A 422 would wrongly mark the run as refused.
TEST_P(BoardApi, AVerifierThatFailsIsRetryNotAVerdict) {
    RunningBoard& board = Start();
    TestPlayer& alice = Player("Alice");
    for (const char* replay : {"sleep 30\n", "crash\n", "exit 0\nnonsense\n"}) {
        auto res = board.PostRun(alice, replay, 5);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 503) << replay;
        EXPECT_FALSE(res->get_header_value("Retry-After").empty());
    }
    EXPECT_EQ(Stats(), (json{{"accepted", 0}, {"refused", 0}, {"listed", 0}}));
}

// Outside the fixture because it stops its Redis server, and the fixture's one is shared with
// other tests.
TEST(BoardStore, AStoreThatIsGoneAnswers503) {
    if (!LocalRedis::Available()) GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
    TempFolder folder;
    auto redis = std::make_unique<LocalRedis>();
    auto store = MakeStore("redis", folder, redis.get());
    BoardConfig config;
    config.verifier.path = TW_TEST_VERIFIER;
    RunningBoard board(*store, config);
    // Shows the store working first, so the 503s below can be put down to the server's end.
    EXPECT_EQ(board.client().Get("/v1/boards/classic")->status, 200);
    redis.reset();
    for (const char* path : {"/v1/boards/classic", "/v1/health", "/v1/stats"}) {
        auto res = board.client().Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 503) << path;
        EXPECT_TRUE(json::parse(res->body).contains("error"));
    }
    std::string error;
    // Opening a store that cannot be reached fails at once with a message, instead of yielding a
    // store that fails later.
    EXPECT_FALSE(OpenStore("redis://127.0.0.1:" + std::to_string(FreePort()), error));
    EXPECT_FALSE(error.empty());
}

// The two strings are both the parameter and the suffix of the test names, so a new one may hold
// only letters, digits and underscores, and MakeStore has to know it.
INSTANTIATE_TEST_SUITE_P(Stores, BoardApi, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tw::board
