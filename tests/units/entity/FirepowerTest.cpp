#include "units/entity/Firepower.h"
#include "tests/units/entity/VehicleFixture.h"
#include "units/naval/ShipGlobals.h"

#include <gtest/gtest.h>

namespace {

TEST(DistanceProfileTest, LookupsInterpolateBetweenTheFiftyMetreEntries) {
    DistanceProfile profile;
    for (int32_t i = 0; i < DistanceProfile::kEntries; ++i)
        profile.entries[static_cast<size_t>(i)] = static_cast<float>(i * 10);
    struct cCase {
        float distance;
        float expected;
    };
    const cCase cases[] = {{25.0f, 0.0f},     {50.0f, 0.0f},  {125.0f, 15.0f},  {2975.0f, 585.0f},
                           {5000.0f, 590.0f}, {-1e30f, 0.0f}, {3.4e38f, 590.0f}};
    for (const cCase& c : cases)
        EXPECT_FLOAT_EQ(profile.Get(c.distance), c.expected) << c.distance;
    EXPECT_EQ(profile.Max(), 590.0f);

    profile.Clear();
    EXPECT_EQ(profile.FarthestPositive(), 0.0f);
    profile.entries[0] = 1.0f;
    EXPECT_EQ(profile.FarthestPositive(), 50.0f);
    profile.entries[0] = -3.0f;
    profile.entries[1] = -1.0f;
    EXPECT_EQ(profile.Max(), 0.0f);
}

// Every shot hits unless a test sets a table of its own.
class FirepowerTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        for (WeaponAccuracyTable& table : GetShipGlobals()->accuracy) {
            table.acc1.fill(1.0f);
            table.acc2.fill(1.0f);
        }
    }
    void TearDown() override {
        DestroyShipGlobals();
        VehicleFixture::TearDown();
    }
    FirepowerQuery Query(float distance) {
        FirepowerQuery query;
        query.distance = distance;
        query.targetSize = 10.0f;
        query.cap = 1000.0f;
        query.timeSpan = 8.0f;
        query.fireDivisor = 1.0f;
        return query;
    }
};

TEST_F(FirepowerTest, OnlyTheAskedFunctionsWithinRangeCount) {
    ASSERT_NE(AddGun(1), nullptr);
    ASSERT_NE(AddGun(5), nullptr);
    ASSERT_NE(AddGun(6), nullptr);
    unit.RebuildGunLists();
    FirepowerQuery query = Query(500.0f);
    query.includeAntiAir = true;
    // One mount of function 1: 8 s / (4 s reload) = 2 salvos of one barrel, each (10+30)/2 over no armour.
    EXPECT_FLOAT_EQ(unit.EstimateFirepower(query), 40.0f);
    EXPECT_FLOAT_EQ(query.outLight + query.outArtillery, 40.0f);
    query.includeAntiAir = false;
    query.includeArtillery = true;
    EXPECT_FLOAT_EQ(unit.EstimateFirepower(query), 40.0f); // the function-6 mount, with its first shell
    // At or beyond the longest range nothing, and the parts are cleared.
    query.outArtillery = 99.0f;
    query.distance = unit.maxGunRange;
    EXPECT_EQ(unit.EstimateFirepower(query), 0.0f);
    EXPECT_EQ(query.outArtillery, 0.0f);
    // Armour that no shell passes.
    query = Query(500.0f);
    query.includeArtillery = true;
    query.armour = 30.0f;
    EXPECT_EQ(unit.EstimateFirepower(query), 0.0f);
}

