// A unit's own network part: the ship's replication and announcement reaching a client over the
// loopback network, the client's ship built from the announcement with the host's id, and the
// common fields of the creation message.
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "units/net/NetSyncQueue.h"

#include "core/RefCounted.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "support/InGameFlow.h"
#include "support/NetTestEntity.h"
#include "support/SessionPair.h"
#include "units/PlayerUnit.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A host and one client over the loopback network; the client records the entity messages.
class NetUnitReplication : public ::testing::Test {
protected:
    void SetUp() override {
        client = pair.AddClient();
        ASSERT_TRUE(pair.Join(client));
        pair.ClientSession(client).SetKindHandler(MT_NETENT, [this](MMultiMsg& m, int32_t& result) {
            if (auto* sync = dynamic_cast<MShipSyncMsg*>(&m)) syncs.push_back({sync->entityId, sync->x, sync->z});
            if (auto* create = dynamic_cast<MShipCreateMsg*>(&m))
                creates.push_back({create->type, create->unitId, create->party, create->name.CStr()});
            types.push_back(m.type);
            result = MMultiPlayer::kDone;
        });
        shipClass.Attach(new MDestroyer());
        MNetEntity::UseSession(&pair.HostSession());
        GetWorldClock().stepCounter = 5000;
    }
    void TearDown() override {
        MNetEntity::UseSession(nullptr);
        MMultiPlayer::SetTransportFactories({});
        GetWorldClock().stepCounter = 0;
    }

    cSessionPair pair;
    int32_t client = 0;
    cRefPtr<MDestroyer> shipClass;
    struct sSync {
        uint16_t entityId;
        float x, z;
    };
    struct sCreate {
        int32_t type;
        uint16_t unitId;
        uint32_t party;
        std::string name;
    };
    std::vector<sSync> syncs;
    std::vector<sCreate> creates;
    std::vector<int32_t> types;
};

TEST_F(NetUnitReplication, AShipAnnouncesItselfAndSendsItsState) {
    MDestroyerShip ship;
    ship.SetVehicleClass(shipClass.Get());
    ship.active = true;
    ship.party = 1;
    ship.SetName("escort");
    cMatrix4 frame = cMatrix4::Identity();
    frame.SetTranslation({600.0f, 0.0f, -600.0f});
    ship.SetLocalMatrix(frame);
    PlayerRecord& guest = pair.host->game.slots[1];
    ASSERT_NE(guest.peer, nullptr);
    // The guest has entered the match (as its match-start message marks it).
    guest.peer->state = 8;
    MNetEntity& net = *ship.GetNetEntity();
    net.AddObserver(&guest);
    MNetEntity::AnnounceNewObservers();
    EXPECT_TRUE(net.PendingAnnouncements().empty());

    // A forced ship is due at every step, whatever the connection's send weight.
    ship.forcedSync = 1.0f;
    MNetEntity::ReplicateAll();
    EXPECT_EQ(net.Observers().front().lastSyncTick, 5000);
    EXPECT_EQ(net.syncLevel, 64);
    ++GetWorldClock().stepCounter;
    MNetEntity::ReplicateAll();
    EXPECT_EQ(net.Observers().front().lastSyncTick, 5001);
    pair.Frames(10);

    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].unitId, ship.Id());
    EXPECT_EQ(creates[0].party, 1u);
    EXPECT_EQ(creates[0].name, "escort");
    EXPECT_EQ(creates[0].type, MT_SHIP_CREATE);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(syncs[0].entityId, ship.Id());
    EXPECT_NEAR(syncs[0].x, 600.0f, 0.01f) << "within the quantisation step";
    EXPECT_NEAR(syncs[0].z, -600.0f, 0.01f);
}

