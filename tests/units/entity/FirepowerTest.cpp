#include "units/entity/Firepower.h"
#include "tests/units/entity/VehicleFixture.h"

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

class FirepowerTest : public VehicleFixture {
protected:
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
