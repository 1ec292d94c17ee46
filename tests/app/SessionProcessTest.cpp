// Two instances of the program play the demo scene together over loopback sockets: one hosts
// ("host demo01.scn"), the other joins ("join"), both without the lobby menus.
#include "TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>

using namespace program_run;

namespace {

const std::string kDataFolder = VARDECK_SOURCE_DIR "/data";

// The position of line in text at or after from; npos when absent.
size_t Find(const std::string& text, const std::string& line, size_t from = 0) {
    return text.find(line, from);
}

} // namespace

TEST(SessionProcessTest, AHostAndAJoiningClientLoadAndStartTheSceneTogether) {
    // Own ports for this run: play on base and base + 1, the host's discovery on base + 3.
    const int base = 20000 + static_cast<int>(getpid() % 4000) * 8;
    const std::string hostLine =
        "fixfps skipLogos skipTitle localport:" + std::to_string(base) + " host demo01.scn frames 600 quit";
    const std::string clientLine = "fixfps skipLogos skipTitle localport:" + std::to_string(base + 1) +
                                   " connectport:" + std::to_string(base) + " join frames 400 quit";
    const auto environment = [](const std::string& line) {
        return EnvironmentChanges{{"VARDECK_HEADLESS", "1"},      {"VARDECK_LOG", "1"},
                                  {"VARDECK_SOCKETS", "posix"},   {"VARDECK_BROADCAST_ADDRESS", "127.255.255.255"},
                                  {"VARDECK_PORT_BASE", nullptr}, {"VARDECK_CMDLINE", line.c_str()}};
    };
    sRunResult host;
    sRunResult client;
    std::thread hostRun([&] { host = RunProgram(environment(hostLine), kDataFolder); });
    std::thread clientRun([&] { client = RunProgram(environment(clientLine), kDataFolder); });
    hostRun.join();
    clientRun.join();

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
