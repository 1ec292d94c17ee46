// The ship's message handler and sync: every message written, read back and applied the way a
// receiving machine does, a client copy kept close to a host ship by its sync, and the hostile
// values a peer may send.
#include "ShipFixture.h"
#include "units/Fragile.h"
#include "world/entity/WorldOperator.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/math/Scalar.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectRegistry.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/ShipMsgs.h"
#include "support/HitGeometry.h"
#include "world/scene/EntityModel.h"
#include "support/GameScript.h"
#include "support/QuietEffectDef.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The message as the receiver reads it.
std::unique_ptr<MMultiMsg> OverTheWire(MMultiMsg& message) {
    std::vector<uint8_t> bytes(1124, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    message.Write(writer);
    cBitReader reader(bytes.data(), writer.GetPosition() / 8 + 1);
    return CreateMultiMsg(reader);
}

bool Deliver(MShip& ship, MMultiMsg& message) {
    std::unique_ptr<MMultiMsg> copy = OverTheWire(message);
    return copy && ship.HandleMessage(static_cast<const MNetEntMsg&>(*copy));
}

class ShipMessagesTest : public ShipFixture {
protected:
    // A second ship on a scene of its own: the client's copy.
    MDestroyerShip& LaunchClient(const cVector3& at) {
        clientScene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        client = std::make_unique<MDestroyerShip>();
        client->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation(at);
        client->SetLocalMatrix(pose);
        client->maxSpeed = shipClass->maxSpeed;
        client->maxHP = client->hp = 1000.0f;
        client->active = true;
        client->CreateHull(clientScene.get());
        client->StoreTransform();
        return *client;
    }
    void TearDown() override {
        client.reset();
        clientScene.reset();
        ShipFixture::TearDown();
    }
    // The fixture's ship in the world at the origin, as a kamikaze craft.
    MDestroyerShip& LaunchCraft(WorldOperator& world) {
        MDestroyerShip& craft = Launch();
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, 0.0f});
        craft.AddToScene(nullptr, &world, pose);
        return craft;
    }
    // A damageable thing of 1000 hit points in the world at the point.
    static void Moor(MFragile& target, WorldOperator& world, const cVector3& at) {
        cMatrix4 pose;
        pose.SetTranslation(at);
        target.AddToScene(nullptr, &world, pose);
        target.active = true;
        target.maxHP = target.hp = 1000.0f;
    }

    std::unique_ptr<Dyn::Scene> clientScene;
    std::unique_ptr<MDestroyerShip> client;
};

} // namespace

TEST_F(ShipMessagesTest, ALeakOfSizeSevenAddsALeakOfSeventyAtThePoint) {
    Launch();
    MShipLeakMsg leak;
    leak.leakIndex = 7;
    leak.position = {2.0f, -1.0f, 30.0f};
    ASSERT_TRUE(Deliver(*ship, leak));
    MLeakManager reference;
    reference.Init(ship.get());
    reference.AddLeakAtLocal(70.0f, {2.0f, -1.0f, 30.0f});
    EXPECT_GT(ship->leakManager.GetTotalLeak(), 0.0f);
    for (size_t i = 0; i < MLeakManager::kCount; ++i)
        EXPECT_FLOAT_EQ(ship->leakManager.leak[i], reference.leak[i]) << i;
}

TEST_F(ShipMessagesTest, MessageAgeIsNeverNegativeAndTheHelmTakesAtMostItsDelay) {
    struct Case {
        int32_t tick, now, age, lag;
    } cases[] = {{91, 100, 9, 4}, {98, 100, 2, 2}, {200, 100, 0, 0},
                 {0, 100, 0, 0},  {-5, 100, 0, 0}, {1, std::numeric_limits<int32_t>::max(), 1 << 20, 4}};
    // The helm reads a message's age from the world's step count.
    std::unique_ptr<GameWorld> ownWorld;
    if (!g_World) ownWorld = std::make_unique<GameWorld>();
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(MShip::MessageAge(c.tick, c.now), c.age);
        // A helmsman's order of that age rewrites the written entry and the lag entries before it.
        GetWorldClock().stepCounter = c.now;
        ship->helm.Init();
        MShipHelmsmanControlMsg order;
        order.tick = c.tick;
        order.throttle = 0.75f;
        order.rudder = -0.5f;
        ship->ApplyHelmsmanControl(order);
        for (int32_t back = 0; back < ShipHelm::kEntries; ++back) {
            const HelmCommand& entry =
                ship->helm.entries[static_cast<size_t>((ship->helm.writeIndex - back + ShipHelm::kEntries) % ShipHelm::kEntries)];
            EXPECT_EQ(entry.thrust, back <= c.lag ? 0.75f : 0.0f) << back;
            EXPECT_EQ(entry.toTurn, back <= c.lag ? -0.5f : 0.0f) << back;
        }
    }
    GetWorldClock().stepCounter = 0;
}