TEST_F(NetUnitReplication, AClientSteersTheShipWhoseHelmItsPlayerHoldsThroughTheHost) {
    // The helm's messages take effect (the pair's sessions carry them).
    cInGameFlow inGame;
    MDestroyerShip ship;
    ship.SetVehicleClass(shipClass.Get());
    ship.active = true;
    // The guest (slot 1, seated on position 4: player 4) steers the ship: it controls the helm role.
    pair.host->game.ReleasePosition(1);
    pair.host->game.Seat(1, 4);
    ship.roleOwner[1] = 4;
    struct sHelm {
        uint16_t entityId;
        float throttle, rudder;
        bool boost, relay;
        int32_t sender;
    };
    std::vector<sHelm> atHost;
    pair.HostSession().SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        if (auto* helm = dynamic_cast<MShipHelmsmanControlMsg*>(&m)) {
            // Host and client share the ship here: the host's handling shows on it, with the
            // host's players.
            MMultiPlayer* posting = MNetEntity::Session();
            MNetEntity::UseSession(&pair.HostSession());
            atHost.push_back({helm->entityId, helm->throttle, helm->rudder, helm->flag, helm->relay,
                              MNetEntity::PlayerIndexOf(m.player)});
            ship.helm.Init();
            ship.HandleMessage(*helm);
            MNetEntity::UseSession(posting);
        }
        result = MMultiPlayer::kDone;
    });

    // The host's own helm input stays on the host and only enters the helm's newest entry, even
    // while nobody holds the helm role.
    ship.roleOwner[1] = SGameEntity::kNoOwner;
    ship.SetHelm(1.0f, 0.5f, false);
    pair.Frames(10);
    EXPECT_TRUE(atHost.empty());
    EXPECT_FLOAT_EQ(ship.helm.Written().thrust, 1.0f);
    EXPECT_FLOAT_EQ(ship.helm.Current().thrust, 0.0f) << "not taken as a network input";
    ship.roleOwner[1] = 4;

    // The client applies its input at once and asks the host, which steers the ship by it; the
    // orders are clamped to their limits of 2.
    MNetEntity::UseSession(&pair.ClientSession(client));
    ship.SetHelm(3.0f, -0.75f, true);
    EXPECT_FLOAT_EQ(ship.helm.lastThrust, 2.0f);
    EXPECT_FLOAT_EQ(ship.helm.lastToTurn, -0.75f);
    pair.Frames(10);
    ASSERT_EQ(atHost.size(), 1u);
    EXPECT_EQ(atHost[0].entityId, ship.Id());
    EXPECT_FLOAT_EQ(atHost[0].throttle, 2.0f);
    EXPECT_FLOAT_EQ(atHost[0].rudder, -0.75f);
    EXPECT_TRUE(atHost[0].boost);
    EXPECT_FALSE(atHost[0].relay) << "the host keeps the helm to itself";
    EXPECT_EQ(atHost[0].sender, 4);
    EXPECT_FLOAT_EQ(ship.helm.Written().thrust, 2.0f);
    EXPECT_FLOAT_EQ(ship.helm.Written().toTurn, -0.75f);

    // Once the helm is another player's, the guest's input reaches the host and changes nothing;
    // so it does when the helm's player is the guest's slot number (1) but not its position.
    for (const int32_t other : {0, 1}) {
        ship.roleOwner[1] = other;
        const size_t before = atHost.size();
        ship.SetHelm(-1.0f, 0.25f, false);
        pair.Frames(10);
        ASSERT_EQ(atHost.size(), before + 1) << "helm player " << other;
        EXPECT_FLOAT_EQ(atHost.back().throttle, -1.0f);
        EXPECT_FLOAT_EQ(ship.helm.Written().thrust, 0.0f) << "helm player " << other;
        EXPECT_FLOAT_EQ(ship.helm.Written().toTurn, 0.0f) << "helm player " << other;
    }
}

