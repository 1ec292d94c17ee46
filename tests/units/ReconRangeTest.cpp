#include "units/ReconRange.h"

#include "support/GameScript.h"
#include "units/ReconClass.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Surface observers: an all-round eye of 1000 (type 0), a capped hydrophone (type 3), a sector
// (type 2), a never-detecting radar (type 1) and a type beyond every mask. Underwater observers: a
// sonar of 400 (type 4).
const char* const kRangeTable = "ReconClass = {[7] = {Details = {\n"
                           "  ObserverSurface = {\n"
                           "    SubjectSurface = {{Dist = 1000, Gain = 0.2, RawType = 0}},\n"
                           "    SubjectUnderwater = {{Dist = 600, Gain = 1, MaxLevel = 1, RawType = 3}},\n"
                           "    SubjectAir = {{Dist = 3000, Gain = 1, Angle = 0.5, RawType = 2}},\n"
                           "    SubjectPeriscopeOut = {{Dist = 2000, Gain = 1, MaxLevel = 0, RawType = 1},\n"
                           "                           {Dist = 9000, Gain = 1, RawType = 8}},\n"
                           "  },\n"
                           "  ObserverUnderwater = {SubjectSurface = {{Dist = 400, Gain = 1, RawType = 4}}},\n"
                           "}}}\n";

class ReconRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run(kRangeTable));
        recon = GetReconClass(7);
        ASSERT_TRUE(recon);
    }

    // A target at (x, height, z) from an observer at the origin facing +z.
    static cReconSighting At(float x, float z, float height = 0.0f) {
        cReconSighting sighting;
        sighting.targetPosition = {x, height, z};
        return sighting;
    }

    bool Gain(int32_t observerKind, int32_t targetKind, const cReconSighting& sighting, const cReconFactors& factors,
              int32_t mask, float elapsed, float current, float& gain) {
        gain = -1.0f;
        return ComputeDetectionGain(*recon, observerKind, targetKind, sighting, factors, mask, elapsed, current, &gain);
    }

    cGameScript script;
    cRefPtr<ReconClass> recon;
};

} // namespace

TEST_F(ReconRangeTest, RangesAreHorizontalAndScaledByTheModifierAndMultipliers) {
    struct sCase {
        const char* name;
        float distance;
        float height;
        cReconFactors factors;
        bool covered;
    };
    cReconFactors half;
    half.modifierSq = 0.25f;
    cReconFactors doubled;
    doubled.recon = 2.0f;
    cReconFactors powered;
    powered.powerup = 1.5f;
    const sCase cases[] = {
        {"999 units away, far below", 999.0f, -5000.0f, {}, true},
        {"1001 units away", 1001.0f, 0.0f, {}, false},
        {"modifier 0.5 at 499", 499.0f, 0.0f, half, true},
        {"modifier 0.5 at 501", 501.0f, 0.0f, half, false},
        {"recon multiplier 2 at 1999", 1999.0f, 0.0f, doubled, true},
        {"recon multiplier 2 at 2001", 2001.0f, 0.0f, doubled, false},
        {"power-up 1.5 at 1499", 1499.0f, 0.0f, powered, true},
    };
    for (const sCase& c : cases) {
        const cReconSighting sighting = At(c.distance * 0.6f, c.distance * 0.8f, c.height);
        float gain = 0.0f;
        EXPECT_EQ(Gain(ReconKind::kSurface, ReconKind::kSurface, sighting, c.factors, 255, 1.0f, 0.0f, gain), c.covered)
            << c.name;
        EXPECT_FLOAT_EQ(gain, c.covered ? 0.1f : 0.0f) << c.name;
        EXPECT_EQ(IsInReconRange(*recon, sighting, c.factors, 1), c.covered) << c.name;
    }
}

