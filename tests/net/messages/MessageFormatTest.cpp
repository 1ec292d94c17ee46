// The formats of single messages: bit lengths, quantised values, the failure level, the forms of
// the plane state, the guns block, the constructors that scripts use, readiness and hostile counts
// and texts.
#include "net/NetObjects.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/ObjectiveMessages.h"
#include "net/messages/ObjectiveMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "net/messages/WeaponMsgs.h"
#include "support/MessageFields.h"
#include "world/ObjectIds.h"
#include "world/entity/GameEntity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numbers>

namespace {

template <class M> std::unique_ptr<M> RoundTrip(M& message, int32_t* bits = nullptr) {
    const WrittenBits written = WriteMessage(message);
    EXPECT_TRUE(written.written);
    if (bits) *bits = written.bitCount;
    int32_t bitsRead = 0;
    std::unique_ptr<MMultiMsg> received = ReadMessage(written.bytes, &bitsRead);
    EXPECT_EQ(bitsRead, written.bitCount);
    auto* typed = dynamic_cast<M*>(received.get());
    EXPECT_NE(typed, nullptr);
    if (!typed) return nullptr;
    received.release();
    return std::unique_ptr<M>(typed);
}

int32_t BitLength(MMultiMsg& message) {
    return WriteMessage(message).bitCount;
}

// Bits composed field by field, as a hostile peer would send them.
struct HostileBits {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(2048, 0);
    cBitWriter writer{bytes.data(), 2048};

    // Pads with set bits so that only the message's own limits can refuse it.
    std::vector<uint8_t> Finish(int32_t paddingBytes = 256) {
        for (int32_t i = 0; i < paddingBytes; ++i)
            writer.WriteUInt8(0xFF, 8);
        return {bytes.begin(), bytes.begin() + writer.GetBytesUsed()};
    }
};

void WriteEntityHeader(cBitWriter& writer, int32_t type, bool command) {
    writer.WriteUInt8(static_cast<uint8_t>(type), 8);
    writer.WriteUInt16(7, 12);
    writer.WriteBool(false);
    if (command) writer.WriteBool(false);
}

} // namespace

TEST(MessageFormat, BitLengthsOfTheEdgeCases) {
    MConnTestMsg connTest;
    connTest.count = 1000;
    EXPECT_EQ(BitLength(connTest), 8 + 16 + 8000);

    MSceneScoringMsg scoring;
    scoring.kind = 200;
    EXPECT_EQ(BitLength(scoring), 8 + 6 + 8);
    scoring.kind = 18;
    EXPECT_EQ(BitLength(scoring), 8 + 6 + 8 + 32);

    MCountdownMsg countdown;
    countdown.stop = true;
    countdown.text = "ignored";
    EXPECT_EQ(BitLength(countdown), 9);

    // The HUD counters: operation 4 bits, its value only for operation 1, slot 3, closing flag 1;
    // a closing operation carries nothing more, texts being 8 bits of length and 8 per character.
    struct CounterCase {
        uint32_t operation;
        bool closing;
        bool hasRange;
        size_t entries;
        int32_t bits;
    };
    for (const CounterCase& c : {CounterCase{1, true, true, 0, 8 + 4 + 8 + 3 + 1},
                                 CounterCase{1, false, true, 0, 8 + 4 + 8 + 3 + 1 + (8 + 16) + 8 + 1 + 3 + 3},
                                 CounterCase{1, false, false, 0, 8 + 4 + 8 + 3 + 1 + (8 + 16) + 8 + 1},
                                 CounterCase{0, false, false, 2, 8 + 4 + 3 + 1 + 32 + 2 * 12 + (8 + 16)},
                                 CounterCase{0, true, false, 2, 8 + 4 + 3 + 1},
                                 CounterCase{3, false, true, 2, 8 + 4 + 3 + 1}}) {
        MCounterMsg counter;
        counter.operation = c.operation;
        counter.closing = c.closing;
        counter.hasRange = c.hasRange;
        counter.title = "ab";
        counter.text = "cd";
        counter.entries.assign(c.entries, 7);
        EXPECT_EQ(BitLength(counter), c.bits) << c.operation << " " << c.closing;
    }

    MSessionManagerMsg session;
    session.step = 1;
    EXPECT_EQ(BitLength(session), 8 + 3 + 4);
    session.step = 3;
    session.results.resize(2);
    EXPECT_EQ(BitLength(session), 8 + 3 + 8 + 2 * 321);

    MNetTableSyncEntitySyncMsg table;
    table.entries.resize(1);
    table.entries[0].numberKey = 5;
    table.entries[0].valueIsText = true;
    table.entries[0].textValue = "abc";
    EXPECT_EQ(BitLength(table), 8 + 12 + 1 + 5 + 1 + 32 + 1 + 8 + 24);

    MLandFortEffectMsg fort;
    fort.hasValue = true;
    EXPECT_EQ(BitLength(fort), 8 + 12 + 1 + 1 + 3 + 32);
    fort.hasValue = false;
    EXPECT_EQ(BitLength(fort), 8 + 12 + 1 + 1 + 3 + 3);

    MPlayerObjAddMsg marker;
    marker.hasEntity = true;
    EXPECT_EQ(BitLength(marker), 8 + 4 + 1 + 12);
    marker.hasEntity = false;
    EXPECT_EQ(BitLength(marker), 8 + 4 + 1 + 96);

    MObjCreateMsg objectives;
    EXPECT_EQ(BitLength(objectives), 16);

    MPowerupBindingMsg binding;
    EXPECT_EQ(BitLength(binding), 16);

    MRoleOwnerMsg roleOwner;
    roleOwner.entityWide = true;
    EXPECT_EQ(BitLength(roleOwner), 8 + 12 + 1 + 1 + 1 + 6);
    roleOwner.entityWide = false;
    EXPECT_EQ(BitLength(roleOwner), 8 + 12 + 1 + 1 + 1 + 6 + 11);

    MEngineFireFailureMsg engineFire;
    engineFire.engine = 3;
    engineFire.level = -1.0f;
    EXPECT_EQ(BitLength(engineFire), 8 + 12 + 1 + 1 + 1 + 2);

    MFormationSetMsg formation;
    EXPECT_EQ(BitLength(formation), 8 + 12 + 1 + 1 + 3 + 8);

    MShipSinkMsg sink;
    EXPECT_EQ(BitLength(sink), 8 + 12 + 1 + 6);

    MShipGunsSyncMsg guns;
    guns.guns.resize(40);
    EXPECT_EQ(BitLength(guns), 8 + 12 + 1 + 8 + 1 + 1);

    MSTGunFireMsg fire;
    EXPECT_EQ(BitLength(fire), 8 + 12 + 1 + 1 + 10 + 10 + 5 + 16 + 1 + 1);
}

