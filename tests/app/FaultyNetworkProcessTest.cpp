// Two instances of the program play the demo scene together ("host" and "join", as
// SessionProcessTest does) with a fault relay of the test between them: the client's play port
// ("connectport:") is the relay's, which passes on to the host's, and a clean relay on the port the
// client's search probes (the connect port + 3) passes the probes on to the host's discovery port.
// One pair runs through a relay without faults, one through the fault mix: a quarter of the
// datagrams dropped, a tenth of the rest sent twice, every copy held 0 to 1 s. At 45 s of game
// time the host destroys the submarine; the client leaves at 100 s, the host at 115 s: the words
// count world steps, which both programs share, so a busy machine drawing fewer frames meets the
// other at the same moments. Both runs must end by themselves, and at the ticks that both trace
// (every 200 world steps of 50 ms), the
// client must hold the same units as the host with the host's ids and sides, hit-point fractions
// within 0.01 (a client gets them as a byte) of one the host held from 3 s before to 1 s after (a
// byte is on its way a while, and the clocks agree within a delivery; the host logs each byte) and positions within 5 m
// for ships and 20 m for planes (10 m and 150 m through the fault mix): the client carries the host's last state on by
// its velocity, and a unit that stopped following the host is far off within a trace (a ship
// 60 m, a plane more than a kilometre). The host also presses Escape over the match, which opens
// its menu and closes it.
#include "support/FaultRelay.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace program_run;

namespace {

// One traced unit at one tick.
struct sTraced {
    int id = 0;
    float x = 0.0f;
    float z = 0.0f;
    int party = -1;
    float hp = -1.0f;
};

// A hit-point byte may reach the client this many world steps (of 50 ms) after the host sent it,
// and the client's tick may be this many behind the host's.
constexpr int kLateTicks = 60;
constexpr int kEarlyTicks = 20;

// tick -> unit name -> what the run traced.
using Traces = std::map<int, std::map<std::string, sTraced>>;

Traces TracesOf(const std::string& log) {
    Traces traces;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        int tick = 0;
        char name[128] = {};
        sTraced at;
        float y = 0.0f;
        if (std::sscanf(line.c_str(), "MNetEntity: tick %d %127s id %d at %f %f %f party %d hp %f", &tick, name, &at.id,
                        &at.x, &y, &at.z, &at.party, &at.hp) == 8)
            traces[tick][name] = at;
    }
    return traces;
}

// unit name -> (tick, byte) of each hit-point byte the host sent, in order.
using HitPointBytes = std::map<std::string, std::vector<std::pair<int, int>>>;

HitPointBytes HitPointBytesOf(const std::string& log) {
    HitPointBytes bytes;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        char name[128] = {};
        int byte = 0;
        int tick = 0;
        if (std::sscanf(line.c_str(), "MFragile: %127s hit-point byte %d at tick %d", name, &byte, &tick) == 3)
            bytes[name].emplace_back(tick, byte);
    }
    return bytes;
}

// Whether the client's hit-point fraction at its tick is one that the host's unit held from
// lateTicks before that tick to earlyTicks after it: a byte reaches the client on the reliable
// channel, which under the fault mix may take a second's hold and resends on top (the runs
// measured up to 1.8 s), and the client's clock follows the host's only within a delivery. The
// client applies a byte b as b / 255.
bool HeldAbout(const HitPointBytes& bytes, const std::string& name, int tick, int lateTicks, int earlyTicks,
               float clientHp) {
    const auto unit = bytes.find(name);
    if (unit == bytes.end()) return false;
    bool before = false;
    float atWindowStart = 1.0f;
    for (const auto& [sentAt, byte] : unit->second) {
        const float fraction = static_cast<float>(byte) / 255.0f;
        if (sentAt <= tick - lateTicks) {
            atWindowStart = fraction;
            before = true;
        } else if (sentAt <= tick + earlyTicks && std::fabs(fraction - clientHp) <= 0.01f) {
            return true;
        }
    }
    return before && std::fabs(atWindowStart - clientHp) <= 0.01f;
}

struct sFaultRuns {
    sRunPair pair;
};

