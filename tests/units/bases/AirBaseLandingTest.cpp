// The runways of air bases and their landing pattern: touchdown points and approach points, the
// base search, holding levels and circles, the planes' approach states, their paths to the
// touchdown point and the speed factors that space them, shown with demo fighters that stand where
// the pilots would have flown them.
#include "units/air/PlaneFixture.h"

#include "core/math/Matrix4.h"
#include "script/proptree/PropTree.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/Airfield.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PlaneKinds.h"
#include "world/entity/EntityScriptIds.h"
#include "world/update/WorldClock.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

cMatrix4 At(const cVector3& position) {
    cMatrix4 m;
    m.SetTranslation(position);
    return m;
}

void ExpectNear(const cVector3& actual, const cVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.z, expected.z, 0.01f) << what;
}

// An airfield at the origin whose 60 x 800 m runway runs north (+z): its touchdown point T is
// (12.5, 0.5, -365). The cases set the pilot tuning they are worked with: PosBehind 500, PosAlt 150,
// StandbyDist 800, ApproachAngle 0.3.
class AirBaseLandingTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        sPilotTuning::sLanding& landing = GetPlaneGlobals()->pilot.landing;
        landing.posBehind = 500.0f;
        landing.posAlt = 150.0f;
        landing.standbyDist = 800.0f;
        landing.approachAngle = 0.3f;
        InstallEntityScriptCallbacks();
        cls.Attach(MakeClass(kFighterKeys));
        field = std::make_unique<MAirfield>();
        Base().CreateRunway({0.0f, 0.0f, 0.0f}, 60.0f, 800.0f);
    }
    MAirBase& Base() { return field->AirBasePart(); }

    // A fighter flying at the point with the heading (compass, from +z towards +x).
    MPlane* AddFighter(const cVector3& at, float heading = 0.0f) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        cMatrix4 m;
        MatrixRotationY(m, heading);
        m.SetTranslation(at);
        plane->SetLocalMatrix(m);
        CPropTree properties;
        properties.SetFloat("VelocitySI", cls->travelSpeed);
        plane->ReadCreationProperties(&properties);
        plane->active = true;
        planes.push_back(std::move(plane));
        return planes.back().get();
    }
    // A squadron of fighters at the points, in order.
    MPlaneSquadron& AddSquadron(const std::vector<cVector3>& at) {
        auto& wing = squadrons.emplace_back(std::make_unique<MPlaneSquadron>());
        wing->SetPlaneClass(cls.Get());
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_TRUE(wing->AddPlane(AddFighter(at[i]), static_cast<int32_t>(i)));
        return *wing;
    }
    LandingPlaneEntry& EntryOf(const MPlane* plane) {
        LandingPlaneEntry* entry = Base().FindLandingPlane(plane);
        EXPECT_NE(entry, nullptr);
        static LandingPlaneEntry none;
        return entry ? *entry : none;
    }

    cRefPtr<MPlaneClass> cls;
    std::unique_ptr<MAirfield> field;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::vector<std::unique_ptr<MPlaneSquadron>> squadrons;
};

} // namespace