// The support manager's orders to an air base and a shipyard: the slot status with and without a
// target (the target id only behind its presence bit), the three shipyard slot orders, their
// channel and their kinds.
TEST(MessageFormat, TheSupportManagersSlotOrders) {
    MAirbaseChangeSlotStatusMsg status;
    status.slotIndex = 37;
    status.status = 5;
    status.value = 9;
    int32_t bits = 0;
    std::unique_ptr<MAirbaseChangeSlotStatusMsg> back = RoundTrip(status, &bits);
    EXPECT_EQ(bits, 8 + 12 + 1 + 1 + 6 + 3 + 1 + 4);
    EXPECT_EQ(back->slotIndex, 37u);
    EXPECT_EQ(back->status, 5u);
    EXPECT_EQ(back->squadronId, 0);
    EXPECT_EQ(back->value, 9u);
    status.squadronId = 3001;
    back = RoundTrip(status, &bits);
    EXPECT_EQ(bits, 8 + 12 + 1 + 1 + 6 + 3 + 1 + 12 + 4);
    EXPECT_EQ(back->squadronId, 3001);
    EXPECT_EQ(back->value, 9u);
    EXPECT_EQ(status.channel, 1);

    MShipyardChangeSlotClassMsg change;
    MShipyardChangeSlotEquipmentMsg equip;
    MShipyardLaunchSlotMsg launch;
    MShipyardSlotMsg* const yard[] = {&change, &equip, &launch};
    const int32_t types[] = {MT_SHIPYARD_CHANGE_SLOT_CLASS, MT_SHIPYARD_CHANGE_SLOT_EQUIPMENT,
                             MT_SHIPYARD_LAUNCH_SLOT};
    for (int32_t i = 0; i < 3; ++i) {
        yard[i]->slot = 3;
        yard[i]->flag = true;
        EXPECT_EQ(BitLength(*yard[i]), 8 + 12 + 1 + 1 + 2 + 1) << i;
        EXPECT_EQ(yard[i]->channel, 1) << i;
        EXPECT_TRUE(yard[i]->IsKindOf(MT_NETENT)) << i;
        EXPECT_TRUE(yard[i]->IsKindOf(MT_CMD)) << i;
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_EQ(yard[i]->IsKindOf(types[j]), i == j) << i << " " << j;
        EXPECT_FALSE(yard[i]->IsKindOf(MT_AIRBASE_CHANGESLOTSTATUS)) << i;
    }
    std::unique_ptr<MShipyardLaunchSlotMsg> launched = RoundTrip(launch, &bits);
    EXPECT_EQ(launched->slot, 3u);
    EXPECT_TRUE(launched->flag);
    EXPECT_TRUE(status.IsKindOf(MT_CMD));
    EXPECT_FALSE(status.IsKindOf(MT_SHIPYARD_LAUNCH_SLOT));
}

TEST(MessageFormat, CreationFieldsTakeTheirShortForms) {
    MGrndVehicleCreateMsg create;
    const int32_t equalOwners = BitLength(create);
    create.roleOwners[4] = 8;
    EXPECT_EQ(BitLength(create), equalOwners + 56);
    create.roleOwners[4] = 0;

    create.scale = 1.00005f;
    EXPECT_EQ(BitLength(create), equalOwners);
    create.scale = 1.001f;
    EXPECT_EQ(BitLength(create), equalOwners + 32);
    std::unique_ptr<MGrndVehicleCreateMsg> scaled = RoundTrip(create);
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(scaled->scale, 1.001f);
    create.scale = 1.0f;

    // The small value travels plus one: -1 as 0, 14 as 15.
    for (int32_t value : {-1, 14}) {
        create.smallValue = value;
        std::unique_ptr<MGrndVehicleCreateMsg> received = RoundTrip(create);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->smallValue, value);
    }

    // A leader sends the formation header only; a member of kind 24 three floats, others eight.
    create.inFormation = true;
    create.isLeader = true;
    const int32_t leader = BitLength(create);
    EXPECT_EQ(leader, equalOwners + 8 + 8 + 12 + 1);
    create.isLeader = false;
    create.formationKind = 24;
    EXPECT_EQ(BitLength(create), leader + 96);
    create.formationKind = 6;
    EXPECT_EQ(BitLength(create), leader + 256);

    MShipCreateMsg ship;
    ship.lastValue = -5;
    std::unique_ptr<MShipCreateMsg> received = RoundTrip(ship);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->lastValue, -1);
    ship.signedWord = -3;
    received = RoundTrip(ship);
    EXPECT_EQ(received->signedWord, 3);
}

