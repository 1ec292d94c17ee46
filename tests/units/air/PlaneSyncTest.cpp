// A host's plane and a client's copy of it in one process, kept together by MT_PLANE_SYNC written
// to bits and read back as the receive path reads it; the sender's form decisions, the receiver's
// filling of absent values, catch-up of old messages and the acknowledgement list.
#include "PlaneFixture.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/PlaneMsgs.h"
#include "script/proptree/PropTree.h"
#include "units/air/PlaneSync.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kStep = 0.05f;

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
    for (int32_t step = 0; step < static_cast<int32_t>(60.0f / kStep); ++step) {
        for (MPlane* plane : {host.get(), client.get(), unsynced.get()}) {
            plane->Step(kStep);
            plane->LateStep(kStep);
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
    host->Step(kStep);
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
    } cases[] = {{-3, 3}, {0, 0}, {50, 0}, {-2000000000, MPlane::kMaxCatchUpSteps}};
    for (const auto& c : cases) {
        std::unique_ptr<MPlane> client = MakePlane(cls.Get(), 200.0f, 50.0f);
        PlaneSyncPeer receiver;
        read->tick = c.tick;
        client->OnSyncMessage(*read, receiver);
        const float expected = 100.0f * kStep * static_cast<float>(c.steps);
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
