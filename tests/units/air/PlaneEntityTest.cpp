// The plane entity: its kinds and their registration, the sequence numbers, the control records
// and their quantisation, and the state changes with what they do to gear, wings and power.
#include "PlaneFixture.h"

#include "app/Game.h"
#include "scene/3dNode.h"
#include "units/air/PartAnims.h"
#include "units/air/RotorManager.h"
#include "units/net/NetEntity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool InList(const WorldOperator& world, int32_t code, SEntity* entity) {
    const std::list<SEntity*>& list = world.TypeList(code);
    return std::find(list.begin(), list.end(), entity) != list.end();
}

} // namespace

TEST(PlaneKindsTest, KindTestsCategoriesAndClassNames) {
    struct Case {
        VehicleKind kind;
        const char* name;
        int32_t type;
        int32_t category;
        std::vector<int32_t> alsoTrue;
        std::vector<int32_t> alsoFalse;
    };
    const Case cases[] = {
        {VehicleKind::LevelBomber, "MPlaneBomber", 16, 7, {0, 1, 2, 4, 5, 15}, {19, 20}},
        {VehicleKind::TorpedoBomber, "MPlaneTorpedoBomber", 17, 9, {15}, {16}},
        {VehicleKind::DiveBomber, "MPlaneDiveBomber", 18, 8, {15}, {17}},
        {VehicleKind::Fighter, "MPlaneFighter", 19, 10, {15}, {16}},
        {VehicleKind::Kamikaze, "MPlaneKamikaze", 23, 12, {15}, {19}},
        {VehicleKind::ReconPlane, "MReconPlane", 20, 11, {15}, {21, 22}},
        {VehicleKind::SmallReconPlane, "MSmallReconPlane", 21, 11, {15, 20}, {22}},
        {VehicleKind::LargeReconPlane, "MLargeReconPlane", 22, 11, {15, 20}, {21}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(c.kind, 0);
        EXPECT_STREQ(plane->GetClassName(), c.name);
        EXPECT_EQ(plane->TypeCode(), c.type);
        EXPECT_TRUE(plane->IsType(c.type)) << c.name;
        for (int32_t code : c.alsoTrue)
            EXPECT_TRUE(plane->IsType(code)) << c.name << " " << code;
        for (int32_t code : c.alsoFalse)
            EXPECT_FALSE(plane->IsType(code)) << c.name << " " << code;
        // "SubType" changes the field; a kind answers its constant all the same.
        plane->SetCategory(3);
        EXPECT_EQ(plane->CategoryAnswer(), c.category) << c.name;
    }
    MPlane plain;
    EXPECT_EQ(plain.TypeCode(), 15);
    EXPECT_EQ(plain.CategoryAnswer(), 10);
    plain.SetCategory(3);
    EXPECT_EQ(plain.CategoryAnswer(), 3);
}

TEST(PlaneKindsTest, SequenceNumbersWrapAfterEleven) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < 13; ++i)
        numbers.push_back(MPlane().SequenceNumber());
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(numbers[i], (numbers[i - 1] + 1) % 12);
    EXPECT_EQ(numbers[12], numbers[0]);
}

TEST(PlaneKindsTest, PlanesJoinThePlaneListAndTheirKindsList) {
    WorldOperator world;
    std::unique_ptr<MPlane> small = CreatePlaneOfKind(VehicleKind::SmallReconPlane, 0);
    std::unique_ptr<MPlane> fighter = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    for (MPlane* plane : {small.get(), fighter.get()})
        plane->Insert(nullptr, &world, cMatrix4::Identity());
    EXPECT_TRUE(InList(world, 15, small.get()));
    EXPECT_TRUE(InList(world, 21, small.get()));
    EXPECT_FALSE(InList(world, 20, small.get()));
    EXPECT_TRUE(InList(world, 19, fighter.get()));
    EXPECT_TRUE(InList(world, 5, fighter.get()));
    small->LeaveWorldList();
    EXPECT_FALSE(InList(world, 15, small.get()));
    EXPECT_FALSE(InList(world, 21, small.get()));
    fighter->LeaveWorldList();
}