TEST(MessageFormat, PathCreationSendsItsPointsBehindACount) {
    MPathCreateMsg path;
    const int32_t empty = BitLength(path);
    path.points = {{1.0f, 2.0f, 3.0f}, {-4.0f, 5.5f, 6.0f}};
    EXPECT_EQ(BitLength(path), empty + 2 * 96);
    std::unique_ptr<MPathCreateMsg> received = RoundTrip(path);
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->points.size(), 2u);
    EXPECT_EQ(received->points[1].y, 5.5f);
}

TEST(MessageFormat, CameraRecordModifiers) {
    auto position = std::make_unique<MovieCameraPosition>();
    MMovCamNewAddPositionMsg none(std::move(position));
    const int32_t withoutModifier = BitLength(none);

    none.record->modifier = std::make_unique<OrbitInputModifier>();
    EXPECT_EQ(BitLength(none), withoutModifier);

    none.record->modifier = std::make_unique<GoAroundModifier>();
    EXPECT_EQ(BitLength(none), withoutModifier + 3 * 8 + 5 * 8);
    none.record->modifier->keys[0] = {{1.5f, 2500.0f}};
    none.record->modifier->keys[1] = {{2.0f, 1.25f}};
    std::unique_ptr<MMovCamNewAddPositionMsg> received = RoundTrip(none);
    ASSERT_NE(received, nullptr);
    ASSERT_NE(received->record->modifier, nullptr);
    EXPECT_EQ(received->record->modifier->GetKind(), MovieCameraModifier::kGoAround);
    ASSERT_EQ(received->record->modifier->keys[0].size(), 1u);
    EXPECT_NEAR(received->record->modifier->keys[0][0].value, 2500.0f, 0.05f);
    EXPECT_NEAR(received->record->modifier->keys[1][0].value, 1.25f, 0.001f);

    // A first-person game camera arrives as a game camera in game mode.
    none.record->modifier = std::make_unique<GameCameraModifier>(true);
    received = RoundTrip(none);
    auto* gameCamera = dynamic_cast<GameCameraModifier*>(received->record->modifier.get());
    ASSERT_NE(gameCamera, nullptr);
    EXPECT_FALSE(gameCamera->firstPerson);

    // A blend shape of exactly 0 costs one bit.
    none.record->modifier.reset();
    none.record->blendShape = 0.0f;
    EXPECT_EQ(BitLength(none), withoutModifier - 10);
}

TEST(MessageFormat, CameraRecordTransformTypeBeyondTheFourReadsAsTheFirst) {
    MMovCamNewAddPositionMsg sent(std::make_unique<MovieCameraPosition>());
    constexpr int32_t kCases[][2] = {{3, 3}, {4, 0}, {15, 0}};
    for (const auto& [written, read] : kCases) {
        sent.record->transformType = written;
        std::unique_ptr<MMovCamNewAddPositionMsg> received = RoundTrip(sent);
        ASSERT_NE(received, nullptr) << written;
        EXPECT_EQ(received->record->transformType, read) << written;
    }
}

