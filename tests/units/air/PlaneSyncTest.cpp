// A host's plane and a client's copy of it in one process, kept together by MT_PLANE_SYNC written
// to bits and read back as the receive path reads it; the sender's form decisions, the receiver's
// filling of absent values, catch-up of old messages and the acknowledgement list.
#include "PlaneFixture.h"

#include "app/Game.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/PlaneMsgs.h"
#include "script/proptree/PropTree.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneSync.h"
#include "units/net/NetEntity.h"
#include "net/messages/EntityControlMsgs.h"
#include "support/GameScript.h"
#include "world/entity/EntityScriptIds.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kSyncStep = 0.05f;

// One message through the wire: written, then read as a packet's body is read.
std::unique_ptr<MPlaneSyncMsg> ThroughWire(MPlaneSyncMsg& message) {
    std::vector<uint8_t> bytes(1124, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(message.Write(writer));
    cBitReader reader(bytes.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    EXPECT_TRUE(read && read->type == MT_PLANE_SYNC);
    return std::unique_ptr<MPlaneSyncMsg>(static_cast<MPlaneSyncMsg*>(read.release()));
}

float Distance(MPlane& a, MPlane& b) {
    return (a.GetWorldPosition() - b.GetWorldPosition()).Length();
}

} // namespace

TEST_F(PlaneTest, AClientCopyStaysWithinFiveMetresOfTheHostPlaneForAMinute) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    // The host's plane has its pilot; every plane drifts by its own random wander.
    std::unique_ptr<MPlane> host = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    host->AttachClass(cls.Get());
    cMatrix4 at;
    at.SetTranslation({0.0f, 600.0f, 0.0f});
    host->SetLocalMatrix(at);
    CPropTree properties;
    properties.SetFloat("VelocitySI", cls->travelSpeed);
    host->ReadCreationProperties(&properties);
    host->active = true;
    std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 600.0f, cls->travelSpeed);
    // The same copy left without syncs shows how far the two would part.
    std::unique_ptr<MPlane> unsynced = MakePlane(cls.Get(), 600.0f, cls->travelSpeed);
    for (MPlane* copy : {client.get(), unsynced.get()})
        copy->active = true;
    PlaneSyncPeer peer;
    float worst = 0.0f;
    int32_t sent = 0;
    for (int32_t step = 0; step < static_cast<int32_t>(60.0f / kSyncStep); ++step) {
        for (MPlane* plane : {host.get(), client.get(), unsynced.get()}) {
            plane->Step(kSyncStep);
            plane->LateStep(kSyncStep);
        }
        // A client at sync level 2 hears from the host every fourth step.
        if (step % 4 == 0) {
            MPlaneSyncMsg message;
            if (host->SendSync(peer, 2, false, false, step, message)) {
                client->HandleMessage(*ThroughWire(message));
                ++sent;
            }
        }
        worst = std::max(worst, Distance(*host, *client));
    }
    EXPECT_EQ(sent, 300);
    EXPECT_LT(worst, 5.0f);
    EXPECT_GT(Distance(*host, *unsynced), 50.0f);
    EXPECT_NEAR(client->roll, host->roll, 0.05f);
    EXPECT_NEAR(client->heading, host->heading, 0.05f);
    EXPECT_NEAR(client->GetSpeed(), host->GetSpeed(), 1.0f);
    EXPECT_NEAR(host->GetWorldPosition().y, 600.0f, 50.0f);
}

TEST_F(PlaneTest, FiveSyncsFromTheLastOnTheGroundAreFullAndTheNextIsCompact) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 0.0f, 0.0f);
    host->SetStateRaw(PlaneState::kRunway);
    host->Dynamics().SetWirePull(9.0f);
    std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 0.0f, 0.0f);
    client->SetStateRaw(PlaneState::kRunway);
    PlaneSyncPeer peer;
    {
        // On the deck the arresting wire's length travels with the state.
        MPlaneSyncMsg message;
        ASSERT_TRUE(host->SendSync(peer, 2, false, false, 0, message));
        std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
        EXPECT_FALSE(read->delta);
        EXPECT_EQ(read->state, 4u);
        EXPECT_NEAR(read->stateValue, 9.0f, 0.02f);
    }
    host->SetStateRaw(PlaneState::kFlying);
    host->Dynamics().SetForwardSpeed(100.0f);
    host->Step(kSyncStep);
    // The message on the deck and the first four in flight make five in the full form.
    for (int32_t i = 1; i <= 5; ++i) {
        MPlaneSyncMsg message;
        ASSERT_TRUE(host->SendSync(peer, 2, false, false, i, message));
        std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
        EXPECT_EQ(read->delta, i == 5) << "message " << i;
        EXPECT_EQ(read->state, 7u) << "message " << i;
        EXPECT_FLOAT_EQ(read->stateValue, 0.0f);
        client->HandleMessage(*read);
        EXPECT_EQ(client->State(), PlaneState::kFlying);
    }
}

