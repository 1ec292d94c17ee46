// The helm ring, the control estimator, the hull profile and buoyancy points, the ship class keys
// and the compartments.
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/LeakManager.h"
#include "units/naval/ShipHelm.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ShipHelmTest, HostAndClientDelays) {
    for (const bool client : {false, true}) {
        ShipHelm helm;
        HelmCommand input;
        input.thrust = 1.0f;
        helm.PushInput(input);
        int32_t advances = 0;
        while (helm.thrust == 0.0f && advances < 20) {
            helm.Advance(0.05f, client);
            ++advances;
        }
        // A host executes it at the advance after the next, a client kDelay advances later.
        EXPECT_EQ(advances, client ? 5 : 2) << client;
    }
}

TEST(ShipHelmTest, SlewBoundsAndNetworkFill) {
    ShipHelm helm;
    helm.SetThrustAll(0.0f);
    for (HelmCommand& e : helm.entries) {
        e.thrust = 1.0f;
        e.toTurn = 3.0f;
    }
    const float expected[] = {0.4f, 0.8f, 1.0f};
    for (float value : expected) {
        helm.Advance(0.05f, false);
        EXPECT_NEAR(helm.thrust, value, 1e-6f);
    }
    for (int32_t i = 0; i < 30; ++i)
        helm.Advance(0.05f, false);
    EXPECT_FLOAT_EQ(helm.toTurn, 2.0f);

    // Delays 2, 9 (taken as 4) and -3 (taken as 0): the entries from writeIndex - d on, wrapping.
    struct Case {
        int32_t delay, rewritten;
    };
    for (const Case c : {Case{2, 3}, Case{9, 5}, Case{-3, 1}}) {
        ShipHelm ring;
        ring.writeIndex = 1;
        ring.FillFromNetwork(0.5f, -0.5f, true, c.delay);
        int32_t count = 0;
        for (const HelmCommand& e : ring.entries)
            if (!e.consumed) {
                ++count;
                EXPECT_TRUE(e.boost);
            }
        EXPECT_EQ(count, c.rewritten) << c.delay;
    }
}

TEST(ShipControlEstimatorTest, DerivesThrustAndRudderFromMotion) {
    DestroyShipGlobals();
    cRefPtr<MDestroyer> cls;
    cls.Attach(new MDestroyer());
    cls->maxSpeed = 10.0f;
    cls->maxRotAngle = 0.1f;
    ShipControlEstimator estimator;
    // Moving north at 5 m/s while heading north: half thrust ahead.
    estimator.Observe({0, 0, 0}, 0.0f, 1.0f, cls.Get());
    estimator.Observe({0, 0, 5}, 0.0f, 2.0f, cls.Get());
    EXPECT_FLOAT_EQ(estimator.thrustChannel.value, 0.5f);
    EXPECT_FLOAT_EQ(estimator.toTurnChannel.value, 0.0f);
    // Moving south while heading north: astern. Time going back re-primes it.
    ShipControlEstimator astern;
    astern.Observe({0, 0, 0}, 0.0f, 1.0f, cls.Get());
    astern.Observe({0, 0, -5}, 0.0f, 2.0f, cls.Get());
    EXPECT_FLOAT_EQ(astern.thrustChannel.value, -0.5f);
    astern.Observe({0, 0, -5}, 0.0f, 0.5f, cls.Get());
    EXPECT_TRUE(astern.reset);
    // At rest the rudder has no turn rate to divide by.
    ShipControlEstimator still;
    still.Observe({0, 0, 0}, 0.0f, 1.0f, cls.Get());
    still.Observe({0, 0, 0}, 0.5f, 2.0f, cls.Get());
    EXPECT_FLOAT_EQ(still.toTurnChannel.value, 0.0f);
    DestroyShipGlobals();
}

