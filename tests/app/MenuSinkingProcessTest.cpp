// Two instances of the program play a duel of the demo island over loopback sockets, driven by
// scripted keys (tests/data/input/sinking_host.txt and sinking_client.txt; no "host" or "join"):
// the host creates the match in the menus, the client's browser finds it by the port bases alone
// (the host on base, the client on base + 4, no "connectport"), both ready, the host starts, and
// the match ends when the client's side has lost its last ship: the raider, sunk by the host's
// units (its escort, the island's fort or its bombers, whichever lands the last hit). About 30 s
// for the pair on an idle machine.
// The client's side also holds the strategic AI's destroyer 7 km out in the north-west, which the
// duel's fight never reaches; the host's automation takes it away at the match's first step, so
// that the raider is the ship whose loss ends the duel. The lobby's time limit of one minute bounds
// a match whose sinking never came (it would end with the time limit's reason, and fail).
// Each run is ended once its debriefing shows the result.
#include "support/MenuMatchSide.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>

using namespace program_run;

namespace menu_sinking {

const sRunPair& SinkingRuns() {
    static const sRunPair runs = [] {
        // Apart from the ranges of the other two-program tests (52000 + 8k for the lobby's).
        const int base = 44000 + static_cast<int>(getpid() % 1000) * 8;
        const std::string hostBase = std::to_string(base);
        const std::string clientBase = std::to_string(base + 4);
        return SharedRunPair("MenuSinkingProcessTest", [&] {
            sRunPair made;
            std::atomic<bool> hosting{false};
            std::thread hostRun([&] {
                made.host =
                    RunMenuMatchSide("fixfps skipLogos skipTitle worldsteps 1 kill ai_destroyer frames 40000 quit",
                                     "sinking_host.txt", hostBase.c_str(), [&](const std::string& log) {
                                         if (log.find("GVMultiMenu: interface 20\n") != std::string::npos)
                                             hosting = true;
                                     });
                hosting = true;
            });
            std::thread clientRun([&] {
                // The client looks for the match once the host's lobby is up, as a second player does.
                while (!hosting)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                made.client = RunMenuMatchSide("fixfps skipLogos skipTitle frames 40000 quit", "sinking_client.txt",
                                               clientBase.c_str());
            });
            hostRun.join();
            clientRun.join();
            return made;
        });
    }();
    return runs;
}

// The unit of the first ship's bridge view (interface 37) a run showed.
std::string FirstShipView(const std::string& log) {
    const std::string line = "GVInGame::interface 37 ";
    const size_t at = log.find(line);
    if (at == std::string::npos) return {};
    const size_t from = at + line.size();
    return log.substr(from, log.find('\n', at) - from);
}

TEST(MenuSinkingProcessTest, TheBrowserFindsTheHostByPortBasesAndBothStartInTheLobbysDestroyers) {
    const sRunResult& host = SinkingRuns().host;
    const sRunResult& client = SinkingRuns().client;
    EXPECT_EQ(host.status, 0) << host.errors;
    EXPECT_EQ(client.status, 0) << client.errors;
    EXPECT_NE(client.errors.find("GIMultiSessionBrowser: 1 session listed\n"), std::string::npos) << client.errors;
    // The duel's unit type stays the create page's first, the destroyer, which the lobby names: each
    // player's first unit in play, whose bridge he stands on, is his side's destroyer (the host's
    // side lists the landing ship second, the client's the north-west destroyer).
    EXPECT_EQ(FirstShipView(host.errors), "escort") << host.errors;
    EXPECT_EQ(FirstShipView(client.errors), "raider") << client.errors;
}

TEST(MenuSinkingProcessTest, TheHostsShipSinksTheClientsLastAndBothShowTheSurrender) {
    const sRunResult& host = SinkingRuns().host;
    const sRunResult& client = SinkingRuns().client;
    // The raider went down under the host's fire (the kill credited to a unit of party 0), after the
    // north-west destroyer had been taken away and before either side's result.
    const size_t away = host.errors.find("GGame: kill ai_destroyer id ");
    const size_t sunk = host.errors.find("event kill raider ");
    const size_t hostResult = host.errors.find(kMatchResultLine);
    ASSERT_NE(away, std::string::npos) << host.errors;
    ASSERT_NE(sunk, std::string::npos) << host.errors;
    ASSERT_NE(hostResult, std::string::npos) << host.errors;
    EXPECT_LT(away, sunk);
    EXPECT_LT(sunk, hostResult);
    // The killer is a unit of the host's side, party 0, as the host's unit lines name it.
    const std::string killer = host.errors.substr(sunk + 18, host.errors.find(' ', sunk + 18) - sunk - 18);
    // A plane of a squadron is named like "strike|.-1".
    const std::string name = std::regex_replace(killer, std::regex("[|.\\-]"), "\\$&");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(
        host.errors, line, std::regex("MNetEntity: tick [0-9]+ " + name + " id [0-9]+ at [^\\n]* party ([0-9]+) ")))
        << killer;
    EXPECT_EQ(line[1].str(), "0") << killer;
    // The client's side gave up with its last ship: the host's side wins by the surrender on both.
    EXPECT_EQ(MatchResultOf(host.errors), "FE.scoring_USN_wins, mp.end_surrender") << host.errors;
    EXPECT_EQ(MatchResultOf(client.errors), "FE.scoring_USN_wins, mp.end_surrender") << client.errors;
    for (const sRunResult* run : {&host, &client}) {
        const size_t played = run->errors.find("GGame::state 13\n");
        ASSERT_NE(played, std::string::npos) << run->errors;
        EXPECT_NE(run->errors.find("GGame::state 16\n", played), std::string::npos) << run->errors;
    }
}

} // namespace menu_sinking