TEST_F(ShipMessagesTest, EveryShipMessageIsAnsweredAndAppliedAlike) {
    Launch();
    MVehicleShipyardLaunchMsg launch;
    launch.flag = true;
    EXPECT_TRUE(Deliver(*ship, launch));
    EXPECT_EQ(ship->shipYardLaunch, 5);
    launch.flag = false;
    EXPECT_TRUE(Deliver(*ship, launch));
    EXPECT_EQ(ship->shipYardLaunch, 0);

    MShipLandingShipsLaunchedMsg cooldown;
    cooldown.value = 12.5f;
    EXPECT_TRUE(Deliver(*ship, cooldown));
    EXPECT_FLOAT_EQ(ship->landingShipCooldown, 12.5f);

    MShipSetTorpedoStockMsg stock;
    stock.torpedoStock = 6;
    EXPECT_TRUE(Deliver(*ship, stock));
    EXPECT_EQ(ship->torpedoStock, 6);

    MShipRepairSettingsMsg crews;
    crews.settings = {0, 1, 2, 3, 1, 0};
    EXPECT_TRUE(Deliver(*ship, crews));
    EXPECT_EQ(ship->repairPreferences, (std::array<int32_t, 6>{0, 1, 2, 3, 1, 0}));

    MShipRepairAddDamageMsg fire;
    fire.system = 0;
    fire.damage = 4.0f;
    fire.flag = true;
    EXPECT_TRUE(Deliver(*ship, fire));
    MShipRepairAddDamageMsg leak;
    leak.system = 1;
    leak.damage = 3.0f;
    leak.flag = false;
    EXPECT_TRUE(Deliver(*ship, leak));
    MShipRepairAddDamageMsg unknown;
    unknown.system = 3;
    unknown.damage = 9.0f;
    EXPECT_TRUE(Deliver(*ship, unknown));
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 4.0f);
    EXPECT_FLOAT_EQ(ship->damageControl.GetLeak(), 3.0f);
    EXPECT_FLOAT_EQ(ship->damageControl.GetLeakPeak(), 0.0f);

    MShipRepairRepairPriorityMsg priority;
    priority.priority = 3;
    EXPECT_TRUE(Deliver(*ship, priority));
    EXPECT_EQ(ship->damageControl.GetRepairPriority(), 3);

    MShipSetSteeringJamFailureMsg jam;
    EXPECT_TRUE(Deliver(*ship, jam));
    EXPECT_TRUE(ship->steeringJam);
    MShipClearSteeringJamFailureMsg unjam;
    EXPECT_TRUE(Deliver(*ship, unjam));
    EXPECT_FALSE(ship->steeringJam);
    MShipSetEngineJamFailureMsg engine;
    EXPECT_TRUE(Deliver(*ship, engine));
    EXPECT_TRUE(ship->engineJam);

    // A roll about +x: the hull turns that way within the step.
    const float rollBefore = ship->hull->GetAngularVelocity().x;
    MShipAddTorqueMsg torque;
    torque.torque = {1e9f, 0.0f, 0.0f};
    EXPECT_TRUE(Deliver(*ship, torque));
    Run(0.05f);
    EXPECT_GT(ship->hull->GetAngularVelocity().x, rollBefore + 1e-3f);

    MShipLeakCheatWaterMsg cheat;
    EXPECT_TRUE(Deliver(*ship, cheat));
    EXPECT_FLOAT_EQ(ship->leakManager.leak[0], 0.0f);

    // A message of the vehicle goes on to it.
    MVehicleSetInferiorFailureMsg inferior;
    EXPECT_TRUE(Deliver(*ship, inferior));
}