// One artillery mount against armour 25 (its shell does 10 to 30): a quarter of the hits pass,
// each by (30 - 25) / 2 = 2.5. The tuning's artillery table at 35 % of the range against a target
// between the reference sizes: 0.5 x 1 + 0.5 x (0.7 + 0.6) / 2 = 0.825. Over 8 s (two salvos):
// 2 x 0.825 x 0.25 = 0.4125 hits.
TEST_F(FirepowerTest, ArmourAccuracyWaterAndFireMakeTheEstimate) {
    ASSERT_NE(AddGun(3), nullptr);
    unit.RebuildGunLists();
    MShipGlobals* tuning = GetShipGlobals();
    WeaponAccuracyTable& artillery = tuning->accuracy[MShipGlobals::kArtillery];
    artillery.refSize1 = 100.0f;
    artillery.refSize2 = 200.0f;
    for (size_t i = 0; i < 10; ++i) {
        artillery.acc1[i] = 0.9f - 0.1f * static_cast<float>(i);
        artillery.acc2[i] = 1.0f;
    }
    tuning->waterTickDamage = 2.0f;
    tuning->fireTickDamage = 3.0f;
    EXPECT_NEAR(first.HitChance(700.0f, 150.0f), 0.825f, 1e-6f);
    // At the range itself and beyond: no hit.
    EXPECT_EQ(first.HitChance(2000.0f, 150.0f), 0.0f);
    EXPECT_EQ(first.HitChance(2001.0f, 150.0f), 0.0f);

    struct cCase {
        const char* what;
        float waterDamage, fireChance, fireDamage, cap, expected;
    };
    const cCase cases[] = {
        // Water 0.4125 x 4 = 1.65 for 2 a tick, direct 0.4125 x 2.5, fire 1.03125 x 0.5 x 6 for 3 a
        // tick: 3.3 + 1.03125 + 9.28125.
        {"water, direct and fire", 4.0f, 0.5f, 6.0f, 1000.0f, 13.6125f},
        // Water 16.5 and fire 30.9375 are held to the 8 s: 16 + 1.03125 + 24.
        {"ticks held to the time span", 40.0f, 0.5f, 60.0f, 1000.0f, 41.03125f},
        // The margin is held to the cap of 2: 0.4125 x 2.
        {"margin held to the cap", 0.0f, 0.0f, 0.0f, 2.0f, 0.825f},
        // 16 + 0.825 + 24 is held to 2 x 8 / 5.
        {"result held to the cap", 40.0f, 0.5f, 60.0f, 2.0f, 3.2f},
    };
    for (const cCase& c : cases) {
        first.waterDamage = c.waterDamage;
        first.fireChance = c.fireChance;
        first.fireDamage = c.fireDamage;
        FirepowerQuery query = Query(700.0f);
        query.targetSize = 150.0f;
        query.armour = 25.0f;
        query.cap = c.cap;
        query.includeArtillery = true;
        EXPECT_NEAR(unit.EstimateFirepower(query), c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(query.outArtillery, c.expected, 1e-4f) << c.what;
        EXPECT_EQ(query.outLight, 0.0f) << c.what;
    }
}

TEST_F(FirepowerTest, AShellThatCannotPassTheArmourNeverDestroys) {
    unit.maxHP = 100.0f;
    unit.hp = 100.0f;
    vehicleClass->fakeExplosionEffects.clear();
    MBulletClass weak(9, cString("weak"));
    weak.damageMax = 5.0f;
    weak.blastDamageMax = 5.0f;
    // The class's armour of 0 lets it through: 100 / (2.5 margin).
    EXPECT_FLOAT_EQ(unit.HitsToDestroy(&weak, 0.0f), 40.0f);
    MBulletClass blocked(10, cString("blocked"));
    EXPECT_EQ(unit.HitsToDestroy(&blocked, 0.0f), 3.4028235e38f);
    EXPECT_EQ(unit.HitsToDestroy(nullptr, 0.0f), 0.0f);
    EXPECT_EQ(unit.HitsToDestroy(&weak, 100.0f), 0.0f);
}

TEST_F(FirepowerTest, TheProfileRunsFromFiftyMetresWithTheNearBias) {
    ASSERT_NE(AddGun(3), nullptr);
    unit.RebuildGunLists();
    DistanceProfile profile;
    FirepowerProfileRequest request;
    request.query = Query(0.0f);
    request.query.includeArtillery = true;
    request.profile = &profile;
    unit.FillFirepowerProfile(request);
    EXPECT_FLOAT_EQ(profile.entries[0], 40.0f);
    EXPECT_FLOAT_EQ(profile.entries[38], 40.0f); // 1950 m
    EXPECT_EQ(profile.entries[39], 0.0f);        // 2000 m: the longest range
    EXPECT_EQ(profile.FarthestPositive(), 1950.0f);
    request.bias = true;
    unit.FillFirepowerProfile(request);
    EXPECT_FLOAT_EQ(profile.entries[0], -20.0f);
    EXPECT_FLOAT_EQ(profile.entries[59], -1.0f);
}

} // namespace
