#include "units/net/NetEntity.h"

#include "ai/SupportManager.h"
#include "core/RefCounted.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "support/DebugLogCapture.h"
#include "support/NetTestEntity.h"
#include "support/SessionPair.h"
#include "units/Formation.h"
#include "units/Fragile.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/ShipGlobals.h"
#include "world/ObjectIds.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A unit that records the messages its own handler receives.
class cProbeUnit : public MFragile {
public:
    cProbeUnit() {
        initialised = true;
        active = true;
    }
    bool HandleMessage(const MNetEntMsg& message) override {
        delivered.push_back(message.type);
        return true;
    }
    std::vector<int32_t> delivered;
};

constexpr int32_t kNow = 1000;

class NetDispatch : public ::testing::Test {
protected:
    void SetUp() override { GetWorldClock().stepCounter = kNow; }
    void TearDown() override { GetWorldClock().stepCounter = 0; }

    template <class Msg> int32_t Dispatch(Msg& message, int32_t tick, uint16_t id) {
        message.tick = tick;
        message.entityId = id;
        int32_t result = -1;
        MNetEntity::DispatchNetMessage(message, result);
        return result;
    }
};

constexpr int32_t kKeep = MMultiPlayer::kKeep;
constexpr int32_t kDone = MMultiPlayer::kDone;

TEST_F(NetDispatch, EarlyMessagesWaitWithinTheirWindowAndMissingEntitiesNineTicks) {
    cProbeUnit unit;
    const uint16_t id = unit.Id();
    const uint16_t missing = 4000;
    ASSERT_EQ(GetObjectById(missing), nullptr);
    struct sCase {
        const char* what;
        int32_t tick;
        uint16_t id;
        bool command;
        int32_t expected;
    };
    const sCase cases[] = {
        {"a command 100 ticks ahead waits", kNow + 100, id, true, kKeep},
        {"a command 6000 ahead still waits", kNow + 6000, id, true, kKeep},
        {"a command 6001 ahead is dropped", kNow + 6001, id, true, kDone},
        {"an ordinary message 100 ahead is dropped", kNow + 100, id, false, kDone},
        {"an ordinary message 60 ahead waits", kNow + 60, id, false, kKeep},
        {"an ordinary message 61 ahead is dropped", kNow + 61, id, false, kDone},
        {"a missing entity's message waits", kNow, missing, true, kKeep},
        {"... for 9 ticks", kNow - 9, missing, true, kKeep},
        {"... and is then dropped", kNow - 10, missing, true, kDone},
    };
    for (const sCase& c : cases) {
        int32_t result = 0;
        if (c.command) {
            MDestroyMsg destroy;
            result = Dispatch(destroy, c.tick, c.id);
        } else {
            MShipHelmsmanControlMsg control;
            result = Dispatch(control, c.tick, c.id);
        }
        EXPECT_EQ(result, c.expected) << c.what;
    }
    EXPECT_TRUE(unit.delivered.empty());

    // Until the entity is simulated its messages wait.
    unit.initialised = false;
    MActivateMsg activate;
    EXPECT_EQ(Dispatch(activate, kNow, id), kKeep);
}

TEST_F(NetDispatch, ReconLevelsWaitLongerAndNameOnlyTheThreeParties) {
    cProbeUnit unit;
    MReconLevelMsg level;
    level.level = 2;
    level.party = 1;
    EXPECT_EQ(Dispatch(level, kNow - 599, 4000), kKeep);
    EXPECT_EQ(Dispatch(level, kNow - 600, 4000), kDone);
    EXPECT_EQ(Dispatch(level, kNow, unit.Id()), kDone);
    EXPECT_EQ(unit.GetNetEntity()->GetReconState(1).Level(), 2);
    EXPECT_EQ(unit.GetNetEntity()->GetReconState(2).Level(), 0);
    // Parties 3..7 fit the field but have no record: nothing changes, nothing is read past the end.
    for (uint32_t party : {3u, 7u}) {
        level.party = party;
        level.level = 1;
        EXPECT_EQ(Dispatch(level, kNow, unit.Id()), kDone);
    }
    for (int32_t party = 0; party < 3; ++party)
        EXPECT_EQ(unit.GetNetEntity()->GetReconState(party).Level(), party == 1 ? 2 : 0) << party;
}