TEST_F(AirBaseLandingTest, TouchdownPointsRollOutAndApproachPoints) {
    struct Case {
        bool carrier;
        float width, length;
        cVector3 touchdown;
        float rollOut;
    };
    const Case cases[] = {
        {true, 30.0f, 200.0f, {0.0f, 0.5f, -90.0f}, 60.0f},
        {false, 60.0f, 800.0f, {12.5f, 0.5f, -365.0f}, 320.0f},
        // Narrower than the 35 m landing lane: on the centre line.
        {false, 20.0f, 800.0f, {0.0f, 0.5f, -365.0f}, 320.0f},
    };
    for (const Case& c : cases) {
        AirBaseRunway strip(nullptr, 0, cMatrix4{}, c.length, c.width, c.carrier);
        ExpectNear(strip.Touchdown(), c.touchdown, c.carrier ? "carrier" : "airfield");
        EXPECT_FLOAT_EQ(strip.GetRollOutLength(), c.rollOut);
    }

    // The airfield turned to run east (+x) from (100, 0, 50): T lies 365 m west of its centre and
    // 12.5 m to the right of the strip's axis, which is south.
    cMatrix4 east;
    east.SetAxis(0, {0.0f, 0.0f, -1.0f});
    east.SetAxis(1, {0.0f, 1.0f, 0.0f});
    east.SetAxis(2, {1.0f, 0.0f, 0.0f});
    east.SetTranslation({100.0f, 0.0f, 50.0f});
    field->SetLocalMatrix(east);
    Base().Runway()->UpdateFrame();
    const cVector3 t{-265.0f, 0.5f, 37.5f};
    ExpectNear(Base().Runway()->GetTouchdownWorld(), t, "touchdown");
    cVector3 at;
    float heading = 0.0f;
    Base().Runway()->GetApproachPoint(0.0f, at, heading);
    ExpectNear(at, t, "approach point now");
    EXPECT_NEAR(heading, field->GetWorldHeading(), 1e-5f);
    ExpectNear(Base().Runway()->ToTouchdownLocal({-265.0f, 10.5f, 37.5f}), {0.0f, 10.0f, 0.0f}, "local");
    ExpectNear(Base().Runway()->ToFarEnd({100.0f, 0.0f, 50.0f}), {0.0f, 0.0f, 400.0f}, "far end");
    float height = 0.0f;
    EXPECT_TRUE(Base().Runway()->Contains({490.0f, 3.0f, 70.0f}, &height));
    EXPECT_FLOAT_EQ(height, 3.0f);
    EXPECT_FALSE(Base().Runway()->Contains({510.0f, 0.0f, 50.0f}));
    EXPECT_FALSE(Base().Runway()->Contains({100.0f, 0.0f, 81.0f}));

    // A turning carrier: the point swings with the deck.
    AirBaseRunway deck(nullptr, 0, cMatrix4{}, 200.0f, 30.0f, true);
    deck.turnRate = 0.1f;
    deck.GetApproachPoint(5.0f, at, heading);
    const float a = 0.5f;
    ExpectNear(at, {90.0f * std::sin(a), 0.5f, -90.0f * std::cos(a)}, "turned touchdown");
}

TEST_F(AirBaseLandingTest, ARunwayLeavesTheListWithItsBase) {
    const int32_t before = AirBaseRunway::Count();
    auto other = std::make_unique<MAirfield>();
    other->AirBasePart().CreateRunway({0.0f, 0.0f, 0.0f}, 60.0f, 400.0f);
    AirBaseRunway* strip = other->AirBasePart().Runway();
    EXPECT_EQ(AirBaseRunway::Count(), before + 1);
    other.reset();
    EXPECT_EQ(AirBaseRunway::Count(), before);
    for (AirBaseRunway* r : AirBaseRunway::All())
        EXPECT_NE(r, strip);
}

TEST_F(AirBaseLandingTest, HoldingLevelsAreHandedOutAboveTheHighestAndNeverCompacted) {
    MPlaneSquadron& a = AddSquadron({{0.0f, 300.0f, -2000.0f}});
    MPlaneSquadron& b = AddSquadron({{0.0f, 300.0f, -2000.0f}});
    MPlaneSquadron& c = AddSquadron({{0.0f, 300.0f, -2000.0f}});
    Base().SetSlotCount(1);
    Base().Slot(0)->SetSquadron(&a);
    Base().EnterSlotState(0, kSlotSent);
    EXPECT_EQ(Base().EnterLandingQueue(&a), Base().Runway());
    EXPECT_EQ(Base().Slot(0)->state, kSlotReturning) << "its slot is coming home";
    Base().EnterLandingQueue(&b);
    EXPECT_EQ(Base().GetSquadronWaitingPos(&a), 0);
    EXPECT_EQ(Base().GetSquadronWaitingPos(&b), 1);
    EXPECT_EQ(Base().GetStatus(), 1);
    Base().LeaveLandingQueue(&a);
    EXPECT_EQ(Base().Slot(0)->state, kSlotSent) << "its pilots gave up: out again";
    Base().EnterLandingQueue(&c);
    EXPECT_EQ(Base().GetSquadronWaitingPos(&c), 2);
    EXPECT_EQ(Base().GetSquadronWaitingPos(&a), -1);
    Base().LeaveLandingQueue(&b);
    Base().LeaveLandingQueue(&c);
    Base().EnterLandingQueue(&a);
    EXPECT_EQ(Base().GetSquadronWaitingPos(&a), 0);
}

