// The stage table: each batch's wall time between two waits on the device, summed by stage from
// the first presented frame on, and the shares of the frame's wall time.
#include "render/StageTimer.h"

#include <gtest/gtest.h>

TEST(StageTimer, StagesSumTheirOwnTimeBetweenWaitsFromTheFirstPresentedFrame) {
    double now = 0.0;
    int32_t waits = 0;
    cStageTimer timer([&now] { return now; }, [&waits] { ++waits; });
    // Loading draws before the first frame: not counted.
    timer.Begin();
    now += 5.0;
    timer.End("X:Loading");
    timer.FramePresented(); // at 5 s
    // Two frames of 100 ms each: shadows 10 ms, scene 60 ms (two batches of 30), GUI 5 ms.
    for (int32_t frame = 0; frame < 2; ++frame) {
        timer.Begin();
        now += 0.010;
        timer.End("X:Shadow");
        for (int32_t half = 0; half < 2; ++half) {
            timer.Begin();
            now += 0.030;
            timer.End("X:World");
        }
        now += 0.020; // the game's own work between batches
        timer.Begin();
        now += 0.005;
        timer.End("X:Gui");
        now += 0.005;
        timer.FramePresented();
    }
    // The device is drained before and after every batch.
    EXPECT_EQ(waits, 2 * (1 + 2 * 4));
    EXPECT_EQ(timer.Frames(), 2);
    EXPECT_NEAR(timer.FrameSeconds(), 0.2, 1e-9);
    const std::vector<cStageTimer::sStage> stages = timer.Stages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].name, "X:World");
    EXPECT_NEAR(stages[0].seconds, 0.120, 1e-9);
    EXPECT_EQ(stages[0].calls, 4);
    EXPECT_EQ(stages[1].name, "X:Shadow");
    EXPECT_NEAR(stages[1].seconds, 0.020, 1e-9);
    EXPECT_EQ(stages[2].name, "X:Gui");
    EXPECT_NEAR(stages[2].seconds, 0.010, 1e-9);

    const std::string table = timer.Table();
    EXPECT_NE(table.find("over 2 frames, 100.00 ms a frame (10.0 fps)"), std::string::npos) << table;
    // 60 ms of 100, two calls a frame; the 25 ms outside the batches are a share of their own.
    EXPECT_NE(table.find("60.00 ms   60.0 %    2.00 calls"), std::string::npos) << table;
    EXPECT_NE(table.find("(outside the batches)                       25.00 ms   25.0 %"), std::string::npos) << table;
    EXPECT_EQ(table.find("Loading"), std::string::npos) << table;
}

TEST(StageTimer, AnOuterStageKeepsOnlyTheTimeItsInnerStagesDidNotTake) {
    double now = 0.0;
    cStageTimer timer([&now] { return now; }, [] {});
    timer.FramePresented();
    // A batch of 52 ms whose two items took 20 and 15 ms; the rest is its own (clears, targets).
    timer.Begin();
    now += 0.005;
    timer.Begin();
    now += 0.020;
    timer.End("POST:World/lit");
    timer.Begin();
    now += 0.015;
    timer.End("POST:World/ocean");
    now += 0.012;
    timer.End("POST:World");
    now += 0.050;
    timer.FramePresented();
    const std::vector<cStageTimer::sStage> stages = timer.Stages();
    ASSERT_EQ(stages.size(), 3u);
    // Most expensive first.
    EXPECT_EQ(stages[0].name, "POST:World/lit");
    EXPECT_NEAR(stages[0].seconds, 0.020, 1e-9);
    EXPECT_EQ(stages[1].name, "POST:World");
    EXPECT_NEAR(stages[1].seconds, 0.017, 1e-9);
    EXPECT_EQ(stages[2].name, "POST:World/ocean");
    EXPECT_NEAR(stages[2].seconds, 0.015, 1e-9);
    double sum = 0.0;
    for (const cStageTimer::sStage& stage : stages)
        sum += stage.seconds;
    // Nothing is counted twice: the stages add up to the batch's wall time.
    EXPECT_NEAR(sum, 0.052, 1e-9);
}
