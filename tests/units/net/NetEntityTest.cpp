#include "units/net/NetEntity.h"

#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "support/InGameFlow.h"
#include "support/SessionPair.h"
#include "units/Fragile.h"
#include "units/Vehicle.h"
#include "world/entity/ShotInfo.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

namespace {

TEST(NetEntityTest, ARemoteStateIsRecentForThirtySteps) {
    GetWorldClock().stepCounter = 500;
    MNetEntity unit;
    // Nothing stored yet: nothing is recent, even right at the start of a game.
    EXPECT_FALSE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 0;
    EXPECT_FALSE(unit.IsRemoteStateRecent());

    GetWorldClock().stepCounter = 500;
    unit.StoreRemoteState(500, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0.5f, 1);
    EXPECT_TRUE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 529;
    EXPECT_TRUE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 530;
    EXPECT_FALSE(unit.IsRemoteStateRecent());

    // A step number from a peer far from ours neither overflows nor counts as recent when old.
    unit.StoreRemoteState(INT_MIN, {}, {}, 0.0f, 0);
    GetWorldClock().stepCounter = INT_MAX;
    EXPECT_FALSE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 0;
}

// A unit that records the messages delivered to it.
class cRecordingUnit : public MFragile {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        delivered.push_back(message.type);
        return true;
    }
    std::vector<int32_t> delivered;
};

TEST(NetEntityRouting, EachModeAndFlagTakesItsRoute) {
    constexpr int32_t L = MNetEntity::kDeliverLocal;
    constexpr int32_t S = MNetEntity::kDeliverToServer;
    constexpr int32_t O = MNetEntity::kDeliverToObservers;
    struct sRow {
        int32_t mode;
        bool control;
        // Routes for the flags 1..7, and whether the relay flag is set.
        int32_t routes[7];
        bool relays[7];
    };
    const sRow rows[] = {
        {0, false, {L, L, L, L, L, L, L}, {}},
        {0, true, {L, L, L, L, L, L, L}, {}},
        // The host applies everything it sends to the server (itself) and keeps observers apart.
        {1, false, {L, S | L, S | L, O, O | L, O | S | L, O | S | L}, {}},
        {1, true, {L, S | L, S | L, O, O | L, O | S | L, O | S | L}, {}},
        // A client never applies an ordinary message it hands to the host; what should reach the
        // observers goes to the host with the relay flag.
        {2, false, {L, S, S | L, S, S, O | S, S}, {false, false, false, true, true, false, true}},
        {2, true, {L, S | L, S | L, S | L, S | L, O | S | L, S | L}, {false, false, false, true, true, false, true}},
    };
    for (const sRow& row : rows)
        for (int32_t flags = 1; flags <= 7; ++flags) {
            bool relay = !row.relays[flags - 1];
            EXPECT_EQ(MNetEntity::Route(row.mode, flags, row.control, relay), row.routes[flags - 1])
                << "mode " << row.mode << " control " << row.control << " flags " << flags;
            EXPECT_EQ(relay, row.relays[flags - 1]) << "mode " << row.mode << " flags " << flags;
        }
}

TEST(NetEntityRouting, ControlMessagesAreTheSlotMessagesAndTheControlKind) {
    EXPECT_TRUE(MNetEntity::IsControlMsg(MAirbaseSetSlotMsg()));
    EXPECT_TRUE(MNetEntity::IsControlMsg(MShipHelmsmanControlMsg()));
    for (int32_t type : {MT_AIRBASE_CHANGESLOTSTATUS, MT_SHIPYARD_CHANGE_SLOT_CLASS, MT_SHIPYARD_CHANGE_SLOT_EQUIPMENT,
                         MT_SHIPYARD_LAUNCH_SLOT})
        EXPECT_TRUE(MNetEntity::IsControlMsg(MNetCmdMsg(static_cast<uint8_t>(type)))) << type;
    EXPECT_FALSE(MNetEntity::IsControlMsg(MNetCmdMsg(MT_AIRBASE_SETSLOT - 1)));
    EXPECT_FALSE(MNetEntity::IsControlMsg(MNetCmdMsg(MT_SHIPYARD_LAUNCH_SLOT + 1)));
    EXPECT_FALSE(MNetEntity::IsControlMsg(MActivateMsg()));
}