// The field changing hands empties its slots (the hangar's class and count go) but leaves a slot's
// squadron out linked to it: the next slot step counts its planes again and, once they come home,
// the slot follows them into the pattern.
TEST_F(AirBaseLandingTest, ASquadronOutWhenItsFieldChangesHandsStillTakesItsSlotHome) {
    MPlaneSquadron& out = AddSquadron({{0.0f, 300.0f, -2000.0f}, {20.0f, 300.0f, -2020.0f}});
    Base().SetSlotCount(2);
    Base().Slot(0)->SetClass(cls.Get(), 2);
    Base().Slot(0)->SetSquadron(&out);
    Base().EnterSlotState(0, kSlotSent);
    Base().Slot(1)->SetClass(cls.Get(), 3);
    field->ResetOnCapture();
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Base().Slot(i)->state, kSlotInHangar) << i;
        EXPECT_EQ(Base().Slot(i)->planeClass, nullptr) << i;
        EXPECT_EQ(Base().Slot(i)->count, 0) << i;
    }
    EXPECT_EQ(Base().Slot(0)->Squadron(), &out);
    Base().Update(0.05f);
    EXPECT_EQ(Base().Slot(0)->count, 2);
    EXPECT_EQ(Base().Slot(0)->state, kSlotInHangar);
    EXPECT_EQ(Base().Slot(1)->count, 0);
    Base().EnterLandingQueue(&out);
    EXPECT_EQ(Base().Slot(0)->state, kSlotReturning);
    EXPECT_EQ(Base().Slot(1)->state, kSlotInHangar);
}

TEST_F(AirBaseLandingTest, HoldingPointsStackUpAndBackAndCirclesWidenAsThePatternFills) {
    MPlaneSquadron& first = AddSquadron({{12.5f, 300.0f, -900.0f}});
    MPlaneSquadron& second = AddSquadron({{-200.0f, 300.0f, -900.0f}});
    MPlaneSquadron& third = AddSquadron({{12.5f, 300.0f, -900.0f}});
    Base().EnterLandingQueue(&first);
    Base().EnterLandingQueue(&second);
    Base().EnterLandingQueue(&third);
    MPlane* low = first.PlaneAt(0);
    MPlane* high = third.PlaneAt(0);
    const float r = low->GetLandingCircleRadius();
    ASSERT_GT(r, 0.0f);
    EXPECT_FLOAT_EQ(Base().CircleRadius(nullptr), 500.0f);
    // No plane in the pattern yet: with RadiusChange (0.8, 1.2) the scale is 1.
    EXPECT_FLOAT_EQ(Base().CircleRadius(low), r);
    ExpectNear(Base().HoldingPoint(low, true), {12.5f + r, 150.0f, -500.0f}, "level 0, right");
    ExpectNear(Base().HoldingPoint(low, false), {12.5f - r, 150.0f, -500.0f}, "level 0, left");
    ExpectNear(Base().HoldingPoint(high, true), {12.5f + r, 190.0f, -620.0f}, "level 2: 40 m up, 120 m back");

    GetPlaneGlobals()->pilot.landing.radiusChange = {2.0f, 6.0f};
    // The leader within StandbyDist gets its squadron's entries: one plane, scale 1.
    EXPECT_EQ(Base().UpdateLandingSquadron(&first), 0.0f);
    EXPECT_EQ(Base().LandingPlaneCount(), 1u);
    EXPECT_FLOAT_EQ(Base().CircleRadius(low), r);
    MPlaneSquadron& five = AddSquadron({{0.0f, 300.0f, -700.0f},
                                        {10.0f, 300.0f, -710.0f},
                                        {20.0f, 300.0f, -720.0f},
                                        {30.0f, 300.0f, -730.0f},
                                        {40.0f, 300.0f, -740.0f}});
    Base().EnterLandingQueue(&five);
    Base().UpdateLandingSquadron(&five);
    EXPECT_EQ(Base().LandingPlaneCount(), 6u);
    EXPECT_FLOAT_EQ(Base().CircleRadius(low), 6.25f * r);
    EXPECT_EQ(EntryOf(five.PlaneAt(0)).state, 3) << "the leader holds";
    EXPECT_EQ(EntryOf(five.PlaneAt(1)).state, 1);
    EXPECT_FALSE(EntryOf(five.PlaneAt(1)).leftside) << "the leader's x is 12.5 left of T";
    // A leader 1.3 StandbyDist out takes its entries away; 1.1 keeps them.
    five.PlaneAt(0)->SetLocalMatrix(At({12.5f, 300.0f, -365.0f - 1.1f * 800.0f}));
    Base().UpdateLandingSquadron(&five);
    EXPECT_EQ(Base().LandingPlaneCount(), 6u);
    five.PlaneAt(0)->SetLocalMatrix(At({12.5f, 300.0f, -365.0f - 1.3f * 800.0f}));
    EXPECT_EQ(Base().UpdateLandingSquadron(&five), 1.0f);
    EXPECT_EQ(Base().LandingPlaneCount(), 1u);
}

