#include "physics/Profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct cLine {
    int32_t x, y;
    std::string text;
};

void Collect(int32_t x, int32_t y, const char* line, void* context) {
    static_cast<std::vector<cLine>*>(context)->push_back({x, y, line});
}

std::vector<cLine> Report() {
    std::vector<cLine> lines;
    Dyn::ProfileReport(&Collect, &lines);
    return lines;
}

} // namespace

TEST(PhysicsProfiler, ASectionFirstUsedInsideAnotherIsReportedBelowIt) {
    Dyn::Profiler profiler;
    {
        Dyn::ProfileScope simulate(1, "Simulate");
        {
            Dyn::ProfileScope collide(2, "Collide");
            Dyn::ProfileScope broadPhase(3, "BroadPhase");
        }
        Dyn::ProfileScope solve(24, "Solve");
    }
    EXPECT_EQ(profiler.Current(), profiler.Root());
    const std::vector<cLine> lines = Report();
    ASSERT_EQ(lines.size(), 5u);
    const char* names[] = {"Root:", "Simulate:", "Collide:", "BroadPhase:", "Solve:"};
    const int32_t indents[] = {20, 40, 60, 80, 60};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text.rfind(names[i], 0), 0u) << lines[i].text;
        EXPECT_EQ(lines[i].x, indents[i]) << names[i];
        EXPECT_EQ(lines[i].y, 40 + 20 * static_cast<int32_t>(i)) << names[i];
    }
    EXPECT_NE(lines[1].text.find("Perc:100.00%%"), std::string::npos) << lines[1].text;
}

TEST(PhysicsProfiler, CallsCountUntilTheResetWhichKeepsTheLastPassage) {
    Dyn::Profiler profiler;
    {
        Dyn::ProfileScope simulate(1, "Simulate");
        for (int i = 0; i < 3; ++i)
            Dyn::ProfileScope section(27, "UpdatePosition");
    }
    Dyn::ProfileSection* section = profiler.Section(27);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->Calls(), 3);
    EXPECT_NE(Report()[2].text.find("Calls:3 "), std::string::npos);
    const uint64_t last = section->Last();
    profiler.Reset();
    EXPECT_EQ(profiler.ResetCount(), 1);
    EXPECT_EQ(section->Calls(), 0);
    EXPECT_EQ(section->Total(), 0u);
    EXPECT_EQ(section->Last(), last);
    EXPECT_NE(Report()[2].text.find("Calls:0 "), std::string::npos);
}

TEST(PhysicsProfiler, AReportBeforeAnyStepHasNoPercentage) {
    Dyn::Profiler profiler;
    const std::vector<cLine> lines = Report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.rfind("Root: Calls:0 Time:0 Perc:", 0), 0u);
    EXPECT_NE(lines[0].text.find("nan"), std::string::npos) << lines[0].text;
}

// Figures set by hand: "Simulate" 8000 ticks in one passage, "Collide" under it 1999 then 1000
// ticks in two. The time is shown in thousands of ticks (cut, not rounded), the share against
// "Simulate" whichever section it is.
TEST(PhysicsProfiler, ReportLinesShowThousandsOfTicksAndTheShareOfSimulate) {
    Dyn::Profiler profiler;
    Dyn::ProfileSection* simulate = profiler.GetSection(1, "Simulate");
    simulate->AddTime(8000);
    simulate->AddCall();
    simulate->Push();
    EXPECT_EQ(simulate->Outer(), profiler.Root());
    Dyn::ProfileSection* collide = profiler.GetSection(2, "Collide");
    collide->AddTime(1999);
    collide->AddTime(1000);
    collide->AddCall();
    collide->AddCall();
    profiler.Pop();
    EXPECT_EQ(profiler.Current(), profiler.Root());
    EXPECT_EQ(collide->Last(), 1000u);
    EXPECT_EQ(collide->Total(), 2999u);
    // A later first use at the root sits beside "Simulate".
    profiler.GetSection(27, "UpdatePosition")->AddTime(4000);
    const std::vector<cLine> lines = Report();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Root: Calls:0 Time:0 Perc:0.00%%");
    EXPECT_EQ(lines[1].text, "Simulate: Calls:1 Time:8 Perc:100.00%%");
    EXPECT_EQ(lines[2].text, "Collide: Calls:2 Time:2 Perc:37.49%%");
    EXPECT_EQ(lines[3].text, "UpdatePosition: Calls:0 Time:4 Perc:50.00%%");
    EXPECT_EQ(lines[2].x, 60);
    EXPECT_EQ(lines[3].x, 40);
    EXPECT_EQ(lines[3].y, 100);
    // The reset reaches the nested section too; the last passage stays.
    profiler.Reset();
    EXPECT_EQ(collide->Total(), 0u);
    EXPECT_EQ(collide->Calls(), 0);
    EXPECT_EQ(collide->Last(), 1000u);
}
