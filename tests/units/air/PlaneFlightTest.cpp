// The demo fighter flown by its pilot: level flight for two minutes, and the stall at zero power;
// its creation record from scene properties; its engine, propeller and gear while it flies.
#include "PlaneFixture.h"

#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/RotorManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStep = 0.05f;

} // namespace

TEST_F(PlaneTest, FighterHoldsAltitudeAndSpeedForTwoMinutesUnderItsPilot) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    plane->AttachClass(cls.Get());
    cMatrix4 at;
    at.SetTranslation({0.0f, 400.0f, 0.0f});
    plane->SetLocalMatrix(at);
    CPropTree properties;
    properties.SetFloat("VelocitySI", 120.0f);
    plane->ReadCreationProperties(&properties);
    ASSERT_NE(plane->PilotBot(), nullptr);
    EXPECT_EQ(plane->State(), 7);
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 3600.0f);

    float lowest = 1e9f, highest = -1e9f, slowest = 1e9f, fastest = 0.0f;
    for (int step = 0; step < static_cast<int>(120.0f / kStep); ++step) {
        plane->Step(kStep);
        const float altitude = plane->GetWorldPosition().y;
        const float speed = plane->GetSpeed();
        lowest = std::min(lowest, altitude);
        highest = std::max(highest, altitude);
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
    }
    EXPECT_GT(lowest, 380.0f);
    EXPECT_LT(highest, 420.0f);
    EXPECT_GT(slowest, cls->GetStallSpeed());
    EXPECT_LT(fastest, cls->maxSpd);
    EXPECT_NEAR(std::fabs(plane->roll), 0.0f, 0.05f);
    EXPECT_NEAR(plane->GetSpeed(), cls->travelSpeed, 10.0f);
    // The plane went forward, not round in circles.
    EXPECT_GT(plane->GetWorldPosition().z, 0.8f * 120.0f * cls->travelSpeed);
    // The engine runs, the propeller turns fast enough to blur, the gear is up.
    EXPECT_TRUE(plane->Rotors().running);
    ASSERT_EQ(plane->Rotors().EngineCount(), 1u);
    const auto* rotor = dynamic_cast<const MRotor*>(plane->Rotors().Engine(0));
    ASSERT_NE(rotor, nullptr);
    EXPECT_GE(rotor->Speed(), GetPlaneGlobals()->rotor.blurredOnlySpeed);
    EXPECT_FLOAT_EQ(plane->PartAnims()->gears.currentState, 0.0f);
    EXPECT_FLOAT_EQ(plane->PartAnims()->wings.currentState, 1.0f);
    EXPECT_EQ(plane->GetStallWarning(), 0);
}

TEST_F(PlaneTest, AtZeroPowerTheFighterFallsBelowItsStallSpeedAndStalls) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 1500.0f, cls->travelSpeed);
    float slowest = 1e9f;
    float stall = 0.0f;
    int32_t warning = 0;
    for (int step = 0; step < static_cast<int>(60.0f / kStep); ++step) {
        PlaneNetControlRecord idle;
        idle.power = 0.0f;
        plane->SetControlRecord(idle);
        plane->Step(kStep);
        slowest = std::min(slowest, plane->GetSpeed());
        stall = std::max(stall, plane->Dynamics().stallFactor);
        warning = std::max(warning, plane->GetStallWarning());
    }
    EXPECT_LT(slowest, cls->GetStallSpeed());
    EXPECT_GT(stall, 0.0f);
    EXPECT_GE(warning, 1);
    // Without power the plane comes down.
    EXPECT_LT(plane->GetWorldPosition().y, 1500.0f);
}

TEST_F(PlaneTest, CreationPropertiesSetSpeedStateAndCategory) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", TravelSpeed = 150"));
    struct Case {
        const char* key;
        float value;
        float expectedSpeed;
    };
    for (const Case& c : {Case{"Velocity", 720.0f, 150.0f}, Case{"Velocity", 360.0f, 100.0f},
                          Case{"VelocitySI", 90.0f, 90.0f}, Case{"VelocitySI", 400.0f, 150.0f}}) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        CPropTree properties;
        properties.SetFloat(c.key, c.value);
        plane->ReadCreationProperties(&properties);
        EXPECT_NEAR(plane->GetSpeed(), c.expectedSpeed, 1e-3f) << c.key << " " << c.value;
        EXPECT_EQ(plane->State(), 7);
    }
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    plane->AttachClass(cls.Get());
    CPropTree properties;
    properties.SetInt("State", 4);
    properties.SetInt("SubType", 3);
    properties.SetBool("ShipYardLaunch", true);
    plane->ReadCreationProperties(&properties);
    EXPECT_EQ(plane->State(), 4);
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 0.0f);
    EXPECT_FLOAT_EQ(plane->launchTimer, 5.0f);
    // A fighter answers its category whatever "SubType" stored.
    EXPECT_EQ(plane->CategoryAnswer(), 10);
    // A "State" that is no integer reads as flying.
    std::unique_ptr<MPlane> other = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    other->AttachClass(cls.Get());
    CPropTree odd;
    odd.SetString("State", "4");
    other->ReadCreationProperties(&odd);
    EXPECT_EQ(other->State(), 7);
}

TEST_F(PlaneTest, APlaneKeepsTheFirstTwentyCollisionPointsAndFourContrails) {
    cDebugLogCapture log;
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    for (int i = 0; i < 25; ++i)
        cls->collisionPoints.push_back({static_cast<float>(i), 0.0f, 0.0f});
    for (int i = 0; i < 6; ++i)
        cls->contrailPoints.push_back({0.0f, static_cast<float>(i), 0.0f});
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 100.0f, 100.0f);
    ASSERT_EQ(plane->collisionParts.size(), MPlane::kMaxCollisionParts);
    EXPECT_FLOAT_EQ(plane->collisionParts.back().x, 19.0f);
    EXPECT_EQ(plane->contrailCount, MPlane::kContrailSlots);
    EXPECT_FLOAT_EQ(plane->contrailPoints[3].y, 3.0f);
    bool collisionLogged = false, contrailLogged = false;
    for (const std::string& line : log.Lines()) {
        collisionLogged = collisionLogged || line.find("25 collision points") != std::string::npos;
        contrailLogged = contrailLogged || line.find("6 contrail points") != std::string::npos;
    }
    EXPECT_TRUE(collisionLogged);
    EXPECT_TRUE(contrailLogged);
}