// A fighter south of its level-0 holding point (12.5 +- r, 150, -500): bearing north to the point.
// Right of T (side set) it circles with the heading 90 degrees left of that bearing (west), left of
// T the other way (east). The heading may be off by 45 degrees at 0.25 r, by 20 at 0.8 r and
// beyond, and nothing counts past 1.6 r.
TEST_F(AirBaseLandingTest, APlaneHoldsWhenItCirclesItsPointTheWayItsSideTurns) {
    MPlaneSquadron& wing = AddSquadron({{12.5f, 150.0f, -900.0f}});
    Base().EnterLandingQueue(&wing);
    MPlane* plane = wing.PlaneAt(0);
    const float r = Base().CircleRadius(plane);
    constexpr float kDeg = 0.017453292f;
    struct Case {
        float side;     // +1 right of T, -1 left
        float distance; // south of the holding point, in radii
        float heading;  // degrees
        bool holding;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 270.0f, true},   {1.0f, 1.0f, 90.0f, false},   {-1.0f, 1.0f, 90.0f, true},
        {-1.0f, 1.0f, 270.0f, false}, {1.0f, 1.0f, 285.0f, true},   {1.0f, 1.0f, 295.0f, false},
        {1.0f, 0.25f, 310.0f, true},  {1.0f, 0.25f, 320.0f, false}, {1.0f, 1.5f, 270.0f, true},
        {1.0f, 1.7f, 270.0f, false},
    };
    for (const Case& c : cases) {
        cMatrix4 m;
        MatrixRotationY(m, c.heading * kDeg);
        m.SetTranslation({12.5f + c.side * r, 150.0f, -500.0f - c.distance * r});
        plane->SetLocalMatrix(m);
        EXPECT_EQ(Base().IsAtHoldingPoint(plane), c.holding) << c.side << " " << c.distance << " " << c.heading;
    }
    plane->flight.planelanded = true;
    EXPECT_FALSE(Base().IsAtHoldingPoint(plane)) << "landed";
}

TEST_F(AirBaseLandingTest, LandedAndAbortedPlanesHaveFixedDistances) {
    MPlaneSquadron& wing = AddSquadron({{12.5f, 300.0f, -900.0f}, {30.0f, 300.0f, -900.0f}});
    Base().EnterLandingQueue(&wing);
    Base().UpdateLandingSquadron(&wing);
    MPlane* leader = wing.PlaneAt(0);
    MPlane* wingman = wing.PlaneAt(1);
    Base().SetPlaneAbort(leader);
    LandingPlaneEntry& lead = EntryOf(leader);
    EXPECT_TRUE(lead.abort);
    Base().UpdatePlaneState(lead, true, 0, 0.0f);
    EXPECT_EQ(lead.state, 2);
    EXPECT_EQ(lead.distance, 999999.0f);
    EXPECT_EQ(lead.speedmul, 1.0f);
    Base().ClearPlaneAbort(leader);
    EXPECT_FALSE(EntryOf(leader).abort);
    wingman->flight.planelanded = true;
    LandingPlaneEntry& follow = EntryOf(wingman);
    Base().UpdatePlaneState(follow, false, 3, 100.0f);
    EXPECT_EQ(follow.state, 4);
    EXPECT_EQ(follow.distance, -1.0f);
    // A wingman is never nearer than its leader.
    wingman->flight.planelanded = false;
    Base().UpdatePlaneState(follow, false, 3, 5000.0f);
    EXPECT_EQ(follow.state, 3);
    EXPECT_FLOAT_EQ(follow.distance, 5001.0f);
}