TEST_F(NetDispatch, AStateOlderThanTheLastAppliedIsIgnoredAcrossTheWrap) {
    cProbeUnit unit;
    // Without a session the sender is this machine's null player.
    unit.GetNetEntity()->AddObserver(nullptr);
    struct sStep {
        int32_t tick;
        bool applied;
    };
    // 70,000 and 69,990 travel as 4,464 and 4,454; 65,541 as 5, after 65,530.
    const sStep steps[] = {{70000, true}, {69990, false}, {70000, true}};
    for (const sStep& s : steps) {
        unit.delivered.clear();
        GetWorldClock().stepCounter = s.tick;
        MShipSyncMsg sync;
        EXPECT_EQ(Dispatch(sync, s.tick, unit.Id()), kDone);
        EXPECT_EQ(unit.delivered.size(), s.applied ? 1u : 0u) << s.tick;
    }
    cProbeUnit other;
    other.GetNetEntity()->AddObserver(nullptr);
    for (const sStep& s : {sStep{65530, true}, sStep{65541, true}, sStep{65540, false}}) {
        other.delivered.clear();
        GetWorldClock().stepCounter = s.tick;
        MShipSyncMsg sync;
        Dispatch(sync, s.tick, other.Id());
        EXPECT_EQ(other.delivered.size(), s.applied ? 1u : 0u) << s.tick;
    }
    // A sender that does not observe the entity is not listened to.
    cProbeUnit unobserved;
    MShipSyncMsg sync;
    Dispatch(sync, kNow, unobserved.Id());
    EXPECT_TRUE(unobserved.delivered.empty());
}

// A role message: the roles of the mask claimed (take 1) or released (0) for the player.
struct Role : MRoleOwnerMsg {
    Role(int32_t mask, int32_t player, int32_t take) {
        roleMask = static_cast<uint32_t>(mask);
        playerIndex = static_cast<uint32_t>(player);
        this->take = static_cast<uint32_t>(take);
    }
};

TEST_F(NetDispatch, TheFirstClaimOfAFreeRoleWinsAndRoleZeroMovesThePlayer) {
    cProbeUnit first;
    cProbeUnit second;
    for (cProbeUnit* unit : {&first, &second})
        for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
            unit->roleAvailable[role] = SGameEntity::kRoleOpen;
            unit->roleOwner[role] = SGameEntity::kNoOwner;
        }
    // Two players ask for role 1 in one tick: the first processed gets it.
    Role a(2, 2, 1);
    Role b(2, 3, 1);
    Dispatch(a, kNow, first.Id());
    Dispatch(b, kNow, first.Id());
    EXPECT_EQ(first.roleOwner[1], 2);
    EXPECT_TRUE(first.ownerFlag);
    // The unit's own handler hears of the change, and only of a change.
    EXPECT_EQ(first.delivered, std::vector<int32_t>{MT_ROLEOWNER});
    // The hand-back to the AI clears the flag the claim set, and goes no further.
    MResumeAIControlMsg resume;
    Dispatch(resume, kNow, first.Id());
    EXPECT_FALSE(first.ownerFlag);
    EXPECT_EQ(first.delivered.size(), 1u);
    // A role owned by another player is not taken either.
    first.roleAvailable[3] = 4;
    Role c(8, 2, 1);
    Dispatch(c, kNow, first.Id());
    EXPECT_EQ(first.roleOwner[3], SGameEntity::kNoOwner);
    // Release: only by the controlling player.
    Role wrongRelease(2, 3, 0);
    Dispatch(wrongRelease, kNow, first.Id());
    EXPECT_EQ(first.roleOwner[1], 2);

    // Player 2 takes role 0 of the first unit, then of the second: the first is let go whole.
    Role takeFirst(1, 2, 1);
    Dispatch(takeFirst, kNow, first.Id());
    EXPECT_EQ(first.roleOwner[0], 2);
    Role takeSecond(1, 2, 1);
    Dispatch(takeSecond, kNow, second.Id());
    EXPECT_EQ(second.roleOwner[0], 2);
    EXPECT_EQ(first.roleOwner[0], SGameEntity::kNoOwner);
    EXPECT_EQ(first.roleOwner[1], SGameEntity::kNoOwner);

    // Entity-wide: the unit and all its roles change hands.
    Role wide(0, 5, 0);
    wide.entityWide = true;
    Dispatch(wide, kNow, second.Id());
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role)
        EXPECT_EQ(second.roleAvailable[role], 5) << role;
}

