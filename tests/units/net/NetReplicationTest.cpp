#include "units/net/NetEntity.h"
#include "units/net/NetSyncQueue.h"

#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"
#include "support/GameScript.h"
#include "support/NetTestEntity.h"
#include "support/SessionPair.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/TurningGun.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A host packet layer that puts nothing on a wire and reports the send weight the test sets.
class cWeightedHost : public MNetworkHostClient {
public:
    explicit cWeightedHost(cNetworkClientOwner* owner) : MNetworkHostClient(owner) {}
    void SendDatagram(MNetworkPeer&, cBitWriter&, int32_t) override {}
    float GetSendWeight(MNetworkPeer*) override { return weight; }
    static inline float weight = 1.0f;
};

constexpr int32_t kReplicationNow = 100000;

// A hosting session with one connected peer for the observing player.
class NetReplication : public ::testing::Test {
protected:
    void SetUp() override {
        MSessionTransportFactories factories;
        factories.host = [](MMultiPlayer& s) { return std::make_unique<cWeightedHost>(&s); };
        MMultiPlayer::SetTransportFactories(std::move(factories));
        session.SetOwner(&game);
        session.SetMode(MMultiPlayer::kModeHost);
        ASSERT_NE(session.HostTransport(), nullptr);
        peer = session.HostTransport()->AddPeer(MNetworkPeer::Create());
        peer->state = 8;
        player.peer = peer;
        player.used = true;
        // The observing player plays position 0.
        game.table[0] = &player;
        MNetEntity::UseSession(&session);
        GetWorldClock().stepCounter = kReplicationNow;
        cWeightedHost::weight = 1.0f;
        MNetEntity::rotationSlot = 0;
        MNetSyncQueue::Get().Clear();
    }
    void TearDown() override {
        MNetEntity::UseSession(nullptr);
        GetWorldClock().stepCounter = 0;
        session.SetMode(MMultiPlayer::kModeNone);
        MMultiPlayer::SetTransportFactories({});
    }
    // The level the entity gets when its last message went out elapsed ticks ago.
    int32_t LevelAfter(cNetTestEntity& entity, int32_t elapsed) {
        MNetSyncQueue::Get().Clear();
        MNetObserver& observer = entity.Observers().front();
        observer.lastSyncTick = kReplicationNow - elapsed;
        entity.ComputeSync(observer);
        return entity.syncLevel;
    }

    cTestSessionGame game;
    MMultiPlayer session;
    MNetworkPeer* peer = nullptr;
    PlayerRecord player;
};

TEST_F(NetReplication, TheLevelGrowsByOneEveryEighthOfTheInterval) {
    // At the camera the table's first interval holds: 10 ticks.
    cNetTestEntity entity;
    entity.AddObserver(&player);
    struct sCase {
        int32_t elapsed;
        int32_t level;
    };
    const sCase cases[] = {{9, 0}, {10, 1}, {20, 9}, {11, 1}, {12, 2}, {87, 62}, {88, 63}, {89, 64}, {1000, 64}};
    for (const sCase& c : cases) EXPECT_EQ(LevelAfter(entity, c.elapsed), c.level) << c.elapsed;
    // Queued at its level, with the segment of the nearest rows.
    EXPECT_EQ(MNetSyncQueue::Get().Count(64), 1);
    EXPECT_EQ(MNetSyncQueue::Get().At(64, 0).segment, 1);
    EXPECT_EQ(LevelAfter(entity, 9), 0);
    EXPECT_EQ(MNetSyncQueue::Get().Count(64) + MNetSyncQueue::Get().Count(1), 0);
}