TEST_F(NetUnitReplication, TheHostsKillReachesTheClientOnceAndKillsItsCopyThere) {
    std::vector<std::unique_ptr<MMultiMsg>> atClient;
    pair.ClientSession(client).SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        if (m.type == MT_DEADMEAT) atClient.emplace_back(&m);
        result = m.type == MT_DEADMEAT ? MMultiPlayer::kTaken : MMultiPlayer::kDone;
    });
    std::vector<int32_t> atHost;
    pair.HostSession().SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        atHost.push_back(m.type);
        result = MMultiPlayer::kDone;
    });
    PlayerRecord& guest = pair.host->game.slots[1];
    MDestroyerShip ship;
    ship.SetVehicleClass(shipClass.Get());
    ship.active = true;
    ship.GetNetEntity()->AddObserver(&guest);
    ship.killReason = KillReason::kExitZone;
    ship.Kill(true);
    ship.Kill(true);
    pair.Frames(10);
    ASSERT_EQ(atClient.size(), 1u) << "one death, told once";
    auto& dead = static_cast<MDeadMeatMsg&>(*atClient[0]);
    EXPECT_EQ(dead.entityId, ship.Id());
    EXPECT_TRUE(dead.flag);
    EXPECT_EQ(dead.deathReason, static_cast<uint32_t>(KillReason::kExitZone));

    // A death the host hears of by message is told on once too, though its kill follows.
    MDestroyerShip heard;
    heard.SetVehicleClass(shipClass.Get());
    heard.active = true;
    heard.initialised = true;
    heard.GetNetEntity()->AddObserver(&guest);
    MDeadMeatMsg report;
    report.entityId = heard.Id();
    report.tick = MNetEntity::GetCurrentTick();
    int32_t heardResult = 0;
    MNetEntity::DispatchNetMessage(report, heardResult);
    EXPECT_TRUE(heard.killed);
    pair.Frames(10);
    ASSERT_EQ(atClient.size(), 2u);
    EXPECT_EQ(static_cast<MDeadMeatMsg&>(*atClient[1]).entityId, heard.Id());

    // The client's copy (another ship here, as host and client share this process) dies by the
    // message with the host's reason, and the client tells nobody.
    MDestroyerShip copy;
    copy.SetVehicleClass(shipClass.Get());
    copy.active = true;
    copy.initialised = true;
    copy.GetNetEntity()->AddObserver(nullptr);
    dead.entityId = copy.Id();
    dead.tick = MNetEntity::GetCurrentTick();
    MNetEntity::UseSession(&pair.ClientSession(client));
    int32_t result = 0;
    MNetEntity::DispatchNetMessage(dead, result);
    EXPECT_TRUE(copy.killed);
    EXPECT_EQ(copy.killReason, KillReason::kExitZone);
    pair.Frames(10);
    EXPECT_TRUE(atHost.empty());
}

TEST_F(NetUnitReplication, APlayerSeatedAfterAUnitWasMadeObservesItFromItsInitOnce) {
    GameWorld world;
    PlayerRecord& own = pair.host->game.slots[0];
    PlayerRecord& guest = pair.host->game.slots[1];
    PlayerRecord& late = pair.host->game.slots[2];
    own.used = true;
    world.players[0] = &own;
    MDestroyerShip ship;
    MNetEntity& net = *ship.GetNetEntity();
    ASSERT_EQ(net.Observers().size(), 1u);
    guest.used = true;
    world.players[1] = &guest;
    // A record not in use is no present player.
    late.used = false;
    world.players[2] = &late;
    MNetEntity::AddPresentPlayers(&ship);
    MNetEntity::AddPresentPlayers(&ship);
    ASSERT_EQ(net.Observers().size(), 2u);
    EXPECT_EQ(net.Observers()[0].player, &own);
    EXPECT_EQ(net.Observers()[1].player, &guest);
    EXPECT_EQ(net.Observers()[1].lastSyncTick, -999999) << "due at once";
    EXPECT_EQ(net.PendingAnnouncements(), (std::vector<PlayerRecord*>{&own, &guest}));
    // Only the host hands its entities to players.
    late.used = true;
    MNetEntity::UseSession(&pair.ClientSession(client));
    MNetEntity::AddPresentPlayers(&ship);
    EXPECT_EQ(net.Observers().size(), 2u);
    world.players = {};
}

