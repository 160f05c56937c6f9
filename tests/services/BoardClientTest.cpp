/*
 * Drives the board client against a small HTTP server on loopback and checks what reaches the
 * server and what stays on disk. A test queues a run, blocks in WaitIdle, then compares the
 * client's status with the lists the server's handlers filled. Those handlers run on other
 * threads, so the lists are read only once the client is idle. Clients built on the same folder
 * stand for successive launches, which is how kept keys and unsent runs are tested. The signer has
 * a test of its own, without a server.
 */
#include "services/BoardClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/Platform.h"

namespace tw {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

/// A board on loopback that speaks the board's protocol as far as the client needs: it checks each
/// signature against the registered key and remembers what it took, so tests read what arrived.
class FakeBoard {
public:
    FakeBoard() {
        m_server.Post("/v1/players", [this](const httplib::Request& request, httplib::Response& response) {
            Json body = Json::parse(request.body);
            std::lock_guard lock(m_mutex);
            m_key = body["key"];
            ++m_registrations;
            response.status = 201;
            response.set_content(Json{{"id", "00112233445566778899aabbccddeeff"}}.dump(), "application/json");
        });
        m_server.Post("/v1/runs", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            // The signed text is the time header, the method with its path, and the raw body, each
            // on a new line. The body goes in as received, because parsing and dumping it again
            // could change its bytes.
            const std::string message = request.get_header_value("X-Tw-Time") + "\nPOST /v1/runs\n" + request.body;
            if (!BoardSigner::Verify(m_key, message, request.get_header_value("X-Tw-Signature"))) {
                response.status = 401;
                response.set_content(R"({"error":"bad signature"})", "application/json");
                return;
            }
            Json body = Json::parse(request.body);
            // Recorded before `refuse` is looked at, so a refused run counts as an arrival too; a
            // run with a bad signature has already returned and does not.
            submissions.push_back(body["submission"]);
            replays.push_back(*BoardSigner::FromBase64(body["replay"].get<std::string>()));
            response.status = refuse ? 422 : 201;
            response.set_content(refuse ? R"({"error":"the replay does not reach its score"})"
                                        : Json{{"board", "classic"}, {"rank", 3}, {"listed", true}}.dump(),
                                 "application/json");
        });
        // Echoes the name caught by the pattern, so a request for classic is answered with board
        // "classic" and no entries. It touches no shared state and needs no lock.
        m_server.Get(R"(/v1/boards/(.+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(Json{{"board", request.matches[1]}, {"entries", Json::array()}}.dump(), "application/json");
        });
        // Binding here, before the thread starts, makes `port` known by the time the constructor
        // returns. The listening call blocks until stop(), hence the thread, and the wait below
        // keeps a first request from arriving too early.
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~FakeBoard() {
        // The order matters: join() would never return while the server still listens.
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int registrations() {
        std::lock_guard lock(m_mutex);
        return m_registrations;
    }

    int port = 0;
    std::atomic<bool> refuse = false;
    // The two lists grow together, so one index means the same run in both. Tests read them
    // without the mutex, after WaitIdle.
    std::vector<std::string> submissions;
    std::vector<std::string> replays;

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_key;
    int m_registrations = 0;
};

class BoardClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart; clearing the folder first removes
        // what an aborted run with the same id may have left.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tw-board-client-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    BoardClient::Config Config(const std::string& url) { return {url, "Ana Climber", m_folder.string()}; }
    std::filesystem::path m_folder;
};

TEST_F(BoardClientTest, RegistersOnceSignsAndPostsAQueuedRun) {
    FakeBoard board;
    {
        BoardClient client(Config(board.url()));
        // The explicit length carries the zero byte: 6 + 1 + 5 = 12. Without it the string would
        // end at "replay".
        client.Submit("classic", 142, std::string("replay\0bytes", 12));
        ASSERT_TRUE(client.WaitIdle(5s));
        EXPECT_EQ(client.status().queued, 0u);
        EXPECT_TRUE(client.status().online);
        EXPECT_NE(client.status().lastRun.find("\"rank\":3"), std::string::npos);
    }
    ASSERT_EQ(board.replays.size(), 1u);
    EXPECT_EQ(board.replays[0], std::string("replay\0bytes", 12));
    // The key file is the player's alone.
    const auto key = m_folder / BoardClient::kKeyFile;
    // Compared for equality, so a missing owner bit fails as surely as an extra one for the group
    // or others.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A second launch keeps its id and key: no second registration.
    BoardClient again(Config(board.url()));
    again.Submit("classic", 150, "more");
    ASSERT_TRUE(again.WaitIdle(5s));
    EXPECT_EQ(board.registrations(), 1);
    // The second run was checked against the key from the only registration, so its arrival shows
    // that the key was kept as well as the id.
    EXPECT_EQ(board.replays.size(), 2u);
}

