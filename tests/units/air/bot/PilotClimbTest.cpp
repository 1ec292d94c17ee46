// The pilot's altitude rules: the gain of the approach, the climb and descent towards a height,
// and the height that rises with the distance still to fly under the squadron's travel altitude.
#include "units/air/bot/PilotBotFixture.h"

#include "units/PlaneGlobals.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotClimb.h"
#include "units/air/bot/PilotControls.h"

#include <gtest/gtest.h>

#include <cmath>

class PilotClimbTest : public PilotBotTest {};

TEST_F(PilotClimbTest, TheApproachGainIsStrongLowAndNearAndWeakHighAndFar) {
    const struct {
        float height;
        float distance;
        float gain;
    } cases[] = {
        {1000.0f, 1500.0f, 1.6f},  // c 400 over e 500
        {1350.0f, 3000.0f, 0.35f}, // c 50 over e 2000
        {950.0f, 3000.0f, 0.975f}, // c 450 over e 2000: half way
        {3000.0f, 0.0f, 1.6f},     // high above, on top of it: c 50 over e 50
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ApproachClimbGain(c.height, c.distance), c.gain, 1e-4f) << c.height << " at " << c.distance;
}

TEST_F(PilotClimbTest, TheFlightPathClimbsAndSinksByTheClassAnglesAndHoldsLevelOnTheHeight) {
    MPlane* plane = AddFighter({0.0f, 500.0f, 0.0f});
    const float climb = cls->reducedClimbAngle;
    const float drop = cls->dropAngle;
    ASSERT_GT(climb, 0.0f);
    ASSERT_GT(drop, 0.0f);
    const struct {
        float target;
        float gain;
        float angle;
    } cases[] = {
        {500.0f, 1.0f, 0.0f},
        {5000.0f, 1.0f, climb},
        {5000.0f, 0.5f, 0.5f * climb},
        {-5000.0f, 1.0f, -drop},
        // Above the ceiling the plane climbs no higher than 50 m below it.
        {1e7f, 1.0f, climb},
    };
    for (const auto& c : cases) {
        PilotControls s;
        PilotClimb(s, *plane, c.target, c.gain);
        EXPECT_EQ(s.verticalMode, 2);
        EXPECT_NEAR(s.desiredPitch, c.angle, 1e-4f) << c.target << " with gain " << c.gain;
    }
    // A height that is not a number levels the plane rather than steering it anywhere.
    PilotControls s;
    PilotClimb(s, *plane, NAN, 1.0f);
    EXPECT_EQ(s.desiredPitch, 0.0f);
}

TEST_F(PilotClimbTest, FarFromTheTargetTheHeightRisesUpToTheSquadronsTravelAltitude) {
    MPlane* plane = AddFighter({0.0f, 500.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    squadron->travelAltitude = 2000.0f;
    PilotControls near, far, capped;
    // Within the reference distance: the height itself.
    PilotClimbWithDistance(near, *plane, squadron.get(), 500.0f, 1000.0f, 800.0f, 1.0f);
    EXPECT_NEAR(near.desiredPitch, 0.0f, 1e-6f);
    // 2 km beyond it the plane wants 2000 x the class's descent slope higher.
    PilotClimbWithDistance(far, *plane, squadron.get(), 500.0f, 1000.0f, 3000.0f, 1.0f);
    PilotControls direct;
    PilotClimb(direct, *plane, 500.0f + 2000.0f * cls->tanReducedDropAngle, 1.0f);
    EXPECT_GT(far.desiredPitch, 0.0f);
    EXPECT_FLOAT_EQ(far.desiredPitch, direct.desiredPitch);
    // The squadron's travel altitude caps it: a squadron at 500 m stays level.
    squadron->travelAltitude = 500.0f;
    PilotClimbWithDistance(capped, *plane, squadron.get(), 500.0f, 1000.0f, 3000.0f, 1.0f);
    EXPECT_NEAR(capped.desiredPitch, 0.0f, 1e-6f);
}
