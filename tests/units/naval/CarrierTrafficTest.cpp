// The deck traffic: which plane waits for which on a deck or apron, and the carrier's elevator that
// takes a landed plane down, stores it and brings the waiting plane up. The elevator runs 2 m/s
// over a 6 m hangar (0.6 m past either end: 3.6 s a trip); the pilot tuning is the game's
// (LiftDelay 2 s).
#include "../air/PlaneFixture.h"

#include "net/NetObjects.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/ScriptText.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/bot/TakeoffCmd.h"
#include "units/naval/Mothership.h"
#include "units/naval/MothershipTraffic.h"
#include "world/ObjectIds.h"
#include "world/entity/EntityScriptIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A plane at (x, 0, z) heading along +z turned by yaw (radians, towards +x), 10 m long and wide.
TrafficPlane At(float x, float z, float yaw = 0.0f, float speed = 0.0f) {
    TrafficPlane p;
    p.frame.SetAxis(0, {std::cos(yaw), 0.0f, -std::sin(yaw)});
    p.frame.SetAxis(2, {std::sin(yaw), 0.0f, std::cos(yaw)});
    p.frame.SetTranslation({x, 0.0f, z});
    p.speed = speed;
    p.length = 10.0f;
    p.width = 10.0f;
    p.landed = true;
    return p;
}

// Plane a at the origin heading +z; b ahead of it. The reach is the gap plus both half lengths
// (5 + 5); the side limit 0.8 x 10 + 0.5 x 10 = 13 m. Small planes keep max(2, 2 x (v - 15/3.6))
// of gap, a bomber ahead max(12, 5 x max(1.8, v - 15/3.6)).
TEST(TrafficRules, APlaneWaitsForThePlaneWithinItsReachAhead) {
    struct Case {
        const char* what;
        float speed;
        bool large;
        float x, z;
        bool blocked;
    };
    const Case cases[] = {
        {"walking: gap 2, reach 12", 0.0f, false, 0.0f, 11.9f, true},
        {"walking: beyond the reach", 0.0f, false, 0.0f, 12.1f, false},
        {"10 m/s: gap 11.667, reach 21.667", 10.0f, false, 0.0f, 21.6f, true},
        {"10 m/s: beyond the reach", 10.0f, false, 0.0f, 21.8f, false},
        {"bomber ahead, walking: gap 12", 0.0f, true, 0.0f, 21.9f, true},
        {"bomber ahead, walking: beyond", 0.0f, true, 0.0f, 22.1f, false},
        {"bomber ahead, 10 m/s: gap 29.167", 10.0f, true, 0.0f, 39.1f, true},
        {"bomber ahead, 10 m/s: beyond", 10.0f, true, 0.0f, 39.2f, false},
        {"beside, within 13 m", 0.0f, false, 12.9f, 5.0f, true},
        {"beside, beyond 13 m", 0.0f, false, -13.1f, 5.0f, false},
        {"behind", 0.0f, false, 0.0f, -0.5f, false},
    };
    for (const Case& c : cases) {
        TrafficPlane a = At(0.0f, 0.0f, 0.0f, c.speed);
        TrafficPlane b = At(c.x, c.z);
        b.large = c.large;
        EXPECT_EQ(MAirBaseTraffic::IsBlockedBy(a, b), c.blocked) << c.what;
    }
    // A plane still flying never waits for one that has landed.
    TrafficPlane flying = At(0.0f, 0.0f);
    flying.landed = false;
    EXPECT_FALSE(MAirBaseTraffic::IsBlockedBy(flying, At(0.0f, 5.0f)));
    EXPECT_TRUE(MAirBaseTraffic::IsBlockedBy(At(0.0f, 0.0f), [] {
        TrafficPlane b = At(0.0f, 5.0f);
        b.landed = false;
        return b;
    }()));
}

// Two planes of one squadron abreast (0 <= z < 1): the lower index goes first; planes of two
// squadrons both wait.
TEST(TrafficRules, AbreastInOneSquadronTheLowerIndexGoesFirst) {
    const int wing = 0;
    const int other = 0;
    TrafficPlane first = At(0.0f, 0.0f);
    TrafficPlane second = At(4.0f, 0.5f);
    first.squadron = reinterpret_cast<const SEntity*>(&wing);
    second.squadron = first.squadron;
    first.squadronIndex = 0;
    second.squadronIndex = 1;
    EXPECT_FALSE(MAirBaseTraffic::IsBlockedBy(first, second));
    second.squadron = reinterpret_cast<const SEntity*>(&other);
    EXPECT_TRUE(MAirBaseTraffic::IsBlockedBy(first, second));
}