TEST(PlaneControlTest, QuantisedAxes) {
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.0f, 0.0f}, Case{-1.0f, -1.0f}, Case{0.5f, 64.0f / 127.0f},
                          Case{-0.5f, -63.0f / 127.0f}, Case{3.0f, 1.0f}, Case{-7.0f, -1.0f}})
        EXPECT_FLOAT_EQ(QuantizePlaneControl(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(QuantizePlaneControl(std::nanf("")), 0.0f);
}

TEST_F(PlaneTest, ControlRecordsBecomeInputs) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    PlaneNetControlRecord record;
    record.pitch = 1.0f;
    record.power = 0.5f;
    record.gunFire = true;
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->pitchInput, 1.0f);
    EXPECT_FLOAT_EQ(plane->pwrInput, 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(plane->airBrakeInput, 0.0f);
    EXPECT_TRUE(plane->gunFire);
    // Without a new record nothing changes.
    plane->pitchInput = 0.25f;
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->pitchInput, 0.25f);
    // Locked on a deck the air brake is full.
    plane->SetStateLocal(2);
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->airBrakeInput, 1.0f);
    // The turbo button gives full power; without charge the turbo stays off, and letting go of
    // the button unlocks it.
    plane->SetStateLocal(7);
    record.turboButton = true;
    plane->turboCharge = 0.0f;
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FALSE(plane->turboActive);
    EXPECT_FLOAT_EQ(plane->pwrInput, 1.0f);
    plane->turboLocked = true;
    record.turboButton = false;
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FALSE(plane->turboLocked);
    // The latched controls are what the flight model reads.
    plane->LatchControls();
    EXPECT_FLOAT_EQ(plane->flight.pitchF, plane->pitchInput);
    EXPECT_FLOAT_EQ(plane->flight.pwrF, plane->pwrInput);
}

TEST_F(PlaneTest, KamikazePowerFollowsItsTurbo) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", Type = 'Kamikaze'", VehicleKind::Kamikaze));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    PlaneNetControlRecord record;
    record.power = 0.7f;
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->pwrInput, 0.0f);
    plane->turboCharge = 1.0f;
    record.turboButton = true;
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->pwrInput, 1.0f);
    // With pilot guns it uses the record's power like any plane.
    plane->hasPilotGuns = true;
    record.turboButton = false;
    plane->SetControlRecord(record);
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->pwrInput, QuantizePlaneControl(0.7f));
}

TEST_F(PlaneTest, StateChanges) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    // Created flying: gear up at once, wings out, engine running.
    EXPECT_FLOAT_EQ(plane->PartAnims()->gears.currentState, 0.0f);
    EXPECT_FLOAT_EQ(plane->PartAnims()->wings.currentState, 1.0f);
    EXPECT_TRUE(plane->Rotors().running);
    // Requesting the current state without force does nothing.
    EXPECT_EQ(plane->RequestState(7, false), 7);
    // Entering 2 zeroes the power, also when already locked.
    plane->SetStateRaw(2);
    plane->pwrInput = 1.0f;
    EXPECT_FALSE(plane->SetStateLocal(2));
    EXPECT_FLOAT_EQ(plane->pwrInput, 0.0f);
    // From the runway into the air: flown time 0, the gear goes up 5 s later.
    plane->SetStateRaw(4);
    EXPECT_FLOAT_EQ(plane->PartAnims()->gears.currentState, 1.0f);
    EXPECT_EQ(plane->RequestState(7, false), 0);
    EXPECT_EQ(plane->State(), 7);
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 0.0f);
    plane->Dynamics().SetForwardSpeed(100.0f);
    for (int i = 0; i < 80; ++i)
        plane->Step(0.05f);
    EXPECT_EQ(plane->PartAnims()->gears.targetState, 1);
    for (int i = 0; i < 40; ++i)
        plane->Step(0.05f);
    EXPECT_EQ(plane->PartAnims()->gears.targetState, 0);
    // From the water into the air: flown 3600 and the gear goes up at once.
    plane->SetStateRaw(6);
    EXPECT_TRUE(plane->SetStateLocal(7));
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 3600.0f);
    EXPECT_EQ(plane->PartAnims()->gears.targetState, 0);
    // The states that keep a plane from dying with its carrier.
    for (int32_t state = 0; state <= 7; ++state) {
        plane->SetStateRaw(state);
        EXPECT_EQ(plane->AcceptsParentKill(nullptr), state < 2) << state;
    }
}

TEST_F(PlaneTest, ClientStateRequests) {
    GGame game("");
    game.world.session.SetMode(MMultiPlayer::kModeClient);
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    // Locked, a client's request for the runway does nothing.
    plane->SetStateRaw(2);
    EXPECT_EQ(plane->RequestState(4, false), 2);
    EXPECT_EQ(plane->State(), 2);
    // Among the flight states a client changes at once; other requests are dropped.
    plane->SetStateRaw(4);
    EXPECT_EQ(plane->RequestState(7, false), 0);
    EXPECT_EQ(plane->State(), 7);
    plane->RequestState(1, false);
    EXPECT_EQ(plane->State(), 7);
    plane->RequestState(3, false);
    EXPECT_EQ(plane->State(), 3);
    // The air base's runway request: the path state, or the plain runway.
    plane->SetStateRaw(7);
    plane->RequestRunwayState(true);
    EXPECT_EQ(plane->State(), 5);
    plane->RequestRunwayState(false);
    EXPECT_EQ(plane->State(), 4);
}

