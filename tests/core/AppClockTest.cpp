#include "core/AppClock.h"
#include "core/SingletonRegistry.h"
#include "platform/clock/PerformanceCounter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int64_t kRate = 1000;

class AppClockTest : public ::testing::Test {
protected:
    void SetUp() override { UseFakePerformanceCounter(kRate, 5000); }
    void TearDown() override {
        DestroySingletons();
        UseRealPerformanceCounter();
    }
};

} // namespace

TEST_F(AppClockTest, MeasuresTheTimeBetweenTicks) {
    cAppClock clock;
    EXPECT_EQ(cClock::Instance(), &clock);
    EXPECT_EQ(clock.FrameCount(), 2u); // Reset ticks twice
    EXPECT_EQ(clock.GetElapsed(), cTimeValue(0, kRate));
    AdvanceFakePerformanceCounter(40);
    clock.Tick();
    EXPECT_EQ(clock.GetCurrent(), cTimeValue(40, kRate));
    EXPECT_EQ(clock.GetPrevious(), cTimeValue(0, kRate));
    EXPECT_FLOAT_EQ(clock.GetElapsed().ToSeconds(), 0.04f);
    EXPECT_EQ(clock.Now(), cTimeValue(5040, kRate)); // the raw counter, not time since the start
    EXPECT_EQ(clock.FrameCount(), 3u);
}

TEST_F(AppClockTest, NoTimeOrABackwardCounterGivesAZeroFrame) {
    cAppClock clock;
    AdvanceFakePerformanceCounter(100);
    clock.Tick();
    clock.Tick();
    EXPECT_EQ(clock.GetElapsed().Ticks(), 0);
    SetFakePerformanceCounter(5050);
    clock.Tick();
    EXPECT_EQ(clock.GetElapsed().Ticks(), 0);
    EXPECT_EQ(clock.GetCurrent(), cTimeValue(100, kRate));
    SetFakePerformanceCounter(5120);
    clock.Tick();
    EXPECT_EQ(clock.GetElapsed().Ticks(), 20);
}

TEST_F(AppClockTest, FixedStepsAtAnOddRate) {
    UseFakePerformanceCounter(3579545, 1000);
    cAppClock clock;
    clock.SetFixedStep(50);
    EXPECT_EQ(clock.StepTicks(), 178977);
    for (int i = 0; i < 3; ++i) {
        AdvanceFakePerformanceCounter(i * 1000000); // however long the frame really took
        clock.Tick();
        EXPECT_EQ(clock.GetElapsed(), cTimeValue(178977, 3579545));
    }
    EXPECT_EQ(clock.GetElapsed().ToSeconds(), 0.04999993f);
    EXPECT_NE(clock.GetElapsed().ToSeconds(), 0.05f);
    EXPECT_EQ(clock.Now(), clock.GetCurrent()); // a time since the start in this mode
    clock.ClearFixedStep();
    const int64_t before = clock.GetCurrent().Ticks();
    SetFakePerformanceCounter(1000 + before + 10);
    clock.Tick();
    EXPECT_EQ(clock.GetElapsed().Ticks(), 10);
}

TEST_F(AppClockTest, PauseStopsTimeAndResumeLeavesThePausedSpanOut) {
    cAppClock clock;
    AdvanceFakePerformanceCounter(10);
    clock.Tick();
    clock.Pause();
    AdvanceFakePerformanceCounter(500);
    clock.Pause(); // keeps the first stamp
    for (int i = 0; i < 3; ++i) {
        AdvanceFakePerformanceCounter(7);
        clock.Tick();
        EXPECT_EQ(clock.GetElapsed().Ticks(), 0);
    }
    EXPECT_EQ(clock.FrameCount(), 3u);
    clock.Resume();
    AdvanceFakePerformanceCounter(30);
    clock.Tick();
    EXPECT_EQ(clock.GetElapsed().Ticks(), 30);
    EXPECT_EQ(clock.GetCurrent().Ticks(), 40);
}