// Planes blocking each other: the one further up the runway (larger z) or, at one z (within
// 1.5 m), the one further off the centre line waits; at the same z and distance both wait; without
// a runway neither does.
TEST(TrafficRules, AMutualBlockIsSettledByThePlacesOnTheRunway) {
    AirBaseRunway runway(nullptr, 0, cMatrix4{}, 200.0f, 30.0f, true);
    // Nose to nose along the runway, 10 m apart.
    const TrafficPlane low = At(0.0f, 0.0f);
    const TrafficPlane high = At(0.0f, 10.0f, static_cast<float>(M_PI));
    EXPECT_TRUE(MAirBaseTraffic::CanMoveAmong(low, {high}, &runway));
    EXPECT_FALSE(MAirBaseTraffic::CanMoveAmong(high, {low}, &runway));
    EXPECT_TRUE(MAirBaseTraffic::CanMoveAmong(high, {low}, nullptr));
    // Nose to nose across the runway at one z.
    const float half = static_cast<float>(M_PI / 2);
    const TrafficPlane left = At(-3.0f, 0.0f, half);
    const TrafficPlane right = At(3.0f, 1.0f, -half);
    EXPECT_FALSE(MAirBaseTraffic::CanMoveAmong(left, {right}, &runway));
    EXPECT_FALSE(MAirBaseTraffic::CanMoveAmong(right, {left}, &runway));
    const TrafficPlane nearer = At(-2.0f, 0.0f, half);
    EXPECT_TRUE(MAirBaseTraffic::CanMoveAmong(nearer, {right}, &runway));
    EXPECT_FALSE(MAirBaseTraffic::CanMoveAmong(right, {nearer}, &runway));
    // One-sided: only the plane behind waits.
    EXPECT_FALSE(MAirBaseTraffic::CanMoveAmong(At(0.0f, 0.0f), {At(0.0f, 8.0f)}, &runway));
    EXPECT_TRUE(MAirBaseTraffic::CanMoveAmong(At(0.0f, 8.0f), {At(0.0f, 0.0f)}, &runway));
}

constexpr float kFrame = 0.05f;

// A carrier at the origin whose elevator point E is (0, 10, -20), with a 4 m fighter whose
// class's model runs from z -4 to 6 (its ground point 1 m ahead of its origin).
class CarrierTrafficTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        planeClass.Attach(MakeClass(kFighterKeys));
        planeClass->boxMin = {-5.0f, -1.0f, -4.0f};
        planeClass->boxMax = {5.0f, 2.0f, 6.0f};
        planeClass->modelMiddleZ = 1.0f;
        // 4 m long: a plane 12 m behind another does not wait for it (reach 2 + 4).
        planeClass->length = 4.0f;
        // The move messages name their plane by its object id.
        SetNetObjectLookup(&GetObjectById);
        carrier = std::make_unique<MMothership>();
        // A 200 m deck runway, which a plane standing on the carrier finds as its base.
        carrier->AirBasePart().CreateRunway({0.0f, 10.0f, 0.0f}, 24.0f, 200.0f);
        auto station = std::make_unique<MMothershipTraffic>(*carrier, exit, 2.0f, 6.0f);
        traffic = station.get();
        carrier->AirBasePart().SetTraffic(std::move(station));
    }
    void TearDown() override {
        SetNetObjectLookup(nullptr);
        PlaneTest::TearDown();
    }
    std::unique_ptr<MPlane> Plane(const cVector3& at) {
        std::unique_ptr<MPlane> plane = MakePlane(planeClass.Get(), at.y, 0.0f);
        cMatrix4 m;
        m.SetTranslation(at);
        plane->SetLocalMatrix(m);
        plane->InvalidateWorldMatrix();
        plane->active = true;
        return plane;
    }
    void RunElevator() {
        for (float t = 0.0f; traffic->Elevator().state != MCargoElevator::kIdle && t < 20.0f; t += kFrame)
            traffic->FrameUpdate(kFrame);
    }

    const cVector3 exit{0.0f, 10.0f, -20.0f};
    cRefPtr<MPlaneClass> planeClass;
    std::unique_ptr<MMothership> carrier;
    MMothershipTraffic* traffic = nullptr;
};