TEST_F(PlaneTest, HangarStatesPutThePlaneToSleepAndHideIt) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    cRefPtr<c3dNode> root;
    root.Attach(new c3dNode(cString("root")));
    plane->modelRoot = root.Get();
    plane->active = true;
    MNetEntity* net = plane->GetNetEntity();
    ASSERT_EQ(plane->GetChildAt(0), nullptr);
    net->visibility = 0.25f;
    net->localVisibility = 0.5f;
    plane->SetStateRaw(1);
    EXPECT_FALSE(plane->active);
    EXPECT_FLOAT_EQ(root->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(net->visibility, 0.25f) << "hidden by its model, not by its network part";
    // Out of the hangar onto the runway it wakes and shows again, fully.
    EXPECT_TRUE(plane->SetStateLocal(4));
    EXPECT_TRUE(plane->active);
    EXPECT_FLOAT_EQ(root->GetDissolve(), 1.0f);
    EXPECT_FLOAT_EQ(net->visibility, 1.0f);
    EXPECT_FLOAT_EQ(net->localVisibility, 1.0f);
    plane->SetStateRaw(0);
    EXPECT_FALSE(plane->active);
    plane->SetStateRaw(2);
    EXPECT_TRUE(plane->active);
    plane->modelRoot = nullptr;
}

TEST_F(PlaneTest, StartAirborneByStateHeightAndFloats) {
    struct Case {
        const char* keys;
        int32_t state;
        float height;
        int32_t wantState;
        float wantY;
        float wantSpeed;
    };
    const std::string wheeled = std::string(kFighterKeys) + ", MinWaterSpd = 20, Height = 3";
    const std::string floats = std::string(kFighterKeys) + ", Height = 3";
    const Case cases[] = {
        // A lifting plane waits where it is, without speed.
        {wheeled.c_str(), 3, 50.0f, 3, 50.0f, 0.0f},
        // A wheeled plane placed low still flies.
        {wheeled.c_str(), 2, 1.0f, 7, 1.0f, 120.0f},
        // A floatplane placed below its height floats at its swim height on the sea.
        {floats.c_str(), 2, 1.0f, 6, 0.6f, 0.0f},
        {floats.c_str(), 2, 2.6f, 7, 2.6f, 120.0f},
    };
    for (const Case& c : cases) {
        cRefPtr<MPlaneClass> cls;
        cls.Attach(MakeClass(c.keys));
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), c.height, 0.0f);
        plane->SetStateRaw(c.state);
        plane->flight.planelanded = true;
        plane->StartAirborne();
        EXPECT_EQ(plane->State(), c.wantState) << c.height;
        EXPECT_NEAR(plane->GetWorldMatrix().Translation().y, c.wantY, 1e-4f) << c.height;
        EXPECT_NEAR(plane->Dynamics().speed, c.wantSpeed, 1e-3f) << c.height;
        if (c.wantState == 7) {
            // Airborne from the start: the gear is up at once.
            EXPECT_FLOAT_EQ(plane->flight.planeflown, 3600.0f);
            EXPECT_FLOAT_EQ(plane->PartAnims()->gears.currentState, 0.0f);
        }
        if (c.wantState != 3) {
            EXPECT_FALSE(plane->flight.planelanded);
        }
    }
}

// The base's lock and inside requests: in single play the plane changes (locked: power off), on a
// client it waits for the host's message.
TEST_F(PlaneTest, TheBasesLockAndInsideRequestsChangeTheStateOnlyWhereTheyAreDecided) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 0.0f);
    plane->SetStateRaw(PlaneState::kRunway);
    plane->pwrInput = 1.0f;
    plane->RequestLock();
    EXPECT_EQ(plane->State(), PlaneState::kLocked);
    EXPECT_FLOAT_EQ(plane->pwrInput, 0.0f);
    plane->RequestInside();
    EXPECT_EQ(plane->State(), PlaneState::kInside);

    GGame game("");
    game.world.session.SetMode(MMultiPlayer::kModeClient);
    plane->SetStateRaw(PlaneState::kRunway);
    plane->RequestLock();
    EXPECT_EQ(plane->State(), PlaneState::kRunway);
    plane->RequestInside();
    EXPECT_EQ(plane->State(), PlaneState::kRunway);
}