TEST_F(PlaneTest, AtLevelZeroTheOwningPeerGetsThreeSyncsThenNone) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 500.0f, 100.0f);
    PlaneSyncPeer peer;
    // Five full forms first, at a level where every message goes.
    for (int32_t i = 0; i < 5; ++i) {
        MPlaneSyncMsg message;
        ASSERT_TRUE(plane->SendSync(peer, 2, false, true, i, message));
        ThroughWire(message);
    }
    std::vector<bool> sent;
    for (int32_t i = 0; i < 6; ++i) {
        MPlaneSyncMsg message;
        const bool went = plane->SendSync(peer, 0, false, true, 10 + i, message);
        if (went) {
            EXPECT_FALSE(ThroughWire(message)->skipPosition);
        }
        sent.push_back(went);
    }
    EXPECT_EQ(sent, (std::vector<bool>{true, true, true, false, false, false}));
    // A peer that does not own the plane, or a higher level, hears again.
    MPlaneSyncMsg other;
    EXPECT_TRUE(plane->SendSync(peer, 0, false, false, 20, other));
}

TEST_F(PlaneTest, ACompactSyncStraightAheadCarriesNoSideMotionAndAbsentValuesComeFromTheRecord) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
    std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 500.0f, 30.0f);
    host->pwrInput = 0.6f;
    host->rollInput = 0.4f;
    PlaneSyncPeer sender;
    PlaneSyncPeer receiver;
    std::unique_ptr<MPlaneSyncMsg> read;
    for (int32_t i = 0; i < 7; ++i) {
        MPlaneSyncMsg message;
        ASSERT_TRUE(host->SendSync(sender, 4, false, false, i, message));
        read = ThroughWire(message);
        client->OnSyncMessage(*read, receiver);
    }
    // The seventh is compact: the controls had not changed and stayed at home.
    ASSERT_TRUE(read->delta);
    EXPECT_TRUE(read->noSideways);
    EXPECT_FALSE(read->changed[PlaneSyncPeer::kPowerValue]);
    EXPECT_NEAR(client->pwrInput, 0.6f, 0.01f);
    EXPECT_NEAR(client->rollInput, 0.4f, 0.01f);
    const cVector3 local = client->Dynamics().localVelocity;
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_NEAR(local.z, 100.0f, 0.1f);
}

TEST_F(PlaneTest, AnOldSyncIsCaughtUpStepByStepAndOneFromAheadIsAppliedAsItIs) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
    PlaneSyncPeer sender;
    MPlaneSyncMsg message;
    ASSERT_TRUE(host->SendSync(sender, 0, false, false, 0, message));
    std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
    const float z = host->GetWorldPosition().z;
    // Tick relative to this world step (0 without a game) and the steps the plane makes.
    const struct {
        int32_t tick;
        int32_t steps;
    } cases[] = {{-3, 3}, {-1, 1}, {0, 0}, {50, 0}, {-2000000000, MPlane::kMaxCatchUpSteps}};
    for (const auto& c : cases) {
        std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 200.0f, 50.0f);
        PlaneSyncPeer receiver;
        read->tick = c.tick;
        client->OnSyncMessage(*read, receiver);
        const float expected = 100.0f * kSyncStep * static_cast<float>(c.steps);
        EXPECT_NEAR(client->GetWorldPosition().z - z, expected, 0.5f + 0.05f * expected) << "tick " << c.tick;
        EXPECT_NEAR(client->GetWorldPosition().y, 500.0f, 0.5f) << "tick " << c.tick;
    }
}

TEST_F(PlaneTest, TheAcknowledgementCarriesTheFirst127PlanesAndEmptiesTheList) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
    std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 500.0f, 100.0f);
    PlaneSyncPeer sender;
    PlaneSyncPeer receiver;
    MPlaneSyncAckMsg none;
    EXPECT_FALSE(MPlane::SendSyncAcks(none));
    for (int32_t i = 0; i < 200; ++i) {
        MPlaneSyncMsg message;
        ASSERT_TRUE(host->SendSync(sender, 2, false, false, i, message));
        std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
        read->entityId = static_cast<uint16_t>(i);
        client->OnSyncMessage(*read, receiver);
    }
    MPlaneSyncAckMsg ack;
    ASSERT_TRUE(MPlane::SendSyncAcks(ack));
    ASSERT_EQ(ack.ids.size(), 127u);
    EXPECT_EQ(ack.ids.front(), 0);
    EXPECT_EQ(ack.ids.back(), 126);
    EXPECT_FALSE(MPlane::SendSyncAcks(none));
}