TEST(MessageFormat, QuantisedValues) {
    MShipSyncMsg ship;
    ship.x = 30000.0f;
    ship.z = 24000.0f;
    ship.heading = std::numbers::pi_v<float>;
    std::unique_ptr<MShipSyncMsg> shipBack = RoundTrip(ship);
    ASSERT_NE(shipBack, nullptr);
    EXPECT_EQ(shipBack->x, 24000.0f);
    EXPECT_EQ(shipBack->z, 24000.0f);
    EXPECT_FLOAT_EQ(shipBack->heading, std::numbers::pi_v<float>);
    // The heading's code is the largest of 16 signed bits.
    const WrittenBits bits = WriteMessage(ship);
    cBitReader reader(bits.bytes.data(), static_cast<int32_t>(bits.bytes.size()));
    uint32_t skip = 0;
    uint32_t code = 0;
    reader.ReadUInt32(skip, 21);
    reader.ReadUInt32(skip, 22);
    reader.ReadUInt32(code, 22);
    EXPECT_EQ(code, (1u << 21) - 1);
    reader.ReadUInt32(code, 16);
    EXPECT_EQ(code, 32767u);

    MCameraMsg camera;
    camera.position.y = -2500.0f;
    EXPECT_NEAR(RoundTrip(camera)->position.y, -2000.0f, 0.01f);
    camera.position.y = 7000.0f;
    EXPECT_NEAR(RoundTrip(camera)->position.y, 6000.0f, 0.01f);
    // The field of view is limited to 1.5 before its 8 bits over 0..pi/2 (steps of 0.0062).
    camera.fieldOfView = 1.56f;
    EXPECT_NEAR(RoundTrip(camera)->fieldOfView, 1.5f, 0.004f);
    camera.fieldOfView = 0.8f;
    EXPECT_NEAR(RoundTrip(camera)->fieldOfView, 0.8f, 0.004f);

    // Gun-control angles: 18 bits over -2 pi..2 pi, a step of 4 pi / (2^18 - 1) = 0.000048, so
    // any angle arrives within 0.000024.
    MVehicleGunControlMsg gunControl;
    for (const float angle : {std::numbers::pi_v<float>, -std::numbers::pi_v<float>, 1.0f, -0.3f}) {
        gunControl.firstAngle = angle;
        gunControl.secondAngle = -angle;
        std::unique_ptr<MVehicleGunControlMsg> gunBack = RoundTrip(gunControl);
        EXPECT_NEAR(gunBack->firstAngle, angle, 0.000025f) << angle;
        EXPECT_NEAR(gunBack->secondAngle, -angle, 0.000025f) << angle;
    }

    MPlaneControlFactorMsg factors;
    factors.factors = {0.5f, 1.0f, 0.0f};
    std::unique_ptr<MPlaneControlFactorMsg> factorsBack = RoundTrip(factors);
    EXPECT_FLOAT_EQ(factorsBack->factors[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(factorsBack->factors[1], 1.0f);

    MGameUnitSetCmdMsg setCmd;
    setCmd.target.hasPoint = true;
    setCmd.target.point = {30000.0f, -30000.0f, 10.0f};
    std::unique_ptr<MGameUnitSetCmdMsg> setCmdBack = RoundTrip(setCmd);
    EXPECT_EQ(setCmdBack->target.point.x, 22000.0f);
    EXPECT_EQ(setCmdBack->target.point.y, -22000.0f);

    MKillBulletMsg bullet;
    bullet.position.x = 50000.0f;
    EXPECT_EQ(RoundTrip(bullet)->position.x, 22000.0f);

    MShipHelmsmanControlMsg helm;
    helm.rudder = 3.5f;
    helm.throttle = -7.0f;
    std::unique_ptr<MShipHelmsmanControlMsg> helmBack = RoundTrip(helm);
    EXPECT_EQ(helmBack->rudder, 2.0f);
    EXPECT_EQ(helmBack->throttle, -2.0f);
}

TEST(MessageFormat, FailureLevels) {
    struct Case {
        float sent;
        float received;
    };
    for (const Case& c :
         {Case{256.0f, 63.75f}, Case{0.1f, -1.0f}, Case{0.125f, 0.0f}, Case{2.6f, 2.5f}, Case{-1.0f, -1.0f}}) {
        MVehicleSetInferiorFailureMsg failure;
        failure.level = c.sent;
        std::unique_ptr<MVehicleSetInferiorFailureMsg> received = RoundTrip(failure);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->level, c.received) << c.sent;
    }
    EXPECT_EQ(MExplosionFailureMsg().level, -1.0f);
    EXPECT_EQ(MSplashFailureMsg().level, 256.0f);
    MVehicleSetInferiorFailureMsg inferior;
    EXPECT_TRUE(inferior.IsKindOf(125));
    EXPECT_TRUE(inferior.IsKindOf(98));
    EXPECT_FALSE(inferior.IsKindOf(114));
}

TEST(MessageFormat, SingleFieldRules) {
    // MT_CORRTIME arrives as a ping of type 2.
    MPingMsg corr(MT_CORRTIME);
    std::unique_ptr<MPingMsg> ping = RoundTrip(corr);
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->type, MT_CORRTIME);
    EXPECT_TRUE(ping->IsKindOf(MT_CORRTIME));
    EXPECT_EQ(ping->channel, 0);

    MGameUnitAttrMsg attr;
    attr.attribute = 2;
    attr.value = 300;
    EXPECT_EQ(RoundTrip(attr)->value, 300u);
    attr.attribute = 3;
    EXPECT_EQ(RoundTrip(attr)->value, 0u);

    MGameUnitSetFireTargetMsg fireTarget;
    fireTarget.targetId = 5000;
    int32_t bits = 0;
    EXPECT_EQ(RoundTrip(fireTarget, &bits)->targetId, 5000);
    EXPECT_EQ(bits, 8 + 12 + 1 + 1 + 1 + 1 + 13 + 1);
    fireTarget.targetId = 0;
    fireTarget.shortForm = true;
    std::unique_ptr<MGameUnitSetFireTargetMsg> noTarget = RoundTrip(fireTarget, &bits);
    EXPECT_EQ(bits, 8 + 12 + 1 + 1 + 1 + 1);
    EXPECT_FALSE(noTarget->shortForm);

    MCommandMsg command;
    command.value = 0.5f;
    EXPECT_EQ(RoundTrip(command)->value, 0.0f);
    command.value = 3.0f;
    command.target.hasEntity = true;
    command.target.entityId = 8000;
    std::unique_ptr<MCommandMsg> commandBack = RoundTrip(command);
    EXPECT_EQ(commandBack->value, 3.0f);
    EXPECT_EQ(commandBack->target.entityId, 8000);
    EXPECT_EQ(commandBack->target.entity, nullptr);

    // The nonce goes high word first.
    MMyPlayerMsg myPlayer;
    myPlayer.nonce = (uint64_t{1} << 32) + 2;
    const WrittenBits written = WriteMessage(myPlayer);
    cBitReader reader(written.bytes.data(), static_cast<int32_t>(written.bytes.size()));
    uint32_t word = 0;
    reader.ReadUInt32(word, 14);
    reader.ReadUInt32(word, 32);
    EXPECT_EQ(word, 1u);
    reader.ReadUInt32(word, 32);
    EXPECT_EQ(word, 2u);
    EXPECT_EQ(RoundTrip(myPlayer)->nonce, (uint64_t{1} << 32) + 2);

    EXPECT_EQ(RoundTrip(*std::make_unique<MHitWarningMsg>())->warning, 3u);
    EXPECT_EQ(RoundTrip(*std::make_unique<MMothershipElevatorMoveMsg>())->planeId, 0);

    MCommandBuildingUpdateCaptureMsg capture;
    for (int32_t value : {-(1 << 20), (1 << 20) - 1}) {
        capture.value = value;
        EXPECT_EQ(RoundTrip(capture)->value, value);
    }

    MConnStateMsg connState;
    connState.slots[2].delayFactor = 0.25f;
    std::unique_ptr<MConnStateMsg> state = RoundTrip(connState);
    EXPECT_NEAR(state->slots[2].delayFactor, 0.25f, 0.001f);
    // The quality follows the received figures through the filter: 0.92 + 0.08 x 0.75.
    EXPECT_NEAR(state->slots[2].quality, 0.98f, 0.001f);
    EXPECT_EQ(state->slots[0].quality, 1.0f);
}

