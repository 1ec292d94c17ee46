#pragma once
// Shares the test program's tests out among the shards of a test run by what they cost.
//
// A run waits on its longest shard, so the shards are filled from a table of measured times
// (tests/test-costs.txt, written by tools/update-test-costs.sh from a whole run): the table names
// suites, and a few long tests on their own. A test with a row of its own is a share by itself; the
// other tests of a suite stay together, in one share (a suite whose tests look at one long run of the
// game makes that run once per shard, so it must not be split, and the table never splits it). The
// shares go out longest first, each onto the shard with the least so far. A suite or test the table
// does not know (a new one) is rated by its number of tests at a short test's time, so new suites
// spread over the shards the same way in every shard's process. Within a shard the tests keep their
// registration order.
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace test_support {

class cShardPlan {
public:
    // A short test's time on a loaded machine, for the tests the table does not know.
    static constexpr double kUnlistedTestSeconds = 0.15;

    struct sTest {
        std::string suite;
        std::string name;
    };

    // One share: a suite's tests that have no row of their own, or one test that has.
    struct sShare {
        std::string name; // "Suite" or "Suite.Test", as the table names it
        double seconds = 0.0;
        bool listed = false;       // whether the table rated it
        std::vector<size_t> tests; // indices into the plan's tests, in registration order
    };

    // Reads a table of "NAME SECONDS" lines; blank lines and those starting with '#' are skipped, and
    // so is a line that is not a name and a time of zero or more seconds.
    static std::map<std::string, double> ReadCosts(std::istream& in);

    // `tests` in registration order; `shardCount` at least 1.
    cShardPlan(std::vector<sTest> tests, const std::map<std::string, double>& costs, int shardCount);

    int ShardCount() const { return static_cast<int>(m_shards.size()); }
    // The names ("Suite.Test") of the shard's tests (0-based), in registration order.
    std::vector<std::string> ShardTests(int shard) const;
    // The shares of a shard, in the order they were placed (longest first).
    const std::vector<sShare>& ShardShares(int shard) const { return m_shards[static_cast<size_t>(shard)]; }
    // The shard's expected time: its shares' times summed.
    double ShardSeconds(int shard) const;

private:
    std::vector<sTest> m_tests;
    std::vector<std::vector<sShare>> m_shards;
};

} // namespace test_support