// A mission script's SetRoleAvailable travels as MT_ROLEAVAILABLE in a session: every machine
// changes who may take the roles of the mask, and the unit class hears of it.
TEST_F(NetDispatch, ARoleAvailabilityChangesTheRolesOfItsMaskOnly) {
    cProbeUnit unit;
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        unit.roleAvailable[role] = SGameEntity::kRoleOpen;
        unit.roleOwner[role] = SGameEntity::kNoOwner;
    }
    MRoleAvailableMsg toThree(6, 3);
    EXPECT_EQ(Dispatch(toThree, kNow, unit.Id()), kDone);
    EXPECT_EQ(unit.roleAvailable[0], SGameEntity::kRoleOpen);
    EXPECT_EQ(unit.roleAvailable[1], 3);
    EXPECT_EQ(unit.roleAvailable[2], 3);
    EXPECT_EQ(unit.roleAvailable[3], SGameEntity::kRoleOpen);
    EXPECT_EQ(unit.delivered, std::vector<int32_t>{MT_ROLEAVAILABLE});
    MRoleAvailableMsg close(2, SGameEntity::kRoleClosed);
    Dispatch(close, kNow, unit.Id());
    EXPECT_EQ(unit.roleAvailable[1], SGameEntity::kRoleClosed);
    EXPECT_EQ(unit.roleAvailable[2], 3);
    // A value beyond the ten player values is refused whole.
    MRoleAvailableMsg hostile(511, 12);
    Dispatch(hostile, kNow, unit.Id());
    EXPECT_EQ(unit.roleAvailable[0], SGameEntity::kRoleOpen);
    EXPECT_EQ(unit.roleAvailable[2], 3);
}

TEST_F(NetDispatch, HostileFieldsAreDropped) {
    cProbeUnit unit;
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        unit.roleAvailable[role] = SGameEntity::kRoleOpen;
        unit.roleOwner[role] = SGameEntity::kNoOwner;
    }
    // A player index beyond the records (6 bits reach 63).
    for (int32_t player : {10, 63}) {
        Role role(511, player, 1);
        EXPECT_EQ(Dispatch(role, kNow, unit.Id()), kDone);
        Role wide(0, player, 0);
        wide.entityWide = true;
        Dispatch(wide, kNow, unit.Id());
    }
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        EXPECT_EQ(unit.roleOwner[role], SGameEntity::kNoOwner);
        EXPECT_EQ(unit.roleAvailable[role], SGameEntity::kRoleOpen);
    }
    // A position beyond the eight (5 bits reach 31).
    MGiveUnitMsg give;
    give.position = 8;
    unit.roleAvailable[2] = 1;
    unit.roleOwner[2] = 3;
    Dispatch(give, kNow, unit.Id());
    EXPECT_EQ(unit.roleOwner[2], 3) << "a refused gift changes nothing";
    // An order id that names no prototype.
    MCommandMsg command;
    command.orderId = 254;
    cDebugLogCapture log;
    Dispatch(command, kNow, unit.Id());
    EXPECT_TRUE(log.Has("MNetEntity: MT_COMMAND for " + std::to_string(unit.Id()) + " refused"));
}

