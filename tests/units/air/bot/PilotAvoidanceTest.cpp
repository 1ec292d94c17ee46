// The pilot's avoidance pieces: the cone round a shooter's line of fire, the take-off run's
// probes, the fans of predicted paths searched over the ground, and the ranges they forbid.
#include "units/air/bot/PilotControls.h"
#include "units/air/bot/TerrainFan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PilotGunAvoidance, OnlyAPlaneAheadInsideTheConeRoundTheLineOfFireIsThreatened) {
    cMatrix4 shooter;
    shooter.SetIdentity();
    const struct {
        cVector3 at;
        cVector3 velocity;
        float offset;
    } cases[] = {
        {{0.0f, 0.0f, 100.0f}, {}, 0.0f},
        {{16.0f, 0.0f, 100.0f}, {}, 0.0001f},                // 1 / 100 after the margin
        {{0.0f, -30.0f, 100.0f}, {}, 0.0225f},               // 0.15: outside 0.0144
        {{25.0f, 0.0f, 100.0f}, {}, 0.01f},                  // 0.1
        {{25.0f, 0.0f, 100.0f}, {20.0f, 0.0f, 0.0f}, 0.09f}, // a second's lead carries it out
        {{0.0f, 0.0f, 900.0f}, {}, -1.0f},                   // too far
        {{0.0f, 0.0f, -100.0f}, {}, -1.0f},                  // behind
        {{0.0f, 0.0f, 0.5f}, {}, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GunConeOffset(shooter, c.at, c.velocity), c.offset, 1e-6f) << c.at.x << " " << c.at.z;
    EXPECT_LT(GunConeOffset(shooter, {16.0f, 0.0f, 100.0f}, {}), kGunCone);
    EXPECT_GT(GunConeOffset(shooter, {30.0f, 0.0f, 100.0f}, {}), kGunCone);
    // The shooter's own frame counts: turned to fly along +x, the same point lies to its side.
    cMatrix4 turned;
    turned.SetIdentity();
    turned.SetAxis(0, {0.0f, 0.0f, -1.0f});
    turned.SetAxis(2, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(GunConeOffset(turned, {100.0f, 0.0f, 16.0f}, {}), 0.0001f, 1e-6f);
}

TEST(PilotTakeoffProbes, TheRunLooksToEitherSideInTurnAndTurnsTowardsTheFirstClearDirection) {
    // A block to the right of the run (positive x), one on the left, a run boxed in but for a gap
    // at 45 degrees right, and one walled in all round.
    const GroundHeight right = [](float x, float) { return x > 5.0f ? 5.0f : 0.0f; };
    const GroundHeight left = [](float x, float) { return x < -5.0f ? 5.0f : 0.0f; };
    const GroundHeight gap = [](float x, float z) { return z > 10.0f && x < 60.0f ? 5.0f : 0.0f; };
    const GroundHeight walled = [](float x, float z) { return x * x + z * z > 100.0f ? 5.0f : 0.0f; };
    const struct {
        const GroundHeight* ground;
        bool armed;
        int32_t side;
        bool armedAfter;
    } cases[] = {
        {&right, true, -1, true}, // +30 blocked: the same side again next time; -45 is clear
        {&right, false, 0, true}, // -30 clear
        {&left, true, 0, false},  {&gap, true, 1, true}, {&walled, false, -1, false}, // nothing clear
    };
    for (const auto& c : cases) {
        bool armed = c.armed;
        EXPECT_EQ(ProbeTakeoffRun(*c.ground, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f, armed), c.side);
        EXPECT_EQ(armed, c.armedAfter);
    }
}

class ForbidRangeTest : public testing::Test {
protected:
    void SetUp() override {
        controls.view.maxSpd = 200.0f;
        controls.view.stallSpeed = 50.0f;
        controls.view.speed = 100.0f;
        controls.view.roll = 0.5f;
    }
    static ForbidRequest Request(bool pitch, float low, float high, float a, float b, float c, float severity) {
        ForbidRequest r;
        r.pitchSet = pitch;
        r.low = low;
        r.high = high;
        r.a = a;
        r.b = b;
        r.c = c;
        r.severity = severity;
        return r;
    }
    PilotControls controls;
};

TEST_F(ForbidRangeTest, TheRangeShrinksWithTheUrgencyAndTheDistanceOfTheContact) {
    const struct {
        const char* what;
        ForbidRequest request;
        float speed;
        bool added;
        float low, high, powerLimit;
    } cases[] = {
        {"wings nearly level: no yaw urgency", Request(false, -0.5f, 0.5f, 100, 100, 300, 0.05f), 100, false, 0, 0, 1},
        {"a pitch contact beyond the reach", Request(true, -0.5f, 0.5f, 500, 600, 400, 0.0f), 100, false, 0, 0, 1},
        // d = 150 / 200 - 0.5; the pull-up needs 215, 25 more than the plane has.
        {"a near pitch contact", Request(true, -0.5f, 0.5f, 100, 150, 400, 0.0f), 190, true, -0.4375f, 0.4375f, 0.8f},
        // b raised to 50 / 0.56; d = 89.29 / 200 - 0.3.
        {"a yaw range to one side", Request(false, 0.2f, 0.6f, 50, 200, 300, 1.0f), 100, true, 0.221441f, 0.578559f, 1},
        // Urgency 0.9: [-1.1, 0] shrinks to [-0.88, -0.11], then d = 100 / 200 - 0.3.
        {"a shrunk yaw range", Request(false, -1.1f, 0.0f, 100, 100, 300, 0.327f), 100, true, -0.84f, -0.15f, 1},
        {"an empty range", Request(false, 0.3f, 0.3f, 100, 100, 300, 1.0f), 100, false, 0, 0, 1},
        // The yaw reach is 0.7 x 250 = 175, under the 200 cap: d = 89.29 / 175 - 0.3.
        {"a yaw range to one side, reached within 175", Request(false, 0.2f, 0.6f, 50, 200, 250, 1.0f), 100, true,
         0.2441858f, 0.5558142f, 1},
        // The fan enters the ground beyond the reach (410 > 400) but leaves it within (230): kept.
        // d = 230 / 200 - 0.5; the pull-up over 0.8 needs only 70, so the power is cut.
        {"a pitch contact leaving the ground within the reach", Request(true, -0.8f, 0.8f, 410, 230, 400, 0.0f), 100,
         true, -0.3775f, 0.3775f, -1},
    };
    for (const auto& c : cases) {
        controls.ClearLimits();
        controls.view.speed = c.speed;
        EXPECT_EQ(controls.ForbidRange(c.request), c.added) << c.what;
        const ControlLimitSet& set = c.request.pitchSet ? controls.pitchLimits : controls.yawLimits;
        ASSERT_EQ(set.Count(), c.added ? 1 : 0) << c.what;
        if (c.added) {
            EXPECT_NEAR(set.Intervals()[0].first, c.low, 1e-4f) << c.what;
            EXPECT_NEAR(set.Intervals()[0].second, c.high, 1e-4f) << c.what;
        }
        EXPECT_NEAR(controls.powerLimit, c.powerLimit, 1e-5f) << c.what;
    }
}

TEST(PilotTerrainFan, AFanIntoTheGroundForbidsPushingDownAndTheSamplesStayBounded) {
    PilotControls controls;
    // Level at 100 over flat ground: the pushed-down paths reach it, the level and raised ones
    // stay clear of the 10 m clearance.
    TerrainFan fan;
    fan.start = {0.0f, 100.0f, 0.0f};
    fan.startClearance = 90.0f;
    fan.b = {0.0f, 100.0f, 1000.0f};
    fan.a = fan.b + cVector3{0.0f, -750.0f, -250.0f};
    fan.c = fan.b + cVector3{0.0f, 750.0f, -250.0f};
    fan.reach = 1000.0f;
    fan.pitchSet = true;
    const GroundHeight flat = [](float, float) { return 0.0f; };
    EXPECT_GT(SearchTerrainFan(controls, fan, 120.0f, 10.0f, 0.0f, flat), 0);
    ASSERT_GE(controls.pitchLimits.Count(), 1);
    EXPECT_TRUE(controls.pitchLimits.Blocks(-1.0f));
    EXPECT_FALSE(controls.pitchLimits.Blocks(0.5f));
    EXPECT_FALSE(controls.pitchLimits.Blocks(1.0f));
    EXPECT_EQ(controls.yawLimits.Count(), 0);

    // Far above the ground nothing is forbidden.
    controls.ClearLimits();
    const GroundHeight deep = [](float, float) { return -5000.0f; };
    EXPECT_EQ(SearchTerrainFan(controls, fan, 120.0f, 10.0f, 0.0f, deep), 0);
    EXPECT_EQ(controls.pitchLimits.Count(), 0);

    // A start already inside the clearance forbids from beyond full deflection.
    controls.ClearLimits();
    const GroundHeight high = [](float, float) { return 95.0f; };
    EXPECT_GT(SearchTerrainFan(controls, fan, 120.0f, 10.0f, 0.0f, high), 0);
    EXPECT_FLOAT_EQ(controls.pitchLimits.Intervals()[0].first, -5.0f);

    // A cell of a millimetre and a huge reach: the height reads stay capped.
    controls.ClearLimits();
    int reads = 0;
    const GroundHeight counted = [&reads](float, float) {
        ++reads;
        return 0.0f;
    };
    fan.b = {0.0f, 100.0f, 1e7f};
    fan.a = fan.b + cVector3{-1e7f, -750.0f, 0.0f};
    fan.c = fan.b + cVector3{1e7f, 750.0f, 0.0f};
    SearchTerrainFan(controls, fan, 0.001f, 10.0f, 0.0f, counted);
    EXPECT_LE(reads, kMaxFanSteps * (2 * kMaxFanSamples + 1));
    EXPECT_GT(reads, 0);
    // A cell of nothing reads nothing.
    reads = 0;
    EXPECT_EQ(SearchTerrainFan(controls, fan, 0.0f, 10.0f, 0.0f, counted), 0);
    EXPECT_EQ(reads, 0);
}

} // namespace