TEST_F(ReconRangeTest, TheSonarMultiplierShrinksSubmergedTargetsAndUnderwaterObservers) {
    cReconFactors sonar;
    sonar.sonar = 0.5f;
    float gain = 0.0f;
    // The gain: only a submerged target is seen at half range.
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kSurface, At(0, 700), sonar, 255, 1.0f, 0.0f, gain));
    sonar.submergedTarget = true;
    EXPECT_FALSE(Gain(ReconKind::kSurface, ReconKind::kSurface, At(0, 700), sonar, 255, 1.0f, 0.0f, gain));
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kSurface, At(0, 499), sonar, 255, 1.0f, 0.0f, gain));

    // The range test: the underwater observer's entries reach as far as the multiplier says, for
    // every target; the others keep their reach.
    const int32_t eyes = 1 << 0;
    const int32_t sonarOnly = 1 << 4;
    sonar.submergedTarget = false;
    const cReconFactors plain;
    EXPECT_TRUE(IsInReconRange(*recon, At(0, 399), plain, sonarOnly));
    EXPECT_FALSE(IsInReconRange(*recon, At(0, 401), plain, sonarOnly));
    EXPECT_TRUE(IsInReconRange(*recon, At(0, 199), sonar, sonarOnly));
    EXPECT_FALSE(IsInReconRange(*recon, At(0, 201), sonar, sonarOnly));
    EXPECT_TRUE(IsInReconRange(*recon, At(0, 999), sonar, eyes));
}

TEST_F(ReconRangeTest, CapsLimitTheGainAndAZeroCapStillMatches) {
    float gain = 0.0f;
    const cReconFactors plain;
    // MaxLevel 1, Gain 1, three seconds: 0.25 and no more.
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kUnderwater, At(0, 100), plain, 255, 3.0f, 0.0f, gain));
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kUnderwater, At(0, 100), plain, 255, 3.0f, 0.25f, gain));
    EXPECT_FLOAT_EQ(gain, 0.0f);
    // Above the cap the cut gain is negative, and the best stays 0: the value is kept, not lowered.
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kUnderwater, At(0, 100), plain, 255, 3.0f, 0.6f, gain));
    EXPECT_FLOAT_EQ(gain, 0.0f);
    // MaxLevel 0 never detects but matches.
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kPeriscopeOut, At(0, 100), plain, 2, 3.0f, 0.0f, gain));
    EXPECT_FLOAT_EQ(gain, 0.0f);
    // No entries for the kinds: no match, gain 0.
    EXPECT_FALSE(Gain(ReconKind::kAir, ReconKind::kSurface, At(0, 1), plain, 255, 3.0f, 0.0f, gain));
    EXPECT_FLOAT_EQ(gain, 0.0f);
    EXPECT_FALSE(Gain(ReconKind::kNone, ReconKind::kSurface, At(0, 1), plain, 255, 3.0f, 0.0f, gain));
}

TEST_F(ReconRangeTest, SectorsCountOnlyTargetsNearTheHeading) {
    struct sCase {
        float heading;
        float bearing;
        bool seen;
    };
    const sCase cases[] = {
        {0.0f, 0.0f, true},  {0.0f, 0.49f, true}, {0.0f, -0.49f, true}, {0.0f, 0.51f, false}, {0.0f, -0.6f, false},
        {3.0f, -3.0f, true}, {1.0f, 1.4f, true},  {1.0f, 0.4f, false},  {0.0f, 3.0f, false},
    };
    const cReconFactors plain;
    for (const sCase& c : cases) {
        cReconSighting sighting = At(2000.0f * std::sin(c.bearing), 2000.0f * std::cos(c.bearing));
        sighting.observerHeading = c.heading;
        float gain = 0.0f;
        const int32_t periscope = 1 << 2;
        EXPECT_EQ(Gain(ReconKind::kSurface, ReconKind::kAir, sighting, plain, periscope, 1.0f, 0.0f, gain), c.seen)
            << c.heading << " " << c.bearing;
        EXPECT_EQ(IsInReconRange(*recon, sighting, plain, periscope), c.seen) << c.heading << " " << c.bearing;
    }
}

