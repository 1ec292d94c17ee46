#include "core/Profiler.h"
#include "core/SingletonRegistry.h"
#include "platform/clock/PerformanceCounter.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

// A stopped fake counter: the profiler's measured rate falls back to the counter's frequency, so
// every time below is exact.
constexpr int64_t kRate = 1000;

struct sRectangle {
    float x, y, width, height;
    uint32_t colour;
};

class cRecordingCanvas : public cProfilerCanvas {
public:
    void DrawRectangle(float x, float y, float width, float height, uint32_t colour) override {
        rectangles.push_back({x, y, width, height, colour});
    }
    std::vector<sRectangle> rectangles;
};

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFakePerformanceCounter(kRate, 1000);
        profiler = GetProfiler();
    }
    void TearDown() override {
        DestroySingletons();
        UseRealPerformanceCounter();
    }

    // Opens the section, lets ticks pass and closes it.
    void Time(int32_t index, int64_t ticks) {
        profiler->BeginSection(index);
        AdvanceFakePerformanceCounter(ticks);
        profiler->EndSection(index);
    }

    cProfiler* profiler = nullptr;
};

} // namespace

TEST_F(ProfilerTest, SeventeenNamedSectionsWithTheirColours) {
    EXPECT_EQ(profiler->Rate(), kRate);
    EXPECT_EQ(cProfiler::SectionName(0), nullptr);
    EXPECT_STREQ(cProfiler::SectionName(cProfiler::PERF_APP_UPDATE), "PERF_APP_UPDATE");
    EXPECT_STREQ(cProfiler::SectionName(cProfiler::PERF_GAME_ENDRENDER), "PERF_GAME_ENDRENDER");
    EXPECT_STREQ(cProfiler::SectionName(17), "PERF_SHADERACTIVATE");
    EXPECT_EQ(cProfiler::SectionName(cProfiler::kUsedCount), nullptr);

    const std::vector<std::pair<int32_t, uint32_t>> colours = {
        {cProfiler::PERF_APP_UPDATE, 0xFFFFFF0F},       {cProfiler::PERF_GAME_ONMOVE, 0xFF00FF00},
        {cProfiler::PERF_GAME_RENDER, 0xFFFF0000},      {cProfiler::PERF_PARTICLE_GENERATEMESH, 0xFF800000},
        {cProfiler::PERF_FLUSHPIPES, 0xFFFFFF00},       {cProfiler::PERF_SHADERACTIVATE, 0xFF40FF00},
        {cProfiler::PERF_RENDERPIPE_FLUSH, 0xFFFFFF0F}, {cProfiler::kCapacity - 1, 0xFFFFFF0F},
    };
    for (const auto& [index, colour] : colours)
        EXPECT_EQ(profiler->Colour(index), colour) << index;

    // A timed scope sets its colour each time it opens.
    {
        cProfilerScope timed(cProfiler::PERF_APP_UPDATE, cProfiler::kAppUpdateColour);
        AdvanceFakePerformanceCounter(7);
    }
    EXPECT_EQ(profiler->Colour(cProfiler::PERF_APP_UPDATE), 0xFF000000u);
    EXPECT_EQ(profiler->Accumulated(cProfiler::PERF_APP_UPDATE), 7);
}

TEST_F(ProfilerTest, NestedSectionsMeasureTheOutermostPairAndCountEveryBegin) {
    profiler->BeginSection(cProfiler::PERF_HITLINE);
    AdvanceFakePerformanceCounter(10);
    profiler->BeginSection(cProfiler::PERF_HITLINE);
    AdvanceFakePerformanceCounter(5);
    profiler->EndSection(cProfiler::PERF_HITLINE);
    EXPECT_EQ(profiler->Accumulated(cProfiler::PERF_HITLINE), 0); // still open
    AdvanceFakePerformanceCounter(5);
    profiler->EndSection(cProfiler::PERF_HITLINE);
    EXPECT_EQ(profiler->Accumulated(cProfiler::PERF_HITLINE), 20);
    EXPECT_EQ(profiler->Calls(cProfiler::PERF_HITLINE), 2);

    // A second pair in the same frame adds to the time.
    Time(cProfiler::PERF_HITLINE, 3);
    EXPECT_EQ(profiler->Accumulated(cProfiler::PERF_HITLINE), 23);
    EXPECT_EQ(profiler->Calls(cProfiler::PERF_HITLINE), 3);

    // Index 0 and indexes beyond the table do nothing.
    for (int32_t index : {0, -1, cProfiler::kCapacity}) {
        profiler->BeginSection(index);
        profiler->EndSection(index);
        EXPECT_EQ(profiler->Calls(index), 0);
    }
}

