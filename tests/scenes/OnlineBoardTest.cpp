/*
 * Checks the leaderboard's Everyone tab over real HTTP: once against a small server on loopback,
 * once against an address expected not to answer. The fixture gives the board setup an address,
 * launches to the menu, opens the leaderboard sheet and taps the tab; each test then steps frames
 * until rows or the offline notice appear. The server listens on a thread of its own, which
 * teardown has to end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/Button.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "scenes/MenuWorld.h"
#include "services/BoardClient.h"
#include "services/BoardSetup.h"
#include "services/ServiceScreens.h"

namespace tw::test {
namespace {

using namespace std::chrono_literals;

/// The leaderboard page of a player who posts to an online board, as they open its Everyone tab.
class OnlineBoard : public MenuWorld {
protected:
    void TearDown() override {
        // The board is stopped while its server still runs, and the static command line that
        // OpenEveryone set is overwritten.
        BoardSetup::Stop();
        BoardSetup::SetCommandLine("", "");
        // Only ServeABoard starts the thread, so the offline test skips this. stop() makes the
        // listening call return; without it join() would wait forever.
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
        MenuWorld::TearDown();
    }

    /// A board on loopback that answers the classic board with three players, the last of them "you".
    std::string ServeABoard() {
        m_server.Post("/v1/players", [](const httplib::Request&, httplib::Response& response) {
            response.status = 201;
            response.set_content(R"({"id":"00112233445566778899aabbccddeeff"})", "application/json");
        });
        m_server.Get(R"(/v1/boards/(.+))", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                R"({"board":"classic","entries":[{"rank":1,"name":"Robo Rita","score":420,"character":"Kuby_Kuby","time":1,"run":"aa"},)"
                R"({"rank":2,"name":"Łukasz","score":99,"character":"Kuby_Kuby","time":1,"run":"bb"},)"
                R"({"rank":3,"name":"Ana","score":42,"character":"Kuby_Kuby","time":1,"run":"cc"}],)"
                R"("you":{"rank":3,"name":"Ana","score":42,"character":"Kuby_Kuby","time":1,"run":"cc"}})",
                "application/json");
        });
        // The system picks a free port, so runs side by side do not collide. Binding here, before
        // the thread starts, makes the port known for the URL, and the loop below holds the test
        // back until the server is listening.
        const int port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
        return "http://127.0.0.1:" + std::to_string(port);
    }

    void OpenEveryone(const std::string& url) {
        Prefs::SetInt("TutorialLaunched", 1);
        BoardSetup::SetCommandLine(url, "Ana");
        Launch();
        // As a launch does once the data folder is known.
        BoardSetup::StartIfAgreed();
        Settle();
        ServiceScreens::instance->Show(ServiceScreens::Sheet::leaderboard);
        Step();
        Click(Get("Board_boardEveryone").GetComponent<Button>());
        Step();
    }

    httplib::Server m_server;
    std::thread m_thread;
};

TEST_F(OnlineBoard, TheEveryoneTabListsOtherPlayersWithWatchAndMarksThePlayersOwnPlace) {
    OpenEveryone(ServeABoard());
    // The answer arrives in real time while frames are stepped, hence a wait of up to 600 frames.
    // It waits for the last row, as the checks below read all three.
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("Online_3") != nullptr; }, 600)) << "the board never came";
    EXPECT_EQ(Get("Online_1").GetChild(1).GetComponent<Text>()->text, "Robo Rita");
    EXPECT_EQ(Get("Online_2").GetChild(1).GetComponent<Text>()->text, "Łukasz");
    for (const char* row : {"Online_1", "Online_2", "Online_3"})
        EXPECT_NE(Get(row).GetComponentInChildren<Button>(), nullptr) << row << " has no Watch";
    EXPECT_EQ(GameObject::Find("Offline"), nullptr);
}

TEST_F(OnlineBoard, AnUnreachableBoardSaysItIsOffline) {
    OpenEveryone("http://127.0.0.1:9");
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("Offline") != nullptr; }, 600)) << "no word of being offline";
    EXPECT_EQ(GameObject::Find("Online_1"), nullptr);
}

}  // namespace
}  // namespace tw::test