TEST_F(AirBaseLandingTest, PlanesWithin70MetresAreRankedBySquadronIndexBeyondByDistance) {
    // P leads its squadron; t is the second plane of another, on the same side.
    MPlaneSquadron& mine = AddSquadron({{12.5f, 300.0f, -900.0f}});
    MPlaneSquadron& theirs = AddSquadron({{20.0f, 300.0f, -900.0f}, {25.0f, 300.0f, -900.0f}});
    Base().EnterLandingQueue(&mine);
    Base().EnterLandingQueue(&theirs);
    Base().UpdateLandingSquadron(&mine);
    Base().UpdateLandingSquadron(&theirs);
    MPlane* p = mine.PlaneAt(0);
    LandingPlaneEntry& pe = EntryOf(p);
    LandingPlaneEntry& te = EntryOf(theirs.PlaneAt(1));
    EntryOf(theirs.PlaneAt(0)).abort = true;
    pe.state = te.state = 3;
    pe.leftside = te.leftside = false;
    struct Case {
        float difference;
        bool ahead;
    };
    for (const Case& c : {Case{70.0f, false}, Case{-70.0f, false}, Case{70.5f, true}, Case{0.0f, false}}) {
        pe.distance = 1000.0f;
        te.distance = 1000.0f - c.difference;
        Base().ComputeSpeedMul(pe);
        // Ahead by 70.5 m at 120 m/s is under half the follow time: P stops closing.
        EXPECT_EQ(pe.speedmul, c.ahead ? 0.0f : 1.0f) << c.difference;
    }
    // Within the band the lower squadron index goes first.
    te.distance = 1000.0f;
    p->squadronIndex = 2;
    Base().ComputeSpeedMul(pe);
    EXPECT_EQ(pe.speedmul, 0.0f);
    p->squadronIndex = 0;
    // Aborted planes count for nobody.
    te.abort = true;
    te.distance = 500.0f;
    Base().ComputeSpeedMul(pe);
    EXPECT_EQ(pe.speedmul, 1.0f);
}

TEST_F(AirBaseLandingTest, OnFinalTheLastLandingHoldsAPlaneBackAndTheFactorStaysFinite) {
    MPlaneSquadron& wing = AddSquadron({{12.5f, 50.0f, -600.0f}});
    Base().EnterLandingQueue(&wing);
    Base().UpdateLandingSquadron(&wing);
    MPlane* p = wing.PlaneAt(0);
    LandingPlaneEntry& e = EntryOf(p);
    e.state = 4;
    // FollowDistTime 2: 0.1 of it since the last landing, 0.4 s out at 120 m/s.
    const float follow = GetPlaneGlobals()->pilot.landing.followDistTime;
    SetWorldTime(100.0f);
    Base().lastLandingTime = 100.0f - 0.1f * follow;
    e.distance = 0.2f * follow * 120.0f;
    Base().ComputeSpeedMul(e);
    EXPECT_EQ(e.speedmul, 0.0f);
    // Long after the last landing the way is clear.
    Base().lastLandingTime = 0.0f;
    Base().ComputeSpeedMul(e);
    EXPECT_EQ(e.speedmul, 1.0f);
    // 0.8 s since the last landing and 1 s to go (120 m): 1.8 s lies 0.3 of the way from 1.5 to 2.
    Base().lastLandingTime = 100.0f - 0.8f;
    e.distance = 120.0f;
    Base().ComputeSpeedMul(e);
    EXPECT_NEAR(e.speedmul, 0.01f + 0.99f * 0.6f, 1e-3f);
    // A plane standing still at the touchdown point: finite all the same.
    p->Dynamics().SetForwardSpeed(0.0f);
    e.distance = 0.0f;
    Base().lastLandingTime = 100.0f;
    Base().ComputeSpeedMul(e);
    EXPECT_TRUE(std::isfinite(e.speedmul));
    EXPECT_EQ(e.speedmul, 0.0f);
    SetWorldTime(0.0f);
}

