// Two instances of the program play the demo scene together over loopback sockets: one hosts
// ("host demo01.scn"), the other joins ("join"), both without the lobby menus. Both build the
// scene's units from the scene file; the client's units then move by the host's states.
//
// Both run on the real clock: with fixed 50 ms frames ("fixfps") each instance would step once
// per frame at whatever pace its share of the machine gives it, and no clock scale can make two
// such runs agree. On the real clock the client's world follows the host's through the session's
// clock scale. The frame counts leave room for fast frames (the first trace comes at world step
// 200, ten seconds of play; a fast machine draws a headless frame in a few milliseconds, so the
// frames of both after the helm is taken must cover the thousand steps of the helm's trace) and the
// host plays half as many frames again as the client, so that the client leaves first. Once the
// match runs the host's player takes the landing ship ("select lander") and the client's the
// north-west destroyer ("select ai_destroyer"): the escort whose helm the client takes is steered by
// nobody else, and no player's hand holds the raider back from its fight. Midway the host destroys the submarine ("kill
// shadow"), and the client learns of it from the host. Early on the client's player takes the escort's helm ("helm
// escort 1 0.5", given twice in case the first comes before the match has started there) and steers it through the
// host.
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace program_run;

namespace {

// The position of line in text at or after from; npos when absent.
size_t Find(const std::string& text, const std::string& line, size_t from = 0) {
    return text.find(line, from);
}

// The number that the first line beginning with prefix logs right after it; false without one.
// at, when given, is where that line begins.
bool LoggedNumber(const std::string& log, const std::string& prefix, int& number, size_t* at = nullptr) {
    const size_t found = Find(log, prefix);
    if (found == std::string::npos) return false;
    if (at) *at = found;
    return std::sscanf(log.c_str() + found + prefix.size(), "%d", &number) == 1;
}

using sRuns = sRunPair;

// One host and one client run, shared by the tests of this file.
const sRuns& SessionRuns() {
    static const sRuns runs = [] {
        // Own ports for this run: play on base and base + 1, the host's discovery on base + 3.
        const int base = 20000 + static_cast<int>(getpid() % 4000) * 8;
        const std::string hostLine =
            "skipLogos skipTitle localport:" + std::to_string(base) +
            " host demo01.scn worldsteps 1 select lander frames 2500 kill shadow frames 8500 quit";
        const std::string clientLine = "skipLogos skipTitle localport:" + std::to_string(base + 1) +
                                       " connectport:" + std::to_string(base) +
                                       " join worldsteps 1 select ai_destroyer frames 1000 helm escort 1 0.5 frames "
                                       "500 helm escort 1 0.5 frames 6000 quit";
        return SharedRunPair("SessionProcessTest", [&] { return RunLoopbackPair(hostLine, clientLine); });
    }();
    return runs;
}

// Where a vehicle was at a traced tick.
struct sTracedPosition {
    int id = 0;
    float x = 0.0f;
    float z = 0.0f;
};

// The position lines of a run's log, by tick and name; a second line of one name at one tick
// counts in duplicates.
std::map<std::pair<int, std::string>, sTracedPosition> TracedPositions(const std::string& log, int& duplicates) {
    std::map<std::pair<int, std::string>, sTracedPosition> positions;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        int tick = 0;
        char name[128] = {};
        sTracedPosition at;
        float y = 0.0f;
        if (std::sscanf(line.c_str(), "MNetEntity: tick %d %127s id %d at %f %f %f", &tick, name, &at.id, &at.x, &y,
                        &at.z) != 6)
            continue;
        if (!positions.emplace(std::make_pair(tick, std::string(name)), at).second) ++duplicates;
    }
    return positions;
}

} // namespace