TEST_F(BoardClientTest, AnOfflineRunWaitsOnDiskAndIsSentOnceWithItsSubmissionIdWhenTheBoardIsBack) {
    int freePort = 0;
    {
        FakeBoard probe;  // a port that was free a moment ago, with nothing listening now
        freePort = probe.port;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(freePort);
    {
        BoardClient client(Config(url));
        client.Submit("rush", 77, "rush replay");
        // Idle does not mean sent: the wait succeeds although the board is unreachable, and the
        // run still counts as queued.
        ASSERT_TRUE(client.WaitIdle(10s));
        EXPECT_FALSE(client.status().online);
        EXPECT_EQ(client.status().queued, 1u);
    }
    std::ifstream file(m_folder / BoardClient::kOutboxFile);
    const Json outbox = Json::parse(file);
    ASSERT_EQ(outbox["runs"].size(), 1u);
    const std::string submission = outbox["runs"][0]["submission"];
    EXPECT_EQ(submission.size(), 32u);

    FakeBoard board;
    // Nothing is submitted here; the run comes from the outbox in the shared folder, although the
    // address has changed.
    BoardClient client(Config(board.url()));
    ASSERT_TRUE(client.WaitIdle(5s));
    ASSERT_EQ(board.submissions.size(), 1u);
    EXPECT_EQ(board.submissions[0], submission);
    EXPECT_EQ(client.status().queued, 0u);
}

TEST_F(BoardClientTest, ARefusedRunIsDroppedNotRetried) {
    FakeBoard board;
    board.refuse = true;
    BoardClient client(Config(board.url()));
    client.Submit("classic", 9999, "forged");
    ASSERT_TRUE(client.WaitIdle(5s));
    EXPECT_EQ(client.status().queued, 0u);
    // Gives the client more work after the refusal, so a resend would have a chance to show up as
    // a second submission.
    client.Fetch("classic");
    ASSERT_TRUE(client.WaitIdle(5s));
    EXPECT_EQ(board.submissions.size(), 1u);
    ASSERT_TRUE(client.Board("classic").has_value());
    EXPECT_NE(client.Board("classic")->json.find("\"board\":\"classic\""), std::string::npos);
}

TEST(BoardSigner, SignaturesHoldOnlyForTheExactMessageAndKey) {
    auto signer = BoardSigner::FromSeed(std::string(32, '\x07'));
    auto other = BoardSigner::FromSeed(std::string(32, '\x08'));
    ASSERT_TRUE(signer && other);
    const std::string signature = signer->Sign("123\nPOST /v1/runs\n{}");
    EXPECT_TRUE(BoardSigner::Verify(signer->PublicKeyBase64(), "123\nPOST /v1/runs\n{}", signature));
    EXPECT_FALSE(BoardSigner::Verify(signer->PublicKeyBase64(), "124\nPOST /v1/runs\n{}", signature));
    EXPECT_FALSE(BoardSigner::Verify(other->PublicKeyBase64(), "123\nPOST /v1/runs\n{}", signature));
    EXPECT_FALSE(BoardSigner::Verify(signer->PublicKeyBase64(), "123\nPOST /v1/runs\n{}", "AAAA"));
    // Lengths 0, 1, 2 and 5 cover whole groups of three and both amounts of padding; the last also
    // holds a zero byte and a byte above 127.
    for (const std::string& bytes : {std::string(""), std::string("a"), std::string("ab"), std::string("abc\0\xff", 5)})
        EXPECT_EQ(BoardSigner::FromBase64(BoardSigner::Base64(bytes)), bytes);
    EXPECT_FALSE(BoardSigner::FromBase64("abc"));
}

}  // namespace
}  // namespace tw
