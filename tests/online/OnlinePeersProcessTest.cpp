// Two processes on loopback, each with its own user of the local online service: the first
// creates an online session and hosts it; the second's search lists that session with the host's
// name, the session's settings and a probe's figures, and its joining transport connects to the
// first's host transport with the session's connect record.
#include "support/TestPaths.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>

using namespace program_run;

TEST(OnlinePeersProcess, ASearchListsTheOtherProcesssSessionAndJoinsItsHost) {
    cTempFolder home;
    const std::string base = std::to_string(30000 + static_cast<int>(getpid() % 3000) * 8);
    const auto environment = [&](const char* role, const char* user) {
        return EnvironmentChanges{{"VARDECK_PEER_ROLE", role},
                                  {"VARDECK_ONLINE_USER", user},
                                  {"VARDECK_PORT_BASE", base.c_str()},
                                  {"VARDECK_BROADCAST_ADDRESS", "127.255.255.255"},
                                  {"VARDECK_HEADLESS", "1"}};
    };
    sRunResult host, search;
    std::thread hostRun(
        [&] { host = RunProgram(environment("host", "Ann"), home.Path(), false, VARDECK_ONLINE_PEER); });
    std::thread searchRun(
        [&] { search = RunProgram(environment("search", "Bob"), home.Path(), false, VARDECK_ONLINE_PEER); });
    hostRun.join();
    searchRun.join();
    EXPECT_EQ(host.status, 0) << host.errors;
    EXPECT_EQ(search.status, 0) << search.errors;
    EXPECT_NE(host.errors.find("online-peer: Ann signed in"), std::string::npos) << host.errors;
    EXPECT_NE(search.errors.find("online-peer: Bob signed in"), std::string::npos) << search.errors;
    // 6 + 0 - 1 - 0 public slots, the host in one of them.
    EXPECT_NE(search.errors.find("online-peer: found Ann players 1/5 ranks 2-12 map 3 settings 0 3 6 1 2 400 15 15 "
                                 "100 2 1 1 0 0 ping "),
              std::string::npos)
        << search.errors;
    EXPECT_NE(search.errors.find(" ms rate 8192000"), std::string::npos) << search.errors;
    EXPECT_NE(search.errors.find("online-peer: connected to the host"), std::string::npos) << search.errors;
    EXPECT_NE(host.errors.find("online-peer: a player joined the host transport"), std::string::npos) << host.errors;
}