// A pair of runs through a relay of the mix; base is the first of the sixteen ports it uses.
sFaultRuns RunThroughRelay(const sFaultMix& mix, int base) {
    // The host plays on base and answers searches on base + 3; the client plays on base + 1; the
    // relays listen on base + 8 (play) and base + 11 (discovery: the client probes its connect
    // port + 3).
    const int relayPort = base + 8;
    cFaultRelay discovery(static_cast<uint16_t>(relayPort + 3), static_cast<uint16_t>(base + 3), sFaultMix{}, 1, true);
    cFaultRelay play(static_cast<uint16_t>(relayPort), static_cast<uint16_t>(base), mix, 168);
    sFaultRuns runs;
    if (!discovery.IsOpen() || !play.IsOpen()) return runs;
    const std::string hostLine = "skipLogos skipTitle localport:" + std::to_string(base) +
                                 " host demo01.scn worldsteps 900 kill shadow worldsteps 2000 frames 300 quit";
    const std::string clientLine = "skipLogos skipTitle localport:" + std::to_string(base + 1) +
                                   " connectport:" + std::to_string(relayPort) + " join worldsteps 2000 quit";
    const auto environment = [](const std::string& line, const char* input) {
        return EnvironmentChanges{{"VARDECK_HEADLESS", "1"},      {"VARDECK_LOG", "1"},
                                  {"VARDECK_SOCKETS", "posix"},   {"VARDECK_BROADCAST_ADDRESS", "127.255.255.255"},
                                  {"VARDECK_PORT_BASE", nullptr}, {"VARDECK_CMDLINE", line.c_str()},
                                  {"VARDECK_INPUT_SCRIPT", input}};
    };
    const std::string data = VARDECK_SOURCE_PATH("/data");
    const std::string escape = VARDECK_SOURCE_PATH("/tests/data/input/match_escape.txt");
    std::thread hostRun([&] { runs.pair.host = RunProgram(environment(hostLine, escape.c_str()), data); });
    std::thread clientRun([&] { runs.pair.client = RunProgram(environment(clientLine, nullptr), data); });
    hostRun.join();
    clientRun.join();
    // The relay's figures go with the host's log, which a shared run keeps.
    const sFaultRelayCounts counts = play.Counts();
    runs.pair.host.errors += "FaultRelay: received " + std::to_string(counts.received) + " dropped " +
                             std::to_string(counts.dropped) + " duplicated " + std::to_string(counts.duplicated) +
                             " longest hold " + std::to_string(counts.longestHold.count()) + " ms\n";
    std::printf("%s", runs.pair.host.errors.substr(runs.pair.host.errors.rfind("FaultRelay: ")).c_str());
    return runs;
}

const sFaultRuns& CleanRuns() {
    static const sFaultRuns runs = [] {
        const int base = 30000 + static_cast<int>(getpid() % 1000) * 16;
        sFaultRuns made;
        made.pair = SharedRunPair("FaultyNetworkClean", [&] {
            sFaultRuns through = RunThroughRelay(sFaultMix{}, base);
            return through.pair;
        });
        return made;
    }();
    return runs;
}

const sFaultRuns& FaultRuns() {
    static const sFaultRuns runs = [] {
        const int base = 46000 + static_cast<int>(getpid() % 1000) * 16;
        sFaultRuns made;
        made.pair = SharedRunPair("FaultyNetworkFaults", [&] {
            const sFaultMix mix{0.25, 0.10, std::chrono::milliseconds(0), std::chrono::milliseconds(1000)};
            sFaultRuns through = RunThroughRelay(mix, base);
            return through.pair;
        });
        return made;
    }();
    return runs;
}

// The relay's figures that the run appended to the host's log: datagrams received and dropped.
bool RelayFigures(const std::string& log, long long& received, long long& dropped) {
    const size_t at = log.rfind("FaultRelay: received ");
    return at != std::string::npos &&
           std::sscanf(log.c_str() + at, "FaultRelay: received %lld dropped %lld", &received, &dropped) == 2;
}