TEST(PlaneSyncAngles, TheThreeAnglesRebuildTheMatrix) {
    const PlaneEulerAngles cases[] = {{0.0f, 0.0f, 0.0f}, {2.5f, 0.4f, -0.7f}, {-1.2f, -1.3f, 2.9f}};
    for (const PlaneEulerAngles& a : cases) {
        const cMatrix4 m = PlaneMatrixFromAngles(a, {1.0f, 2.0f, 3.0f});
        const PlaneEulerAngles back = PlaneAnglesOf(m);
        EXPECT_NEAR(back.heading, a.heading, 1e-4f);
        EXPECT_NEAR(back.pitch, a.pitch, 1e-4f);
        EXPECT_NEAR(back.bank, a.bank, 1e-4f);
        // Right = up x forward, all unit length.
        const cVector3 right = PlaneCross(m.Axis(1), m.Axis(2));
        EXPECT_NEAR((right - m.Axis(0)).Length(), 0.0f, 1e-5f);
    }
}

TEST_F(PlaneTest, ASquadronLeaderSendsItsFullSyncsEvery40Or80StepsOthersEvery100) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> leader = MakePlane(cls.Get(), 500.0f, 100.0f);
    std::unique_ptr<MPlane> loner = MakePlane(cls.Get(), 500.0f, 100.0f);
    auto squadron = std::make_unique<MPlaneSquadron>();
    squadron->SetPlaneClass(cls.Get());
    ASSERT_TRUE(squadron->AddPlane(leader.get(), 0));
    // The steps between full syncs: the first message after the interval has passed is full.
    auto interval = [](MPlane& plane) {
        PlaneSyncPeer peer;
        std::vector<int32_t> fullAt;
        for (int32_t now = 1; now <= 400 && fullAt.size() < 2; ++now) {
            MPlaneSyncMsg message;
            plane.BuildSyncMessage(peer, 2, false, false, now, message);
            if (message.forceFull) fullAt.push_back(now);
        }
        return fullAt.size() == 2 ? fullAt[1] - fullAt[0] : -1;
    };
    EXPECT_EQ(interval(*loner), 101);
    // The leader's number matches the phase only while no other plane was made after it.
    const int32_t expected = leader->SequenceNumber() == MPlane::CurrentSequencePhase() ? 41 : 81;
    EXPECT_EQ(interval(*leader), expected);
    std::unique_ptr<MPlane> later = MakePlane(cls.Get(), 500.0f, 100.0f);
    // Twelve planes later the phase comes round to the leader's number again.
    std::vector<std::unique_ptr<MPlane>> more;
    while (MPlane::CurrentSequencePhase() != leader->SequenceNumber())
        more.push_back(std::make_unique<MPlane>());
    EXPECT_EQ(interval(*leader), 41);
    more.push_back(std::make_unique<MPlane>());
    EXPECT_EQ(interval(*leader), 81);
}