// The player-control flag of the role messages is the one a vehicle's step and bots read: a player
// who takes the helm (role 1) steers the vehicle himself, so that a host's navigator leaves a
// remote helmsman's ship alone; the hand-back to the AI, and the release of role 0 by the player
// who controls it, give the vehicle back to its bots.
TEST_F(NetDispatch, TakingTheHelmPutsTheVehicleUnderItsPlayerUntilItIsHandedBack) {
    MVehicle unit;
    unit.initialised = true;
    unit.active = true;
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        unit.roleAvailable[role] = SGameEntity::kRoleOpen;
        unit.roleOwner[role] = SGameEntity::kNoOwner;
    }
    const struct {
        const char* what;
        int32_t mask, player, take;
        bool resume;
        bool playerControl;
    } kSteps[] = {
        {"player 1 takes the helm", 2, 1, 1, false, true},
        {"the hand-back to the AI", 0, 0, 0, true, false},
        {"player 1 takes the helm again", 2, 1, 1, false, true},
        {"a release of role 0 by a player who does not control it", 1, 2, 0, false, true},
        {"player 1 takes role 0", 1, 1, 1, false, true},
        {"player 1 lets role 0 go", 1, 1, 0, false, false},
    };
    for (const auto& step : kSteps) {
        if (step.resume) {
            MResumeAIControlMsg resume;
            Dispatch(resume, kNow, unit.Id());
        } else {
            Role role(step.mask, step.player, step.take);
            Dispatch(role, kNow, unit.Id());
        }
        EXPECT_EQ(unit.playerControl, step.playerControl) << step.what;
        EXPECT_EQ(unit.ownerFlag, step.playerControl) << step.what;
    }
    // A helm another player owns puts nobody at it.
    unit.roleAvailable[1] = 3;
    Role other(2, 1, 1);
    Dispatch(other, kNow, unit.Id());
    EXPECT_FALSE(unit.playerControl);
}

TEST_F(NetDispatch, ARelocationPlacesAndTurnsTheUnitAndLeavesValuesThatAreNotFinite) {
    MVehicle unit;
    unit.initialised = true;
    unit.active = true;
    MEntityRelocateMsg place(cVector3{120.0f, 0.0f, -40.0f});
    Dispatch(place, kNow, unit.Id());
    EXPECT_EQ(unit.placedPosition, (cVector3{120.0f, 0.0f, -40.0f}));
    EXPECT_NEAR(unit.GetWorldHeading(), 0.0f, 1e-4f);
    MEntityRelocateMsg turn;
    turn.hasHeading = true;
    turn.heading = 1.0f;
    Dispatch(turn, kNow, unit.Id());
    EXPECT_NEAR(unit.GetWorldHeading(), 1.0f, 1e-4f);
    EXPECT_EQ(unit.localMatrix.Translation(), (cVector3{120.0f, 0.0f, -40.0f})) << "a turn keeps the place";

    MEntityRelocateMsg hostile(cVector3{std::numeric_limits<float>::quiet_NaN(), 0.0f, 5.0f});
    hostile.hasHeading = true;
    hostile.heading = std::numeric_limits<float>::infinity();
    Dispatch(hostile, kNow, unit.Id());
    EXPECT_EQ(unit.localMatrix.Translation(), (cVector3{120.0f, 0.0f, -40.0f}));
    EXPECT_NEAR(unit.GetWorldHeading(), 1.0f, 1e-4f);
}

TEST_F(NetDispatch, AFormationLayoutBeyondTheSizeLimitIsDropped) {
    GetShipGlobals()->formation.formationMaxCount = 2.0f;
    cProbeUnit unit;
    MFormationSetMsg set;
    set.first.assign(3 * 4, 1.0f);
    set.second.assign(3 * 4, 1.0f);
    cDebugLogCapture log;
    Dispatch(set, kNow, unit.Id());
    EXPECT_TRUE(log.Has("MNetEntity: MT_FORMATION_SET for " + std::to_string(unit.Id()) + " refused"));
    set.first.resize(2 * 4);
    set.second.resize(2 * 4);
    cDebugLogCapture accepted;
    Dispatch(set, kNow, unit.Id());
    EXPECT_FALSE(accepted.Has("MNetEntity: MT_FORMATION_SET for " + std::to_string(unit.Id()) + " refused"));
}