TEST_F(AirBaseLandingTest, ATakeOffEndsOnceEveryPlaneIsOutAndTheBaseOperates) {
    MPlaneSquadron& wing = AddSquadron({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}});
    Base().SetLaunchingSquadron(&wing);
    wing.PlaneAt(0)->SetStateRaw(PlaneState::kInside);
    wing.PlaneAt(1)->SetStateRaw(PlaneState::kRunway);
    Base().Update(0.05f);
    EXPECT_EQ(Base().LaunchingSquadron(), &wing);
    // Rolling on the runway counts once the plane uses it.
    wing.PlaneAt(1)->onRunway = true;
    wing.PlaneAt(0)->SetStateRaw(PlaneState::kFlying);
    Base().runwayFailure = true;
    Base().Update(0.05f);
    EXPECT_EQ(Base().LaunchingSquadron(), &wing) << "a closed base checks nothing";
    Base().runwayFailure = false;
    Base().Update(0.05f);
    EXPECT_EQ(Base().LaunchingSquadron(), nullptr);
    EXPECT_FALSE(MPlaneSquadron().AllPlanesOut()) << "a squadron without planes is not out";
}

// The cone about the runway axis, worked relative to T with roll-out k = 320 (z' = z - 480), half
// width 30, ApproachAngle 0.3 (tan 0.30934): too high above 5 - 0.61867 z'; too far once
// |(x', y, z')| - 480 exceeds 550; on the strip's line short of -640 the bearing is the runway's;
// the heading may be off the bearing by 30 degrees at the touchdown point up to 90 at 625 m.
TEST_F(AirBaseLandingTest, TheApproachConeStandsOnTheRunwayAxisAndWidensWithDistance) {
    constexpr float kDeg = 0.017453292f;
    const cVector3 t{12.5f, 0.5f, -365.0f};
    struct Case {
        cVector3 local;
        float heading; // degrees
        bool inCone;
        const char* why;
    };
    const Case cases[] = {
        // z' -780, reach 301.6: the bearing 0 may be missed by up to 58.95 degrees.
        {{0.0f, 50.0f, -300.0f}, 0.0f, true, "on the axis"},
        {{0.0f, 50.0f, -300.0f}, 50.0f, true, "50 degrees off, within 58.95"},
        {{0.0f, 50.0f, -300.0f}, 60.0f, false, "60 degrees off"},
        // The height limit at z' -780 is 487.6.
        {{0.0f, 480.0f, -300.0f}, 0.0f, true, "just under the glide slope"},
        {{0.0f, 495.0f, -300.0f}, 0.0f, false, "just over the glide slope"},
        // z' -1000: reach 520.05 is within 1.1 PosBehind.
        {{0.0f, 10.0f, -520.0f}, 0.0f, true, "520 m out"},
        {{0.0f, 10.0f, -1000.0f}, 0.0f, false, "1000 m out"},
        // West of the strip: the bearing to T is 63.4 degrees, the limit 58.2.
        {{-400.0f, 10.0f, -200.0f}, 80.0f, true, "turning in from the west"},
        {{-400.0f, 10.0f, -200.0f}, 90.0f, false, "square to the runway"},
        // Over the strip past T, 20 m right of it: flying along the runway counts, whatever the
        // bearing back to T.
        {{20.0f, 10.0f, 0.0f}, 0.0f, true, "over the strip"},
    };
    MPlane* plane = AddFighter({}, 0.0f);
    ASSERT_EQ(plane->State(), PlaneState::kFlying);
    for (const Case& c : cases) {
        cMatrix4 m;
        MatrixRotationY(m, c.heading * kDeg);
        m.SetTranslation(t + c.local);
        plane->SetLocalMatrix(m);
        EXPECT_EQ(Base().InApproachCone(plane), c.inCone) << c.why;
    }
}

