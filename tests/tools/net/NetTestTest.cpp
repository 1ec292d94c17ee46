// The nettest tool as a user runs it: one process with a host and two clients through 20 % loss,
// and a host and a client in two processes over real loopback sockets.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct sRun {
    FILE* pipe = nullptr;
    std::vector<std::string> lines;
    int status = -1;
};

FILE* Start(const std::string& arguments) {
    return ::popen((std::string(VARDECK_NETTEST) + " " + arguments + " 2>&1").c_str(), "r");
}

void Finish(FILE* pipe, sRun& run) {
    char line[256];
    while (std::fgets(line, sizeof(line), pipe))
        run.lines.emplace_back(line);
    run.status = ::pclose(pipe);
}

} // namespace

TEST(NetTest, PairFindsAdmitsRefusesAndCarriesTheReliableChannelThroughLoss) {
    sRun run;
    FILE* pipe = Start("pair 20");
    ASSERT_NE(pipe, nullptr);
    Finish(pipe, run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"nettest: discovered 1 game\n", "nettest: connected\n",
                                                   "nettest: refused kind 3\n",
                                                   "nettest: channel 1 1000/1000 in order, loss 20%\n"}));
}

TEST(NetTest, HostAndJoinInTwoProcesses) {
    // A port of this test process's own, so that parallel runs do not meet.
    const std::string port = std::to_string(30000 + (::getpid() % 3000) * 10);
    FILE* host = Start("host " + port);
    ASSERT_NE(host, nullptr);
    FILE* join = Start("join " + port);
    ASSERT_NE(join, nullptr);
    sRun joined, hosted;
    Finish(join, joined);
    Finish(host, hosted);
    EXPECT_EQ(joined.status, 0);
    EXPECT_EQ(hosted.status, 0);
    EXPECT_EQ(joined.lines, (std::vector<std::string>{"nettest: discovered 1 game\n", "nettest: connected\n",
                                                      "nettest: channel 1 1000/1000 in order, loss 0%\n"}));
    EXPECT_EQ(hosted.lines,
              (std::vector<std::string>{"nettest: connected\n", "nettest: channel 1 1000/1000 in order, loss 0%\n"}));
}
