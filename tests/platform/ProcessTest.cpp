#include "platform/clock/PerformanceCounter.h"
#include "platform/process/QuitSignal.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace platform;

TEST(QuitSignalTest, SigtermAndSigintOnlyRaiseTheFlag) {
    InstallQuitSignalHandlers();
    ClearQuitSignal();
    EXPECT_FALSE(IsQuitSignalled());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(IsQuitSignalled());
    ASSERT_EQ(std::raise(SIGTERM), 0); // a repeated request does not kill the process
    ClearQuitSignal();
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_TRUE(IsQuitSignalled());
}

TEST(PerformanceCounterTest, RealCounterIsMonotonicNanosecondsAndFakeOneIsSettable) {
    EXPECT_EQ(QueryPerformanceFrequency(), 1000000000);
    const int64_t a = QueryPerformanceCounter();
    const int64_t b = QueryPerformanceCounter();
    EXPECT_GE(a, 0);
    EXPECT_LE(a, b);

    UseFakePerformanceCounter(3579545, 100);
    EXPECT_EQ(QueryPerformanceFrequency(), 3579545);
    EXPECT_EQ(QueryPerformanceCounter(), 100);
    AdvanceFakePerformanceCounter(5);
    EXPECT_EQ(QueryPerformanceCounter(), 105);
    SetFakePerformanceCounter(7);
    EXPECT_EQ(QueryPerformanceCounter(), 7);
    UseRealPerformanceCounter();
    EXPECT_GE(QueryPerformanceCounter(), b);
}