TEST(MessageFormat, ScriptConstructors) {
    struct Case {
        std::function<std::unique_ptr<MMultiMsg>()> build;
        int32_t type;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_unique<MRoleAvailableMsg>(3, 5); }, 76},
        {[] { return std::make_unique<MGameUnitMoveOnPathMsg>(uint16_t{9}, 1, 2); }, 91},
        {[] { return std::make_unique<MVehicleSetPartyMsg>(2); }, 127},
        {[] { return std::make_unique<MVehicleSetRaceMsg>(3); }, 128},
        {[] { return std::make_unique<MAirbaseLaunchSlotMsg>(0, true); }, 131},
        {[] {
             return std::make_unique<MEntityRelocateMsg>(90.0f, 2, cVector3{1.0f, 2.0f, 3.0f});
         },
         151},
        {[] {
             return std::make_unique<MEntityRelocateMsg>(cVector3{1.0f, 2.0f, 3.0f});
         },
         151},
        {[] { return std::make_unique<MShipRepairBodyRepairMsg>(true); }, 159},
        {[] { return std::make_unique<MPlayerSpawnPointSetActiveMsg>(4); }, 191},
        {[] { return std::make_unique<MHighLvlAISpawnBannMsg>(true); }, 215},
        {[] { return std::make_unique<MManageMessagesMsg>(cString("map"), 3, 1); }, 226},
        {[] { return std::make_unique<MVoiceOverMsg>(cString("vo_text")); }, 231},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MMultiMsg> message = c.build();
        EXPECT_EQ(message->type, c.type);
        EXPECT_EQ(message->channel, 1) << c.type;
        EXPECT_EQ(message->sender, nullptr);
        EXPECT_EQ(message->tick, 0);
        // No game here, so no local slot.
        EXPECT_EQ(message->player, nullptr);
        if (auto* entity = dynamic_cast<MNetEntMsg*>(message.get())) {
            EXPECT_EQ(entity->entityId, 0);
            EXPECT_FALSE(entity->relay);
        }
        if (auto* command = dynamic_cast<MNetCmdMsg*>(message.get())) {
            EXPECT_FALSE(command->playerCommand);
        }
        EXPECT_EQ(WriteMessage(*message).bitCount, WriteMessage(*ReadMessage(WriteMessage(*message).bytes)).bitCount);
    }

    MEntityRelocateMsg relocate(90.0f, 2, cVector3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(relocate.heading, 1.5707964f);
    EXPECT_TRUE(relocate.hasHeading);
    EXPECT_TRUE(relocate.hasPosition);
    MEntityRelocateMsg placed(cVector3{1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(placed.hasHeading);
    EXPECT_TRUE(placed.hasPosition);

    MGameUnitMoveOnPathMsg path;
    EXPECT_EQ(path.followMode, 1u);
    EXPECT_EQ(path.startMode, 5u);
    EXPECT_EQ(MManageMessagesMsg(cString("map"), 3, 0).mode, 0);
    EXPECT_EQ(MManageMessagesMsg(cString("map"), 3, 1).mode, 1);
    EXPECT_TRUE(MPlayerSpawnPointSetActiveMsg(4).active);
    EXPECT_FALSE(MHighLvlAISpawnBannMsg(false).banned);
}

TEST(MessageFormat, ObjectiveTypeTravelsInThreeBits) {
    MObjAddMsg add;
    add.id = "obj1";
    add.objectiveType = 6;
    std::unique_ptr<MObjAddMsg> received = RoundTrip(add);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->objectiveType, 6u);
    EXPECT_TRUE(received->IsKindOf(MT_OBJECTIVE));
    // The objective lists do not exist here: nothing is ready to apply.
    EXPECT_FALSE(received->CanProcess());

    MObjCreateMsg create;
    create.objectives.resize(1);
    create.objectives[0].objectiveType = 5;
    create.objectives[0].targets.resize(2);
    create.objectives[0].targets[0].hasEntity = true;
    create.objectives[0].targets[0].entityId = 33;
    create.objectives[0].targets[1].position = {1.0f, 2.0f, 3.0f};
    std::unique_ptr<MObjCreateMsg> list = RoundTrip(create);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->objectives[0].targets.size(), 2u);
    EXPECT_EQ(list->objectives[0].objectiveType, 5u);
    EXPECT_EQ(list->objectives[0].targets[0].entityId, 33);
    EXPECT_EQ(list->objectives[0].targets[1].position.z, 3.0f);
}

TEST(MessageFormat, ReadinessWaitsForNamedEntities) {
    // The world's object ids answer the messages' look-ups.
    SetNetObjectLookup(&GetObjectById);
    MAirbaseSlotStatusSyncMsg slotStatus;
    EXPECT_TRUE(slotStatus.CanProcess());
    slotStatus.squadronId = 77;
    MAirbaseAppearReadyPlaneMsg readyPlane;
    readyPlane.planeId = 77;
    MShipyardSpawnMsg spawn;
    spawn.spawnedId = 77;
    EXPECT_FALSE(slotStatus.CanProcess());
    EXPECT_FALSE(readyPlane.CanProcess());
    EXPECT_FALSE(spawn.CanProcess());

    {
        SGameEntity squadron(true, 77);
        ASSERT_EQ(squadron.Id(), 77);
        EXPECT_TRUE(slotStatus.CanProcess());
        EXPECT_TRUE(readyPlane.CanProcess());
        EXPECT_TRUE(spawn.CanProcess());
    }
    EXPECT_FALSE(spawn.CanProcess());
    SetNetObjectLookup(nullptr);
}

