// The network parts of bombs, weapon mounts and replicated paths between a host and a client over
// the loopback network: what the host announces and sends, and what the client builds from it with
// the host's ids. Host and client share this process (and its id allocator): the client's side of
// each case runs once the host's entity is gone, with the messages the client received.
#include "units/net/NetEntity.h"

#include "app/ClassTableSteps.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/WeaponMsgs.h"
#include "support/GameScript.h"
#include "support/SessionPair.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/TurningGun.h"
#include "units/paths/PathEntities.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kNow = 5000;

void ExpectNear(const cVector3& got, const cVector3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

class NetWeaponReplication : public ::testing::Test {
protected:
    void SetUp() override {
        ClearClassRegistries();
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("Bullets = {[3] = {Type = 'Bomb', Name = 'Bomb 250kg', FlyTime = 30}}\n"
                               "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                               "  Bullet = {{ReloadTime = 4, Ammo = 30}}}}"));
        client = pair.AddClient();
        ASSERT_TRUE(pair.Join(client));
        // The client keeps every entity message it receives.
        pair.ClientSession(client).SetKindHandler(MT_NETENT, [this](MMultiMsg& m, int32_t& result) {
            received.emplace_back(&m);
            result = MMultiPlayer::kTaken;
        });
        MNetEntity::UseSession(&pair.HostSession());
        GetWorldClock().stepCounter = kNow;
        guest = &pair.host->game.slots[1];
        ASSERT_NE(guest->peer, nullptr);
        // The guest has entered the match.
        guest->peer->state = 8;
    }
    void TearDown() override {
        received.clear();
        MNetEntity::UseSession(nullptr);
        MMultiPlayer::SetTransportFactories({});
        GetWorldClock().stepCounter = 0;
        ClearDeviceClasses();
        ClearClassRegistries();
    }

    // The messages of the type that the client received.
    std::vector<MMultiMsg*> Received(int32_t type) const {
        std::vector<MMultiMsg*> found;
        for (const std::unique_ptr<MMultiMsg>& m : received)
            if (m->type == type) found.push_back(m.get());
        return found;
    }

    // The client's handling of a received creation message, as its dispatch and world step do it.
    SEntity* BuildOnClient(MMultiMsg* message) {
        MNetEntity::UseSession(&pair.ClientSession(client));
        auto at = std::find_if(received.begin(), received.end(),
                               [message](const std::unique_ptr<MMultiMsg>& m) { return m.get() == message; });
        EXPECT_NE(at, received.end());
        if (at == received.end()) return nullptr;
        std::unique_ptr<MMultiMsg> owned = std::move(*at);
        received.erase(at);
        // The pending queue frees the message once its entity is built.
        const auto* create = dynamic_cast<const MCreateMsg*>(owned.get());
        const uint16_t unitId = create ? create->unitId : 0;
        owned->tick = MNetEntity::GetCurrentTick();
        int32_t result = 0;
        // The script's game object has not started a scene: the dispatch, which takes entity
        // messages only in game, sees no game flow for this call.
        cGameFlow* flow = g_World ? std::exchange(g_World->flow, nullptr) : nullptr;
        MNetEntity::DispatchNetMessage(*owned, result);
        if (g_World) g_World->flow = flow;
        EXPECT_EQ(result, MMultiPlayer::kTaken);
        if (result == MMultiPlayer::kTaken) (void)owned.release();
        MNetEntity::ProcessPendingCreates();
        return unitId ? GetObjectById(unitId) : nullptr;
    }

    // A game entity with an id that stands where the frame puts it.
    struct cStandIn : SGameEntity {
        explicit cStandIn(const cMatrix4& frame) : SGameEntity(true, 0) { SetLocalMatrix(frame); }
    };

    cGameScript script;
    cSessionPair pair;
    int32_t client = 0;
    PlayerRecord* guest = nullptr;
    std::vector<std::unique_ptr<MMultiMsg>> received;
};

// The host's frame of a carrier: turned a quarter round the vertical, at (100, 50, 0).
cMatrix4 TurnedFrame() {
    cMatrix4 frame;
    MatrixRotationY(frame, std::numbers::pi_v<float> / 2.0f);
    frame.SetTranslation({100.0f, 50.0f, 0.0f});
    return frame;
}

} // namespace