// The marks ride on the message object: they reach a copy in this process, not the wire.
TEST_F(PlaneTest, SyncMarksUnchangedFallingAndJumpsDecideWhatTheReceiverTakes) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    {
        // A plane parked on the deck: its fourth message in a row of the same state is marked
        // unchanged, and a copy that is not the local player's ignores it.
        std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 0.0f, 0.0f);
        host->SetStateRaw(PlaneState::kRunway);
        PlaneSyncPeer sender;
        std::vector<bool> marks;
        auto last = std::make_unique<MPlaneSyncMsg>();
        for (int32_t i = 0; i < 5; ++i) {
            last = std::make_unique<MPlaneSyncMsg>();
            ASSERT_TRUE(host->SendSync(sender, 2, false, false, i, *last));
            marks.push_back(last->unchanged);
        }
        EXPECT_EQ(marks, (std::vector<bool>{false, false, false, true, true}));
        std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 40.0f, 0.0f);
        copy->SetStateRaw(PlaneState::kRunway);
        PlaneSyncPeer receiver;
        copy->OnSyncMessage(*last, receiver);
        EXPECT_NEAR(copy->GetWorldPosition().y, 40.0f, 1e-3f);
        last->unchanged = false;
        copy->OnSyncMessage(*last, receiver);
        EXPECT_NEAR(copy->GetWorldPosition().y, 0.0f, 0.01f);
        // Moving clears the mark.
        cMatrix4 moved = host->GetWorldMatrix();
        moved.SetTranslation({5.0f, 0.0f, 0.0f});
        host->SetLocalMatrix(moved);
        host->Step(kSyncStep);
        MPlaneSyncMsg after;
        ASSERT_TRUE(host->SendSync(sender, 2, false, false, 9, after));
        EXPECT_FALSE(after.unchanged);
    }
    {
        // A falling host plane starts its copy falling.
        std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
        host->Dynamics().StartFalling(true);
        PlaneSyncPeer sender;
        MPlaneSyncMsg message;
        ASSERT_TRUE(host->SendSync(sender, 2, false, false, 0, message));
        EXPECT_TRUE(message.falling);
        std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 500.0f, 100.0f);
        PlaneSyncPeer receiver;
        copy->OnSyncMessage(message, receiver);
        EXPECT_TRUE(copy->Dynamics().falling);
    }
    {
        // Jumps: a plane moved 30 m at a time is smoothed; after six jumps of 150 m in a row the
        // copy snaps to the position (its angles are still smoothed).
        std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
        PlaneSyncPeer sender;
        const struct {
            float stride;
            int32_t jumps;
            bool smoothed;
        } cases[] = {{30.0f, 0, true}, {150.0f, 6, false}};
        for (const auto& c : cases) {
            auto sent = std::make_unique<MPlaneSyncMsg>();
            for (int32_t i = 0; i < std::max(c.jumps, 1); ++i) {
                cMatrix4 m = host->GetWorldMatrix();
                m.SetTranslation(m.Translation() + cVector3{c.stride, 0.0f, 0.0f});
                host->SetLocalMatrix(m);
                host->Step(kSyncStep);
                sent = std::make_unique<MPlaneSyncMsg>();
                ASSERT_TRUE(host->SendSync(sender, 2, false, false, 100 + i, *sent));
            }
            MPlaneSyncMsg& message = *sent;
            EXPECT_EQ(message.jumpCount, c.jumps);
            std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 500.0f, 100.0f);
            cMatrix4 near = host->GetWorldMatrix();
            near.SetTranslation(near.Translation() + cVector3{0.0f, 0.0f, 20.0f});
            copy->SetLocalMatrix(near);
            copy->Step(kSyncStep);
            PlaneSyncPeer receiver;
            message.tick = MPlane::CurrentSyncStep();
            copy->OnSyncMessage(message, receiver);
            EXPECT_NEAR(copy->correctionWeight, 1.0f, 1e-6f);
            EXPECT_EQ(copy->correctionOffset.LengthSquared() > 1.0f, c.smoothed) << "stride " << c.stride;
        }
    }
}

TEST_F(PlaneTest, ASyncCorrectionFadesOutOverOneSecondAndShowsWhereThePlaneWas) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
    std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 500.0f, 100.0f);
    cMatrix4 off = copy->GetWorldMatrix();
    off.SetTranslation({3.0f, 500.0f, 0.0f});
    copy->SetLocalMatrix(off);
    copy->Step(kSyncStep);
    PlaneSyncPeer sender;
    PlaneSyncPeer receiver;
    MPlaneSyncMsg message;
    ASSERT_TRUE(host->SendSync(sender, 0, false, false, 0, message));
    std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
    read->tick = MPlane::CurrentSyncStep();
    copy->OnSyncMessage(*read, receiver);
    ASSERT_NEAR(copy->correctionWeight, 1.0f, 1e-6f);
    // Seen where it was, simulated where the host put it.
    EXPECT_NEAR(copy->SmoothedMatrix().Translation().x - copy->GetWorldMatrix().Translation().x, 3.0f, 0.05f);
    for (int32_t i = 0; i < 10; ++i)
        copy->Step(kSyncStep);
    EXPECT_NEAR(copy->correctionWeight, 0.5f, 1e-4f);
    EXPECT_NEAR(copy->SmoothedMatrix().Translation().x - copy->flight.matrix.Translation().x, 1.5f, 0.05f);
    for (int32_t i = 0; i < 10; ++i)
        copy->Step(kSyncStep);
    EXPECT_FLOAT_EQ(copy->correctionWeight, 0.0f);
    EXPECT_FLOAT_EQ(copy->correctionOffset.LengthSquared(), 0.0f);
}

