// A destroyer-like hull on a flat sea at height 0: it settles at its waterline, runs at full
// thrust and turns at its class's rate, with the shipped tuning table.
#include "TestPaths.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "support/ScriptFolder.h"
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr float kStep = 0.05f;

std::string ShippedTuning() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/shipglobals.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShipMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/ShipGlobals.lua", ShippedTuning());
        DestroyShipGlobals();
        GetShipGlobals();
        scheduler.Init(1);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        shipClass.Attach(new MDestroyer());
        MDestroyer& c = *shipClass.Get();
        c.length = 100.0f;
        c.width = 10.0f;
        c.height = 9.0f;
        c.mass = 2100000.0f;
        c.maxSpeed = 15.0f;
        c.maxAccel = 1.0f;
        c.retardation = 2.0f;
        c.maxRotAngle = 0.1f;
        c.maxRotAngleChangeRatio = 0.05f;
        c.hullSegments = 10;
        // A flat deck at 5 and keel at -4: the waterline lies at 0.5 of the ship's frame.
        c.BuildBuoyancyPoints({{0, 5, -50}, {0, 5, 50}}, {{0, -4, 50}, {0, -4, -50}}, 0.5f);
        ASSERT_TRUE(c.Validate());
    }
    void TearDown() override {
        ship.reset();
        scene.reset();
        DestroyShipGlobals();
    }

    // A ship with its origin at the height, heading along +z.
    void Launch(float height) {
        ship = std::make_unique<MDestroyerShip>();
        ship->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, height, 0.0f});
        ship->SetLocalMatrix(pose);
        ship->maxSpeed = shipClass->maxSpeed;
        ship->CreateHull(scene.get());
        ship->StoreTransform();
    }

    void Run(float seconds) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / kStep + 0.5f); ++i) {
            ship->StepTransform(kStep);
            ship->StoreTransform();
            ship->Step(kStep);
            scene->Simulate(kStep);
        }
        ship->StepTransform(kStep);
    }

    cScriptFolder folder;
    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    cRefPtr<MDestroyer> shipClass;
    std::unique_ptr<MDestroyerShip> ship;
};

} // namespace

TEST_F(ShipMotionTest, DroppedHullSettlesAtItsWaterline) {
    // The buoyancy points carry the whole weight at the design waterline.
    float total = 0.0f;
    for (const ShipBuoyancyPoint& p : shipClass->buoyancyPoints)
        total += p.weight * (p.waterline - p.keel);
    EXPECT_NEAR(total, shipClass->mass * 10.0f, shipClass->mass * 1e-4f);

    Launch(-0.5f + 2.0f);
    Run(30.0f);
    EXPECT_NEAR(ship->GetWorldMatrix().Translation().y, -0.5f, 0.1f);
    EXPECT_NEAR(ship->GetWorldMatrix().Axis(1).y, 1.0f, 1e-3f);
    EXPECT_GT(ship->hull->GetReserveBuoyancy(), 0.0f);
}

TEST_F(ShipMotionTest, FullThrustReachesButNeverPassesMaxSpeed) {
    Launch(-0.5f);
    ship->helm.SetThrustAll(1.0f);
    float highest = 0.0f;
    for (int32_t second = 0; second < 60; ++second) {
        Run(1.0f);
        highest = std::max(highest, ship->GetForwardSpeed());
    }
    EXPECT_NEAR(ship->GetForwardSpeed(), 15.0f, 15.0f * 0.05f);
    EXPECT_LE(highest, 15.0f);
    EXPECT_GT(ship->GetWorldMatrix().Translation().z, 500.0f);
}

TEST_F(ShipMotionTest, FullRudderTurnsAtTheClassRate) {
    Launch(-0.5f);
    ship->helm.SetThrustAll(1.0f);
    Run(30.0f);
    ship->helm.SetToTurnAll(1.0f);
    const float before = ship->heading;
    Run(10.0f);
    const float rate = std::fabs(ship->hull->GetAngularVelocity().y);
    EXPECT_NEAR(rate, std::fabs(ship->GetTurnRate(1.0f)), 0.01f);
    EXPECT_GT(std::fabs(ship->heading - before), 0.3f);
    // Without speed the rudder turns nothing.
    EXPECT_FLOAT_EQ(shipClass->GetTurnRate(1.0f, 0.0f, 1.0f), 0.0f);
}

TEST_F(ShipMotionTest, FrozenHullStopsAndTakesNoForce) {
    Launch(1.5f);
    ship->hull->frozen = true;
    ship->hull->SetVelocity({1.0f, 2.0f, 3.0f});
    Run(1.0f);
    EXPECT_FLOAT_EQ(ship->hull->GetVelocity().y, 0.0f);
    EXPECT_NEAR(ship->GetWorldMatrix().Translation().y, 1.5f, 1e-4f);
}