TEST_F(ShipMessagesTest, AScriptedTorpedoRunsOnItsBearingFromThePointForTheShipsOwner) {
    // The bearing a gives b = pi/2 - a, wrapped into [0, 2 pi), and the run (cos b, 0, sin b).
    const struct {
        float bearing;
        cVector3 run;
    } bearings[] = {{0.0f, {0.0f, 0.0f, 1.0f}},
                    {0.5f, {0.4794255f, 0.0f, 0.8775826f}},
                    {2.0f, {0.9092974f, 0.0f, -0.4161468f}},
                    {-1.0f, {-0.841471f, 0.0f, 0.5403023f}}};
    for (const auto& c : bearings) {
        const cVector3 run = MShip::TorpedoHeading(c.bearing);
        EXPECT_NEAR(run.x, c.run.x, 1e-5f) << c.bearing;
        EXPECT_FLOAT_EQ(run.y, 0.0f);
        EXPECT_NEAR(run.z, c.run.z, 1e-5f) << c.bearing;
    }

    ClearBulletClasses();
    cGameScript script;
    ASSERT_TRUE(script.Run("Bullets = {[63] = {Type = 'Torpedo', Name = 'T', FlyTime = 60, WaterTravelSpeed = 20}}"));
    ASSERT_NE(g_World, nullptr);
    ASSERT_EQ(g_World->worldObjects, nullptr);
    g_World->worldObjects = std::make_unique<WorldOperator>();
    Launch();
    ship->party = 1;
    ship->roleAvailable[0] = 3;
    MShipTorpedoGenerateHackMsg generate;
    generate.position = {10.0f, -2.0f, 40.0f};
    generate.value = 0.5f;
    EXPECT_TRUE(Deliver(*ship, generate));
    MTorpedoEntity* made = nullptr;
    for (SEntity* child = g_World->worldObjects->FirstRoot(); child; child = child->nextSibling)
        if (auto* torpedo = dynamic_cast<MTorpedoEntity*>(child)) made = torpedo;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->party, 1);
    EXPECT_EQ(made->part.playerIndex, 3);
    EXPECT_TRUE(made->IsFlying());
    const cVector3 at = made->GetWorldPosition();
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.z, 40.0f, 1e-4f);
    const cVector3 axis = made->GetWorldMatrix().Axis(2);
    EXPECT_NEAR(axis.x, 0.4794255f, 1e-4f);
    EXPECT_NEAR(axis.z, 0.8775826f, 1e-4f);

    // Without the class nothing is made.
    ClearBulletClasses();
    ASSERT_TRUE(script.Run("Bullets = {}"));
    generate.value = 1.0f;
    int32_t before = 0, after = 0;
    for (SEntity* child = g_World->worldObjects->FirstRoot(); child; child = child->nextSibling) ++before;
    EXPECT_TRUE(Deliver(*ship, generate));
    for (SEntity* child = g_World->worldObjects->FirstRoot(); child; child = child->nextSibling) ++after;
    EXPECT_EQ(after, before);
    ship.reset();
    delete made;
    g_World->worldObjects.reset();
    ClearBulletClasses();
}