// A received objective list waits for the objective lists and for every entity it names: each
// test keeps the entities found so far and goes on from there; entity-carrying single messages
// wait for their one entity, the others for the lists alone.
TEST(MessageFormat, AnObjectiveListWaitsForTheListsAndEveryEntityItNames) {
    SetNetObjectLookup(&GetObjectById);
    static bool listsReady = false;
    SetObjectiveListsTest([] { return listsReady; });
    MObjCreateMsg create;
    create.objectives.resize(2);
    create.objectives[0].targets.resize(2);
    create.objectives[0].targets[0].hasEntity = true;
    create.objectives[0].targets[0].entityId = 78;
    create.objectives[0].targets[1].position = {1.0f, 2.0f, 3.0f};
    create.objectives[1].targets.resize(1);
    create.objectives[1].targets[0].hasEntity = true;
    create.objectives[1].targets[0].entityId = 79;
    MObjAddEntityMsg addEntity;
    addEntity.entityId = 79;
    MObjAddPositionMsg addPosition;
    {
        SGameEntity first(true, 78);
        {
            SGameEntity early(true, 79);
            EXPECT_FALSE(create.CanProcess()) << "the lists do not exist yet";
            EXPECT_FALSE(addEntity.CanProcess());
            EXPECT_FALSE(addPosition.CanProcess());
        }
        listsReady = true;
        EXPECT_TRUE(addPosition.CanProcess());
        EXPECT_FALSE(create.CanProcess()) << "79 is not known";
        EXPECT_FALSE(addEntity.CanProcess());
        EXPECT_EQ(create.objectives[0].targets[0].entity, &first);
    }
    // The first entity was found before it went; the second one arrives now.
    SGameEntity second(true, 79);
    EXPECT_TRUE(create.CanProcess());
    EXPECT_TRUE(addEntity.CanProcess());
    EXPECT_EQ(create.objectives[1].targets[0].entity, &second);
    EXPECT_TRUE(addEntity.IsKindOf(MT_OBJECTIVE) && addEntity.IsKindOf(MT_OBJ_ADD_ENTITY));
    EXPECT_FALSE(addEntity.IsKindOf(MT_OBJ_ADD));
    listsReady = false;
    SetObjectiveListsTest(nullptr);
    SetNetObjectLookup(nullptr);
}

TEST(MessageFormat, PlaneStateForms) {
    MPlaneSyncRecord record;
    MPlaneSyncMsg message(&record);
    message.state = 3;
    std::vector<bool> forms;
    for (int32_t i = 0; i < 6; ++i) {
        if (i == 1) message.state = MPlaneSyncMsg::kDeltaState;
        WriteMessage(message);
        forms.push_back(message.delta);
    }
    // A state other than 7 sends the full form; the fifth message in state 7 is the first delta.
    EXPECT_EQ(forms, (std::vector<bool>{false, false, false, false, false, true}));

    // At level 3 a delta whose values stay still costs the header, the form bits and a bit per value.
    message.level = 3;
    const int32_t still = WriteMessage(message).bitCount;
    EXPECT_EQ(still, 8 + 12 + 1 + 1 + 2 + (13 + 11 + 13) + 3 + 1 + 2 + 1 + 3 + 1 + 5 + 3);
    message.orientation[1] = 1.0f;
    const WrittenBits moved = WriteMessage(message);
    EXPECT_EQ(moved.bitCount, still + 8);
    std::unique_ptr<MMultiMsg> received = ReadMessage(moved.bytes);
    auto* plane = dynamic_cast<MPlaneSyncMsg*>(received.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->changed[1]);
    EXPECT_FALSE(plane->changed[0]);
    EXPECT_NEAR(plane->orientation[1], 1.0f, 0.02f);
    EXPECT_EQ(plane->state, MPlaneSyncMsg::kDeltaState);

    // Unchanged values are sent again once their resend period has passed.
    int32_t resent = 0;
    for (int32_t i = 0; i < 20; ++i)
        if (WriteMessage(message).bitCount > still) ++resent;
    EXPECT_GT(resent, 0);
    EXPECT_LT(resent, 20);

    // The full form's velocities: below 60 (0.5 for the angular ones) 10 (14) bits over 60 (0.5),
    // else 16 (18) bits over 1024 (6), each behind its small flag.
    MPlaneSyncMsg still3;
    still3.state = 3;
    MPlaneSyncMsg moving;
    moving.state = 3;
    moving.velocity = {30.0f, 100.0f, -70.0f};
    moving.angularVelocity = {0.3f, -2.0f, 0.0f};
    EXPECT_EQ(BitLength(moving), BitLength(still3) + 6 + 6 + 4);
    std::unique_ptr<MPlaneSyncMsg> movingBack = RoundTrip(moving);
    EXPECT_NEAR(movingBack->velocity[0], 30.0f, 60.0f / 511.0f);
    EXPECT_NEAR(movingBack->velocity[1], 100.0f, 1024.0f / 32767.0f);
    EXPECT_NEAR(movingBack->velocity[2], -70.0f, 1024.0f / 32767.0f);
    EXPECT_NEAR(movingBack->angularVelocity[0], 0.3f, 0.5f / 8191.0f);
    EXPECT_NEAR(movingBack->angularVelocity[1], -2.0f, 6.0f / 131071.0f);

    // The delta form's speed travels 80 higher, so that a plane backing at 50 arrives as such.
    MPlaneSyncMsg backing;
    backing.delta = true;
    backing.changed[5] = true;
    backing.speed = -50.0f;
    EXPECT_NEAR(RoundTrip(backing)->speed, -50.0f, 0.005f);

    // Heights: -200 arrives as -150, 2000 as 2047 - 150.
    MPlaneSyncMsg full;
    full.position.y = -200.0f;
    EXPECT_NEAR(RoundTrip(full)->position.y, -150.0f, 0.01f);
    full.position.y = 2000.0f;
    EXPECT_NEAR(RoundTrip(full)->position.y, 1897.0f, 0.01f);
}

