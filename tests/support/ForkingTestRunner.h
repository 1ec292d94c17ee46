#pragma once
// Runs a share of the registered tests, each in a fork of this process.
//
// Every test needs a process of its own: the engine's singletons must start fresh for each case.
// Starting the sanitizer-built test program costs most of a second, which for thousands of tests
// is most of a test run; a fork of a process that has only registered its tests costs a few
// milliseconds and gives the same fresh state. The runner forks one child per test, lets it run
// that one test, and prints one line per test; a failing test's output (kept in a file while it
// runs) is printed whole, and the test is run once more in a new fork, as a slow machine can push
// a long test over a step limit. Its result stands only if it fails again.
//
// The shards share the tests out by their measured times (support/ShardPlan.h, from the table
// tests/test-costs.txt). The tests of one suite go to one shard, in order, unless the table gives a
// long test a row of its own: a suite whose tests look at one long run of the game (two programs
// playing a match) makes that run once per shard and keeps it in the folder that the runner shares
// among its children (kSharedFolderVariable; support/ProgramRun.h), which the runner empties before a
// failed test's second run, so that the second run is made anew.
#include "support/ShardPlan.h"

#include <string>
#include <vector>

namespace test_support {

// The environment variable that names the folder a shard's children share.
constexpr const char* kSharedFolderVariable = "VARDECK_TEST_SHARED_DIR";

class cForkingTestRunner {
public:
    struct sOptions {
        int shardIndex = 0;
        int shardCount = 1;
        double timeoutSeconds = 900.0;
        std::string costsPath; // the table of measured times; empty: the checkout's tests/test-costs.txt
        bool planOnly = false; // print the shards' tests and expected times instead of running them
    };

    explicit cForkingTestRunner(const sOptions& options);

    // The names ("Suite.Test") of this shard's tests: of the enabled tests that --gtest_filter
    // selects, those that the plan made from the table of times gives this shard.
    std::vector<std::string> ShardTests() const;

    // Runs the shard's tests, or prints the plan (planOnly); returns the process's exit status (0 when
    // every test passed).
    int Run();

private:
    enum class eOutcome { kPassed, kFailed, kTimedOut };

    struct sResult {
        eOutcome outcome = eOutcome::kFailed;
        std::string description; // how the child ended
        std::string output;      // what it printed
        double seconds = 0.0;
    };

    sResult RunOne(const std::string& name) const;
    cShardPlan MakePlan() const;
    int PrintPlan() const;

    sOptions m_options;
};

// Reads "--fork_shard=I/N", "--fork_timeout=S", "--fork_costs=FILE" and "--fork_plan=N" (print how N
// shards share the tests out, one line a shard: "Shard.NN SECONDS SHARE..."), removing them. Returns
// false when neither the shard nor the plan flag is given (the program then runs as a plain test
// program).
bool ParseForkingOptions(int& argc, char** argv, cForkingTestRunner::sOptions& options);

} // namespace test_support