TEST_F(ReconRangeTest, MasksSelectTheRawTypes) {
    const cReconFactors plain;
    float gain = 0.0f;
    // Type 3 (the hydrophone): ignored by mask 5, counted by 255.
    EXPECT_FALSE(Gain(ReconKind::kSurface, ReconKind::kUnderwater, At(0, 100), plain, 5, 1.0f, 0.0f, gain));
    EXPECT_TRUE(Gain(ReconKind::kSurface, ReconKind::kUnderwater, At(0, 100), plain, 255, 1.0f, 0.0f, gain));
    // Type 8 lies beyond both masks; at 5000 units nothing else reaches.
    EXPECT_FALSE(IsInReconRange(*recon, At(0, 5000), plain, 255));
    EXPECT_FALSE(IsInReconRange(*recon, At(0, 5000), plain, 5));
    EXPECT_TRUE(IsInReconRange(*recon, At(0, 5000), plain, 1 << 8));
    EXPECT_FALSE(IsInReconRange(*recon, At(0, 5000), plain, 0));
}

TEST_F(ReconRangeTest, PositionsIgnoreTheTargetModifier) {
    cReconFactors factors;
    factors.modifierSq = 0.01f;
    factors.recon = 2.0f;
    EXPECT_TRUE(IsPositionInReconRange(*recon, {100, 0, 100}, 0.0f, {100, 50, 2099}, factors, 1));
    EXPECT_FALSE(IsPositionInReconRange(*recon, {100, 0, 100}, 0.0f, {100, 50, 2101}, factors, 1));
}

TEST_F(ReconRangeTest, UnitsBringTheirClassesPlacesAndHeadings) {
    ASSERT_TRUE(script.Run("VehicleClass = {[1] = {Type = 'Destroyer', ReconClass = 7},\n"
                           "  [2] = {Type = 'Destroyer', ReconModifier = 2}, [3] = {Type = 'Destroyer'}}"));
    {
        MVehicle observer, target, blind;
        observer.SetVehicleClass(GetVehicleClass(1, false));
        target.SetVehicleClass(GetVehicleClass(2, false));
        blind.SetVehicleClass(GetVehicleClass(3, false));
        SGameEntity thing(true, 0);
        const auto place = [](SEntity& entity, float x, float z) {
            cMatrix4 m = entity.localMatrix;
            m.m[3][0] = x;
            m.m[3][2] = z;
            entity.SetLocalMatrix(m);
        };
        // The target's class doubles the eye's 1000; a thing that is no unit has no modifier.
        place(target, 1500.0f, 0.0f);
        place(thing, 1500.0f, 0.0f);
        EXPECT_TRUE(IsInReconRange(&observer, &target, 1));
        EXPECT_FALSE(IsInReconRange(&observer, &thing, 1));
        EXPECT_FALSE(IsPositionInReconRange(&observer, {1500.0f, 0.0f, 0.0f}, 1));
        EXPECT_TRUE(IsPositionInReconRange(&observer, {900.0f, 0.0f, 0.0f}, 1));
        // Without a recon class, or as no unit, nothing is seen.
        EXPECT_FALSE(IsInReconRange(&blind, &target, 255));
        EXPECT_FALSE(IsInReconRange(&thing, &target, 255));
        EXPECT_FALSE(IsPositionInReconRange(&blind, {0.0f, 0.0f, 10.0f}, 255));
        EXPECT_FALSE(IsInReconRange(&observer, nullptr, 255));
        // The sector follows the observer's forward axis: +z, then turned to +x.
        EXPECT_TRUE(IsPositionInReconRange(&observer, {0.0f, 0.0f, 2500.0f}, 4));
        EXPECT_FALSE(IsPositionInReconRange(&observer, {2500.0f, 0.0f, 0.0f}, 4));
        cMatrix4 turned;
        turned.m[0][0] = 0.0f;
        turned.m[0][2] = -1.0f;
        turned.m[2][0] = 1.0f;
        turned.m[2][2] = 0.0f;
        observer.SetLocalMatrix(turned);
        EXPECT_FALSE(IsPositionInReconRange(&observer, {0.0f, 0.0f, 2500.0f}, 4));
        EXPECT_TRUE(IsPositionInReconRange(&observer, {2500.0f, 0.0f, 0.0f}, 4));
    }
    ResetVehicleClasses();
}