TEST_F(PlaneTest, EachConnectionKeepsItsOwnReceivingRecord) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> a = MakePlane(cls.Get(), 500.0f, 100.0f);
    std::unique_ptr<MPlane> b = MakePlane(cls.Get(), 500.0f, 100.0f);
    std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 500.0f, 100.0f);
    a->pwrInput = 0.3f;
    b->pwrInput = 0.9f;
    PlaneSyncPeer fromA;
    PlaneSyncPeer fromB;
    int32_t connectionA = 0;
    int32_t connectionB = 0;
    // Seven messages from each, so that the last ones are compact and leave the unchanged power
    // out: the copy takes it from the record of the connection it came over.
    auto send = [&](MPlane& plane, PlaneSyncPeer& record, int32_t& connection, int32_t i) {
        MPlaneSyncMsg message;
        ASSERT_TRUE(plane.SendSync(record, 4, false, false, i, message));
        std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
        read->sender = reinterpret_cast<MNetworkPeer*>(&connection);
        read->entityId = static_cast<uint16_t>(copy->Id());
        copy->HandleMessage(*read);
    };
    for (int32_t i = 0; i < 7; ++i) {
        send(*a, fromA, connectionA, i);
        send(*b, fromB, connectionB, i);
    }
    EXPECT_NEAR(copy->pwrInput, 0.9f, 0.01f);
    send(*a, fromA, connectionA, 7);
    EXPECT_NEAR(copy->pwrInput, 0.3f, 0.01f);

    PlaneSyncRecords records;
    std::array<int32_t, PlaneSyncRecords::kMaxConnections + 3> connections{};
    for (int32_t& c : connections)
        records.For(&c).lastLevel = 7;
    EXPECT_EQ(records.Count(), PlaneSyncRecords::kMaxConnections);
    // The oldest gave way: asking for it again starts a fresh record.
    EXPECT_EQ(records.For(&connections[0]).lastLevel, 0);
    EXPECT_EQ(records.For(&connections.back()).lastLevel, 7);
}

TEST_F(PlaneTest, AForcedReleaseIsToldToThePeersWhoseCopyDropsTheSameLoad) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) +
                         ", PartAnims = { BayDoor = { 40, 60, 2 } }, Platforms = {[0] = {UseBayDoor = true}}"));
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 600.0f, 120.0f);
    std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 600.0f, 120.0f);
    cGameScript script;
    GGame& game = script.Game();
    PlaneLoadout loadout(script);
    for (MPlane* plane : {host.get(), client.get()})
        ASSERT_NE(loadout.Mount(*plane, PlaneLoadout::kBombs, 2), nullptr);
    // Single play has no one to tell.
    int32_t posted = MNetEntity::postedMessages.Count();
    host->ForceRelease();
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    host->numBombsTriggered = 0;

    game.world.session.SetMode(MMultiPlayer::kModeHost);
    posted = MNetEntity::postedMessages.Count();
    host->ForceRelease();
    ASSERT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_PLANE_BOMB_TRIGGER);
    // The host has counted its own release: the message is for the other machines only.
    EXPECT_EQ(MNetEntity::lastPostedFlags & MNetEntity::kDeliverLocal, 0);
    EXPECT_NE(MNetEntity::lastPostedFlags & MNetEntity::kDeliverToObservers, 0);

    // The client's copy, its doors shut, hears the trigger through the wire.
    MPlaneBombTriggerMsg trigger;
    trigger.entityId = host->Id();
    std::vector<uint8_t> bytes(64, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(trigger.Write(writer));
    cBitReader reader(bytes.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    ASSERT_TRUE(read && read->type == MT_PLANE_BOMB_TRIGGER);
    game.world.session.SetMode(MMultiPlayer::kModeClient);
    posted = MNetEntity::postedMessages.Count();
    EXPECT_TRUE(client->HandleMessage(static_cast<MNetEntMsg&>(*read)));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted) << "a peer's trigger is not sent on";
    EXPECT_EQ(client->numBombsTriggered, 1);
    EXPECT_FLOAT_EQ(client->PartAnims()->bayDoor.currentState, 1.0f);

    // Both copies ask their platform for the drop in their next bombing step.
    for (MPlane* plane : {host.get(), client.get()}) {
        plane->BombingStep(kSyncStep);
        EXPECT_EQ(plane->numBombsTriggered, 0);
        ASSERT_EQ(plane->PlatformEntities().size(), 1u);
        EXPECT_TRUE(plane->PlatformEntities().front()->dropBombs);
        EXPECT_TRUE(plane->bombing);
    }
}