TEST(MessageFormat, GunAnglesSendChangesOnly) {
    std::array<float, 4> lastSent{};
    MTGunTurnSyncMsg turn;
    turn.anglesPresent = true;
    turn.block.lastSent = &lastSent;
    // Still angles: four clear flags and the state.
    EXPECT_EQ(BitLength(turn), 8 + 12 + 1 + 2 + 6);
    int32_t blocks = 1;
    while (BitLength(turn) == 8 + 12 + 1 + 2 + 6 && blocks < 30)
        ++blocks;
    EXPECT_GE(blocks, 9);
    EXPECT_LE(blocks, 11);

    // 3.14 to -3.14 wraps to a difference of about 0.003.
    lastSent = {3.14f, 3.14f, 3.14f, 3.14f};
    turn.block.angles = {-3.14f, -3.14f, -3.14f, -3.14f};
    EXPECT_EQ(BitLength(turn), 8 + 12 + 1 + 2 + 6);

    // The angles go in the order 3, 4, 1, 2: only angle 3 moved, so its flag and 12 bits lead.
    lastSent = {};
    turn.block.angles = {0.0f, 0.0f, 1.0f, 0.0f};
    {
        const WrittenBits written = WriteMessage(turn);
        EXPECT_EQ(written.bitCount, 8 + 12 + 1 + 2 + 6 + 12);
        cBitReader reader(written.bytes.data(), static_cast<int32_t>(written.bytes.size()));
        uint32_t skip = 0;
        bool flag = false;
        reader.ReadUInt32(skip, 8 + 12 + 1 + 2);
        reader.ReadBool(flag);
        EXPECT_TRUE(flag);
    }

    // Coarse: pi/2 is code 64 of 8 bits.
    turn.coarse = true;
    turn.block.lastSent = nullptr;
    turn.block.angles = {0.0f, 0.0f, std::numbers::pi_v<float> / 2.0f, 0.0f};
    std::unique_ptr<MTGunTurnSyncMsg> received = RoundTrip(turn);
    EXPECT_FLOAT_EQ(received->block.angles[2], 64.0f / 127.0f * std::numbers::pi_v<float>);

    // A ship's guns: the count equals the blocks written, within the writer's bound.
    MShipGunsSyncMsg guns;
    guns.anglesPresent = true;
    guns.guns.resize(100);
    std::unique_ptr<MShipGunsSyncMsg> ship = RoundTrip(guns);
    ASSERT_NE(ship, nullptr);
    // Fine blocks of 54 bits: the 67th passes 3600.
    EXPECT_EQ(ship->guns.size(), 67u);
    guns.coarse = true;
    guns.guns.resize(100);
    EXPECT_EQ(RoundTrip(guns)->guns.size(), 95u);
}

TEST(MessageFormat, TableSyncEntriesKeepTheirTextsAndRefuseMoreThan31) {
    MNetTableSyncEntitySyncMsg table;
    table.entries.resize(2);
    table.entries[0].numberKey = 5;
    table.entries[0].valueIsText = true;
    table.entries[0].textValue = "abc";
    table.entries[1].keyIsText = true;
    table.entries[1].textKey = "k\"]=os.exit()--";
    table.entries[1].numberValue = 1.5f;
    std::unique_ptr<MNetTableSyncEntitySyncMsg> received = RoundTrip(table);
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->entries.size(), 2u);
    EXPECT_EQ(received->entries[0].numberKey, 5u);
    EXPECT_STREQ(received->entries[0].textValue.CStr(), "abc");
    EXPECT_STREQ(received->entries[1].textKey.CStr(), "k\"]=os.exit()--");
    EXPECT_EQ(received->entries[1].numberValue, 1.5f);

    // More than 31 entries do not fit the 5-bit count: nothing is written.
    table.entries.resize(32);
    const WrittenBits refused = WriteMessage(table);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.bitCount, 0);
}

TEST(MessageFormat, HostileCountsAndTextsAreRefused) {
    const auto refused = [](const std::function<void(cBitWriter&)>& compose, int32_t padding = 256) {
        HostileBits bits;
        compose(bits.writer);
        return ReadMessage(bits.Finish(padding)) == nullptr;
    };
    // MT_SHIP_SINK has room for 50 values.
    EXPECT_TRUE(refused([](cBitWriter& w) {
        WriteEntityHeader(w, MT_SHIP_SINK, false);
        w.WriteUInt8(51, 6);
    }));
    EXPECT_FALSE(refused([](cBitWriter& w) {
        WriteEntityHeader(w, MT_SHIP_SINK, false);
        w.WriteUInt8(50, 6);
    }));
    // MT_SHIP_GUNS_SYNC has room for 100 guns.
    EXPECT_TRUE(refused([](cBitWriter& w) {
        WriteEntityHeader(w, MT_SHIP_GUNS_SYNC, false);
        w.WriteUInt8(101, 8);
    }));
    // MT_COUNTER: a 32-bit count beyond any packet, or beyond the bits that follow.
    for (uint32_t count : {0xFFFFFFFFu, 750u, 200u}) {
        EXPECT_TRUE(refused(
            [count](cBitWriter& w) {
                w.WriteUInt8(MT_COUNTER, 8);
                w.WriteUInt8(0, 4);
                w.WriteUInt8(0, 3);
                w.WriteBool(false);
                w.WriteUInt32(count, 32);
            },
            16))
            << count;
    }
    // MT_POWERUP_BINDING reads a signed count.
    EXPECT_TRUE(refused([](cBitWriter& w) {
        w.WriteUInt8(MT_POWERUP_BINDING, 8);
        w.WriteInt8(-1, 8);
    }));
    // MT_SCENEOBJECTIVE list 6: counts that add up beyond 256, or a negative one.
    EXPECT_TRUE(refused([](cBitWriter& w) {
        w.WriteUInt8(MT_SCENEOBJECTIVE, 8);
        w.WriteInt8(6, 4);
        for (int32_t i = 0; i < 6; ++i)
            w.WriteInt8(50, 8);
    }));
    EXPECT_TRUE(refused([](cBitWriter& w) {
        w.WriteUInt8(MT_SCENEOBJECTIVE, 8);
        w.WriteInt8(6, 4);
        w.WriteInt8(-3, 8);
    }));
    MSceneObjectiveMsg objective;
    objective.listNumber = 6;
    objective.counts = {100, 100, 57, 0, 0, 0};
    EXPECT_FALSE(WriteMessage(objective).written);
    objective.counts = {100, 100, 56, 0, 0, 0};
    std::memset(objective.text, 'x', sizeof objective.text);
    EXPECT_NE(RoundTrip(objective), nullptr);

    // A name longer than its 32-byte room keeps 31 bytes, and the fields after it still arrive.
    HostileBits bits;
    bits.writer.WriteUInt8(MT_ADDPLAYER, 8);
    bits.writer.WriteUInt64(42);
    bits.writer.WriteInt8(3, 6);
    bits.writer.WriteUInt8(1, 2);
    const std::string longName(100, 'n');
    bits.writer.WriteText(longName.c_str());
    bits.writer.WriteText("ABCDEFGHIJ");
    bits.writer.WriteBool(true);
    std::unique_ptr<MMultiMsg> message = ReadMessage(bits.Finish());
    auto* addPlayer = dynamic_cast<MAddPlayerMsg*>(message.get());
    ASSERT_NE(addPlayer, nullptr);
    EXPECT_EQ(std::string(addPlayer->playerName), std::string(31, 'n'));
    EXPECT_STREQ(addPlayer->code, "ABCDEFG");
    EXPECT_TRUE(addPlayer->voiceState);
}