TEST_F(NetReplication, DistanceAngleAndSendWeightSetTheInterval) {
    cNetTestEntity entity;
    entity.AddObserver(&player);
    // 1,500 from the camera: halfway between 1,000 (20 ticks) and 2,000 (40): 30 ticks.
    entity.SetLocalPosition(cVector3{1500.0f, 0.0f, 0.0f});
    EXPECT_EQ(LevelAfter(entity, 30), 1);
    EXPECT_EQ(LevelAfter(entity, 29), 0);
    EXPECT_EQ(MNetSyncQueue::Get().Count(1), 0);
    LevelAfter(entity, 60);
    EXPECT_EQ(MNetSyncQueue::Get().At(9, 0).segment, 2);

    // Looking straight at an entity 1,000 away with a 60 degree view: weighted 0.5, so 500 away
    // (15 ticks).
    entity.SetLocalPosition(cVector3{0.0f, 0.0f, 1000.0f});
    player.cameraTick = kReplicationNow - 29;
    player.cameraFieldOfView = std::numbers::pi_v<float> / 3.0f;
    player.cameraView = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(LevelAfter(entity, 15), 1);
    EXPECT_EQ(LevelAfter(entity, 14), 0);
    // Behind the camera, 400 away: weighted 6, so 2,400 away (56 ticks).
    entity.SetLocalPosition(cVector3{0.0f, 0.0f, 400.0f});
    player.cameraView = {0.0f, 0.0f, -1.0f};
    EXPECT_EQ(LevelAfter(entity, 56), 1);
    EXPECT_EQ(LevelAfter(entity, 55), 0);
    // A camera report 30 ticks old gives no angle: 400 away, 14 ticks.
    player.cameraTick = kReplicationNow - 30;
    EXPECT_EQ(LevelAfter(entity, 14), 1);
    EXPECT_EQ(LevelAfter(entity, 13), 0);
    // Within 150 of the camera the angle never counts.
    entity.SetLocalPosition(cVector3{0.0f, 0.0f, 150.0f});
    player.cameraTick = kReplicationNow;
    EXPECT_EQ(LevelAfter(entity, 12), 1);
    EXPECT_EQ(LevelAfter(entity, 11), 0);
    player.cameraTick = kReplicationNow - 1000;

    // A weight of 2 doubles every urgency; 0.5 halves it at intervals of 10 or less and leaves
    // it alone from 30 on.
    entity.SetLocalPosition(cVector3{});
    cWeightedHost::weight = 2.0f;
    EXPECT_EQ(LevelAfter(entity, 10), 9);
    cWeightedHost::weight = 0.5f;
    EXPECT_EQ(LevelAfter(entity, 20), 1);
    EXPECT_EQ(LevelAfter(entity, 19), 0);
    entity.SetLocalPosition(cVector3{1500.0f, 0.0f, 0.0f});
    EXPECT_EQ(LevelAfter(entity, 30), 1);
    // Held: the interval stops at the fourth row (80 ticks) however far the entity is.
    entity.SetLocalPosition(cVector3{9000.0f, 0.0f, 0.0f});
    cWeightedHost::weight = 1.0f;
    EXPECT_EQ(LevelAfter(entity, 160), 1);
    EXPECT_EQ(LevelAfter(entity, 159), 0);
    entity.holdUntilTick = kReplicationNow;
    EXPECT_EQ(LevelAfter(entity, 80), 1);
    EXPECT_EQ(LevelAfter(entity, 79), 0);
    entity.holdUntilTick = kReplicationNow - 1;
    EXPECT_EQ(LevelAfter(entity, 80), 0);
}

TEST_F(NetReplication, MapViewersSeeNonShipsByRotationAndForcedEntitiesAlways) {
    cNetTestEntity entity;
    entity.AddObserver(&player);
    entity.syncSlot = 5;
    player.cameraFlag = true;
    // Not its slot: nothing, however long ago the last message went.
    EXPECT_EQ(LevelAfter(entity, 100000), 0);
    EXPECT_EQ(MNetSyncQueue::Get().Count(64), 0);
    // Its slot: level 64 with segment 6 at once.
    MNetEntity::rotationSlot = 5;
    EXPECT_EQ(LevelAfter(entity, 0), 64);
    EXPECT_EQ(MNetSyncQueue::Get().At(64, 0).segment, 6);
    // A ship is followed by distance and time as usual.
    MNetEntity::rotationSlot = 0;
    entity.typeCode = 6;
    EXPECT_EQ(LevelAfter(entity, 10), 1);

    // Forced without the map: always 64, segment 0.
    player.cameraFlag = false;
    entity.typeCode = -1;
    entity.force = true;
    EXPECT_EQ(LevelAfter(entity, 0), 64);
    EXPECT_EQ(MNetSyncQueue::Get().At(64, 0).segment, 0);
}

TEST_F(NetReplication, AFullLevelRefusesThe769thEntry) {
    MNetSyncQueue& queue = MNetSyncQueue::Get();
    cNetTestEntity entity;
    entity.AddObserver(&player);
    for (int32_t i = 0; i < MNetSyncQueue::kEntriesPerLevel; ++i)
        ASSERT_TRUE(queue.Add(64, &entity, &entity.Observers().front(), 0));
    entity.force = true;
    EXPECT_FALSE(MNetEntity::ComputeSyncLevel(entity, entity.Observers().front(), true, cNetTestEntity::kTable, 5));
    EXPECT_EQ(queue.Count(64), 768);
    EXPECT_TRUE(queue.Add(63, &entity, &entity.Observers().front(), 0));
    EXPECT_FALSE(queue.Add(0, &entity, &entity.Observers().front(), 0));
    EXPECT_FALSE(queue.Add(65, &entity, &entity.Observers().front(), 0));
}

