#include "ai/ship/AttackMoveChoice.h"

#include <gtest/gtest.h>

namespace {

using namespace AttackMoveChoice;

TEST(AttackMoveChoiceTest, InnerStateByTarget) {
    struct Case {
        const char* what;
        State current;
        TargetKind target;
        bool seen;
        bool ram;
        State expected;
    };
    const Case cases[] = {
        {"no target", kIdle, kNoTarget, true, false, kMove},
        {"first choice at a ship", kIdle, kSurfaceUnit, true, false, kMove},
        {"ramming from move", kMove, kSurfaceUnit, true, true, kKamikaze},
        {"kamikaze keeps ramming", kKamikaze, kSurfaceUnit, true, false, kKamikaze},
        {"a building always sends back to move", kKamikaze, kCommandBuilding, true, false, kMove},
        {"submerged and seen: circle over it", kMove, kSubmergedSubmarine, true, true, kSubmerged},
        {"submerged and unseen: wander", kSubmerged, kSubmergedSubmarine, false, false, kWandering},
        {"surfaced submarine from wandering", kWandering, kSurfacedSubmarine, true, false, kMove},
        {"surfaced submarine while ramming", kKamikaze, kSurfacedSubmarine, true, false, kKamikaze},
        {"back from the circle at a ship", kSubmerged, kSurfaceUnit, true, false, kMove},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Choose(c.current, c.target, c.seen, c.ram), c.expected) << c.what;
}

TEST(AttackMoveChoiceTest, RammingOnlyOnOpenWaterWithin2000) {
    EXPECT_TRUE(RammingAllowed(true, false, 1999.0f * 1999.0f));
    EXPECT_FALSE(RammingAllowed(true, false, 2001.0f * 2001.0f));
    EXPECT_FALSE(RammingAllowed(true, true, 100.0f)) << "target point on land";
    EXPECT_FALSE(RammingAllowed(false, false, 100.0f)) << "no ramming values";
}

TEST(AttackMoveChoiceTest, CirclingEndsAfterAFullTurnAndTheTriggerGrows) {
    SubmergedCircle circle;
    circle.Enter();
    circle.Step(0.1f, 240.0f, 100.0f);
    EXPECT_FALSE(circle.circling) << "within 2.5 clearances";
    circle.Step(0.1f, 260.0f, 100.0f);
    EXPECT_TRUE(circle.circling);
    EXPECT_FLOAT_EQ(circle.triggerFactor, 3.75f);
    for (int i = 0; i < 6; ++i)
        circle.Step(-1.0f, 1000.0f, 100.0f);
    EXPECT_TRUE(circle.circling) << "6 rad is short of a circle";
    circle.Step(0.3f, 1000.0f, 100.0f);
    EXPECT_FALSE(circle.circling);
    circle.Step(0.1f, 370.0f, 100.0f);
    EXPECT_FALSE(circle.circling) << "the next trigger is 375";
    circle.Step(0.1f, 380.0f, 100.0f);
    EXPECT_TRUE(circle.circling);
    EXPECT_FLOAT_EQ(circle.turned, 0.0f);
}

TEST(AttackMoveChoiceTest, StateNamesOfTheDebugLog) {
    EXPECT_STREQ(StateName(kMove), " move");
    EXPECT_STREQ(StateName(kKamikaze), " kamikaze");
    EXPECT_STREQ(StateName(kSubmerged), " submerged");
    EXPECT_STREQ(StateName(kWandering), " wandering");
    EXPECT_STREQ(StateName(kIdle), "");
}

} // namespace