TEST_F(CarrierTrafficTest, ALandedPlaneGoesDownAndTheElevatorComesUpEmptyAfterTheLiftDelay) {
    // Its ground point 2 m from E: on the elevator (below 3 m less its speed).
    GetPlaneGlobals()->pilot.landing.liftDelay = 2.0f;
    auto plane = Plane({0.0f, 10.0f, -23.0f});
    plane->flight.planelanded = true;
    traffic->AddPlane(plane.get());
    EXPECT_FLOAT_EQ(traffic->ElevatorDistance(*plane), 2.0f);
    EXPECT_TRUE(traffic->IsOnElevator(plane.get()));
    EXPECT_TRUE(traffic->IsReadyPlaneSlotFree());
    traffic->Step(kFrame);
    ASSERT_EQ(traffic->Elevator().state, MCargoElevator::kLowering);
    EXPECT_EQ(traffic->Elevator().Cargo(), plane.get());
    // While it is away a plane 15 m short of E holds; 25 m short it rolls on.
    auto waiting = Plane({0.0f, 10.0f, -35.0f});
    EXPECT_FALSE(traffic->CanMove(waiting.get(), false, 0.0f, 0.0f));
    auto far = Plane({0.0f, 10.0f, -45.0f});
    EXPECT_TRUE(traffic->CanMove(far.get(), false, 0.0f, 0.0f));
    auto close = Plane({0.0f, 10.0f, -30.0f});
    EXPECT_TRUE(traffic->CanMove(close.get(), false, 0.0f, 0.0f)) << "10 m short of E it is past the wait";
    RunElevator();
    // Down below the plane is stored and the empty elevator waits 2 s (steps of 0.25 s: the
    // ninth passes it).
    traffic->Step(0.25f);
    EXPECT_EQ(traffic->Elevator().Cargo(), nullptr);
    EXPECT_FALSE(traffic->HasPlane(plane.get())) << "stored, it is off the deck";
    EXPECT_FLOAT_EQ(traffic->LoadDelay(), 0.0f);
    for (int i = 0; i < 8; ++i)
        traffic->Step(0.25f);
    EXPECT_EQ(traffic->Elevator().state, MCargoElevator::kIdle);
    EXPECT_FLOAT_EQ(traffic->LoadDelay(), 2.0f);
    traffic->Step(0.25f);
    EXPECT_EQ(traffic->Elevator().state, MCargoElevator::kRising);
    EXPECT_EQ(traffic->Elevator().Cargo(), nullptr);
    EXPECT_FLOAT_EQ(traffic->LoadDelay(), 0.0f);
}

// The waiting plane is fetched: the elevator goes down empty, brings it up from its parking frame
// (E less the hangar's depth and its ground offset: (0, 3, -20)) and lets it roll off onto the
// runway.
TEST_F(CarrierTrafficTest, TheReadyPlaneComesUpAndRollsOntoTheRunway) {
    GetPlaneGlobals()->pilot.landing.liftDelay = 2.0f;
    auto plane = Plane({0.0f, 0.0f, 0.0f});
    // Planes take a runway as their base in a squadron only.
    MPlaneSquadron wing;
    wing.SetPlaneClass(planeClass.Get());
    ASSERT_TRUE(wing.AddPlane(plane.get(), 0));
    carrier->party = plane->party;
    const cMatrix4 parking = traffic->ParkingFrame(plane.get());
    EXPECT_FLOAT_EQ(parking.Translation().y, 3.0f);
    EXPECT_FLOAT_EQ(parking.Translation().z, -20.0f);
    traffic->SetReadyPlane(plane.get());
    EXPECT_FALSE(traffic->IsReadyPlaneSlotFree());
    traffic->Step(kFrame);
    ASSERT_EQ(traffic->Elevator().state, MCargoElevator::kLowering);
    RunElevator();
    for (int i = 0; i < 9; ++i)
        traffic->Step(0.25f);
    ASSERT_EQ(traffic->Elevator().state, MCargoElevator::kRising);
    EXPECT_EQ(traffic->Elevator().Cargo(), plane.get()) << "the message names the ready plane";
    RunElevator();
    traffic->Step(kFrame);
    EXPECT_EQ(traffic->ReadyPlane(), nullptr);
    EXPECT_EQ(traffic->Elevator().Cargo(), nullptr);
    EXPECT_EQ(plane->State(), PlaneState::kRunway);
    EXPECT_TRUE(traffic->IsReadyPlaneSlotFree());
}

// A plane may roll onto the stopped elevator only while no other listed plane stands within 14 m
// of it.
TEST_F(CarrierTrafficTest, TheElevatorAreaIsFreeWithNoOtherPlaneWithin14Metres) {
    auto mover = Plane({0.0f, 10.0f, -35.0f});
    // Its ground point level with E, 13 m (then 15 m) to the side.
    auto parked = Plane({13.0f, 10.0f, -21.0f});
    traffic->AddPlane(parked.get());
    EXPECT_FLOAT_EQ(traffic->ElevatorDistance(*parked), 13.0f);
    EXPECT_FALSE(traffic->ElevatorAreaFree(mover.get()));
    cMatrix4 m;
    m.SetTranslation({15.0f, 10.0f, -21.0f});
    parked->SetLocalMatrix(m);
    parked->InvalidateWorldMatrix();
    EXPECT_TRUE(traffic->ElevatorAreaFree(mover.get()));
    EXPECT_TRUE(traffic->CanMove(mover.get(), false, 0.0f, 0.0f));
}

