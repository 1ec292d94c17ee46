// Two instances of the program over loopback sockets, both walking the real multiplayer screens:
// one hosts ("menuhost": the local-network entry, the create entry, a duel with the create page's
// defaults, the lobby), the other joins ("menujoin") and says one chat line in the lobby
// ("say:hello"). Both lobbies count the two occupied rows, the client's line reaches the host's
// lobby history under the client's name, the host starts once the client is ready, and both play
// a while and leave.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <string>

using namespace program_run;

namespace {

using sRuns = sRunPair;

const sRuns& MenuHostRuns() {
    static const sRuns runs = [] {
        // Ports of this run: play on base and base + 1, the host's discovery on base + 3. Apart
        // from the ranges of the other process tests, so that they may run at once.
        const int base = 12000 + static_cast<int>(getpid() % 1000) * 8;
        const std::string hostLine =
            "fixfps skipLogos skipTitle localport:" + std::to_string(base) + " menuhost frames 900 quit";
        const std::string clientLine = "fixfps skipLogos skipTitle localport:" + std::to_string(base + 1) +
                                       " connectport:" + std::to_string(base) + " menujoin say:hello frames 600 quit";
        return RunLoopbackPair(hostLine, clientLine);
    }();
    return runs;
}

TEST(MenuHostProcessTest, BothWalkTheMenusChatInTheLobbyAndPlayTheMatch) {
    const sRunResult& host = MenuHostRuns().host;
    const sRunResult& client = MenuHostRuns().client;
    EXPECT_EQ(host.status, 0) << host.errors;
    EXPECT_EQ(client.status, 0) << client.errors;

    // The host went through the mode selector into its lobby.
    const size_t selector = host.errors.find("GVMultiMenu: interface 16\n");
    ASSERT_NE(selector, std::string::npos) << host.errors;
    const size_t hostLobby = host.errors.find("GVMultiMenu: interface 20\n", selector);
    ASSERT_NE(hostLobby, std::string::npos) << host.errors;

    // Both lobbies show the two players.
    for (const sRunResult* run : {&host, &client})
        EXPECT_NE(run->errors.find("GIMultiGameLobby: 2 rows occupied\n"), std::string::npos) << run->errors;

    // The client's line reached the host's lobby history, under a name, before the match loaded.
    std::smatch said;
    ASSERT_TRUE(std::regex_search(host.errors, said, std::regex("GIMultiChatPC: ([^\n:]+): hello\n"))) << host.errors;
    EXPECT_FALSE(said[1].str().empty());
    const size_t hostLoad = host.errors.find("GGame::state 12\n");
    ASSERT_NE(hostLoad, std::string::npos) << host.errors;
    EXPECT_LT(static_cast<size_t>(said.position(0)), hostLoad) << host.errors;

    // The host started the match for both.
    for (const sRunResult* run : {&host, &client}) {
        const size_t loaded = run->errors.find("GGame::state 12\n");
        ASSERT_NE(loaded, std::string::npos) << run->errors;
        EXPECT_NE(run->errors.find("GGame::state 13\n", loaded), std::string::npos) << run->errors;
    }
}

} // namespace