TEST_F(NetWeaponReplication, TheHostsBombsReachTheClientWithTheHostsIdsAndLeaveWithTheirRemoval) {
    MBulletClass* bombClass = GetPreparedBulletClass(3);
    ASSERT_NE(bombClass, nullptr);
    cStandIn platform(TurnedFrame());
    auto makeBomb = [bombClass](const cVector3& at) {
        MBulletBase* made = bombClass->CreateProjectile(0, 1, at, {0.0f, 0.0f, 1.0f}, false, false, nullptr);
        return made ? MBombEntity::FromEntity(&made->Entity()) : nullptr;
    };
    MBombEntity* falling = makeBomb({10.0f, 200.0f, -30.0f});
    ASSERT_NE(falling, nullptr);
    falling->flying = true;
    falling->part.velocity = {50.0f, -5.0f, 0.0f};
    // The other hangs 2 m under its turned platform and 1 m to its right: the platform's right is
    // the world's -z, so in the world it hangs at (100, 48, -1).
    MBombEntity* hanging = makeBomb({100.0f, 48.0f, -1.0f});
    ASSERT_NE(hanging, nullptr);
    cMatrix4 under;
    under.SetTranslation({1.0f, -2.0f, 0.0f});
    hanging->SetParent(&platform);
    hanging->SetLocalMatrix(under);
    // A placeholder only shows where a multiple platform's next bomb hangs: every machine hangs
    // its own, and none is announced.
    std::unique_ptr<MBombEntity> placeholder(makeBomb({0.0f, 10.0f, 0.0f}));
    ASSERT_NE(placeholder, nullptr);
    placeholder->slotIndex = MBombEntity::kPlaceholderSlot;
    const int32_t fallingId = falling->Id();
    const int32_t hangingId = hanging->Id();
    for (MBombEntity* bomb : {falling, hanging, placeholder.get()})
        bomb->GetNetEntity()->AddObserver(guest);
    MNetEntity::AnnounceNewObservers();
    pair.Frames(10);
    std::vector<MMultiMsg*> creates = Received(MT_BOMB_CREATE);
    ASSERT_EQ(creates.size(), 2u);
    const auto& first = static_cast<const MBombCreateMsg&>(*creates[0]);
    EXPECT_EQ(first.unitId, fallingId);
    EXPECT_TRUE(first.flag);
    const auto& second = static_cast<const MBombCreateMsg&>(*creates[1]);
    EXPECT_EQ(second.unitId, hangingId);
    EXPECT_EQ(second.parentId, platform.Id());
    EXPECT_FALSE(second.flag);
    ExpectNear(second.position, {100.0f, 48.0f, -1.0f}, 1e-3f, "hanging, sent");

    // The host removes them: the client hears of it.
    delete falling;
    delete hanging;
    pair.Frames(10);
    std::vector<MMultiMsg*> destroys = Received(MT_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(static_cast<const MNetEntMsg&>(*destroys[0]).entityId, fallingId);
    EXPECT_EQ(static_cast<const MNetEntMsg&>(*destroys[1]).entityId, hangingId);

    // The client's copies: the host's ids, the falling one in flight where the host had it, the
    // hanging one under the platform where it hung in the platform's own frame.
    std::unique_ptr<SEntity> fallingCopy(BuildOnClient(creates[0]));
    MBombEntity* copy = MBombEntity::FromEntity(fallingCopy.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Id(), fallingId);
    EXPECT_TRUE(copy->IsFlying());
    EXPECT_EQ(copy->parent, nullptr);
    ExpectNear(copy->GetWorldPosition(), {10.0f, 200.0f, -30.0f}, 1e-3f, "falling");
    ExpectNear(copy->part.velocity, {50.0f, -5.0f, 0.0f}, 0.0f, "velocity");
    std::unique_ptr<SEntity> hangingCopy(BuildOnClient(creates[1]));
    copy = MBombEntity::FromEntity(hangingCopy.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Id(), hangingId);
    EXPECT_FALSE(copy->IsFlying());
    EXPECT_EQ(copy->parent, &platform);
    ExpectNear(copy->localMatrix.Translation(), {1.0f, -2.0f, 0.0f}, 1e-3f, "hanging, local");
    ExpectNear(copy->GetWorldPosition(), {100.0f, 48.0f, -1.0f}, 1e-3f, "hanging, world");
    copy->SetParent(nullptr);
}

TEST_F(NetWeaponReplication, WhereTheHostsBombEndsReachesItsObservers) {
    MBomb bombClass(3, cString("Bomb 250kg"));
    bombClass.showsImpactEffect = false;
    auto bomb = std::make_unique<MBombEntity>();
    bomb->bulletClass = &bombClass;
    bomb->GetNetEntity()->AddObserver(guest);
    // From 30 m above the sea to 10 m under it: the bomb ends in the water at (0, 0, 7.5).
    ProjectileScene host;
    host.sessionMode = MMultiPlayer::kModeHost;
    EXPECT_EQ(ProjectileSegmentTest(host, false, false, {0.0f, 30.0f, 0.0f}, {0.0f, -10.0f, 10.0f}, *bomb, nullptr),
              ProjectileImpactKind::kWater);
    pair.Frames(10);
    std::vector<MMultiMsg*> kills = Received(MT_KILL_BULLET);
    ASSERT_EQ(kills.size(), 1u);
    const auto& kill = static_cast<const MKillBulletMsg&>(*kills[0]);
    EXPECT_EQ(kill.entityId, bomb->Id());
    EXPECT_EQ(kill.first, static_cast<uint32_t>(ProjectileImpactKind::kWater));
    ExpectNear(kill.position, {0.0f, 0.0f, 7.5f}, 0.5f, "impact");
}

TEST_F(NetWeaponReplication, AMountIsAnnouncedUnderItsUnitAndItsTurretAnglesFollow) {
    MDeviceClass* deviceClass = GetDeviceClass(1, false);
    ASSERT_NE(deviceClass, nullptr);
    MVehicle unit;
    unit.SetLocalMatrix(TurnedFrame());
    std::unique_ptr<SEntity> made = deviceClass->CreateEntity(2);
    auto* gun = dynamic_cast<MTurningGun*>(made.get());
    ASSERT_NE(gun, nullptr);
    cMatrix4 mount;
    mount.SetTranslation({0.0f, 3.0f, 12.0f});
    made.release()->AddToScene(&unit, nullptr, mount);
    gun->active = true;
    gun->fireModeStates.at(0).ammo = 17;
    gun->committedHorz = gun->targetHorz = 0.5f;
    gun->committedVert = gun->targetVert = 0.25f;
    const int32_t gunId = gun->Id();
    MNetEntity& net = *gun->GetNetEntity();
    net.AddObserver(guest);
    MNetEntity::AnnounceNewObservers();
    // The guest aims nothing of the unit: the turret is due at once.
    MNetEntity::ReplicateAll();
    pair.Frames(10);
    std::vector<MMultiMsg*> creates = Received(MT_GUN_CREATE);
    ASSERT_EQ(creates.size(), 1u);
    const auto& create = static_cast<const MGunCreateMsg&>(*creates[0]);
    EXPECT_EQ(create.unitId, gunId);
    EXPECT_EQ(create.parentId, unit.Id());
    EXPECT_EQ(create.gunByte, 2u);
    EXPECT_EQ(create.firstWord, 17u);
    // The mount stands 12 m ahead of the unit, whose forward is the world's x: at (112, 53, 0).
    ExpectNear(create.position, {112.0f, 53.0f, 0.0f}, 1e-3f, "mount");
    std::vector<MMultiMsg*> syncs = Received(MT_T_GUN_TURN_SYNC);
    ASSERT_EQ(syncs.size(), 1u);
    const auto& sync = static_cast<const MTGunTurnSyncMsg&>(*syncs[0]);
    EXPECT_EQ(sync.entityId, gunId);
    ASSERT_TRUE(sync.anglesPresent);
    // In the angle block's order: committed horizontal and vertical, then the targets.
    EXPECT_NEAR(sync.block.angles[0], 0.5f, 0.02f);
    EXPECT_NEAR(sync.block.angles[1], 0.25f, 0.02f);
    EXPECT_EQ(net.Observers().front().lastSyncTick, kNow);

    // The guest's copy: the host's id, under the unit, 12 m ahead in the unit's own frame.
    gun->SetParent(nullptr);
    delete gun;
    std::unique_ptr<SEntity> copy(BuildOnClient(creates[0]));
    auto* built = dynamic_cast<MTurningGun*>(copy.get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Id(), gunId);
    EXPECT_EQ(built->parent, &unit);
    EXPECT_EQ(built->platformIndex, 2);
    EXPECT_EQ(built->fireModeStates.at(0).ammo, 17);
    ExpectNear(built->localMatrix.Translation(), {0.0f, 3.0f, 12.0f}, 1e-3f, "mount, local");
    built->SetParent(nullptr);
}

TEST_F(NetWeaponReplication, APathMadeInPlayReachesTheClientWithItsPointsAndEdits) {
    auto path = std::make_unique<NetPath>();
    for (const cVector3& p : {cVector3{0, 0, 0}, cVector3{100, 5, 0}, cVector3{100, 0, 100}})
        path->path.ApplyAdd(p);
    const int32_t pathId = path->Id();
    path->GetNetEntity()->AddObserver(guest);
    MNetEntity::AnnounceNewObservers();
    // An edit on the host goes to the observers as it takes effect here.
    path->path.AddPoint({-50.0f, 0.0f, 20.0f});
    EXPECT_EQ(path->path.GetPointCount(), 4);
    pair.Frames(10);
    std::vector<MMultiMsg*> creates = Received(MT_PATH_CREATE);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(static_cast<const MPathCreateMsg&>(*creates[0]).points.size(), 3u);
    std::vector<MMultiMsg*> adds = Received(MT_PATH_ADD);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(static_cast<const MPathAddMsg&>(*adds[0]).entityId, pathId);

    path.reset();
    std::unique_ptr<SEntity> made(BuildOnClient(creates[0]));
    auto* copy = dynamic_cast<NetPath*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Id(), pathId);
    copy->Activate();
    ASSERT_EQ(copy->path.GetPointCount(), 3);
    EXPECT_EQ(copy->path.GetPoint(1), (cVector3{100, 5, 0}));
    copy->HandleMessage(static_cast<const MNetEntMsg&>(*adds[0]));
    ASSERT_EQ(copy->path.GetPointCount(), 4);
    EXPECT_EQ(copy->path.GetPoint(3), (cVector3{-50.0f, 0.0f, 20.0f}));
}