TEST_F(NetDispatch, CreationsAreTakenAndBadOnesSkippedWithATrace) {
    cProbeUnit existing;
    auto queue = [&](uint16_t unitId, uint32_t classId) {
        auto create = std::make_unique<MShipCreateMsg>();
        create->unitId = unitId;
        create->classId = classId;
        create->tick = kNow;
        int32_t result = -1;
        MNetEntity::DispatchNetMessage(*create, result);
        EXPECT_EQ(result, MMultiPlayer::kTaken);
        static_cast<void>(create.release());
    };
    queue(existing.Id(), 1);
    queue(0, 1);
    queue(4001, 1023);
    EXPECT_EQ(MNetEntity::PendingCreateCount(), 3u);
    cDebugLogCapture log;
    MNetEntity::ProcessPendingCreates();
    EXPECT_EQ(MNetEntity::PendingCreateCount(), 0u);
    EXPECT_TRUE(log.Has("Duplicated Create " + std::to_string(existing.Id()) + " received"));
    EXPECT_TRUE(log.Has("MNetEntity: creation without an id dropped"));
    EXPECT_TRUE(log.Has("MNetEntity: creation of unknown class 1023 dropped"));
    EXPECT_EQ(GetObjectById(4001), nullptr);
}

TEST_F(NetDispatch, ASupportUnitBuiltFromItsCreationBelongsToTheSupportManager) {
    cIdReplacementTable* table = GetIdReplacementTable();
    table->ClassSlots().Resize(8);
    cRefPtr<MVehicleClass> vehicleClass;
    vehicleClass.Attach(new MVehicleClass(3, "units.tug"));
    table->ClassSlots().Set(3, vehicleClass.Get());
    MSupportManager* support = CreateSupportManager();
    ASSERT_NE(support, nullptr);
    const uint16_t bought = 4002;
    const uint16_t placed = 4003;
    for (const uint16_t id : {bought, placed}) {
        auto create = std::make_unique<MShipCreateMsg>();
        create->unitId = id;
        create->classId = 3;
        create->supportMarker = id == bought ? 7u : 0u;
        create->tick = kNow;
        int32_t result = -1;
        MNetEntity::DispatchNetMessage(*create, result);
        ASSERT_EQ(result, MMultiPlayer::kTaken);
        static_cast<void>(create.release());
    }
    MNetEntity::ProcessPendingCreates();
    EXPECT_EQ(support->RegisteredUnits(), std::vector<uint16_t>{bought});
    for (const uint16_t id : {bought, placed}) {
        SEntity* made = GetObjectById(id);
        ASSERT_NE(made, nullptr) << id;
        delete made;
    }
    DeleteSupportManager();
    table->ClassSlots().Resize(0);
}