TEST_F(NetUnitReplication, AClientsFlownPlaneReportsItselfWhileItsPlayerHoldsItsFirstRole) {
    GameWorld world;
    world.SetLocalPlayerSlot(1);
    cNetTestEntity plane;
    plane.typeCode = EntityType::kPlane;
    plane.roleOwner[1] = 1;
    SetPlayerUnit(&plane);
    MNetEntity::UseSession(&pair.ClientSession(client));
    MNetEntity::SendCamera();
    ASSERT_EQ(plane.ownerSyncs.size(), 1u);
    EXPECT_EQ(plane.ownerSyncs[0], nullptr) << "no observer yet";
    plane.AddObserver(nullptr);
    MNetEntity::SendCamera();
    ASSERT_EQ(plane.ownerSyncs.size(), 2u);
    EXPECT_EQ(plane.ownerSyncs[1], &plane.Observers().front()) << "the host's record";

    // Another player's first role, a unit that is no plane, the host: no report.
    plane.roleOwner[1] = 0;
    MNetEntity::SendCamera();
    plane.roleOwner[1] = 1;
    plane.typeCode = EntityType::kShip;
    MNetEntity::SendCamera();
    plane.typeCode = EntityType::kPlane;
    MNetEntity::UseSession(&pair.HostSession());
    MNetEntity::SendCamera();
    EXPECT_EQ(plane.ownerSyncs.size(), 2u);
    SetPlayerUnit(nullptr);
}

TEST_F(NetUnitReplication, AHostMadeSceneUnitIsAnnouncedAfterTheLoad) {
    PlayerRecord& guest = pair.host->game.slots[1];
    MDestroyerShip sceneShip;
    MDestroyerShip hostShip;
    for (MShip* ship : {&sceneShip, &hostShip}) {
        ship->SetVehicleClass(shipClass.Get());
        ship->GetNetEntity()->AddObserver(&guest);
    }
    hostShip.GetNetEntity()->announceFromScene = true;
    // The end of the load: nothing is announced yet, but the host's own unit keeps its player.
    MNetEntity::announce = false;
    MNetEntity::AnnounceNewObservers();
    MNetEntity::announce = true;
    EXPECT_TRUE(sceneShip.GetNetEntity()->PendingAnnouncements().empty());
    EXPECT_EQ(hostShip.GetNetEntity()->PendingAnnouncements().size(), 1u);
    EXPECT_TRUE(MNetEntity::observersChanged);
    MNetEntity::AnnounceNewObservers();
    EXPECT_TRUE(hostShip.GetNetEntity()->PendingAnnouncements().empty());
    EXPECT_FALSE(MNetEntity::observersChanged);
    pair.Frames(10);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].unitId, hostShip.Id());
}

TEST(NetUnitCreation, TheCommonFieldsTravelAndHostileOnesAreLeft) {
    MDestroyerShip ship;
    ship.party = 1;
    ship.race = 3;
    ship.owner = 2;
    ship.roleAvailable[0] = 2;
    ship.roleAvailable[1] = SGameEntity::kRoleOpen;
    ship.SetRoleOwner(0, 2);
    ship.skillLevel = 3;
    MShipCreateMsg message;
    MNetEntityFactory::FillFrom(message, 3, &ship, false);
    // A vehicle (type code 5) carries its bots' skill level as its 3-bit value.
    EXPECT_TRUE(message.isType5);
    EXPECT_EQ(message.type5Value, 3u);
    EXPECT_EQ(message.party, 1u);
    EXPECT_EQ(message.race, 3u);
    EXPECT_EQ(message.ownerPlayer, 2u);
    EXPECT_EQ(message.roleOwners[0], 2);
    EXPECT_EQ(message.roleOwners[1], SGameEntity::kRoleOpen);
    EXPECT_EQ(message.roleControllers[0], 2);

    MDestroyerShip copy;
    MNetEntityFactory::ApplyCommonFields(message, copy);
    EXPECT_EQ(copy.party, 1);
    EXPECT_EQ(copy.race, 3);
    EXPECT_EQ(copy.owner, 2);
    EXPECT_EQ(copy.roleAvailable[0], 2);
    EXPECT_EQ(copy.roleAvailable[1], SGameEntity::kRoleOpen);
    EXPECT_EQ(copy.roleOwner[0], 2);

    // Values that the fields hold but that name no slot change nothing.
    message.roleOwners[0] = 100;
    message.roleControllers[0] = -5;
    message.roleControllers[1] = 60;
    message.ownerPlayer = 12;
    MNetEntityFactory::ApplyCommonFields(message, copy);
    EXPECT_EQ(copy.roleAvailable[0], 2);
    EXPECT_EQ(copy.roleOwner[0], 2);
    EXPECT_EQ(copy.roleOwner[1], ship.roleOwner[1]);
    EXPECT_EQ(copy.owner, 2);
}

} // namespace

