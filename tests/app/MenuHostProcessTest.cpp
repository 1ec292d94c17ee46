// Two instances of the program over loopback sockets, both walking the real multiplayer screens:
// one hosts ("menuhost": the local-network entry, the create entry, a duel with the create page's
// defaults, the lobby), the other joins ("menujoin") and says one chat line in the lobby
// ("say:hello"), then chooses its unit and nose art in the libraries screen that its lobby opens
// ("unitchoice"). Both lobbies count the two occupied rows, the client's line reaches the host's
// lobby history under the client's name, the client's unit and nose art reach the host's record of
// it, the host starts once the client is ready, and both play a while and leave.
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
                                       " connectport:" + std::to_string(base) +
                                       " menujoin say:hello unitchoice frames 600 quit";
        return SharedRunPair("MenuHostProcessTest", [&] { return RunLoopbackPair(hostLine, clientLine); });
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

TEST(MenuHostProcessTest, TheClientsUnitAndNoseArtChosenOverItsLobbyReachTheHost) {
    const sRunResult& host = MenuHostRuns().host;
    const sRunResult& client = MenuHostRuns().client;

    // The lobby pushed the libraries screen and got it back after each choice.
    const size_t lobby = client.errors.find("GVMultiMenu: interface 20\n");
    ASSERT_NE(lobby, std::string::npos) << client.errors;
    const size_t library = client.errors.find("GVMultiMenu: interface 11\n", lobby);
    ASSERT_NE(library, std::string::npos) << client.errors;
    EXPECT_NE(client.errors.find("GVMultiMenu: interface 20\n", library), std::string::npos) << client.errors;

    // The demo's duel offers each side one class; the client took it and the host's record of the
    // client's slot holds it.
    std::smatch chosen;
    ASSERT_TRUE(std::regex_search(client.errors, chosen, std::regex("GGame: menujoin chose unit (\\d+)\n")))
        << client.errors;
    EXPECT_NE(chosen[1].str(), "-1");
    EXPECT_TRUE(std::regex_search(
        host.errors, std::regex("UNLOCK CLASS received: Player [1-7] unlock class " + chosen[1].str() + "\n")))
        << host.errors;

    // The nose art the client chose reached the host as its player information.
    std::smatch noseArt;
    ASSERT_TRUE(std::regex_search(client.errors, noseArt, std::regex("GGame: menujoin chose nose art (\\d+)/(\\d+)\n")))
        << client.errors;
    EXPECT_TRUE(std::regex_search(host.errors, std::regex("MMultiPlayer: player [1-7] nose art " + noseArt[1].str() +
                                                          "/" + noseArt[2].str() + "\n")))
        << host.errors;
    // Both before the match loaded.
    EXPECT_LT(client.errors.find("GGame: menujoin chose nose art"), client.errors.find("GGame::state 12\n"));
}

// The host's announcement reaches the joiner's browser with its six words after the settings: the
// host's id (the local-network player's, whose top byte is 5c), no required content in the demo,
// and the drop-rate counters of a new profile.
TEST(MenuHostProcessTest, TheJoinersBrowserListsTheHostWithItsIdContentAndDropRates) {
    const sRunResult& host = MenuHostRuns().host;
    const sRunResult& client = MenuHostRuns().client;
    std::smatch hostId;
    ASSERT_TRUE(std::regex_search(host.errors, hostId,
                                  std::regex("GIMultiMainMenu: local network, player id (5c[0-9a-f]{14})\n")))
        << host.errors;
    EXPECT_TRUE(
        std::regex_search(client.errors, std::regex("GIMultiSessionBrowser: row 0 [^\n]* host id " + hostId[1].str() +
                                                    " content 0000000000000000 drop rates 0 0\n")))
        << client.errors;
}

} // namespace
