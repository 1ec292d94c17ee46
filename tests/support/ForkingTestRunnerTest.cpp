// Cases for tests/support/forking_runner_check.py, which runs them through the forking runner and
// reads its log. Unless the check sets VARDECK_RUNNER_CHECK (a folder of its own), they are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

const char* CheckFolder() { return std::getenv("VARDECK_RUNNER_CHECK"); }

// Counts the cases that ran in this process: every case sees 1 only if each had a fresh process.
int g_casesInThisProcess = 0;

class ForkingTestRunnerSelfCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CheckFolder()) GTEST_SKIP() << "run by tests/support/forking_runner_check.py";
    }
};

} // namespace

TEST_F(ForkingTestRunnerSelfCheck, PassesQuietly) {
    std::printf("output of a passing case\n");
    EXPECT_EQ(++g_casesInThisProcess, 1);
}

TEST_F(ForkingTestRunnerSelfCheck, StartsFresh) { EXPECT_EQ(++g_casesInThisProcess, 1); }

TEST_F(ForkingTestRunnerSelfCheck, FailsWithItsOutput) {
    std::printf("output of a failing case\n");
    EXPECT_EQ(++g_casesInThisProcess, 2) << "a deliberate failure";
}

TEST_F(ForkingTestRunnerSelfCheck, Aborts) { std::abort(); }

TEST_F(ForkingTestRunnerSelfCheck, PassesOnItsSecondRun) {
    const std::string mark = std::string(CheckFolder()) + "/second-run";
    if (std::ifstream(mark)) return;
    std::ofstream(mark) << "ran once\n";
    FAIL() << "fails on its first run only";
}

TEST_F(ForkingTestRunnerSelfCheck, Hangs) { std::this_thread::sleep_for(std::chrono::seconds(120)); }