TEST_F(NetReplication, ThePassSendsTheMostUrgentFirstToConnectedPeersOnly) {
    // The record outlives the entities that observe it for it: they are destroyed first.
    PlayerRecord offline;
    cNetTestEntity calm;
    cNetTestEntity urgent;
    cNetTestEntity asleep;
    asleep.active = false;
    offline.peer = session.HostTransport()->AddPeer(MNetworkPeer::Create());
    offline.peer->state = 7;
    for (cNetTestEntity* e : {&calm, &urgent, &asleep}) {
        e->AddObserver(&player);
        e->AddObserver(&offline);
    }
    GetWorldClock().stepCounter = kReplicationNow + 43;
    calm.Observers().front().lastSyncTick = kReplicationNow + 33;
    urgent.Observers().front().lastSyncTick = kReplicationNow + 23;
    MNetEntity::ReplicateAll();
    ASSERT_EQ(calm.sent.size(), 1u);
    ASSERT_EQ(urgent.sent.size(), 1u);
    EXPECT_TRUE(asleep.sent.empty());
    EXPECT_EQ(calm.sent[0].observer->player, &player);
    // Urgent (level 9) goes before calm (level 1).
    EXPECT_LT(urgent.sent[0].order, calm.sent[0].order);
    // The sender stamped the observer: due again only after another interval.
    EXPECT_EQ(urgent.Observers().front().lastSyncTick, kReplicationNow + 43);
    EXPECT_EQ(MNetEntity::rotationSlot, (kReplicationNow + 43) % 12);
}

// A turret that stands on no ship: every player but the one who aims it gets its angles at every
// step; the aiming player's updates follow the turret's table (0, 1), (300, 3), (800, 10),
// (2000, 20), (max, 200). On a ship the ship's own state carries them.
TEST_F(NetReplication, ATurretOffAShipFollowsItsTableForItsGunnerAndIsForcedForOthers) {
    ClearDeviceClasses();
    cGameScript script;
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                           "  Bullet = {{ReloadTime = 4}}}}"));
    MDeviceClass* deviceClass = GetDeviceClass(1, false);
    ASSERT_NE(deviceClass, nullptr);
    MVehicle unit;
    cMatrix4 at;
    at.SetTranslation({0.0f, 0.0f, 550.0f});
    unit.SetLocalMatrix(at);
    std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
    auto* gun = dynamic_cast<MTurningGun*>(made.get());
    ASSERT_NE(gun, nullptr);
    made.release()->SetParent(&unit);
    MNetEntity& net = *gun->GetNetEntity();
    net.AddObserver(&player);
    MNetObserver& observer = net.Observers().front();
    MNetSyncQueue& queue = MNetSyncQueue::Get();
    struct sCase {
        int32_t controller;
        int32_t elapsed;
        int32_t level;
    };
    // Player 0 aims by role 2. At 550 (no recent camera report: no angle weight) the interval is
    // 3 + 250 / 500 x 7 = 6.5 ticks: 7 ticks give floor(8 x 7 / 6.5) - 7 = 1, 13 ticks 9, 6 none.
    // Another player aiming leaves player 0 forced (64) even right after a message.
    const sCase cases[] = {{0, 6, 0}, {0, 7, 1}, {0, 13, 9}, {5, 0, 64}, {SGameEntity::kNoOwner, 1, 64}};
    for (const sCase& c : cases) {
        unit.roleOwner[2] = c.controller;
        queue.Clear();
        observer.lastSyncTick = kReplicationNow - c.elapsed;
        net.ComputeSync(observer);
        EXPECT_EQ(net.syncLevel, c.level) << c.controller << " " << c.elapsed;
        EXPECT_EQ(c.level > 0 ? queue.Count(c.level) : 0, c.level > 0 ? 1 : 0) << c.controller << " " << c.elapsed;
    }
    // The table's segments send and stamp; the map's rotation (segment 6) does not.
    observer.lastSyncTick = kReplicationNow - 50;
    net.SendSync(observer, 6);
    EXPECT_EQ(observer.lastSyncTick, kReplicationNow - 50);
    net.SendSync(observer, 1);
    EXPECT_EQ(observer.lastSyncTick, kReplicationNow);

    // On a ship: never queued, never sent.
    struct cShip : SGameEntity {
        cShip() : SGameEntity(true, 0) {}
        bool IsType(int32_t code) const override { return code == 6 || SGameEntity::IsType(code); }
    } ship;
    gun->SetParent(&ship);
    queue.Clear();
    net.syncLevel = 0;
    observer.lastSyncTick = kReplicationNow - 1000;
    net.ComputeSync(observer);
    EXPECT_EQ(net.syncLevel, 0);
    EXPECT_EQ(queue.Count(64), 0);
    net.SendSync(observer, 1);
    EXPECT_EQ(observer.lastSyncTick, kReplicationNow - 1000);
    gun->SetParent(&unit);
    deviceClass->Release();
    ClearDeviceClasses();
}

} // namespace