TEST_F(ShipMessagesTest, HostileValuesChangeNothing) {
    Launch();
    ship->landingShipCooldown = 3.0f;
    MShipLandingShipsLaunchedMsg cooldown;
    cooldown.value = kNaN;
    EXPECT_TRUE(Deliver(*ship, cooldown));
    EXPECT_FLOAT_EQ(ship->landingShipCooldown, 3.0f);

    MShipLeakMsg leak;
    leak.leakIndex = 63;
    leak.position = {kNaN, 0.0f, 0.0f};
    EXPECT_TRUE(Deliver(*ship, leak));
    EXPECT_FLOAT_EQ(ship->leakManager.GetTotalLeak(), 0.0f);

    MShipRepairAddDamageMsg fire;
    fire.system = 0;
    fire.damage = std::numeric_limits<float>::infinity();
    fire.flag = true;
    EXPECT_TRUE(Deliver(*ship, fire));
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 0.0f);

    const cVector3 before = ship->hull->GetAngularVelocity();
    MShipAddTorqueMsg torque;
    torque.torque = {kNaN, 1.0f, 1.0f};
    EXPECT_TRUE(Deliver(*ship, torque));
    Run(0.05f);
    // Dropped: the hull only settles on the sea as it did.
    EXPECT_TRUE(std::isfinite(ship->hull->GetAngularVelocity().x));
    EXPECT_NEAR(ship->hull->GetAngularVelocity().x, before.x, 1e-3f);

    // The helm: a NaN input reads as the lower limit and never as a number that is not one.
    MShipHelmsmanControlMsg helm;
    helm.rudder = kNaN;
    helm.throttle = kNaN;
    std::unique_ptr<MMultiMsg> read = OverTheWire(helm);
    ASSERT_NE(read, nullptr);
    const auto& got = static_cast<const MShipHelmsmanControlMsg&>(*read);
    EXPECT_TRUE(std::isfinite(got.rudder));
    EXPECT_TRUE(std::isfinite(got.throttle));

    // A failure effect id and a section beyond the tables.
    MShipSectionFailureEfxMsg efx;
    efx.effect = 31;
    efx.section = 25;
    efx.flag = true;
    EXPECT_TRUE(Deliver(*ship, efx));
    EXPECT_EQ(ship->damageControl.FailureEffect(31), nullptr);
    MShipExplodeOnePartMsg part;
    part.partIndex = 25;
    EXPECT_TRUE(Deliver(*ship, part));
    EXPECT_FALSE(ship->partsExploded);

    // A sync with a tick from the future is not extrapolated backwards.
    MShipSyncMsg sync;
    ship->FillSync(sync);
    sync.tick = 1 << 30;
    EXPECT_TRUE(ship->HandleMessage(sync));
    EXPECT_NEAR(ship->hull->netSync[2], sync.x, 1e-3f);
}

TEST_F(ShipMessagesTest, SyncIsFullEveryThreeTimesTheLevelPlusOneAndClampsOnTheWire) {
    Launch();
    for (int32_t level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        ShipSyncState state;
        std::vector<bool> full;
        for (int32_t i = 0; i < 8; ++i) {
            MShipSyncMsg sync;
            MShipGunsSyncMsg guns;
            full.push_back(ship->SendSync(state, level, sync, guns).full);
        }
        // The first sync to a new peer is always full.
        EXPECT_TRUE(full[0]);
        for (size_t i = 1; i < full.size(); ++i)
            EXPECT_EQ(full[i], i % static_cast<size_t>(3 * level + 1) == 0) << i;
    }
    // Level 0 sends guns only when they changed or after a positive level; level 5 never.
    ShipSyncState state;
    MShipSyncMsg sync;
    MShipGunsSyncMsg guns;
    EXPECT_FALSE(ship->SendSync(state, 0, sync, guns).gunsSent);
    EXPECT_TRUE(ship->SendSync(state, 2, sync, guns).gunsSent);
    const ShipSyncOutput after = ship->SendSync(state, 0, sync, guns);
    EXPECT_TRUE(after.gunsSent);
    EXPECT_TRUE(after.gunsFull);
    EXPECT_FALSE(ship->SendSync(state, 5, sync, guns).gunsSent);

    MShipSyncMsg far;
    far.x = 30000.0f;
    far.z = -30000.0f;
    far.velocityX = 70.0f;
    far.velocityZ = -70.0f;
    std::unique_ptr<MMultiMsg> read = OverTheWire(far);
    ASSERT_NE(read, nullptr);
    const auto& got = static_cast<const MShipSyncMsg&>(*read);
    EXPECT_NEAR(got.x, 24000.0f, 1.0f);
    EXPECT_NEAR(got.z, -24000.0f, 1.0f);
    EXPECT_NEAR(got.velocityX, 50.0f, 0.1f);
    EXPECT_NEAR(got.velocityZ, -50.0f, 0.1f);
}