// The game object's three messages: the scene-loaded notice is its type alone, the quit notice one
// bit more, and the unit handover an entity command with the 5-bit position that receives the unit.
TEST(MessageFormat, SceneLoadedQuitAndGiveUnit) {
    MSceneLoadedMsg loaded;
    int32_t bits = 0;
    ASSERT_NE(RoundTrip(loaded, &bits), nullptr);
    EXPECT_EQ(bits, 8);

    MQuitMsg quit;
    quit.flag = true;
    std::unique_ptr<MQuitMsg> quitBack = RoundTrip(quit, &bits);
    EXPECT_EQ(bits, 9);
    ASSERT_NE(quitBack, nullptr);
    EXPECT_TRUE(quitBack->flag);

    MGiveUnitMsg give;
    give.entityId = 4095;
    give.playerCommand = true;
    give.position = 31;
    std::unique_ptr<MGiveUnitMsg> giveBack = RoundTrip(give, &bits);
    EXPECT_EQ(bits, 8 + 12 + 1 + 1 + 5);
    ASSERT_NE(giveBack, nullptr);
    EXPECT_EQ(giveBack->entityId, 4095);
    EXPECT_TRUE(giveBack->playerCommand);
    EXPECT_EQ(giveBack->position, 31u);
    for (const MMultiMsg* message : {static_cast<const MMultiMsg*>(&loaded), static_cast<const MMultiMsg*>(&quit),
                                     static_cast<const MMultiMsg*>(&give)})
        EXPECT_TRUE(message->CanProcess());
    EXPECT_TRUE(give.IsKindOf(MT_NETENT) && give.IsKindOf(MT_CMD) && give.IsKindOf(MT_GIVEUNIT));
    EXPECT_FALSE(quit.IsKindOf(MT_CMD) || loaded.IsKindOf(MT_QUIT));
}

namespace {
// An owner that knows only the local player's record.
class LocalRecordOwner final : public cSessionOwner {
public:
    bool IsSceneViewOpen() const override { return false; }
    void OnSessionModeChanged(int32_t) override {}
    PlayerRecord* LocalPlayerRecord() const override { return record; }
    PlayerRecord* record = nullptr;
};
} // namespace

// A message built here carries the local player's record; the base and the abstract kinds pick
// the channel that carries them: 3 (none) for the base, 0 for state a later message replaces,
// 1 for commands, 2 for voice.
TEST(MessageFormat, TheBaseTakesTheLocalRecordAndEachKindItsChannel) {
    PlayerRecord local;
    LocalRecordOwner owner;
    owner.record = &local;
    cSessionOwner* const before = cSessionOwner::Current();
    cSessionOwner::SetCurrent(&owner);
    const MChatMsg chat;
    EXPECT_EQ(chat.player, &local);
    owner.record = nullptr;
    EXPECT_EQ(MChatMsg().player, nullptr);
    cSessionOwner::SetCurrent(before);

    struct Case {
        std::function<std::unique_ptr<MMultiMsg>()> build;
        int32_t channel;
    };
    const Case cases[] = {
        {[] { return std::make_unique<MMultiMsg>(MT_CHAT); }, 3},
        {[] { return std::make_unique<MNetSyncMsg>(MT_SHIP_SYNC); }, 0},
        {[] { return std::make_unique<MNetControlMsg>(MT_SHIP_HELMSMAN_CONTROL); }, 0},
        {[] { return std::make_unique<MNetCmdMsg>(MT_DESTROY); }, 1},
        {[] { return std::make_unique<MShipSyncMsg>(); }, 0},
        {[] { return std::make_unique<MShipHelmsmanControlMsg>(); }, 0},
        {[] { return std::make_unique<MGameUnitSetCmdMsg>(); }, 1},
        {[] { return std::make_unique<MCameraMsg>(); }, 0},
        {[] { return std::make_unique<MChatMsg>(); }, 1},
        {[] { return std::make_unique<MVoiceDataMsg>(); }, 2},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<MMultiMsg> message = c.build();
        EXPECT_EQ(message->channel, c.channel) << GetMessageTypeName(message->type);
    }
}