TEST_F(PlaneTest, APlaneCreatedFromItsMessageTakesStateMotionAndSquadronPlaceAndItsControlFactorsFollow) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    InstallEntityScriptCallbacks();
    std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 700.0f, 120.0f);
    auto squadron = std::make_unique<MPlaneSquadron>();
    squadron->SetPlaneClass(cls.Get());
    ASSERT_TRUE(squadron->AddPlane(host.get(), 0));
    host->originalEquipmentIndex = 2;
    host->launchTimer = 3.0f;
    host->vehicleKey = 17;
    MPlaneCreateMsg plain;
    MPlaneControlFactorMsg unused;
    EXPECT_FALSE(host->SendCreate(plain, unused));
    ASSERT_TRUE(host->SetFailureFactor("pitch", 0, 0.25f));

    // The squadron index as sent, and the place the copy takes (outside 0..4: none).
    const struct {
        int32_t index;
        int32_t place;
    } cases[] = {{0, 0}, {3, 3}, {-1, -1}, {15, -1}, {7, -1}};
    for (const auto& c : cases) {
        MPlaneCreateMsg create;
        MPlaneControlFactorMsg factors;
        ASSERT_TRUE(host->SendCreate(create, factors));
        create.first = c.index;
        // Through the wire, as a peer receives them.
        std::vector<uint8_t> bytes(1124, 0);
        cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(create.Write(writer));
        ASSERT_TRUE(factors.Write(writer));
        cBitReader reader(bytes.data(), writer.GetBytesUsed());
        std::unique_ptr<MMultiMsg> readCreate = CreateMultiMsg(reader);
        std::unique_ptr<MMultiMsg> readFactors = CreateMultiMsg(reader);
        ASSERT_TRUE(readCreate && readCreate->type == MT_PLANE_CREATE);
        ASSERT_TRUE(readFactors && readFactors->type == MT_PLANE_CONTROLFACTOR);
        MPlane other(true, 0);
        other.AttachClass(cls.Get());
        other.ApplyCreateMessage(static_cast<MPlaneCreateMsg&>(*readCreate));
        other.HandleMessage(static_cast<MNetEntMsg&>(*readFactors));
        EXPECT_EQ(other.State(), PlaneState::kFlying);
        EXPECT_FLOAT_EQ(other.flight.planeflown, 3600.0f);
        EXPECT_FLOAT_EQ(other.launchTimer, 5.0f);
        EXPECT_EQ(other.originalEquipmentIndex, 2);
        EXPECT_EQ(other.vehicleKey, 17);
        EXPECT_NEAR((other.Dynamics().V - host->Dynamics().V).Length(), 0.0f, 1e-3f);
        EXPECT_NEAR(other.pitchFactor, 0.25f, 0.01f);
        EXPECT_FLOAT_EQ(other.rollFactor, 1.0f);
        EXPECT_EQ(other.squadronIndex, c.place) << "index " << c.index;
        EXPECT_EQ(other.Squadron() != nullptr, c.place >= 0) << "index " << c.index;
        if (c.place >= 0) squadron->SetPlane(c.place, c.place == 0 ? host.get() : nullptr);
    }
}

// The peer's sync level picks the precision class of position and attitude: 0 up to level 1,
// 1 for 2 and 3, 2 for 4 and 5, 3 from 6.
TEST(PlaneSyncLevels, TheSyncLevelGivesThePrecisionClass) {
    const std::pair<int32_t, uint32_t> kCases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1},
                                                   {4, 2},  {5, 2}, {6, 3}, {9, 3}};
    for (const auto& [level, levelClass] : kCases)
        EXPECT_EQ(MPlane::SyncLevelClass(level), levelClass) << level;
}

// A peer whose level falls to 0 gets a full sync at once, however short the time since the last;
// the next one at level 0 waits for the host's five steps again. A peer that does not own the
// plane is never skipped at level 0.
TEST_F(PlaneTest, ALevelFallingToZeroForcesAFullSyncAndOnlyTheOwnerIsSkipped) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 500.0f, 100.0f);
    PlaneSyncPeer peer;
    const struct {
        int32_t level;
        int32_t now;
        bool full;
    } kSteps[] = {{2, 1, false}, {0, 2, true}, {0, 3, false}, {0, 9, true}};
    for (const auto& s : kSteps) {
        MPlaneSyncMsg message;
        plane->BuildSyncMessage(peer, s.level, false, false, s.now, message);
        EXPECT_EQ(message.forceFull, s.full) << "level " << s.level << " at " << s.now;
    }
    PlaneSyncPeer stranger;
    for (int32_t now = 1; now <= 6; ++now) {
        MPlaneSyncMsg message;
        plane->BuildSyncMessage(stranger, 0, false, false, now, message);
        EXPECT_FALSE(message.skipPosition) << now;
    }
}

