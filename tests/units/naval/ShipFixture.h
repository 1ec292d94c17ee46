#pragma once
// A destroyer on a flat sea at height 0 with the shipped tuning table, stepped the way the world
// step does (pose, component list, ship step, physics). Its command part and navigator exist.
#include "physics/PhysicsScene.h"
#include "physics/dynamics/TaskScheduler.h"
#include "support/InGameFlow.h"
#include "support/ScriptFolder.h"
#include "support/TestPaths.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/ShipHull.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

// The shipped ship tuning table's text.
inline std::string ShippedShipTuning() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/shipglobals.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A destroyer-like class: 100 x 10 x 9 m, 2,100 t, 15 m/s, with a flat deck at 5 and keel at -4,
// so that the waterline lies at 0.5 of the ship's frame.
inline void SetUpTestDestroyerClass(MDestroyer& c) {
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
    c.BuildBuoyancyPoints({{0, 5, -50}, {0, 5, 50}}, {{0, -4, 50}, {0, -4, -50}}, 0.5f);
}

// A slow two-segment class of the size and mass (8 m/s, deck and keel at half the height), the
// form the landing and cargo ship tests take.
inline void SetUpTestSlowClass(MShipClass& c, float length, float width, float height, float mass) {
    c.length = length;
    c.width = width;
    c.height = height;
    c.mass = mass;
    c.maxSpeed = 8.0f;
    c.maxAccel = 0.5f;
    c.retardation = 1.0f;
    c.maxRotAngle = 0.1f;
    c.maxRotAngleChangeRatio = 0.05f;
    c.hullSegments = 2;
    const float half = length * 0.5f;
    const float deck = height * 0.5f;
    c.BuildBuoyancyPoints({{0, deck, -half}, {0, deck, half}}, {{0, -deck, half}, {0, -deck, -half}}, 0.5f);
}

class ShipFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    void SetUp() override {
        folder.Write("Scripts/datatables/ShipGlobals.lua", ShippedShipTuning());
        DestroyShipGlobals();
        GetShipGlobals();
        scheduler.Init(1);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        shipClass.Attach(new MDestroyer());
        MDestroyer& c = *shipClass.Get();
        SetUpTestDestroyerClass(c);
        // Repairable: damage control runs and a living ship takes leaks.
        c.repairable = true;
        ASSERT_TRUE(c.Validate());
    }
    void TearDown() override {
        ship.reset();
        scene.reset();
        DestroyShipGlobals();
    }

    // A live ship at the point, heading along +z, with its command part.
    MDestroyerShip& Launch(const cVector3& at = {0.0f, -0.5f, 0.0f}, float hp = 1000.0f) {
        ship = std::make_unique<MDestroyerShip>();
        ship->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation(at);
        ship->SetLocalMatrix(pose);
        ship->maxSpeed = shipClass->maxSpeed;
        ship->maxHP = hp;
        ship->hp = hp;
        ship->active = true;
        ship->CreateHull(scene.get());
        ship->CreateCommandPart();
        ship->StoreTransform();
        return *ship;
    }

    void Run(float seconds) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / kStep + 0.5f); ++i) {
            ship->StepTransform(kStep);
            ship->StoreTransform();
            ship->GetUpdateCallback()->RunCallbacks(kStep);
            ship->Step(kStep);
            scene->Simulate(kStep);
            if (ship->removalPending) break;
        }
        ship->StepTransform(kStep);
    }

    cVector3 Position() { return ship->GetWorldMatrix().Translation(); }

    // The ships' messages about themselves take effect.
    cInGameFlow inGame;
    cScriptFolder folder;
    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    cRefPtr<MDestroyer> shipClass;
    std::unique_ptr<MDestroyerShip> ship;
};
