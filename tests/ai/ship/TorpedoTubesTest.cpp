// The tube lists of the demo's ships as the mission loads them: the submarine's bow tubes point
// ahead and its stern tubes astern; a carrier has none.
#include "ai/ship/TorpedoTubes.h"

#include "support/DemoGameFixture.h"
#include "units/naval/Ship.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/TorpedoClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TorpedoTubesTest : public cDemoGameFixture {};

TEST_F(TorpedoTubesTest, BowAndSternTubesOfTheSubmarine) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MShip* shadow = MShip::FromEntity(FindEntity("shadow"));
    ASSERT_NE(shadow, nullptr);
    TorpedoTubes tubes(shadow);
    tubes.ListTubes();
    ASSERT_EQ(tubes.fore.size(), 1u);
    ASSERT_EQ(tubes.aft.size(), 1u);
    EXPECT_EQ(tubes.FirstTube(), tubes.fore.front());
    // The bow tube's axis runs with the ship's, the stern tube's against it.
    const cVector3 ahead = shadow->GetWorldMatrix().Axis(2);
    const auto along = [&](MGun* gun) {
        const cVector3 axis = gun->GetWorldMatrix().Axis(2);
        return axis.x * ahead.x + axis.y * ahead.y + axis.z * ahead.z;
    };
    EXPECT_GT(along(tubes.fore.front()), 0.5f);
    EXPECT_LT(along(tubes.aft.front()), -0.5f);
    // The demo's class carries a reserve, so the tubes start loaded; a tube that has fired loads
    // again and is ready once its load time has passed.
    EXPECT_EQ(tubes.CountReadyFore(0.0f), 1);
    tubes.fore.front()->SetReloadTime(0, 12.0f, false);
    const float loading = tubes.fore.front()->ShortestLoadTime();
    ASSERT_FLOAT_EQ(loading, 12.0f);
    EXPECT_FLOAT_EQ(tubes.MinReloadFore(), loading);
    EXPECT_EQ(tubes.CountReadyFore(0.0f), 0);
    EXPECT_EQ(tubes.CountReadyFore(loading), 1);
    tubes.aft.front()->SetReloadTime(0, 0.0f, false);
    EXPECT_EQ(tubes.CountReadyAft(0.0f), 1);
    EXPECT_EQ(tubes.CountReady(0.0f), 1);

    const MDeviceClass* deviceClass = tubes.fore.front()->DeviceClass();
    ASSERT_NE(deviceClass, nullptr);
    const MTorpedo* torpedo = AsTorpedoClass(deviceClass->GetDefaultBulletClass());
    ASSERT_NE(torpedo, nullptr);
    const float speed = torpedo->waterTravelSpeed;
    ASSERT_GT(speed, 0.0f);
    EXPECT_FLOAT_EQ(tubes.SlowestTorpedoSpeed(), speed);
    // Against a target of the torpedo's own speed the range halves.
    EXPECT_NEAR(tubes.TorpedoRange(speed), 0.5f * deviceClass->GetDefaultBulletMaxRange(), 0.01f);
}

TEST_F(TorpedoTubesTest, AShipWithoutTubes) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MShip* carrier = MShip::FromEntity(FindEntity("carrier"));
    ASSERT_NE(carrier, nullptr);
    TorpedoTubes tubes(carrier);
    EXPECT_EQ(tubes.FirstTube(), nullptr);
    EXPECT_FLOAT_EQ(tubes.TorpedoRange(10.0f), 500.0f);
    EXPECT_FLOAT_EQ(tubes.SlowestTorpedoSpeed(), TorpedoTubes::kNoTorpedo);
    EXPECT_FLOAT_EQ(tubes.MinReloadAft(), TorpedoTubes::kNoReload);
}

} // namespace
