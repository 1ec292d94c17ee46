// Two instances of the program play a duel of the demo island over loopback sockets, driven by
// scripted keys alone (tests/data/input/lobby_host.txt and lobby_client.txt; no automation words):
// the host creates the match in the menus and sets the lobby's time limit to one minute, the
// client finds it in its session browser and joins, both ready with the lobby's key, the host
// starts, the match runs to its time limit, and both show the same result in the debriefing. Both
// players talk all along, each with a tone of its own pitch.
// The client starts once the host's lobby is up; each run is ended once its debriefing shows the
// result.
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

namespace {

// Each side talks with a generated tone in place of a microphone, of its own pitch (Hz) and a peak
// of 8000 (of 32767): its RMS is 8000 / sqrt(2) = 5657, 20 log10(5657 / 32768) = -15.3 dB of full
// scale. A headless run has no sound device: it measures each second it hears and logs it.
constexpr const char* kHostTone = "440";
constexpr const char* kClientTone = "1000";
constexpr double kToneLevelDb = -15.3;

const sRunPair& LobbyRuns() {
    static const sRunPair runs = [] {
        // Play on base and base + 1, the host's discovery on base + 3: apart from the ranges of the
        // other two-program tests.
        const int base = 52000 + static_cast<int>(getpid() % 1000) * 8;
        const std::string host = "fixfps skipLogos skipTitle localport:" + std::to_string(base) + " frames 40000 quit";
        const std::string client = "fixfps skipLogos skipTitle localport:" + std::to_string(base + 1) +
                                   " connectport:" + std::to_string(base) + " frames 40000 quit";
        return SharedRunPair("MenuLobbyProcessTest", [&] {
            sRunPair made;
            // The client opens its browser once the host's match exists, as a second player
            // looks for a match that the first has made (a browser that found nothing searches
            // again on its refresh key only).
            std::atomic<bool> hosting{false};
            std::thread hostRun([&] {
                made.host = RunMenuMatchSide(
                    host, "lobby_host.txt", nullptr,
                    [&](const std::string& log) {
                        if (log.find("GVMultiMenu: interface 20\n") != std::string::npos) hosting = true;
                    },
                    kHostTone);
                hosting = true;
            });
            std::thread clientRun([&] {
                while (!hosting)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                made.client = RunMenuMatchSide(client, "lobby_client.txt", nullptr, {}, kClientTone);
            });
            hostRun.join();
            clientRun.join();
            return made;
        });
    }();
    return runs;
}

TEST(MenuLobbyProcessTest, BothReadyByTheLobbyKeyAndTheHostStartsOnceTheClientIsReady) {
    const sRunResult& host = LobbyRuns().host;
    const sRunResult& client = LobbyRuns().client;
    EXPECT_EQ(host.status, 0) << host.errors;
    EXPECT_EQ(client.status, 0) << client.errors;
    // The client found the session by its browser, and both lobbies hold the two players.
    EXPECT_NE(client.errors.find("GIMultiSessionBrowser: 1 session listed\n"), std::string::npos) << client.errors;
    for (const sRunResult* run : {&host, &client})
        EXPECT_NE(run->errors.find("GIMultiGameLobby: 2 rows occupied\n"), std::string::npos) << run->errors;
    // The host readied first, then the client; only then did the host's key start the match.
    const size_t hostReady = host.errors.find("MMultiPlayer: player 0 ready\n");
    const size_t clientReady = host.errors.find("MMultiPlayer: player 1 ready\n");
    const size_t start = host.errors.find("GIMultiGameLobby: start\n");
    ASSERT_NE(hostReady, std::string::npos) << host.errors;
    ASSERT_NE(clientReady, std::string::npos) << host.errors;
    ASSERT_NE(start, std::string::npos) << host.errors;
    EXPECT_LT(hostReady, start);
    EXPECT_LT(clientReady, start);
    for (const sRunResult* run : {&host, &client})
        EXPECT_NE(run->errors.find("GGame::state 13\n"), std::string::npos) << run->errors;
}

// Seconds of a talker's voice that a run heard, each at the talker's pitch and level; the talker
// is a local-network player, whose id carries its tag in the top byte. The first second a side
// hears starts the decoder from nothing: its pitch is checked, its level not (once seen 10 dB above
// the tone's, every later second within a decibel).
int HeardSeconds(const std::string& log, double pitch) {
    const std::regex heard("Voice: heard talker 0x([0-9a-f]{16}) (-?[0-9]+) Hz (-?[0-9]+) dB");
    int seconds = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), heard); it != std::sregex_iterator(); ++it) {
        EXPECT_EQ((*it)[1].str().substr(0, 2), "5c") << it->str();
        EXPECT_NEAR(std::stod((*it)[2].str()), pitch, pitch * 0.02) << it->str();
        if (seconds++ > 0) {
            EXPECT_NEAR(std::stod((*it)[3].str()), kToneLevelDb, 3.0) << it->str();
        }
    }
    return seconds;
}

// Both players talk: each one's voice crosses the local network's session in the lobby, coded and
// decoded, and the other hears it at its pitch and level. In the match voice reaches the talker's
// own side only, and the duel's two players are on opposite sides: what is heard is the lobby's
// few seconds with both in it.
TEST(MenuLobbyProcessTest, EachSideHearsTheOthersVoiceInTheLobbyAtItsPitchAndLevel) {
    EXPECT_GE(HeardSeconds(LobbyRuns().client.errors, std::stod(kHostTone)), 2) << LobbyRuns().client.errors;
    EXPECT_GE(HeardSeconds(LobbyRuns().host.errors, std::stod(kClientTone)), 2) << LobbyRuns().host.errors;
}

TEST(MenuLobbyProcessTest, TheMatchEndsAtTheOneMinuteLimitWithTheSameResultOnBoth) {
    const sRunResult& host = LobbyRuns().host;
    const sRunResult& client = LobbyRuns().client;
    const std::string hostResult = MatchResultOf(host.errors);
    const std::string clientResult = MatchResultOf(client.errors);
    ASSERT_FALSE(hostResult.empty()) << host.errors;
    ASSERT_FALSE(clientResult.empty()) << client.errors;
    // The time limit ended it, and both show the same winning side and reason.
    EXPECT_TRUE(std::regex_match(hostResult, std::regex("FE\\.scoring_(USN|IJN)_wins, mp\\.end_timelimit")))
        << hostResult;
    EXPECT_EQ(clientResult, hostResult);
    // Both ended the scene and went on to the front end's debriefing.
    for (const sRunResult* run : {&host, &client}) {
        const size_t played = run->errors.find("GGame::state 13\n");
        ASSERT_NE(played, std::string::npos) << run->errors;
        EXPECT_NE(run->errors.find("GGame::state 16\n", played), std::string::npos) << run->errors;
    }
}

} // namespace