TEST(NetEntityRouting, SinglePlayDeliversEveryFlagButObserversOnlyOnce) {
    cRecordingUnit unit;
    // Without a game, and while the game has no scene, a message goes nowhere.
    MNetEntity::PostMessage(&unit, MShipWreckedMsg(), MNetEntity::kDeliverLocal);
    EXPECT_TRUE(unit.delivered.empty()) << "no game";
    cInGameFlow inGame;
    inGame.flow.state = cGameFlow::kStateLeaveMultiMenu;
    MNetEntity::PostMessage(&unit, MShipWreckedMsg(), MNetEntity::kDeliverLocal);
    EXPECT_TRUE(unit.delivered.empty()) << "no scene";
    inGame.flow.state = cGameFlow::kStateLoadScene;
    MNetEntity::PostMessage(&unit, MShipWreckedMsg(), MNetEntity::kDeliverLocal);
    EXPECT_EQ(unit.delivered.size(), 1u) << "a scene loading";
    inGame.flow.state = cGameFlow::kStateSceneLoaded;
    for (int32_t flags = 0; flags <= 7; ++flags) {
        unit.delivered.clear();
        MNetEntity::PostMessage(&unit, MShipWreckedMsg(), flags);
        EXPECT_EQ(unit.delivered.size(), flags == 4 ? 0u : 1u) << "flags " << flags;
    }
}

TEST(NetEntityTicks, SixteenBitTicksUnwrapToTheNearestTick) {
    const std::tuple<uint16_t, int32_t, int32_t> cases[] = {
        {65535, 65536, 65535},
        {0, 65535, 65536},
        // 70,000 and 69,990 travel as 4,464 and 4,454.
        {4464, 70000, 70000},
        {4454, 70000, 69990},
        {5, 65530, 65541},
        // Half a wrap either way: 32,768 ahead still counts as ahead, one more is behind.
        {32768, 0, 32768},
        {32769, 0, -32767},
        {100, 200, 100},
    };
    for (const auto& [tick16, reference, expected] : cases)
        EXPECT_EQ(MNetEntity::UnwrapTick(tick16, reference), expected) << tick16 << " at " << reference;
}

TEST(NetEntityObservers, RecordsAndAnnouncementsFollowTheirPlayers) {
    PlayerRecord a;
    PlayerRecord b;
    cRecordingUnit first;
    cRecordingUnit second;
    MNetEntity& net = *first.GetNetEntity();
    MNetEntity::observersChanged = false;
    net.AddObserver(&a);
    EXPECT_TRUE(MNetEntity::observersChanged);
    net.AddObserver(&b);
    net.AddObserver(&a);
    ASSERT_EQ(net.Observers().size(), 3u);
    EXPECT_EQ(net.Observers()[0].lastSyncTick, -999999);
    EXPECT_EQ(net.FindObserver(&b), &net.Observers()[1]);
    net.RemoveObserver(&a);
    // Only the first record of the player goes.
    ASSERT_EQ(net.Observers().size(), 2u);
    EXPECT_EQ(net.Observers()[0].player, &b);
    EXPECT_EQ(net.Observers()[1].player, &a);
    EXPECT_EQ(net.PendingAnnouncements(), (std::vector<PlayerRecord*>{&b, &a}));

    MNetEntity::AddObserverToAll(&b);
    EXPECT_NE(second.GetNetEntity()->FindObserver(&b), nullptr);
    MNetEntity::RemoveObserverFromAll(&b);
    MNetEntity::RemoveObserverFromAll(&b);
    EXPECT_EQ(second.GetNetEntity()->FindObserver(&b), nullptr);
    EXPECT_EQ(net.FindObserver(&b), nullptr);
    EXPECT_NE(net.FindObserver(&a), nullptr);
}