// Roles name players by the position they play, while observers and received messages name the
// records of the session's slots: the guest of slot 1 seated on position 4 is player 4.
TEST(NetDispatchRelay, APlayerIsThePositionItsSlotRecordSitsOn) {
    cSessionPair pair;
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    MNetEntity::UseSession(&pair.HostSession());
    cTestSessionGame& game = pair.host->game;
    ASSERT_EQ(game.table[1], &game.slots[1]) << "the guest sits on the first open position of party 1";
    game.ReleasePosition(1);
    game.Seat(1, 4);
    struct sCase {
        const char* what;
        const PlayerRecord* record;
        int32_t player;
    };
    const sCase cases[] = {
        {"the host's slot record on position 0", &game.slots[0], 0},
        {"the guest's slot record on position 4", &game.slots[1], 4},
        {"a slot record seated nowhere", &game.slots[2], SGameEntity::kNoOwner},
        {"an open position's own record", &game.positions[1], 1},
        {"the own record of a position a player sits on", &game.positions[4], SGameEntity::kNoOwner},
        {"no record", nullptr, SGameEntity::kNoOwner},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(MNetEntity::PlayerIndexOf(c.record), c.player) << c.what;
        if (MNetEntity::IsPlayerSlot(c.player)) {
            EXPECT_EQ(MNetEntity::PlayerRecordOf(c.player), c.record) << c.what;
        }
    }
    for (const int32_t outside : {-1, 8, 9})
        EXPECT_EQ(MNetEntity::PlayerRecordOf(outside), nullptr) << outside;

    // The sender of a received message is the player its peer's slot record plays; a message
    // posted here, or from a player seated nowhere, has none (never 8, the computer).
    MActivateMsg message;
    EXPECT_EQ(MNetEntity::SenderPlayer(message), -1) << "posted here";
    message.sender = game.slots[1].peer;
    EXPECT_EQ(MNetEntity::SenderPlayer(message), 4);
    game.ReleasePosition(4);
    EXPECT_EQ(MNetEntity::SenderPlayer(message), -1) << "seated nowhere";
    MNetEntity::UseSession(nullptr);
    MMultiPlayer::SetTransportFactories({});
}

// On the host a client's state message counts through the observer record of the client's slot,
// wherever that slot sits; from a peer that no record of the entity stands for it is ignored.
TEST(NetDispatchRelay, AClientsStateIsTakenThroughTheObserverRecordOfItsSlot) {
    cSessionPair pair;
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    MNetEntity::UseSession(&pair.HostSession());
    GetWorldClock().stepCounter = kNow;
    pair.host->game.ReleasePosition(1);
    pair.host->game.Seat(1, 4);
    PlayerRecord& guest = pair.host->game.slots[1];
    cNetTestEntity entity;
    entity.AddObserver(&guest);
    MShipSyncMsg state;
    state.x = 12.0f;
    state.z = -7.0f;
    state.sender = guest.peer;
    state.tick = kNow;
    state.entityId = entity.Id();
    int32_t result = -1;
    MNetEntity::DispatchNetMessage(state, result);
    EXPECT_EQ(entity.applied, 1);
    EXPECT_FLOAT_EQ(entity.GetWorldPosition().x, 12.0f);
    entity.RemoveObserver(&guest);
    ++state.tick;
    MNetEntity::DispatchNetMessage(state, result);
    EXPECT_EQ(entity.applied, 1) << "no record of the sender";
    MNetEntity::UseSession(nullptr);
    MMultiPlayer::SetTransportFactories({});
    GetWorldClock().stepCounter = 0;
}