// A plane still moving its parts stays on the elevator until they rest; a plane told to take off
// shows a take-off roll until it is in the air.
TEST_F(CarrierTrafficTest, TheElevatorWaitsForMovingPartsAndTakeOffRollsShow) {
    auto plane = Plane({0.0f, 10.0f, -23.0f});
    plane->flight.planelanded = true;
    traffic->AddPlane(plane.get());
    ASSERT_NE(plane->PartAnims(), nullptr);
    plane->PartAnims()->SetActive();
    traffic->Step(kFrame);
    EXPECT_EQ(traffic->Elevator().state, MCargoElevator::kIdle) << "its wings are still folding";
    EXPECT_FALSE(traffic->ElevatorWorkQueued());
    plane->PartAnims()->Update(kFrame, 0.0f);
    traffic->Step(kFrame);
    EXPECT_EQ(traffic->Elevator().state, MCargoElevator::kLowering);
    EXPECT_TRUE(traffic->ElevatorWorkQueued());

    auto runner = Plane({0.0f, 10.0f, 40.0f});
    runner->flight.planelanded = true;
    traffic->AddPlane(runner.get());
    // On the deck's runway, with its pilot.
    CPropTree properties;
    properties.SetInt("State", PlaneState::kRunway);
    runner->ReadCreationProperties(&properties);
    runner->flight.planelanded = true;
    EXPECT_FALSE(traffic->IsTakeOffRollActive());
    ASSERT_NE(runner->PilotBot(), nullptr);
    runner->PilotBot()->PushCommand(std::make_unique<TakeoffCmd>(runner->PilotBot(), true));
    EXPECT_TRUE(traffic->IsTakeOffRollActive());
    runner->SetStateRaw(PlaneState::kFlying);
    EXPECT_FALSE(traffic->IsTakeOffRollActive()) << "in the air the run is over";
    runner->SetStateRaw(PlaneState::kRunway);
    runner->flight.planelanded = false;
    EXPECT_FALSE(traffic->IsTakeOffRollActive()) << "only a landed plane rolls";
}

// The "traffic" table: the base's keys, then the carrier's delay, its last lifted plane and the
// elevator's own record; a second carrier's traffic reads the same state back.
TEST_F(CarrierTrafficTest, TheDeckTrafficRoundTripsThroughItsSaveTable) {
    InstallEntityScriptCallbacks();
    GetPlaneGlobals()->pilot.landing.liftDelay = 2.0f;
    auto plane = Plane({0.0f, 10.0f, -23.0f});
    plane->flight.planelanded = true;
    traffic->AddPlane(plane.get());
    traffic->MarkLanding();
    traffic->Step(kFrame);
    ASSERT_EQ(traffic->Elevator().state, MCargoElevator::kLowering);
    for (int i = 0; i < 10; ++i)
        traffic->FrameUpdate(kFrame);
    ASSERT_TRUE(RunScriptText(context, "Saved = {}"));
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        traffic->Save(writer);
    }
    EXPECT_EQ(ScriptExpressionText(context, "Saved.loadDelay"), "0");
    EXPECT_EQ(ScriptExpressionText(context, "type(Saved.elevator)"), "table");

    MMothership other;
    MMothershipTraffic copy(other, exit, 2.0f, 6.0f);
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        copy.Load(reader);
    }
    copy.Elevator().Load(context.Globals().Field("Saved").Field("elevator"));
    EXPECT_FLOAT_EQ(copy.LastLandingTime(), traffic->LastLandingTime());
    EXPECT_TRUE(copy.HasPlane(plane.get()));
    EXPECT_EQ(copy.Elevator().state, MCargoElevator::kLowering);
    EXPECT_FLOAT_EQ(copy.Elevator().height, traffic->Elevator().height);
    EXPECT_EQ(copy.Elevator().Cargo(), plane.get());
}

// The carrier's deck is busy while it turns under way: rudder beyond 0.05 either way, faster than
// 1 m/s either way, and elevator work or planes landing.
TEST(CarrierDeck, TurningUnderWayWithDeckWorkKeepsTheDeckBusy) {
    struct Case {
        float rudder, speed;
        bool elevator, landing, busy;
    } cases[] = {
        {0.06f, 1.1f, true, false, true},  {-0.06f, -1.1f, false, true, true}, {0.05f, 5.0f, true, true, false},
        {-0.05f, 5.0f, true, true, false}, {0.3f, 1.0f, true, true, false},    {0.3f, -1.0f, true, true, false},
        {0.3f, 5.0f, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MMothership::DeckBusyWhileTurning(c.rudder, c.speed, c.elevator, c.landing), c.busy)
            << c.rudder << " " << c.speed << " " << c.elevator << c.landing;
}

} // namespace