void CheckAgreement(const sRunPair& pair, float shipTolerance, float planeTolerance) {
    const HitPointBytes sentBytes = HitPointBytesOf(pair.host.errors);
    const Traces host = TracesOf(pair.host.errors);
    const Traces client = TracesOf(pair.client.errors);
    ASSERT_FALSE(host.empty()) << pair.host.errors;
    ASSERT_FALSE(client.empty()) << pair.client.errors;
    // A squadron stands where its leader flies: its name is the part of its planes' names before
    // the '|', and it moves at a plane's speed.
    std::set<std::string> squadrons;
    for (const auto& [tick, units] : host)
        for (const auto& [name, at] : units)
            if (name.find('|') != std::string::npos) squadrons.insert(name.substr(0, name.find('|')));
    int compared = 0;
    for (const auto& [tick, units] : client) {
        const auto hostTick = host.find(tick);
        if (hostTick == host.end()) continue;
        ++compared;
        std::set<std::string> names;
        for (const auto& [name, at] : units)
            names.insert(name);
        std::set<std::string> hostNames;
        for (const auto& [name, at] : hostTick->second)
            hostNames.insert(name);
        EXPECT_EQ(names, hostNames) << "tick " << tick;
        for (const auto& [name, at] : units) {
            const auto expected = hostTick->second.find(name);
            if (expected == hostTick->second.end()) continue;
            const sTraced& h = expected->second;
            EXPECT_EQ(at.id, h.id) << name << " at tick " << tick;
            EXPECT_EQ(at.party, h.party) << name << " at tick " << tick;
            if (std::fabs(at.hp - h.hp) > 0.01f) {
                EXPECT_TRUE(HeldAbout(sentBytes, name, tick, kLateTicks, kEarlyTicks, at.hp))
                    << name << " at tick " << tick << ": client hp " << at.hp << ", host " << h.hp;
            }
            const bool plane = name.find('|') != std::string::npos || squadrons.count(name) != 0;
            EXPECT_LT(std::hypot(at.x - h.x, at.z - h.z), plane ? planeTolerance : shipTolerance)
                << name << " at tick " << tick << ": client " << at.x << " " << at.z << ", host " << h.x << " " << h.z;
        }
    }
    EXPECT_GT(compared, 3);
}

// Both programs ended by themselves and the client reached the match; the relay's figures from the
// host's log, false when they are not there.
bool BothEndedThroughTheRelay(const sRunPair& pair, long long& received, long long& dropped) {
    EXPECT_EQ(pair.host.status, 0) << pair.host.errors;
    EXPECT_EQ(pair.client.status, 0) << pair.client.errors;
    EXPECT_NE(pair.client.errors.find("GGame::state 13\n"), std::string::npos) << pair.client.errors;
    return RelayFigures(pair.host.errors, received, dropped);
}

TEST(FaultyNetworkProcessTest, WithoutFaultsBothEndByThemselvesAndAgree) {
    const sRunPair& pair = CleanRuns().pair;
    long long received = 0;
    long long dropped = 0;
    ASSERT_TRUE(BothEndedThroughTheRelay(pair, received, dropped));
    // The play went through the relay.
    EXPECT_GT(received, 1000);
    EXPECT_EQ(dropped, 0);
    CheckAgreement(pair, 5.0f, 20.0f);
}

// The host's Escape over the running match opens the session's in-game menu, and a second one
// closes it: the session's menus, which stay active under the match they started, do not count as
// open over it.
TEST(FaultyNetworkProcessTest, EscapeOverTheRunningMatchOpensAndClosesTheMatchMenu) {
    const std::string& log = CleanRuns().pair.host.errors;
    const size_t playing = log.find("GGame::state 13\n");
    ASSERT_NE(playing, std::string::npos) << log;
    const size_t opened = log.find("GGame: the match's menu opens\n", playing);
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_NE(log.find("GGame: the match's menu closes\n", opened), std::string::npos) << log;
}

// On a busy machine this once failed in three ways, all from one cause: a client whose frames were
// fast asked for the host's start every frame, each request a reliable datagram, and with the mix's
// second-long holds more waited unacknowledged than the transport keeps, which closed the link
// (the client's units then stood still, it saw no removal, and its run ended early). The scripts'
// frame counts had also let a fast client leave before the host's kill.
TEST(FaultyNetworkProcessTest, ThroughTheFaultMixBothEndByThemselvesAndAgree) {
    const sRunPair& pair = FaultRuns().pair;
    long long received = 0;
    long long dropped = 0;
    ASSERT_TRUE(BothEndedThroughTheRelay(pair, received, dropped));
    // The play went through the relay, which dropped about a quarter.
    EXPECT_GT(received, 1000);
    EXPECT_GT(dropped, received / 6);
    // The submarine the host destroyed is gone on the client too.
    EXPECT_NE(pair.client.errors.find("(shadow)\n"), std::string::npos) << pair.client.errors;
    // A state may come a second late and the next may be lost: the client carries a state on for
    // some 1.25 s, where a ship makes 7.5 m and a turning plane may be 150 m off its straight line.
    CheckAgreement(pair, 10.0f, 150.0f);
}

} // namespace