// A plane short of final flies round its holding circle (radius R about H, level 0, right of T)
// and then PosBehind to T. Worked for the runway heading 0 (exit heading 270 degrees):
// 2R south of H: tangent angle 180 + 60 = 240, 30 degrees still to turn, R sqrt(3) to the tangent
// point; 2R north: 0 + 60, -150 turned into 210; 0.5R south, inside the circle: 90 degrees on
// the radius 0.5R.
TEST_F(AirBaseLandingTest, ThePathLeftRunsRoundTheHoldingCircleThenPosBehindToTouchdown) {
    GetPlaneGlobals()->pilot.landing.radiusChange = {2.0f, 6.0f};
    MPlaneSquadron& wing = AddSquadron({{100.0f, 150.0f, -900.0f}});
    Base().EnterLandingQueue(&wing);
    Base().UpdateLandingSquadron(&wing);
    MPlane* plane = wing.PlaneAt(0);
    const float r = Base().CircleRadius(plane);
    ASSERT_GT(r, 100.0f);
    const cVector3 hold{12.5f + r, 150.0f, -500.0f};
    const float pi = 3.14159265f;
    const struct {
        float south; // of H, in radii
        float expected;
    } cases[] = {
        {2.0f, 500.0f + r * pi / 6.0f + r * std::sqrt(3.0f)},
        {-2.0f, 500.0f + r * 7.0f * pi / 6.0f + r * std::sqrt(3.0f)},
        {0.5f, 500.0f + 0.5f * r * pi / 2.0f},
    };
    LandingPlaneEntry& entry = EntryOf(plane);
    for (const auto& c : cases) {
        plane->SetLocalMatrix(At(hold - cVector3{0.0f, 0.0f, c.south * r}));
        entry.state = 2;
        Base().ComputeDistance(entry);
        EXPECT_TRUE(entry.leftside) << c.south;
        EXPECT_NEAR(entry.distance, c.expected, 0.5f) << c.south;
    }
}

// The spacing factor behind planes ahead, FollowDistTime 2 (tau 2.4) at 120 m/s: the gap to the
// nearest one ahead in follow times u gives m1, the room for all of them (tau n v + the first's
// distance) against P's own distance gives m2; the smaller holds.
TEST_F(AirBaseLandingTest, ThePlanesAheadSlowAPlaneByTheGapAndByTheRoomTheyAllNeed) {
    MPlaneSquadron& mine = AddSquadron({{12.5f, 300.0f, -900.0f}});
    MPlaneSquadron& theirs =
        AddSquadron({{20.0f, 300.0f, -900.0f}, {25.0f, 300.0f, -900.0f}, {30.0f, 300.0f, -900.0f}});
    Base().EnterLandingQueue(&mine);
    Base().EnterLandingQueue(&theirs);
    Base().UpdateLandingSquadron(&mine);
    Base().UpdateLandingSquadron(&theirs);
    MPlane* p = mine.PlaneAt(0);
    ASSERT_FLOAT_EQ(p->GetSpeed(), 120.0f);
    ASSERT_FLOAT_EQ(GetPlaneGlobals()->pilot.landing.followDistTime, 2.0f);
    LandingPlaneEntry& pe = EntryOf(p);
    LandingPlaneEntry& t1 = EntryOf(theirs.PlaneAt(1));
    LandingPlaneEntry& t2 = EntryOf(theirs.PlaneAt(2));
    EntryOf(theirs.PlaneAt(0)).abort = true;
    const struct {
        int32_t state;
        float mine, first, second, expected;
        const char* why;
    } cases[] = {
        // Gap 288 (u 2.4): m1 1.005; room 576 + 900 against 1288: r -0.146, m2 0.0368.
        {3, 1288.0f, 1000.0f, 900.0f, 0.0368f, "two ahead close together"},
        // Gap 250 (u 2.083): m1 0.4798; room 576 + 1000 against 2000: m2 2.
        {3, 2000.0f, 1750.0f, 1000.0f, 0.4798f, "the nearer one is close"},
        // On final: gap 129.6 (u 1.08) is over 0.4 tau but short of 0.7 tau: m1 0.01.
        {4, 2000.0f, 1870.4f, 100.0f, 0.01f, "on final, just clear of the one ahead"},
    };
    for (const auto& c : cases) {
        pe.state = t1.state = t2.state = c.state;
        pe.distance = c.mine;
        t1.distance = c.first;
        t2.distance = c.second;
        Base().ComputeSpeedMul(pe);
        EXPECT_NEAR(pe.speedmul, c.expected, 2e-4f) << c.why;
    }
}