TEST_F(ProfilerTest, SectionsOpenedOnSeveralThreadsStayBalanced) {
    constexpr int32_t kThreads = 4;
    constexpr int32_t kPairs = 2000;
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t)
        threads.emplace_back([this] {
            for (int32_t i = 0; i < kPairs; ++i) {
                profiler->BeginSection(cProfiler::PERF_IS_VISIBLE);
                profiler->EndSection(cProfiler::PERF_IS_VISIBLE);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(profiler->Calls(cProfiler::PERF_IS_VISIBLE), kThreads * kPairs);
    // Every level was closed again: the next pair measures.
    Time(cProfiler::PERF_IS_VISIBLE, 9);
    EXPECT_EQ(profiler->Accumulated(cProfiler::PERF_IS_VISIBLE), 9);
}

TEST_F(ProfilerTest, EndFrameRollsTheFrameIntoTheHistory) {
    // The frame starts at 1000 with the application update; the game's update starts 20 ticks in.
    profiler->BeginSection(cProfiler::PERF_APP_UPDATE);
    AdvanceFakePerformanceCounter(20);
    Time(cProfiler::PERF_GAME_ONMOVE, 30);
    Time(cProfiler::PERF_GAME_ONMOVE, 10);
    profiler->EndSection(cProfiler::PERF_APP_UPDATE);
    profiler->BeginSection(cProfiler::PERF_GAME_RENDER); // left open at the end of the frame
    profiler->EndFrame();

    EXPECT_EQ(profiler->HistoryIndex(), 1);
    EXPECT_FLOAT_EQ(profiler->Duration(cProfiler::PERF_APP_UPDATE, 0), 0.06f);
    EXPECT_FLOAT_EQ(profiler->Duration(cProfiler::PERF_GAME_ONMOVE, 0), 0.04f);
    EXPECT_FLOAT_EQ(profiler->LastAverage(cProfiler::PERF_GAME_ONMOVE), 0.04f);
    EXPECT_EQ(profiler->LastFrameCalls(cProfiler::PERF_GAME_ONMOVE), 2);
    // Offsets in bar lengths (0.1 s) from the left margin 0.05.
    EXPECT_FLOAT_EQ(profiler->Offset(cProfiler::PERF_APP_UPDATE, 0), 0.05f);
    EXPECT_FLOAT_EQ(profiler->Offset(cProfiler::PERF_GAME_ONMOVE, 0), 0.25f);
    EXPECT_FLOAT_EQ(profiler->EndOffset(cProfiler::PERF_GAME_ONMOVE), 0.65f);
    EXPECT_FLOAT_EQ(profiler->EndOffset(cProfiler::PERF_APP_UPDATE), 0.65f);
    // A section that never opened: no time, and an offset from a first start of 0.
    EXPECT_FLOAT_EQ(profiler->Duration(cProfiler::PERF_HITLINE, 0), 0.0f);
    EXPECT_FLOAT_EQ(profiler->Offset(cProfiler::PERF_HITLINE, 0), -1000.0f / kRate / 0.1f + 0.05f);

    // Everything was reset, the open section too.
    for (int32_t index : {cProfiler::PERF_APP_UPDATE, cProfiler::PERF_GAME_ONMOVE, cProfiler::PERF_GAME_RENDER}) {
        EXPECT_EQ(profiler->Accumulated(index), 0);
        EXPECT_EQ(profiler->Calls(index), 0);
    }
    Time(cProfiler::PERF_GAME_RENDER, 4);
    EXPECT_EQ(profiler->Accumulated(cProfiler::PERF_GAME_RENDER), 4);

    // The history has 20 slots.
    for (int32_t frame = 1; frame < cProfiler::kHistory; ++frame)
        profiler->EndFrame();
    EXPECT_EQ(profiler->HistoryIndex(), 0);
}

TEST_F(ProfilerTest, DrawShowsTheAverageBarsAndTheGrid) {
    // Two frames of 40 ms and 20 ms application update, the game's update 10 ms in.
    for (int64_t ticks : {40, 20}) {
        profiler->BeginSection(cProfiler::PERF_APP_UPDATE);
        AdvanceFakePerformanceCounter(10);
        Time(cProfiler::PERF_GAME_ONMOVE, ticks - 10);
        profiler->EndSection(cProfiler::PERF_APP_UPDATE);
        profiler->EndFrame();
    }
    cDebugLogCapture log;
    cRecordingCanvas canvas;
    profiler->Draw(&canvas);

    const int32_t rows = cProfiler::kUsedCount - 1;
    ASSERT_EQ(canvas.rectangles.size(), static_cast<size_t>(rows + 6));
    float y = 0.8f - cProfiler::rowHeight;
    for (int32_t row = 0; row < rows; ++row) {
        const sRectangle& bar = canvas.rectangles[row];
        EXPECT_FLOAT_EQ(bar.x, 0.05f) << row;
        EXPECT_FLOAT_EQ(bar.y, y) << row;
        EXPECT_FLOAT_EQ(bar.height, cProfiler::rowHeight);
        EXPECT_EQ(bar.colour, profiler->Colour(row + 1));
        y -= cProfiler::rowHeight * 1.3f;
    }
    // (0.04 + 0.02) / 20 frames = 3 ms, in bar lengths of 0.1 s.
    EXPECT_FLOAT_EQ(canvas.rectangles[0].width, 0.03f);
    EXPECT_FLOAT_EQ(canvas.rectangles[1].width, 0.02f);
    EXPECT_FLOAT_EQ(canvas.rectangles[2].width, 0.0f);
    EXPECT_FLOAT_EQ(profiler->LastAverage(cProfiler::PERF_APP_UPDATE), 0.003f);

    // Grid lines every 1/60 s of bar length from the margin, over the rows.
    const float lastRowY = canvas.rectangles[rows - 1].y;
    float x = 0.05f;
    for (int32_t line = 0; line < 6; ++line) {
        const sRectangle& grid = canvas.rectangles[rows + line];
        EXPECT_FLOAT_EQ(grid.x, x) << line;
        EXPECT_FLOAT_EQ(grid.y, lastRowY);
        EXPECT_FLOAT_EQ(grid.height, 0.8f - lastRowY);
        EXPECT_FLOAT_EQ(grid.width, 0.0015649452f);
        EXPECT_EQ(grid.colour, 0x701F1F1Fu);
        x += (1.0f / 60.0f) / 0.1f;
    }
    EXPECT_GE(x, 1.0f);

    // One text line per section, with the calls of the frame in progress.
    ASSERT_EQ(cDebugLogCapture::Lines().size(), static_cast<size_t>(rows));
    EXPECT_EQ(cDebugLogCapture::Lines()[0], "PERF_APP_UPDATE 3.00 ms count:0");
    EXPECT_EQ(cDebugLogCapture::Lines()[16], "PERF_SHADERACTIVATE 0.00 ms count:0");
}

TEST_F(ProfilerTest, TimelineModeStartsEachBarAtItsAverageOffset) {
    profiler->timelineMode = true;
    profiler->BeginSection(cProfiler::PERF_APP_UPDATE);
    AdvanceFakePerformanceCounter(20);
    Time(cProfiler::PERF_GAME_RENDER, 10);
    profiler->EndSection(cProfiler::PERF_APP_UPDATE);
    profiler->EndFrame();
    cRecordingCanvas canvas;
    profiler->Draw(&canvas);
    // Offsets average over all 20 history slots, of which one was written: the update at the
    // margin, the render section 20 ms (0.2 bar lengths) later.
    EXPECT_FLOAT_EQ(canvas.rectangles[cProfiler::PERF_APP_UPDATE - 1].x, 0.05f / 20);
    EXPECT_FLOAT_EQ(canvas.rectangles[cProfiler::PERF_GAME_RENDER - 1].x, 0.25f / 20);
}

TEST(ProfilerRate, IsMeasuredFromTheRealCounterOverATenthOfASecond) {
    UseRealPerformanceCounter();
    cProfiler* profiler = GetProfiler();
    // At least the counter's frequency: the sleep lasts 100 ms or longer.
    EXPECT_GE(profiler->Rate(), QueryPerformanceFrequency() * 99 / 100);
    DestroySingletons();
}