// A host and one client over the loopback network; each side's entity messages are recorded.
class NetEntityLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        client = pair.AddClient();
        ASSERT_TRUE(pair.Join(client));
        for (MMultiPlayer* session : {&pair.HostSession(), &pair.ClientSession(client)})
            session->SetKindHandler(MT_NETENT, [this, session](MMultiMsg& m, int32_t& result) {
                auto& entity = static_cast<MNetEntMsg&>(m);
                (session == &pair.HostSession() ? atHost : atClient).push_back({m.type, entity.entityId, entity.relay});
                result = MMultiPlayer::kDone;
            });
    }
    void TearDown() override {
        MNetEntity::UseSession(nullptr);
        MMultiPlayer::SetTransportFactories({});
    }
    struct sSeen {
        int32_t type;
        uint16_t id;
        bool relay;
        bool operator==(const sSeen&) const = default;
    };

    // Made first: the pair's sessions are the ones the unit posts through.
    cInGameFlow inGame;
    cSessionPair pair;
    int32_t client = 0;
    std::vector<sSeen> atHost;
    std::vector<sSeen> atClient;
};

TEST_F(NetEntityLoopback, TheHostSendsToObserversAndAClientAsksTheHostToRelay) {
    cRecordingUnit unit;
    const uint16_t id = unit.Id();
    // The host observes through the client's slot record, which holds the client's peer.
    PlayerRecord& guest = pair.host->game.slots[1];
    ASSERT_NE(guest.peer, nullptr);
    unit.GetNetEntity()->AddObserver(&guest);

    MNetEntity::UseSession(&pair.HostSession());
    MNetEntity::PostMessage(&unit, MShipWreckedMsg(), MNetEntity::kDeliverToObservers);
    EXPECT_TRUE(unit.delivered.empty()) << "flags 4 are not applied on the host";
    MNetEntity::PostMessage(&unit, MShipRepairSettingsMsg(), 5);
    EXPECT_EQ(unit.delivered, std::vector<int32_t>{MT_SHIP_REPAIR_SETTINGS});
    pair.Frames(10);
    EXPECT_EQ(atClient, (std::vector<sSeen>{{MT_SHIP_WRECKED, id, false}, {MT_SHIP_REPAIR_SETTINGS, id, false}}));

    unit.delivered.clear();
    MNetEntity::UseSession(&pair.ClientSession(client));
    MNetEntity::PostMessage(&unit, MShipWreckedMsg(), 7);
    MNetEntity::PostMessage(&unit, MShipRepairSettingsMsg(), 0);
    EXPECT_TRUE(unit.delivered.empty()) << "a client leaves ordinary messages to the host";
    MNetEntity::PostMessage(&unit, MAirbaseSetSlotMsg(), MNetEntity::kDeliverToServer);
    EXPECT_EQ(unit.delivered, std::vector<int32_t>{MT_AIRBASE_SETSLOT}) << "a control message applies at once";
    MNetEntity::PostMessage(&unit, MShipWreckedMsg(), MNetEntity::kDeliverToObservers);
    pair.Frames(10);
    EXPECT_EQ(atHost,
              (std::vector<sSeen>{
                  {MT_SHIP_WRECKED, id, true}, {MT_SHIP_REPAIR_SETTINGS, id, false}, {MT_AIRBASE_SETSLOT, id, false}}));
}

TEST_F(NetEntityLoopback, AHostPlacingAUnitTellsTheObserversButShipsAndPlanesSendTheirOwn) {
    PlayerRecord& guest = pair.host->game.slots[1];
    MNetEntity::UseSession(&pair.HostSession());
    MVehicle fort;
    MVehicle ship;
    ship.SetTypeCode(6);
    MVehicle plane;
    plane.SetTypeCode(15);
    for (MVehicle* unit : {&fort, &ship, &plane}) {
        unit->GetNetEntity()->AddObserver(&guest);
        unit->SetPosition({10.0f, 0.0f, 20.0f});
    }
    pair.Frames(10);
    EXPECT_EQ(atClient, (std::vector<sSeen>{{MT_ENTITY_RELOCATE, fort.Id(), false}}));
    // A client only follows.
    MNetEntity::UseSession(&pair.ClientSession(client));
    fort.SetPosition({30.0f, 0.0f, 40.0f});
    pair.Frames(10);
    EXPECT_TRUE(atHost.empty());
}