TEST(SessionProcessTest, AHostAndAJoiningClientLoadAndStartTheSceneTogether) {
    const sRunResult& host = SessionRuns().host;
    const sRunResult& client = SessionRuns().client;
    EXPECT_EQ(host.status, 0) << host.errors;
    EXPECT_EQ(client.status, 0) << client.errors;
    EXPECT_NE(Find(host.errors, "Sending PIMPS to new client 1:"), std::string::npos) << host.errors;
    EXPECT_NE(Find(client.errors, "__ONLINE__ Receive Session Nonce"), std::string::npos) << client.errors;
    for (const sRunResult* run : {&host, &client}) {
        const size_t loaded = Find(run->errors, "GGame::state 12\n");
        ASSERT_NE(loaded, std::string::npos) << run->errors;
        EXPECT_NE(Find(run->errors, "GGame::state 13\n", loaded), std::string::npos) << run->errors;
    }
    EXPECT_NE(Find(client.errors, "--- sent MQuitMsg"), std::string::npos) << client.errors;
}

// How far a client's unit may be from the host's at one traced tick: the host's latest state,
// carried forward by its velocity, lags the host by the time since that state. Ships and the road
// convoy make 0.3 m a tick, planes 6 m; a unit that does not follow the host is tens of metres off
// within 200 ticks.
constexpr float kShipTolerance = 5.0f;
constexpr float kPlaneTolerance = 20.0f;

TEST(SessionProcessTest, TheClientBuildsTheScenesUnitsOnceWithTheHostsIds) {
    const sRunResult& host = SessionRuns().host;
    const sRunResult& client = SessionRuns().client;
    int hostDuplicates = 0;
    int clientDuplicates = 0;
    const auto hostAt = TracedPositions(host.errors, hostDuplicates);
    const auto clientAt = TracedPositions(client.errors, clientDuplicates);
    // One unit of each name: the client built the scene file's units once and nothing again from
    // the host's messages.
    EXPECT_EQ(hostDuplicates, 0);
    EXPECT_EQ(clientDuplicates, 0) << client.errors;
    EXPECT_EQ(Find(client.errors, "Duplicated Create"), std::string::npos);
    std::set<std::string> compared;
    for (const auto& [key, at] : clientAt) {
        const auto hostSide = hostAt.find(key);
        if (hostSide == hostAt.end()) continue;
        compared.insert(key.second);
        EXPECT_EQ(at.id, hostSide->second.id) << key.second << " at tick " << key.first;
    }
    for (const char* name : {"escort", "shadow", "fighters|.-1", "fighters|.-2", "fighters|.-3", "road_convoy-I"})
        EXPECT_TRUE(compared.count(name)) << name << "\n" << client.errors;
    // What the host makes during the match reaches the client by its creation message: the
    // scene's table-sync entity.
    EXPECT_NE(Find(client.errors, "MNetEntity: created "), std::string::npos) << client.errors;
}

TEST(SessionProcessTest, TheClientsUnitsFollowTheHost) {
    const sRunResult& host = SessionRuns().host;
    const sRunResult& client = SessionRuns().client;
    int duplicates = 0;
    const auto hostAt = TracedPositions(host.errors, duplicates);
    const auto clientAt = TracedPositions(client.errors, duplicates);
    // A squadron stands where its leader flies: its name is the part of its planes' names before
    // the '|', and it moves at a plane's speed.
    std::set<std::string> squadrons;
    for (const auto& entry : hostAt) {
        const size_t bar = entry.first.second.find('|');
        if (bar != std::string::npos) squadrons.insert(entry.first.second.substr(0, bar));
    }
    size_t compared = 0;
    bool convoyCompared = false;
    for (const auto& [key, at] : clientAt) {
        const auto hostSide = hostAt.find(key);
        if (hostSide == hostAt.end()) continue;
        convoyCompared = convoyCompared || key.second.rfind("road_convoy-", 0) == 0;
        // The road convoy's vehicles are placed by each machine's own convoy, which steps in
        // lockstep with the host's: at one tick both stand at one place.
        ++compared;
        const sTracedPosition& expected = hostSide->second;
        const bool plane = key.second.find('|') != std::string::npos || squadrons.count(key.second) != 0;
        EXPECT_LT(std::hypot(at.x - expected.x, at.z - expected.z), plane ? kPlaneTolerance : kShipTolerance)
            << key.second << " at tick " << key.first << ": client " << at.x << " " << at.z << ", host " << expected.x
            << " " << expected.z;
    }
    EXPECT_GT(compared, 0u) << client.errors;
    EXPECT_TRUE(convoyCompared) << client.errors;
}

