#include "units/VehicleFiring.h"

#include "ai/ship/AttackStrategy.h"
#include "units/Vehicle.h"
#include "units/devices/Gun.h"

#include <gtest/gtest.h>

namespace {

// A unit with artillery (function 3: strength 50 to 1000 m) and anti-aircraft guns (function 1:
// strength 20 to 2000 m), against a target of 200 hit points and armour 100 (half the strength).
class VehicleFiringTest : public ::testing::Test {
protected:
    VehicleFiringTest() {
        unit.gunLists[3].push_back(&gun);
        unit.gunStrength[3] = 50.0f;
        unit.gunRange[3] = 1000.0f;
        unit.gunLists[1].push_back(&gun);
        unit.gunStrength[1] = 20.0f;
        unit.gunRange[1] = 2000.0f;
        record[EngagementRecord::kHitPoints] = 200.0f;
        record[EngagementRecord::kArmour] = 100.0f;
        record.useFlags = EngagementRecord::kUseArtillery;
    }
    ~VehicleFiringTest() override {
        for (auto& list : unit.gunLists)
            list.clear();
    }
    MGun gun;
    MVehicle unit;
    EngagementRecord record;
};

TEST_F(VehicleFiringTest, WeaponsInRangeOfTheAllowedKinds) {
    struct Case {
        float distance;
        uint32_t flags;
        float expected;
    };
    const Case cases[] = {
        {800.0f, EngagementRecord::kUseArtillery, 12.5f},
        {1200.0f, EngagementRecord::kUseArtillery, 0.0f},
        {800.0f, EngagementRecord::kUseArtillery | EngagementRecord::kUseAa, 17.5f},
        {1200.0f, EngagementRecord::kUseAa, 5.0f},
        {800.0f, EngagementRecord::kUseTorpedo, 0.0f},
    };
    for (const Case& c : cases) {
        record[EngagementRecord::kDistance] = c.distance;
        record.useFlags = c.flags;
        EXPECT_FLOAT_EQ(EvaluateFiring(unit, record), c.expected) << c.distance << " flags " << c.flags;
    }
}

TEST_F(VehicleFiringTest, CurveOverTheSixtyDistances) {
    FiringCurveValues plain{};
    FiringCurve(unit, record, false, plain);
    EXPECT_FLOAT_EQ(plain[19], 12.5f);
    EXPECT_FLOAT_EQ(plain[20], 0.0f);
    EXPECT_FLOAT_EQ(AttackStrategy::HitCurveReach(plain), 1000.0f);
    FiringCurveValues biased{};
    FiringCurve(unit, record, true, biased);
    EXPECT_FLOAT_EQ(biased[0], 12.5f - 60.0f);
    EXPECT_FLOAT_EQ(biased[20], -40.0f);
    EXPECT_FLOAT_EQ(biased[59], -1.0f);
}

} // namespace