TEST(NetEntityHealth, ColoursRunFromGreenOverYellowToRed) {
    struct sCase {
        float fraction;
        float r, g, b;
    };
    const sCase cases[] = {
        {1.0f, 100, 232, 37},        {0.75f, 176.5f, 236, 34.5f}, {0.5f, 253, 240, 32},
        {0.25f, 234, 141.5f, 37.5f}, {0.0f, 215, 43, 43},
    };
    for (const sCase& c : cases) {
        const cVector4 colour = HealthColour(c.fraction);
        EXPECT_NEAR(colour.x * 255.0f, c.r, 1e-3f) << c.fraction;
        EXPECT_NEAR(colour.y * 255.0f, c.g, 1e-3f) << c.fraction;
        EXPECT_NEAR(colour.z * 255.0f, c.b, 1e-3f) << c.fraction;
        EXPECT_EQ(colour.w, 1.0f);
    }
}

// A projectile with the shot data of its firing unit.
class cShot : public SEntity {
public:
    cShot(SEntity* unit, int32_t party, int32_t player) {
        info.firingUnit = unit;
        info.partyIndex = party;
        info.playerIndex = player;
        info.ownerType = 6;
    }
    const cShotInfo* GetShotInfo() override { return &info; }
    cShotInfo info;
};

TEST(NetEntityAttribution, TheLastShooterIsCreditedAndASecondMakesItShared) {
    cRecordingUnit target;
    target.active = true;
    cRecordingUnit ship;
    ship.owner = 2;
    cRecordingUnit plane;
    plane.owner = 3;
    MNetEntity& net = *target.GetNetEntity();
    cShot fromShip(&ship, 1, 5);
    cShot fromPlane(&plane, 0, 6);
    fromPlane.info.ownerType = 15;

    net.OnDamaged(0.0f, &fromShip, 4.0f);
    EXPECT_EQ(net.lastBantoPlayerIndex, -1) << "a hit without damage credits nobody";
    EXPECT_EQ(net.singleAttackerState, -1);
    EXPECT_EQ(net.lastHitTime, -1e10f);

    net.OnDamaged(10.0f, &fromShip, 5.0f);
    EXPECT_EQ(net.lastBantoPlayerIndex, 2);
    EXPECT_EQ(net.singleAttackerState, 1);
    EXPECT_EQ(net.LastAttackerId(), ship.Id());
    EXPECT_EQ(net.attackerParty, 1);
    EXPECT_EQ(net.attackerClass, 6);
    EXPECT_EQ(net.lastHitTime, 5.0f);
    net.OnDamaged(10.0f, &fromShip, 6.0f);
    EXPECT_EQ(net.singleAttackerState, 1) << "the same attacker again";

    net.OnDamaged(3.0f, &fromPlane, 7.0f);
    EXPECT_EQ(net.lastBantoPlayerIndex, 3);
    EXPECT_EQ(net.singleAttackerState, 0);
    EXPECT_EQ(net.attackerClass, 15);
    net.OnDamaged(3.0f, &fromShip, 8.0f);
    EXPECT_EQ(net.singleAttackerState, 0) << "shared stays shared";

    // A unit owned by nobody credits the shot's player; a shot whose unit is gone likewise.
    ship.owner = 9;
    net.OnDamaged(1.0f, &fromShip, 9.0f);
    EXPECT_EQ(net.lastBantoPlayerIndex, 5);
    cShot orphan(nullptr, 1, 7);
    net.OnDamaged(1.0f, &orphan, 10.0f);
    EXPECT_EQ(net.lastBantoPlayerIndex, 7);
    EXPECT_EQ(net.LastAttackerId(), ship.Id());

    // A dead unit takes no credit changes.
    target.deadMeat = true;
    net.OnDamaged(1.0f, &fromPlane, 11.0f);
    EXPECT_EQ(net.lastBantoPlayerIndex, 7);
    EXPECT_EQ(net.lastHitTime, 10.0f);
}

} // namespace