// The host destroys the submarine midway; the client removes its copy by the host's message, and
// from then on neither traces it while both still trace the escort.
TEST(SessionProcessTest, TheHostsKillOfTheSubmarineRemovesItOnTheClientToo) {
    const sRunResult& host = SessionRuns().host;
    const sRunResult& client = SessionRuns().client;
    int id = 0;
    ASSERT_TRUE(LoggedNumber(host.errors, "GGame: kill shadow id ", id)) << host.errors;
    EXPECT_NE(Find(client.errors, "(shadow)\n"), std::string::npos) << client.errors;
    int duplicates = 0;
    for (const sRunResult* run : {&host, &client}) {
        int lastShadow = -1;
        int lastEscort = -1;
        for (const auto& [key, at] : TracedPositions(run->errors, duplicates)) {
            if (key.second == "shadow") {
                EXPECT_EQ(at.id, id);
                lastShadow = std::max(lastShadow, key.first);
            }
            if (key.second == "escort") lastEscort = std::max(lastEscort, key.first);
        }
        EXPECT_GT(lastShadow, 0) << run->errors;
        EXPECT_GT(lastEscort, lastShadow) << "the submarine is gone before the end";
    }
}

// The client's player takes the escort's helm: its claim names the player it plays, the position
// it sits on (4, the first of the second side, where the host seated it; its session slot is 1),
// so the host accepts the claim and then obeys the helm orders from that player. The escort, held
// by a stop order until then, gets under way and turns one way all along, as a constant rudder
// makes it; the client's copy follows the host's (the test above).
TEST(SessionProcessTest, TheClientTakesTheEscortsHelmAndTheHostSteersTheShipByIt) {
    const sRunResult& host = SessionRuns().host;
    const sRunResult& client = SessionRuns().client;
    int id = 0;
    ASSERT_TRUE(LoggedNumber(client.errors, "GGame: helm escort id ", id)) << client.errors;
    EXPECT_EQ(Find(host.errors, "MNetEntity: MT_ROLEOWNER for " + std::to_string(id) + " refused"), std::string::npos)
        << host.errors;
    int player = -1;
    size_t accepted = 0;
    ASSERT_TRUE(LoggedNumber(host.errors, "MShip escort: helm 1.00 0.50 from player ", player, &accepted))
        << host.errors;
    EXPECT_EQ(player, 4);

    // The host's escort from the last trace before the helm was taken on.
    int duplicates = 0;
    const auto before = TracedPositions(host.errors.substr(0, accepted), duplicates);
    const auto all = TracedPositions(host.errors, duplicates);
    int from = 0;
    for (const auto& [key, at] : before)
        if (key.second == "escort") from = std::max(from, key.first);
    std::vector<sTracedPosition> path;
    for (const auto& [key, at] : all)
        if (key.second == "escort" && key.first >= from && key.first <= from + 1200) path.push_back(at);
    ASSERT_GE(path.size(), 6u) << host.errors;
    float farthest = 0.0f;
    for (const sTracedPosition& at : path)
        farthest = std::max(farthest, std::hypot(at.x - path.front().x, at.z - path.front().z));
    EXPECT_GT(farthest, 150.0f) << "under way by the helm";
    // The course of each leg of more than 20 m: each turns the same way as the one before.
    std::vector<float> courses;
    for (size_t i = 1; i < path.size(); ++i) {
        const float dx = path[i].x - path[i - 1].x;
        const float dz = path[i].z - path[i - 1].z;
        if (std::hypot(dx, dz) > 20.0f) courses.push_back(std::atan2(dx, dz));
    }
    ASSERT_GE(courses.size(), 3u);
    float turned = 0.0f;
    for (size_t i = 1; i < courses.size(); ++i) {
        // Brought into -pi..pi.
        const float turn = std::remainder(courses[i] - courses[i - 1], 6.2831853f);
        if (i > 1) {
            EXPECT_GT(turn * turned, 0.0f) << "leg " << i << " turns the other way";
        }
        turned += turn;
    }
    EXPECT_GT(std::fabs(turned), 0.35f) << "a constant rudder of 0.5 turns the ship by more than 20 degrees";
}