namespace {

// A receiving machine: the world's session mode and its local player (slot 0).
class PlaneSyncReceiverTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
        game.Game().ResetPlayerSlots();
        world().localPlayer = 0;
        world().players[0]->count = 1;
        MPlaneSyncAckMsg drained;
        PlaneSyncAckList::Get().Take(drained);
    }
    void TearDown() override {
        SetMode(MMultiPlayer::kModeNone);
        MPlaneSyncAckMsg drained;
        PlaneSyncAckList::Get().Take(drained);
        PlaneTest::TearDown();
    }
    GameWorld& world() { return game.Game().world; }
    // A change of session resets the online players: the local player is slot 0 again after it.
    void SetMode(int32_t mode) {
        world().session.SetMode(mode);
        world().localPlayer = 0;
        world().players[0]->count = 1;
    }

    // The host plane's sync at the receiver's current step: flying level at 500 m, heading 0.
    std::unique_ptr<MPlaneSyncMsg> HostMessage() {
        std::unique_ptr<MPlane> host = MakePlane(cls.Get(), 500.0f, 100.0f);
        PlaneSyncPeer sender;
        MPlaneSyncMsg message;
        EXPECT_TRUE(host->SendSync(sender, 0, false, false, 0, message));
        std::unique_ptr<MPlaneSyncMsg> read = ThroughWire(message);
        read->tick = MPlane::CurrentSyncStep();
        return read;
    }

    // Puts the plane where the next message finds it, without a step.
    static void Place(MPlane& plane, const cVector3& at, float heading) {
        const cMatrix4 m = PlaneMatrixFromAngles(PlaneEulerAngles{heading, 0.0f, 0.0f}, at);
        plane.SetLocalMatrix(m);
        plane.flight.matrix = plane.flight.previousMatrix = m;
    }

    cGameScript game;
    cRefPtr<MPlaneClass> cls;
};

} // namespace

// Who takes a message and how: the host takes only its own state's messages and never one marked
// unchanged; the local player's own plane takes its first message whole (marked or not) and keeps
// its own simulation afterwards; every other copy takes what is not marked unchanged. Only machines
// other than the host acknowledge.
TEST_F(PlaneSyncReceiverTest, TheMachineAndTheOwnerDecideWhetherASyncIsTaken) {
    const struct {
        const char* what;
        int32_t mode;
        int32_t state;
        bool owned;
        bool firstBefore;
        bool unchanged;
        bool taken;
        bool firstAfter;
        size_t acks;
    } cases[] = {
        {"host, same state", MMultiPlayer::kModeHost, 7, false, true, false, true, false, 0},
        {"host, other outside state", MMultiPlayer::kModeHost, 6, false, true, false, false, true, 0},
        {"host, unchanged", MMultiPlayer::kModeHost, 7, false, true, true, false, false, 0},
        {"own plane, first", MMultiPlayer::kModeClient, 7, true, false, true, true, true, 1},
        {"own plane, later", MMultiPlayer::kModeClient, 7, true, true, false, false, true, 1},
        {"other's plane, unchanged", MMultiPlayer::kModeClient, 7, false, true, true, false, false, 0},
        {"other's plane", MMultiPlayer::kModeClient, 7, false, true, false, true, false, 1},
        {"own plane inside", MMultiPlayer::kModeClient, 2, true, true, false, true, false, 1},
    };
    for (const auto& c : cases) {
        SetMode(MMultiPlayer::kModeNone);
        std::unique_ptr<MPlaneSyncMsg> message = HostMessage();
        message->unchanged = c.unchanged;
        std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 400.0f, 100.0f);
        copy->SetStateRaw(c.state);
        Place(*copy, {0.0f, 400.0f, 0.0f}, 0.0f);
        if (c.owned) copy->SetRoleOwners(SGameEntity::kAllRoles, 0);
        copy->firstSyncReceived = c.firstBefore;
        SetMode(c.mode);
        PlaneSyncPeer receiver;
        copy->OnSyncMessage(*message, receiver);
        EXPECT_NEAR(copy->flight.matrix.Translation().y, c.taken ? 500.0f : 400.0f, 1e-3f) << c.what;
        EXPECT_EQ(copy->firstSyncReceived, c.firstAfter) << c.what;
        EXPECT_EQ(PlaneSyncAckList::Get().Size(), c.acks) << c.what;
        MPlaneSyncAckMsg drained;
        PlaneSyncAckList::Get().Take(drained);
    }
}

// Only machines other than the host start a copy falling; the wire pull is taken on the runway
// only; a message of this very step latches its controls with one step of time 0.
TEST_F(PlaneSyncReceiverTest, FallingWireAndTheStepOfTimeZero) {
    for (const int32_t mode : {MMultiPlayer::kModeHost, MMultiPlayer::kModeClient}) {
        std::unique_ptr<MPlaneSyncMsg> message = HostMessage();
        message->falling = true;
        message->stateValue = 12.0f;
        message->flags[0] = true;
        std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 400.0f, 100.0f);
        SetMode(mode);
        PlaneSyncPeer receiver;
        copy->OnSyncMessage(*message, receiver);
        SetMode(MMultiPlayer::kModeNone);
        EXPECT_EQ(copy->Dynamics().falling, mode != MMultiPlayer::kModeHost) << mode;
        EXPECT_FLOAT_EQ(copy->Dynamics().wirePull, 0.0f) << "flying: no wire";
        EXPECT_TRUE(copy->latchedGunFire) << "the step of time 0 latched the received trigger";
    }
}

