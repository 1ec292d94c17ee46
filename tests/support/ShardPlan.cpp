#include "support/ShardPlan.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace test_support {

std::map<std::string, double> cShardPlan::ReadCosts(std::istream& in) {
    std::map<std::string, double> costs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        double seconds = -1.0;
        std::string rest;
        if (!(fields >> name) || name[0] == '#') continue;
        if (!(fields >> seconds) || (fields >> rest) || !std::isfinite(seconds) || seconds < 0.0) continue;
        costs[name] = seconds;
    }
    return costs;
}

cShardPlan::cShardPlan(std::vector<sTest> tests, const std::map<std::string, double>& costs, int shardCount)
    : m_tests(std::move(tests)), m_shards(static_cast<size_t>(std::max(shardCount, 1))) {
    // The shares in registration order of their first test.
    std::vector<sShare> shares;
    std::map<std::string, size_t> suiteShare;
    for (size_t i = 0; i < m_tests.size(); ++i) {
        const std::string whole = m_tests[i].suite + "." + m_tests[i].name;
        if (const auto own = costs.find(whole); own != costs.end()) {
            shares.push_back({whole, own->second, true, {i}});
            continue;
        }
        auto [at, added] = suiteShare.try_emplace(m_tests[i].suite, shares.size());
        if (added) {
            const auto row = costs.find(m_tests[i].suite);
            shares.push_back({m_tests[i].suite, row != costs.end() ? row->second : 0.0, row != costs.end(), {}});
        }
        shares[at->second].tests.push_back(i);
    }
    for (sShare& share : shares)
        if (!share.listed) share.seconds = kUnlistedTestSeconds * static_cast<double>(share.tests.size());

    // Longest first; equal times keep registration order, so every shard's process makes the same plan.
    std::vector<size_t> order(shares.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return shares[a].seconds > shares[b].seconds; });
    std::vector<double> load(m_shards.size(), 0.0);
    for (const size_t index : order) {
        const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[least] += shares[index].seconds;
        m_shards[least].push_back(std::move(shares[index]));
    }
}

std::vector<std::string> cShardPlan::ShardTests(int shard) const {
    std::vector<size_t> indices;
    for (const sShare& share : m_shards[static_cast<size_t>(shard)])
        indices.insert(indices.end(), share.tests.begin(), share.tests.end());
    std::sort(indices.begin(), indices.end());
    std::vector<std::string> names;
    names.reserve(indices.size());
    for (const size_t i : indices)
        names.push_back(m_tests[i].suite + "." + m_tests[i].name);
    return names;
}

double cShardPlan::ShardSeconds(int shard) const {
    double seconds = 0.0;
    for (const sShare& share : m_shards[static_cast<size_t>(shard)])
        seconds += share.seconds;
    return seconds;
}

} // namespace test_support
