// Two instances of the program over loopback sockets: one hosts the demo scene without the lobby
// menus ("host demo01.scn"), the other joins through the real multiplayer screens ("menujoin"): the
// main menu's local-network entry, a custom match of any game mode, the session browser's first
// row. Its browser lists the one session, its view reaches the lobby, its player gets ready there
// and the host starts the match; both play a while and leave.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using namespace program_run;

namespace {

using sRuns = sRunPair;

const sRuns& MenuJoinRuns() {
    static const sRuns runs = [] {
        // Ports of this run: play on base and base + 1, the host's discovery on base + 3.
        const int base = 36000 + static_cast<int>(getpid() % 3000) * 8;
        const std::string hostLine =
            "fixfps skipLogos skipTitle localport:" + std::to_string(base) + " host demo01.scn frames 900 quit";
        const std::string clientLine = "fixfps skipLogos skipTitle localport:" + std::to_string(base + 1) +
                                       " connectport:" + std::to_string(base) + " menujoin frames 600 quit";
        return RunLoopbackPair(hostLine, clientLine);
    }();
    return runs;
}

TEST(MenuJoinProcessTest, TheJoiningSideWalksTheMenusIntoTheLobbyAndBothPlayTheMatch) {
    const sRunResult& host = MenuJoinRuns().host;
    const sRunResult& client = MenuJoinRuns().client;
    EXPECT_EQ(host.status, 0) << host.errors;
    EXPECT_EQ(client.status, 0) << client.errors;
    const std::string& log = client.errors;
    const size_t browser = log.find("GVMultiMenu: interface 26\n");
    ASSERT_NE(browser, std::string::npos) << log;
    // The mode selector came first, the lobby after the one listed session.
    const size_t selector = log.find("GVMultiMenu: interface 16\n");
    EXPECT_LT(selector, browser) << log;
    const size_t listed = log.find("GIMultiSessionBrowser: 1 session listed\n", browser);
    ASSERT_NE(listed, std::string::npos) << log;
    const size_t lobby = log.find("GVMultiMenu: interface 20\n", listed);
    ASSERT_NE(lobby, std::string::npos) << log;
    EXPECT_NE(log.find("GGame: menujoin ready in the lobby", lobby), std::string::npos) << log;
    // The host started the match for both.
    for (const sRunResult* run : {&host, &client}) {
        const size_t loaded = run->errors.find("GGame::state 12\n");
        ASSERT_NE(loaded, std::string::npos) << run->errors;
        EXPECT_NE(run->errors.find("GGame::state 13\n", loaded), std::string::npos) << run->errors;
    }
}

} // namespace
