// The demo's escort and raider, with their shipped guns, bots and tuning and no script firing for
// either, engage each other on their own: each weapon director picks the other as its artillery
// target (logging it once), the artillery gunners lead and range their shells, and the exchange
// goes on until one of the two is sunk. The raider is left with a few hit points so that the duel
// ends within the test's frames. The application runs demo01 headless in this process with "fixfps"
// (one 50 ms world step a frame) and "singlethread", its main thread owning random streams seeded
// with fixed values, as the game's own process does: fought in two processes, the duel goes the
// same way.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/naval/Ship.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class DemoGunDuelTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }

    // One duel from the mission's start; each frame's hit points and positions of both ships.
    void Fight(std::vector<std::string>& trace) {
        cDebugLogCapture log;
        cRandomThreadScope mainThread;
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, "singlethread "));
        for (int32_t stream = 0; stream < kRandomStreams; ++stream)
            SeedRandom(stream, 1234u + static_cast<uint32_t>(stream));
        MShip* escort = MShip::FromEntity(FindEntity("escort"));
        MShip* raider = MShip::FromEntity(FindEntity("raider"));
        ASSERT_NE(escort, nullptr);
        ASSERT_NE(raider, nullptr);
        // The mission keeps the raider afloat while it takes the island's headquarters; this duel
        // is fought without that.
        raider->SetInvincible(0.0f);
        raider->hp = 250.0f;
        int32_t frames = 0;
        for (; frames < 2400 && !escort->deadMeat && !raider->deadMeat && raider->hp > 0.0f && escort->hp > 0.0f;
             ++frames) {
            Frame();
            const cVector3 e = escort->GetWorldPosition();
            const cVector3 r = raider->GetWorldPosition();
            char line[200];
            std::snprintf(line, sizeof line, "%d %.6g %.6g %.6g %.6g %.6g %.6g", frames, escort->hp, e.x, e.z,
                          raider->hp, r.x, r.z);
            trace.emplace_back(line);
        }
        // The switch is the process's; the next test runs on the workers again.
        GetWorldClock().multiThreaded = true;
        EXPECT_TRUE(log.Has("MUnitHelperBot raider: target escort"));
        EXPECT_TRUE(log.Has("MUnitHelperBot escort: target raider"));
        EXPECT_TRUE(log.Has("Projectile Shell 127mm from raider"));
        EXPECT_TRUE(raider->deadMeat || raider->hp <= 0.0f || escort->deadMeat || escort->hp <= 0.0f)
            << "after " << frames << " frames: escort " << escort->hp << ", raider " << raider->hp;
    }
};

} // namespace

TEST_F(DemoGunDuelTest, TheEscortAndTheRaiderExchangeFireUntilOneSinks) {
    // The test process, unlike the game's, registers no thread for random streams of its own.
    InitRandomThreads();
    std::vector<std::string> trace;
    ASSERT_NO_FATAL_FAILURE(Fight(trace));
    // Asked by the repeat test below, the frames go to its file.
    if (const char* path = std::getenv("VARDECK_DUEL_TRACE")) {
        std::ofstream out(path);
        for (const std::string& line : trace)
            out << line << '\n';
    }
}

namespace {

// Runs the duel above in a child process of this test program, its frames written to path.
bool FightInChild(const std::string& path) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setenv("VARDECK_DUEL_TRACE", path.c_str(), 1);
        const char* args[] = {"/proc/self/exe",
                              "--gtest_filter=DemoGunDuelTest.TheEscortAndTheRaiderExchangeFireUntilOneSinks", nullptr};
        execv(args[0], const_cast<char* const*>(args));
        _exit(127);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Two processes fight the seeded single-threaded duel the same way, frame by frame. (Within one
// process a second game starts from state the first one left, so the duel is fought in two.)
TEST(DemoGunDuelRepeatTest, TwoProcessesFightTheSameDuel) {
    const std::string folder = ::testing::TempDir();
    const std::string first = folder + "duel-first-" + std::to_string(getpid()) + ".txt";
    const std::string second = folder + "duel-second-" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(FightInChild(first));
    ASSERT_TRUE(FightInChild(second));
    const std::string a = ReadWhole(first);
    const std::string b = ReadWhole(second);
    std::remove(first.c_str());
    std::remove(second.c_str());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}