TEST_F(ShipMessagesTest, AClientCopyStaysCloseToTheHostShip) {
    Launch({0.0f, -0.5f, 0.0f});
    LaunchClient({0.0f, -0.5f, 0.0f});
    // A player steers the host ship: its navigator leaves the helm alone.
    ship->playerControl = true;
    ship->helm.SetThrustAll(1.0f);
    ship->helm.SetToTurnAll(0.6f);
    ShipSyncState state;
    for (int32_t i = 0; i < 200; ++i) {
        Run(kStep);
        MShipSyncMsg sync;
        MShipGunsSyncMsg guns;
        ship->SendSync(state, 0, sync, guns);
        std::unique_ptr<MMultiMsg> read = OverTheWire(sync);
        ASSERT_NE(read, nullptr);
        client->HandleMessage(static_cast<const MNetEntMsg&>(*read));
        client->StepTransform(kStep);
        client->StoreTransform();
        client->Step(kStep);
        clientScene->Simulate(kStep);
    }
    client->StepTransform(kStep);
    const cVector3 a = Position();
    const cVector3 b = client->GetWorldMatrix().Translation();
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    EXPECT_GT(std::fabs(a.x) + std::fabs(a.z), 50.0f);
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 1.0f);
    EXPECT_LT(std::fabs(AngleDiff(ship->heading, client->heading)), 2.0f * 3.1415927f / 180.0f);
}

TEST_F(ShipMessagesTest, AShipBuiltFromItsCreationMessageTakesItsCommandStateAndLooks) {
    MDestroyerShip& host = Launch({30.0f, -0.5f, -40.0f});
    host.SetName("Escort");
    MShipGameUnit& unit = *host.gameUnit;
    unit.freeFire = true;
    unit.playerCommandMask = 0x155;
    unit.torpedoEnabled = false;
    unit.kindSwitches = {false, true, false};
    unit.kindFlag = true;
    unit.valueA = 1.5f;
    unit.valueB = -0.25f;
    host.shipYardLaunch = 3;
    host.camoColor = 5;
    host.dummyObjectId = 17;
    MShipCreateMsg message;
    host.FillCreateMessage(message);
    std::unique_ptr<MMultiMsg> received = OverTheWire(message);
    auto* create = dynamic_cast<MShipCreateMsg*>(received.get());
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->unitId, host.Id());
    EXPECT_STREQ(create->name.CStr(), "Escort");
    EXPECT_NEAR(create->position.x, 30.0f, 1e-4f);

    MDestroyerShip& copy = LaunchClient({0.0f, 0.0f, 0.0f});
    copy.ApplyCreateMessage(*create);
    ASSERT_TRUE(copy.gameUnit);
    const MShipGameUnit& made = *copy.gameUnit;
    EXPECT_TRUE(made.freeFire);
    EXPECT_EQ(made.freeAttack, unit.freeAttack);
    EXPECT_EQ(made.playerCommandMask, 0x155);
    EXPECT_TRUE(made.artilleryEnabled);
    EXPECT_FALSE(made.torpedoEnabled);
    EXPECT_TRUE(made.kindSwitches[1]);
    EXPECT_TRUE(made.kindFlag);
    // Ten bits over pi and over 1.
    EXPECT_NEAR(made.valueA, 1.5f, 0.01f);
    EXPECT_NEAR(made.valueB, -0.25f, 0.002f);
    EXPECT_EQ(copy.shipYardLaunch, 5);
    EXPECT_EQ(copy.camoColor, 5);
    EXPECT_EQ(copy.dummyObjectId, 17);

    // No dummy object, no camouflage and no shipyard launch.
    host.dummyObjectId = -1;
    host.shipYardLaunch = 0;
    host.camoColor = -1;
    MShipCreateMsg second;
    host.FillCreateMessage(second);
    received = OverTheWire(second);
    create = dynamic_cast<MShipCreateMsg*>(received.get());
    ASSERT_NE(create, nullptr);
    copy.shipYardLaunch = 0;
    copy.ApplyCreateMessage(*create);
    EXPECT_EQ(copy.dummyObjectId, -1);
    EXPECT_EQ(copy.shipYardLaunch, 0);
    EXPECT_EQ(copy.camoColor, -1);
}

