// A wingman's drift about its formation slot: one step of the decays worked by hand with the demo's
// tuning, and the rules that stop it.
#include "units/air/PlaneFixture.h"

#include "units/air/PlaneWanderer.h"

#include <gtest/gtest.h>

namespace {

class PlaneWandererTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
        // A fighter (a small plane) at 100 m/s, 30 m over the sea: the height fade is 0.5.
        plane = MakePlane(cls.Get(), 400.0f, 100.0f);
        plane->flight.heightAboveSurface = 30.0f;
    }

    cRefPtr<MPlaneClass> cls;
    std::unique_ptr<MPlane> plane;
};

} // namespace

TEST_F(PlaneWandererTest, OneStepDecaysTheAccelerationIntegratesTheRateAndPullsTheDriftBack) {
    // Demo tuning: AccelMax 1 / AccelDecayTime 1, SpeedMax 2 / SpeedDecayTime 2, OffsetMax 5 /
    // OffsetDecayTime 4, RollChangeSpeed 0.3, RollChangeDecay 0.5, SmallPlaneOffsetMul 1.2. No impulse
    // is due; the step's strength is 2.
    PlaneWanderer& w = plane->Wanderer();
    w.enabled = true;
    w.timer = 10.0f;
    w.driftAccel = {0.6f, 0.0f, 0.8f};
    w.driftRate = {1.0f, 0.0f, 0.0f};
    w.drift = {3.0f, 0.0f, 0.0f};
    w.targetRoll = 0.2f;
    w.roll = 0.1f;
    w.multiplier = 2.0f;
    w.Step(0.05f);
    // |accel| 1 loses 0.05: (0.57, 0, 0.76).
    EXPECT_NEAR(w.driftAccel.x, 0.57f, 1e-6f);
    EXPECT_NEAR(w.driftAccel.z, 0.76f, 1e-6f);
    // Rate (1.057, 0, 0.076), |1.05973|, loses 0.05 x 1 x 2 x k with k = 1.5 / (0.5 + 0.5).
    EXPECT_NEAR(w.driftRate.x, 0.9073862f, 1e-5f);
    EXPECT_NEAR(w.driftRate.z, 0.0652425f, 1e-5f);
    // The drift grows by 0.05 x 0.5 x rate, then its small-plane length 2.5189 (over 1.2) decays by
    // 0.05 x min(2.5189, 1.5 x 1 x 1.25) along itself.
    EXPECT_NEAR(w.drift.x, 2.9101847f, 1e-5f);
    EXPECT_NEAR(w.drift.z, 0.0015704f, 1e-6f);
    EXPECT_NEAR(w.timer, 9.95f, 1e-6f);
    // The roll moves 0.3 x 0.05 of the way to its target; the target levels out by 0.05 x 0.5.
    EXPECT_NEAR(w.roll, 0.1015f, 1e-6f);
    EXPECT_NEAR(w.targetRoll, 0.175f, 1e-6f);
    EXPECT_FLOAT_EQ(w.multiplier, 1.0f);
}

TEST_F(PlaneWandererTest, AnUndrivenPlaneSnapsBackOnlyOnceItsAccelerationIsSmall) {
    PlaneWanderer& w = plane->Wanderer();
    // The leader (place 0) of a formation is not driven, whatever its formation flag.
    w.enabled = false;
    plane->formationFlight = true;
    plane->squadronIndex = 0;
    w.timer = 0.01f;
    w.driftAccel = {0.05f, 0.0f, 0.05f};
    w.drift = {1.0f, 0.0f, 0.0f};
    w.roll = 0.1f;
    w.Step(0.05f);
    EXPECT_FLOAT_EQ(w.drift.x, 0.0f);
    EXPECT_FLOAT_EQ(w.roll, 0.0f);
    EXPECT_FLOAT_EQ(w.timer, 0.01f) << "no impulse is drawn";
    // A larger acceleration keeps decaying through the steps instead.
    w.driftAccel = {0.6f, 0.0f, 0.8f};
    w.drift = {1.0f, 0.0f, 0.0f};
    w.Step(0.05f);
    EXPECT_NEAR(w.driftAccel.x, 0.57f, 1e-6f);
    EXPECT_GT(w.drift.x, 0.9f);
    // A wingman in formation is driven: its impulse comes due and the timer is drawn again, 0.8 x
    // [1, 3] for a small plane.
    plane->squadronIndex = 1;
    w.Step(0.05f);
    EXPECT_GE(w.timer, 0.8f);
    EXPECT_LE(w.timer, 2.4f);
}
