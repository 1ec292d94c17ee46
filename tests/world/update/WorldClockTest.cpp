// The world clock: the five values SetWorldTime leaves, and RunWorldSteps catching an object up.
#include "world/update/WorldClock.h"
#include "world/update/PriorityList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class cStepLog : public cPriorityList {
public:
    cStepLog() : cPriorityList(nullptr, 0) {}
    void Advance(float dt) override { log += "A" + std::to_string(static_cast<int>(std::lround(dt * 1000))); }
    void AfterAdvance() override { log += "P"; }
    void AdvanceLate(float dt) override { log += "L" + std::to_string(static_cast<int>(std::lround(dt * 1000))); }
    std::string log;
};

} // namespace

TEST(WorldClock, SetWorldTimeGivesWholeStepsAndTheRest) {
    const struct {
        float t;
        int32_t steps;
        float accumulator;
    } cases[] = {
        {0.0f, 0, 0.0f},
        {1.0f, 20, 0.0f},
        {0.12f, 2, 0.02f},
        // Truncated toward zero: a negative time keeps a negative rest.
        {-0.07f, -1, -0.02f},
        {NAN, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SetWorldTime(c.t);
        const WorldClock& clock = GetWorldClock();
        const float t = std::isnan(c.t) ? 0.0f : c.t;
        EXPECT_EQ(clock.worldTime, t) << c.t;
        EXPECT_EQ(clock.totalTime, t) << c.t;
        EXPECT_EQ(clock.stepCounter, c.steps) << c.t;
        EXPECT_NEAR(clock.accumulator, c.accumulator, 1e-6f) << c.t;
        EXPECT_NEAR(clock.timeToNextStep, 0.05f - c.accumulator, 1e-6f) << c.t;
    }
    SetWorldTime(0.0f);
}

TEST(WorldClock, RunWorldStepsStepsPostStepsAndStepsAgain) {
    cStepLog object;
    RunWorldSteps(&object, 0);
    RunWorldSteps(&object, -3);
    EXPECT_EQ(object.log, "");
    RunWorldSteps(&object, 2);
    EXPECT_EQ(object.log, "A50PL50A50PL50");
    RunWorldSteps(nullptr, 2);
}