// The base search over every runway: a strip the plane is over beats any it is not over; outside,
// the nearest touchdown point wins with the along-strip part counted 0.3 between -1500 and 800 m.
// A second field F2 stands at (700, 0, -1500), T2 = (712.5, 0.5, -1865).
TEST_F(AirBaseLandingTest, TheBaseSearchPrefersTheStripBelowThenTheNearestTouchdownOfAFriendlyBase) {
    auto other = std::make_unique<MAirfield>();
    other->SetLocalMatrix(At({700.0f, 0.0f, -1500.0f}));
    other->AirBasePart().CreateRunway({0.0f, 0.0f, 0.0f}, 60.0f, 800.0f);
    AirBaseRunway* r1 = Base().Runway();
    AirBaseRunway* r2 = other->AirBasePart().Runway();
    field->party = 0;
    other->party = 0;
    MPlaneSquadron& wing = AddSquadron({{0.0f, 300.0f, -1300.0f}});
    MPlane* plane = wing.PlaneAt(0);
    float distance = -1.0f;
    // Outside both: T1 is (-12.5, -935) away, scored (-12.5, -280.5): 280.8 m; T2 (-712.5, 565),
    // scored 732.4 m (without the factor T2 would be the nearer, 909 against 935 m).
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(0, plane, distance, false, true), r1);
    EXPECT_NEAR(distance, 280.78f, 0.05f);
    // Over F2's strip, although T1 is nearer: F2, no distance.
    plane->SetLocalMatrix(At({710.0f, 100.0f, -1850.0f}));
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(0, plane, distance, false, true), r2);
    EXPECT_EQ(distance, 0.0f);
    plane->SetLocalMatrix(At({0.0f, 300.0f, -1300.0f}));
    // Only bases that take big planes, only the asked party, only live owners.
    Base().suppplanetypes = 1;
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(0, plane, distance, true, true), r2);
    EXPECT_NEAR(distance, 732.4f, 0.1f);
    Base().suppplanetypes = 3;
    other->party = 1;
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(1, plane, distance, false, true), r2);
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(-1, plane, distance, false, true), r1);
    field->deadMeat = true;
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(0, plane, distance, false, true), nullptr);
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(0, plane, distance, false, false), r1);
    field->deadMeat = false;
    // A plane standing on a base lands there, unless that base is hostile to the asked party.
    plane->parent = other.get();
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(1, plane, distance, false, true), r2);
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(AirBaseRunway::FindLandingStrip(0, plane, distance, false, true), nullptr);
    plane->parent = nullptr;
    // Small planes land where bit 1 is set, big ones where bit 2 is; never a squadron turned away.
    EXPECT_TRUE(Base().CanTakePlane(plane));
    Base().suppplanetypes = 2;
    EXPECT_FALSE(Base().CanTakePlane(plane));
    Base().suppplanetypes = 1;
    Base().AddUnsupportedSquadron(&wing);
    EXPECT_FALSE(Base().CanTakePlane(plane));
}

// The base looks at a landing squadron again after its poll interval, but never later than the
// interval it had before: 0 while its entries are made, 1 s while the leader is far, 0.25 s once
// it holds or is on final. A poll shows when the leader, moved past 1.2 StandbyDist, loses the
// squadron's entries.
TEST_F(AirBaseLandingTest, ALandingSquadronIsPolledSoonerOnceItsLeaderIsOnFinal) {
    GetPlaneGlobals()->pilot.landing.radiusChange = {2.0f, 6.0f};
    MPlaneSquadron& wing = AddSquadron({{12.5f, 300.0f, -1000.0f}});
    MPlane* leader = wing.PlaneAt(0);
    Base().EnterLandingQueue(&wing);
    // 635 m out: the first poll makes the entry (interval 0).
    Base().PollLandingSquadrons(0.1f);
    ASSERT_EQ(Base().LandingPlaneCount(), 1u);
    // 900 m out, far but within 1.2 StandbyDist: polled at once (the last interval was 0), 1 s next.
    leader->SetLocalMatrix(At({12.5f, 300.0f, -1265.0f}));
    Base().PollLandingSquadrons(0.1f);
    EXPECT_EQ(EntryOf(leader).state, 1);
    // On final 300 m short of T: still polled in the next step (the timer kept the 0 before).
    leader->SetLocalMatrix(At({12.5f, 50.5f, -665.0f}));
    Base().PollLandingSquadrons(0.1f);
    EXPECT_EQ(EntryOf(leader).state, 4);
    // The next poll is due 0.25 s later, not 1 s: 0.3 s on it has run.
    leader->SetLocalMatrix(At({12.5f, 300.0f, -1465.0f}));
    Base().PollLandingSquadrons(0.3f);
    EXPECT_EQ(Base().LandingPlaneCount(), 0u) << "polled within 0.3 s";
}