// The host and a client over loopback: a client's role message is accepted only for its own
// player, the position its slot sits on (slot 1 on position 4 here).
TEST(NetDispatchRelay, AClientClaimsRolesOnlyForItsOwnPlayer) {
    cSessionPair pair;
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    MNetEntity::UseSession(&pair.HostSession());
    GetWorldClock().stepCounter = kNow;
    pair.host->game.ReleasePosition(1);
    pair.host->game.Seat(1, 4);
    cProbeUnit unit;
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        unit.roleAvailable[role] = SGameEntity::kRoleOpen;
        unit.roleOwner[role] = SGameEntity::kNoOwner;
    }
    MNetworkPeer* guest = pair.host->game.slots[1].peer;
    ASSERT_NE(guest, nullptr);
    auto fromGuest = [&](MRoleOwnerMsg& message) {
        message.sender = guest;
        message.tick = kNow;
        message.entityId = unit.Id();
        int32_t result = -1;
        MNetEntity::DispatchNetMessage(message, result);
    };
    for (const int32_t player : {2, 1}) {
        Role other(2, player, 1);
        fromGuest(other);
        EXPECT_EQ(unit.roleOwner[1], SGameEntity::kNoOwner) << "a claim for player " << player;
    }
    Role wide(0, 4, 0);
    wide.entityWide = true;
    fromGuest(wide);
    EXPECT_EQ(unit.roleAvailable[0], SGameEntity::kRoleOpen) << "only the host hands units over";
    Role own(2, 4, 1);
    fromGuest(own);
    EXPECT_EQ(unit.roleOwner[1], 4);
    // Who may take a role is the mission's, decided on the host: a client's message opens nothing.
    MRoleAvailableMsg open(1, 4);
    open.sender = guest;
    open.tick = kNow;
    open.entityId = unit.Id();
    int32_t openResult = -1;
    MNetEntity::DispatchNetMessage(open, openResult);
    EXPECT_EQ(unit.roleAvailable[0], SGameEntity::kRoleOpen);
    // A sale from the client's machine counts only for a unit of its own player.
    for (const int32_t owner : {1, 4}) {
        unit.owner = owner;
        MUnitSoldMsg sold;
        sold.sender = guest;
        sold.tick = kNow - 20; // a second old: the sale is due at once
        sold.entityId = unit.Id();
        int32_t result = -1;
        MNetEntity::DispatchNetMessage(sold, result);
        EXPECT_EQ(unit.GetNetEntity()->removalTime != 0.0f, owner == 4) << "owner " << owner;
    }
    // An order from the client's machine is taken only for a unit its player owns or steers.
    struct sOrderCase {
        int32_t owner, roleOwner, roleController;
        bool taken;
    };
    const sOrderCase orders[] = {
        {2, SGameEntity::kRoleOpen, SGameEntity::kNoOwner, false},
        {1, 1, 1, false},
        {SGameEntity::kNoOwner, SGameEntity::kRoleOpen, SGameEntity::kNoOwner, false},
        {4, SGameEntity::kRoleOpen, SGameEntity::kNoOwner, true},
        {2, 4, SGameEntity::kNoOwner, true},
        {2, SGameEntity::kRoleOpen, 4, true},
    };
    for (const sOrderCase& c : orders) {
        unit.owner = c.owner;
        unit.roleAvailable[0] = c.roleOwner;
        unit.roleOwner[0] = c.roleController;
        MCommandMsg order;
        order.orderId = static_cast<uint32_t>(g_orderKinds.stop.Id());
        order.sender = guest;
        order.tick = kNow;
        order.entityId = unit.Id();
        cDebugLogCapture log;
        int32_t result = -1;
        MNetEntity::DispatchNetMessage(order, result);
        const bool refused = log.Has("MNetEntity: MT_COMMAND for " + std::to_string(unit.Id()) + " refused");
        EXPECT_EQ(!refused, c.taken) << c.owner << " " << c.roleOwner << " " << c.roleController;
    }
    unit.roleAvailable[0] = SGameEntity::kRoleOpen;
    unit.roleOwner[0] = SGameEntity::kNoOwner;
    // A command building's owner, level, capture and installations, and a spawn point's players,
    // come only from the host.
    MCommandBuildingSetOwnerMsg owner;
    MCommandBuildingSetLevelMsg level;
    MCommandBuildingUpdateCaptureMsg capture;
    MCommandBuildingInferiorListMsg inferiors;
    MPlayerSpawnPointSetActiveMsg spawnPoint;
    for (MNetEntMsg* message : std::initializer_list<MNetEntMsg*>{&owner, &level, &capture, &inferiors, &spawnPoint}) {
        for (MNetworkPeer* sender : {guest, static_cast<MNetworkPeer*>(nullptr)}) {
            message->sender = sender;
            message->tick = kNow;
            message->entityId = unit.Id();
            unit.delivered.clear();
            int32_t result = -1;
            MNetEntity::DispatchNetMessage(*message, result);
            EXPECT_EQ(unit.delivered.size(), sender ? 0u : 1u)
                << message->type << (sender ? " from the guest" : " on the host");
        }
    }
    MNetEntity::UseSession(nullptr);
    MMultiPlayer::SetTransportFactories({});
    GetWorldClock().stepCounter = 0;
}

} // namespace