TEST(ShipClassTest, ProfileAndBuoyancyPoints) {
    const std::vector<cVector3> deck = {{0, 8, -60}, {0, 10, 40}};
    struct Case {
        float z, height;
    };
    for (const Case c : {Case{-50, 8.2f}, Case{45, 10}, Case{-70, 8}, Case{40, 10}})
        EXPECT_NEAR(ProfileHeightAt(deck, c.z), c.height, 1e-5f) << c.z;
    // Equal z is skipped rather than divided by.
    EXPECT_FLOAT_EQ(ProfileHeightAt({{0, 1, 0}, {0, 3, 0}, {0, 5, 10}}, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(ProfileHeightAt({}, 3.0f), 0.0f);

    MShipClass cls(VehicleKind::Destroyer);
    cls.length = 100.0f;
    cls.width = 10.0f;
    cls.mass = 7000.0f;
    cls.hullSegments = 10;
    // Deck points given bow first are sorted.
    cls.BuildBuoyancyPoints({{0, 10, 50}, {0, 10, -50}}, {{0, -4, 0}}, 0.5f);
    ASSERT_EQ(cls.buoyancyPoints.size(), 20u);
    const ShipBuoyancyPoint& p = cls.buoyancyPoints[0];
    EXPECT_FLOAT_EQ(p.waterline, 3.0f);
    EXPECT_FLOAT_EQ(p.depth, 14.0f);
    EXPECT_FLOAT_EQ(p.draught, 7.0f);
    EXPECT_FLOAT_EQ(p.weight, 500.0f);
    EXPECT_FLOAT_EQ(p.z, -50.0f);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(cls.buoyancyPoints[1].x, -5.0f);
    EXPECT_FLOAT_EQ(cls.buoyancyPoints[19].z, 50.0f);

    // The ratio counts from the deck down: a quarter of the way to the keel of 10 and -4 is 6.5.
    MShipClass low(VehicleKind::Destroyer);
    low.hullSegments = 1;
    low.mass = 100.0f;
    low.BuildBuoyancyPoints({{0, 10, 0}}, {{0, -4, 0}}, 0.25f);
    ASSERT_EQ(low.buoyancyPoints.size(), 2u);
    EXPECT_FLOAT_EQ(low.buoyancyPoints[0].waterline, 6.5f);
    EXPECT_FLOAT_EQ(low.buoyancyPoints[0].draught, 10.5f);

    MShipClass one(VehicleKind::Destroyer);
    one.hullSegments = 1;
    one.BuildBuoyancyPoints({{0, 1, 0}}, {{0, -1, 0}}, 0.5f);
    ASSERT_EQ(one.buoyancyPoints.size(), 2u);
    EXPECT_FLOAT_EQ(one.buoyancyPoints[0].z, 0.0f);
    MShipClass none(VehicleKind::Destroyer);
    none.BuildBuoyancyPoints({{0, 1, 0}}, {{0, -1, 0}}, 0.5f);
    EXPECT_TRUE(none.buoyancyPoints.empty());
}

namespace {

// A class of the kind loaded from the Lua text of its entry.
cRefPtr<MShipClass> LoadShipClass(const char* entry) {
    cScriptContext context;
    EXPECT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    EXPECT_EQ(context.DoString((std::string("Entry = ") + entry).c_str()), 0);
    cRefPtr<MShipClass> cls;
    cls.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
    cls->LoadClass(context.Globals().Field("Entry"));
    return cls;
}

} // namespace

TEST(ShipClassTest, KeysCamosAndRefusals) {
    DestroyShipGlobals();
    {
        cRefPtr<MShipClass> cls = LoadShipClass(
            "{ Length = 90, MaxRotAngle = 0.2, MaxRotAngleChangeRatio = 0.1, MaxSpeed = 12, LSClassId = 4, "
            "LSReload = 4, Camos = { [1] = { GunColor = { 1, 0.5, 0.25, 1 } }, [2] = {} }, "
            "Hull = { WaterLineRatio = 0.4, Segments = 8 }, DamagedGFXRemove = { Funnels = { 1, 3 } } }");
        EXPECT_FLOAT_EQ(cls->lsReloadRate, 0.25f);
        ASSERT_EQ(cls->camos.size(), 3u);
        EXPECT_EQ(cls->camos[0], nullptr);
        EXPECT_TRUE(cls->camos[1]->hasGunColor);
        EXPECT_FALSE(cls->camos[2]->hasGunColor);
        EXPECT_EQ(cls->hullSegments, 8);
        EXPECT_EQ(cls->damagedFunnels, (std::vector<int32_t>{0, 2}));
        EXPECT_FLOAT_EQ(cls->cameraDistanceFront, 90.0f);
        EXPECT_FLOAT_EQ(cls->captainCameraHeight, 10.0f);
        EXPECT_TRUE(cls->Validate());
        EXPECT_FLOAT_EQ(cls->turnTime, 1.0f);
        EXPECT_FLOAT_EQ(cls->turnDistance, 60.0f);
        // Without a model there are no hull points to float on.
        EXPECT_EQ(cls->CreateUnit(), nullptr);
    }
    {
        // Hostile: camouflage keys out of range, a zero reload time, no turn rate.
        cRefPtr<MShipClass> cls =
            LoadShipClass("{ LSClassId = 1, LSReload = 0, Camos = { [1e9] = {}, [-1] = {}, [3] = {} }, MaxSpeed = 0 }");
        EXPECT_EQ(cls->camos.size(), 4u);
        EXPECT_FALSE(cls->Validate());
        EXPECT_FALSE(cls->IsUsable());
        EXPECT_EQ(cls->CreateUnit(), nullptr);
        EXPECT_FLOAT_EQ(cls->GetTurnRate(1.0f, 5.0f, 1.0f), 0.0f);
    }
    DestroyShipGlobals();
}

TEST(LeakManagerTest, LeaksFillAndAreBoundedByHealth) {
    DestroyShipGlobals();
    cRefPtr<MDestroyer> cls;
    cls.Attach(new MDestroyer());
    cls->length = 90.0f;
    cls->width = 10.0f;
    cls->repairable = true;
    MDestroyerShip ship;
    ship.SetVehicleClass(cls.Get());
    MLeakManager& leaks = ship.leakManager;
    leaks.Init(&ship);
    // No hull body: no reserve buoyancy, so no leak law and no flow.
    leaks.AddLeakAtLocal(100.0f, {0, 0, 0});
    EXPECT_FLOAT_EQ(leaks.GetTotalLeak(), 0.0f);

    leaks.capacityBase = 1000.0f;
    leaks.fullLeak = 2.0f * 0.8f * 1000.0f / 60.0f;
    leaks.maxLeakRate = 100.0f;
    ship.deadMeat = true;
    leaks.AddLeakAtWorld(100.0f, {5, 0, 40});
    leaks.AddLeakAtWorld(100.0f, {5, 0, 40});
    EXPECT_NEAR(leaks.GetTotalLeak(), leaks.fullLeak, 1e-4f);
    // Bow band on the +x side.
    EXPECT_GT(leaks.leak[5], 0.0f);
    leaks.leak[0] = 0.0005f;
    leaks.Update(1.0f);
    EXPECT_FLOAT_EQ(leaks.leak[0], 0.0f);
    EXPECT_NEAR(leaks.GetTotalWater(), leaks.fullLeak, 1e-3f);
    EXPECT_GT(leaks.GetWaterTorque().x, 0.0f);

    // A living ship at full health holds no water and its leaks close.
    ship.deadMeat = false;
    ship.maxHP = ship.hp = 100.0f;
    leaks.Update(0.05f);
    EXPECT_FLOAT_EQ(leaks.GetTotalWater(), 0.0f);
    EXPECT_FLOAT_EQ(leaks.leak[5], 0.0f);

    // A sink message with 50 values sets the six compartments only.
    float values[MLeakManager::kMaxSinkValues];
    for (float& v : values)
        v = 7.0f;
    leaks.SetLeaks(50, values);
    for (float v : leaks.leak)
        EXPECT_FLOAT_EQ(v, 7.0f);
    leaks.SetLeaks(-3, values);
    DestroyShipGlobals();
}
