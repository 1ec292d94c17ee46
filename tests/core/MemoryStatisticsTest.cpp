#include "core/MemoryStatistics.h"
#include "core/SingletonRegistry.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(MemoryStatistics, TheWholeBudgetIsFreeWhateverTheProgramAllocates) {
    auto* statistics = new cMemoryStatistics();
    EXPECT_EQ(cMemoryStatistics::Instance(), statistics);
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 16; ++i)
        blocks.push_back(std::make_unique<char[]>(1 << 20));
    EXPECT_EQ(statistics->GetUsedMemory(), 0);
    EXPECT_EQ(statistics->GetFreeMemory(), 1073741824);
    DestroySingletons();
    EXPECT_EQ(cMemoryStatistics::Instance(), nullptr);
}

TEST(MemoryStatistics, TheReportGoesToTheDebugLogWhileTheStatisticsExist) {
    cDebugLogCapture log;
    PrintMemoryStatistics("Before");
    EXPECT_TRUE(cDebugLogCapture::Lines().empty());

    auto* statistics = new cMemoryStatistics();
    statistics->startupAllocation = 5 * 1024 + 1023;
    PrintMemoryStatistics("After GGame::deinit");
    PrintMemoryStatistics(nullptr);
    const std::string rule(73, '=');
    const std::vector<std::string> expected = {
        rule, "After GGame::deinit",         "Alloc at startup:       5K ", "Phy allocated:       0K",
        rule, "Alloc at startup:       5K ", "Phy allocated:       0K",
    };
    EXPECT_EQ(cDebugLogCapture::Lines(), expected);
    DestroySingletons();
}