namespace {

TEST(NetReconLevel, TheOpposingSightingHoldsThirtySecondsAndTheLocalPartySeesFromLevelTwo) {
    GameWorld world;
    PlayerRecord local;
    local.used = true;
    local.party = 1;
    world.players[0] = &local;
    world.SetLocalPlayerSlot(0);
    MDestroyerShip ship;
    ship.party = 0;
    MNetEntity& net = *ship.GetNetEntity();

    world.gameTime = 10.0f;
    net.GetReconState(1).SetLevel(2, nullptr);
    EXPECT_EQ(net.localVisibility, 1.0f);
    EXPECT_EQ(net.GetDisplayedReconLevel(), 2);
    world.gameTime = 20.0f;
    net.GetReconState(1).SetLevel(0, nullptr);
    EXPECT_EQ(net.localVisibility, 0.0f);
    // The loss of sight starts the hold; the last level above 0 holds.
    const struct {
        float time;
        int32_t shown;
    } cases[] = {{20.0f, 2}, {49.9f, 2}, {50.0f, 0}};
    for (const auto& c : cases) {
        world.gameTime = c.time;
        EXPECT_EQ(net.GetDisplayedReconLevel(), c.shown) << c.time;
    }
    // Party 2's sighting is no opposing party's: neither the hold nor the local view change.
    world.gameTime = 90.0f;
    net.GetReconState(2).SetLevel(3, nullptr);
    EXPECT_EQ(net.reconHoldTime, 20.0f);
    EXPECT_EQ(net.localVisibility, 0.0f);
    world.players[0] = nullptr;
}

} // namespace

namespace {

TEST(NetEntitySave, TheNetEntityTableRoundTripsAndHostileValuesAreLeft) {
    cGameScript script;
    MDestroyerShip ship;
    MNetEntity& net = *ship.GetNetEntity();
    net.hasPlrCmd = 1;
    net.SetLastAttacker(77);
    net.lastBantoPlayerIndex = 3;
    net.GetReconState(1).ForceLevel(2);
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        net.Save(writer);
    }
    EXPECT_EQ(script.Text("Saved._netEntity.hasPlrCmd"), "true");
    EXPECT_EQ(script.Text("Saved._netEntity.lastBanto.id"), "77");
    EXPECT_EQ(script.Text("Saved._netEntity.lastBantoPlayerIndex"), "3");
    EXPECT_EQ(script.Text("Saved._netEntity.formation"), "nil") << "the ship leads no formation";

    MDestroyerShip loaded;
    MNetEntity& copy = *loaded.GetNetEntity();
    copy.LoadSaved(script.Context().Globals().Field("Saved"));
    EXPECT_EQ(copy.hasPlrCmd, 1);
    EXPECT_EQ(copy.LastAttackerId(), 77);
    EXPECT_EQ(copy.lastBantoPlayerIndex, 3);
    EXPECT_EQ(copy.GetReconState(1).EffectiveLevel(), 2);

    // A file's values that name no id or slot are left.
    ASSERT_TRUE(script.Run("Saved._netEntity.lastBanto.id = 70000; Saved._netEntity.lastBantoPlayerIndex = 12"));
    copy.LoadSaved(script.Context().Globals().Field("Saved"));
    EXPECT_EQ(copy.LastAttackerId(), 77);
    EXPECT_EQ(copy.lastBantoPlayerIndex, 3);
}

} // namespace