// The visual correction of a Flying plane: weight Clamp(planeflown - 2, 0, 1), the position jump
// (old minus new) unless longer than 100 m or after more than five jumps, the angle jumps always.
TEST_F(PlaneSyncReceiverTest, TheCorrectionFollowsTheFlownTimeTheJumpAndItsCount) {
    const struct {
        float flown;
        float moved;
        int32_t jumps;
        float weight;
        float offsetX;
        float headingOffset;
    } cases[] = {
        {2.5f, 3.0f, 0, 0.5f, 3.0f, 0.2f},   {2.5f, 120.0f, 0, 0.5f, 0.0f, 0.2f}, {2.5f, 3.0f, 5, 0.5f, 3.0f, 0.2f},
        {2.5f, 3.0f, 6, 0.5f, 0.0f, 0.2f},   {9.0f, 3.0f, 0, 1.0f, 3.0f, 0.2f},   {1.5f, 3.0f, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<MPlaneSyncMsg> message = HostMessage();
        ASSERT_NEAR(message->orientation[0], 0.0f, 1e-6f);
        message->jumpCount = c.jumps;
        std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 500.0f, 100.0f);
        Place(*copy, {c.moved, 500.0f, 0.0f}, 0.2f);
        copy->flight.planeflown = c.flown;
        PlaneSyncPeer receiver;
        copy->OnSyncMessage(*message, receiver);
        const std::string what = "flown " + std::to_string(c.flown) + " moved " + std::to_string(c.moved) +
                                 " jumps " + std::to_string(c.jumps);
        EXPECT_NEAR(copy->flight.matrix.Translation().x, 0.0f, 1e-3f) << what;
        EXPECT_NEAR(copy->correctionWeight, c.weight, 1e-5f) << what;
        EXPECT_NEAR(copy->correctionOffset.x, c.offsetX, 1e-3f) << what;
        EXPECT_NEAR(copy->correctionAngles[0], c.headingOffset, 1e-4f) << what;
    }
}

// After a hand-over (MT_ROLEOWNER taking the helm) the local player's plane takes the next message
// whole although it had its first, without any visual correction, and the mark is cleared; the
// message after that keeps the local simulation and its correction as they stand.
TEST_F(PlaneSyncReceiverTest, AHandOverMakesTheNextSyncWholeAndUnsmoothed) {
    std::unique_ptr<MPlane> copy = MakePlane(cls.Get(), 500.0f, 100.0f);
    copy->SetRoleOwners(SGameEntity::kAllRoles, 0);
    copy->firstSyncReceived = true;
    MRoleOwnerMsg handOver;
    handOver.roleMask = 2;
    handOver.take = 1;
    copy->HandleMessage(handOver);
    ASSERT_TRUE(copy->roleOwnerFlag);
    SetMode(MMultiPlayer::kModeClient);
    Place(*copy, {3.0f, 500.0f, 0.0f}, 0.2f);
    PlaneSyncPeer receiver;
    copy->OnSyncMessage(*HostMessage(), receiver);
    EXPECT_NEAR(copy->flight.matrix.Translation().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(copy->correctionWeight, 0.0f);
    EXPECT_FLOAT_EQ(copy->correctionOffset.LengthSquared(), 0.0f);
    EXPECT_FLOAT_EQ(copy->correctionAngles[0], 0.0f);
    EXPECT_FALSE(copy->roleOwnerFlag);
    // The hand-over counts as a new start: the next message is the first again, then the local
    // simulation is kept, with its own correction put back.
    EXPECT_FALSE(copy->firstSyncReceived);
    copy->OnSyncMessage(*HostMessage(), receiver);
    EXPECT_TRUE(copy->firstSyncReceived);
    copy->correctionWeight = 0.75f;
    copy->correctionOffset = {4.0f, 0.0f, 0.0f};
    Place(*copy, {7.0f, 500.0f, 0.0f}, 0.0f);
    copy->OnSyncMessage(*HostMessage(), receiver);
    EXPECT_NEAR(copy->flight.matrix.Translation().x, 7.0f, 1e-3f);
    EXPECT_FLOAT_EQ(copy->correctionWeight, 0.75f);
    EXPECT_FLOAT_EQ(copy->correctionOffset.x, 4.0f);
}