TEST_F(ShipMessagesTest, AKamikazeBlastStrikesWhatIsNearButNotTheCraft) {
    shipClass->kamikazeBlastDamage = 400.0f;
    shipClass->kamikazeBlastRange = 100.0f;
    WorldOperator world;
    MDestroyerShip& craft = LaunchCraft(world);
    MFragile buoy;
    Moor(buoy, world, {0.0f, -0.5f, 50.0f});
    MShipKamikazeDetonateMsg detonate;
    detonate.otherId = 0;
    detonate.position = {0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(Deliver(craft, detonate));
    // The blast's hits wait in the hit queue for the world step's hit pass.
    EXPECT_FLOAT_EQ(buoy.hp, 1000.0f);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(buoy.hp, 800.0f);
    EXPECT_FLOAT_EQ(craft.hp, 1000.0f);
    ship.reset();
}

TEST_F(ShipMessagesTest, AKamikazeStrikesTheHullItRammedOnTheNextHitPass) {
    shipClass->kamikazeDamage = 300.0f;
    shipClass->kamikazeBlastDamage = 0.0f;
    WorldOperator world;
    MDestroyerShip& craft = LaunchCraft(world);
    // The target's hull: a wall 2 m before its centre, across the craft's line along +x.
    TestModelTree model({"hull"});
    cRefPtr<MGeomMesh> wall = WallMesh(-2.0f);
    ASSERT_TRUE(wall);
    model.AddGeometry(wall, model.Node("hull"));
    MFragile target;
    Moor(target, world, {40.0f, -0.5f, 0.0f});
    target.SetEntityModel(std::make_unique<MEntityModel>(&target, model.instance.Get()));

    MShipKamikazeDetonateMsg detonate;
    detonate.otherId = static_cast<uint16_t>(target.Id());
    detonate.position = {1.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Deliver(craft, detonate));
    EXPECT_TRUE(craft.kamikazeDetonated);
    // Handled inside the step: nothing is dealt until the hit pass.
    EXPECT_FLOAT_EQ(target.hp, 1000.0f);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(target.hp, 700.0f);
    EXPECT_FLOAT_EQ(craft.hp, 1000.0f);
    target.SetEntityModel(nullptr);
    ship.reset();
}

TEST_F(ShipMessagesTest, AKamikazeDetonationPlaysTheClassExplosionAtTheCraft) {
    cRefPtr<cEffectDef> explosion;
    explosion.Attach(NewQuietEffectDef());
    shipClass->explosionEffect = explosion;
    shipClass->kamikazeDamage = 500.0f;
    MDestroyerShip& craft = Launch({5.0f, -0.5f, 7.0f});
    // A target without hull geometry is not struck; the explosion plays all the same.
    MDestroyerShip& target = LaunchClient({5.0f, -0.5f, 40.0f});
    MShipKamikazeDetonateMsg detonate;
    detonate.otherId = static_cast<uint16_t>(target.Id());
    detonate.position = {0.0f, 0.0f, 10.0f};
    EXPECT_TRUE(Deliver(craft, detonate));
    EXPECT_TRUE(craft.kamikazeDetonated);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(target.hp, 1000.0f);
    cEffectRegistry* registry = GetEffectRegistry();
    int32_t played = 0;
    for (int32_t i = 0; i < registry->EffectCount(); ++i) {
        cEffect* effect = registry->EffectAt(i);
        if (effect->Definition() != explosion.Get()) continue;
        ++played;
        EXPECT_TRUE(effect->autoRelease);
        EXPECT_NEAR(effect->WorldMatrix().Translation().z, 7.0f, 1e-4f);
    }
    EXPECT_EQ(played, 1);
    // A contact point a peer sent as NaN detonates nothing.
    craft.kamikazeDetonated = false;
    detonate.position = {kNaN, 0.0f, 0.0f};
    EXPECT_TRUE(Deliver(craft, detonate));
    EXPECT_FALSE(craft.kamikazeDetonated);
    shipClass->explosionEffect.Reset();
    GetEffectRegistry()->Clear();
}
