#include "units/Formation.h"

#include "core/link/LinkRegistry.h"
#include "net/messages/CreateMsgs.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"

#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class FormationTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetShipGlobals()->formationShipDist = 100.0f;
        GetShipGlobals()->formation.followerMaxDist = 2000.0f;
    }
    MShip* Ship(const cVector3& at) {
        ships.push_back(std::make_unique<MShip>());
        ships.back()->SetLocalPosition(at);
        return ships.back().get();
    }
    std::vector<std::unique_ptr<MShip>> ships;
};

TEST_F(FormationTest, StationsComeFromWhereMembersJoinWithinTheirReach) {
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* far = Ship({5000, 0, 0});
    MShip* astern = Ship({30, 0, -200});
    ASSERT_TRUE(formation->AddUnit(far));
    ASSERT_TRUE(formation->AddUnit(astern));
    const MFormation::sSlot& farSlot = formation->Slot(1);
    EXPECT_NEAR(std::sqrt(farSlot.relativePosition.LengthSquared()), 2000.0f, 0.01f);
    // Formation coordinates along the leader's track: positive x lies left of the course.
    EXPECT_NEAR(farSlot.x[0], -2000.0f, 0.01f);
    EXPECT_EQ(formation->Slot(2).z[0], -200.0f);
    // Shape tables by slot index, without the factor 1.5.
    EXPECT_EQ(formation->Slot(2).x[1], -100.0f);
    EXPECT_EQ(formation->Slot(2).z[2], -100.0f);

    // The navigator's target: the station off the leader's straight course.
    formation->shape = 1;
    FormationSlotPose pose;
    formation->GetSlotPose(astern, pose, 1.0f, 1.0f);
    EXPECT_EQ(pose.lateral, -100.0f);
    EXPECT_EQ(pose.dirZ, 1.0f);
    // Positive lateral offsets lie to the course's left: (-dir.z, dir.x).
    EXPECT_NEAR(pose.x, 100.0f, 0.01f);
    EXPECT_NEAR(pose.z, 0.0f, 0.01f);
    formation->GetSlotPose(lead, pose, 1.0f, 1.0f);
    EXPECT_EQ(pose.lateral, 0.0f);

    formation->SetSlotDist(far, 120.0f);
    formation->SetSlotDist(astern, 300.0f);
    formation->SetSlotDist(lead, 500.0f);
    EXPECT_EQ(formation->GetMinSlotDist(), 120.0f);
}

TEST_F(FormationTest, TheLeaderFurthestAsternTakesOverAndTheLastMemberEndsTheFormation) {
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* ahead = Ship({0, 0, 300});
    MShip* behind = Ship({0, 0, -300});
    formation->AddUnit(ahead);
    formation->AddUnit(behind);
    formation->shape = 2;
    formation->RemoveUnit(lead);
    EXPECT_EQ(formation->Leader(), behind);
    EXPECT_EQ(formation->shape, 0);
    EXPECT_EQ(GetFormationLeader(ahead), behind);
    formation->RemoveUnit(ahead);
    formation->RemoveUnit(behind);
    EXPECT_EQ(behind->formation, nullptr);
    EXPECT_EQ(GetFormationLeader(behind), nullptr);
}

TEST_F(FormationTest, ATwentyFifthMemberIsRefused) {
    MFormation* formation = MFormation::Create(Ship({}));
    for (int32_t i = 1; i < MFormation::kMaxSlots; ++i)
        EXPECT_TRUE(formation->AddUnit(Ship({static_cast<float>(10 * i), 0, 0})));
    MShip* extra = Ship({});
    EXPECT_FALSE(formation->AddUnit(extra));
    EXPECT_EQ(extra->formation, nullptr);
    EXPECT_EQ(formation->Count(), MFormation::kMaxSlots);
}

TEST_F(FormationTest, ASaveWithoutResolvableMembersMakesNoFormation) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Saved = { shape = 9, unitList = { [0] = { unitID = 5 }, [1] = { unitID = 'x' } } }"));
    cScriptTableReader reader(script.Context().Globals().Field("Saved"));
    EXPECT_EQ(MFormation::CreateFromSave(reader), nullptr);
}

TEST_F(FormationTest, MembersOfOneClassSwapStationsTheyStandOnAndOthersNever) {
    cGameScript script;
    ASSERT_TRUE(script.Run("VehicleClass = {[1] = {Type = 'Destroyer'}, [2] = {Type = 'Destroyer'}}"));
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* a = Ship({100, 0, 0});
    MShip* b = Ship({-100, 0, 0});
    MShip* c = Ship({0, 0, -100});
    a->SetVehicleClass(GetVehicleClass(1, false));
    b->SetVehicleClass(GetVehicleClass(1, false));
    c->SetVehicleClass(GetVehicleClass(2, false));
    for (MShip* ship : {a, b, c})
        formation->AddUnit(ship);
    // a and b stand on each other's stations; c stands on a's.
    a->SetLocalPosition({-100, 0, 0});
    b->SetLocalPosition({100, 0, 0});
    formation->OptimiseSlots();
    EXPECT_EQ(formation->Unit(1), b);
    EXPECT_EQ(formation->Unit(2), a);
    EXPECT_EQ(formation->Slot(1).x[0], -100.0f);
    c->SetLocalPosition({-100, 0, 0});
    a->SetLocalPosition({0, 0, -100});
    formation->OptimiseSlots();
    EXPECT_EQ(formation->Unit(2), a);
    EXPECT_EQ(formation->Unit(3), c);

    // While the player steers one of the members, nobody changes station.
    a->SetLocalPosition({100, 0, 0});
    b->SetLocalPosition({-100, 0, 0});
    c->controlledUnit = true;
    formation->OptimiseSlots();
    EXPECT_EQ(formation->Unit(1), b);
    c->controlledUnit = false;
    formation->OptimiseSlots();
    EXPECT_EQ(formation->Unit(1), a);
}

TEST_F(FormationTest, AMemberRemovedFromTheSceneLeavesThroughItsLink) {
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* ahead = Ship({0, 0, 300});
    MShip* behind = Ship({0, 0, -300});
    formation->AddUnit(ahead);
    formation->AddUnit(behind);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(ahead, formation));
    // Being killed alone keeps the member.
    GetLinkRegistry()->NotifyFinished(ahead);
    EXPECT_EQ(formation->Count(), 3);
    GetLinkRegistry()->NotifyDeleted(ahead);
    EXPECT_EQ(formation->Count(), 2);
    EXPECT_EQ(ahead->formation, nullptr);
    EXPECT_FALSE(GetLinkRegistry()->IsLinked(ahead, formation));
    // The leader's removal hands the lead on.
    GetLinkRegistry()->NotifyDeleted(lead);
    EXPECT_EQ(formation->Leader(), behind);
    // The last member's removal ends the formation.
    GetLinkRegistry()->NotifyDeleted(behind);
    EXPECT_EQ(behind->formation, nullptr);
}

TEST_F(FormationTest, TheSlowestMemberSetsTheSpeedAndTheWidestTurnerTheClearance) {
    cGameScript script;
    ASSERT_TRUE(script.Run("VehicleClass = {[1] = {Type = 'Destroyer'}, [2] = {Type = 'Destroyer'},"
                           " [3] = {Type = 'TorpedoBoat'}}"));
    GetShipGlobals()->navigator.turnMultiplierMaxSpeed = {1.0f, 2.0f};
    auto* fast = dynamic_cast<MShipClass*>(GetVehicleClass(1, false));
    auto* slow = dynamic_cast<MShipClass*>(GetVehicleClass(2, false));
    auto* boat = dynamic_cast<MShipClass*>(GetVehicleClass(3, false));
    ASSERT_TRUE(fast && slow && boat);
    fast->maxSpeed = 16.0f;
    fast->turnDistance = 40.0f;
    slow->maxSpeed = 9.0f;
    slow->turnDistance = 30.0f;
    boat->maxSpeed = 20.0f;
    boat->turnDistance = 90.0f;
    MShip* lead = Ship({0, 0, 0});
    lead->SetVehicleClass(fast);
    MFormation* formation = MFormation::Create(lead);
    EXPECT_EQ(formation->GetMaxSpeed(), 16.0f);
    // The leader's own turn does not count.
    EXPECT_EQ(formation->GetMaxClearance(), 100.0f);
    MShip* a = Ship({100, 0, 0});
    a->SetVehicleClass(slow);
    formation->AddUnit(a);
    EXPECT_EQ(formation->GetMaxSpeed(), 9.0f);
    MShip* b = Ship({-100, 0, 0});
    b->SetVehicleClass(fast);
    formation->AddUnit(b);
    // Destroyers turn in their distance times the top-speed multiplier, torpedo boats in theirs.
    EXPECT_EQ(formation->GetMaxClearance(), 100.0f);
    fast->turnDistance = 60.0f;
    EXPECT_EQ(formation->GetMaxClearance(), 120.0f);
    MShip* c = Ship({0, 0, -100});
    c->SetVehicleClass(boat);
    formation->AddUnit(c);
    EXPECT_EQ(formation->GetMaxClearance(), 120.0f);
    boat->turnDistance = 150.0f;
    EXPECT_EQ(formation->GetMaxClearance(), 150.0f);
    // The limit rises again when the slow member leaves, and it is saved.
    formation->RemoveUnit(a);
    EXPECT_EQ(formation->GetMaxSpeed(), 16.0f);
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        formation->Save(writer);
    }
    EXPECT_EQ(script.Text("Saved.maxSpeed"), "16");
    for (MShip* ship : {b, c, lead})
        formation->RemoveUnit(ship);
}

// A ship that carries recon data answering the medium it is in.
class cReconShip : public MShip, public MNetEntity {
public:
    explicit cReconShip(int32_t kind) : kind(kind) {}
    MNetEntity* GetNetEntity() override { return this; }
    int32_t GetReconKind() const override { return kind; }
    int32_t kind;
};

TEST_F(FormationTest, TheMemberValueIsTheDeepestMediumOfTheShips) {
    // Every ship carries recon data; these answer the medium the test gives them.
    cReconShip lead(1), surface(1), deep(4);
    MFormation* formation = MFormation::Create(&lead);
    EXPECT_EQ(formation->GetMaxMemberValue(), 1);
    formation->AddUnit(&surface);
    EXPECT_EQ(formation->GetMaxMemberValue(), 1);
    formation->AddUnit(&deep);
    EXPECT_EQ(formation->GetMaxMemberValue(), 4);
    formation->RemoveUnit(&deep);
    EXPECT_EQ(formation->GetMaxMemberValue(), 1);
    for (MShip* ship : {static_cast<MShip*>(&surface), static_cast<MShip*>(&lead)})
        formation->RemoveUnit(ship);
}

TEST_F(FormationTest, ExtentsReachAsFarAsTheStationsOfTheLayoutInUse) {
    MFormation* formation = MFormation::Create(Ship({0, 0, 0}));
    // Members to the right of the course (world +x for a leader heading +z) have negative x.
    for (float x : {-50.0f, 20.0f, 3.0f})
        formation->AddUnit(Ship({x, 0, 0}));
    EXPECT_EQ(formation->GetRightExtent(), 50.0f);
    EXPECT_EQ(formation->GetLeftExtent(), 20.0f);
    // Shape 1: d, -d and 2d.
    formation->shape = 1;
    EXPECT_EQ(formation->GetRightExtent(), 200.0f);
    EXPECT_EQ(formation->GetLeftExtent(), 100.0f);
    // Far stations are held to 400, near ones raised to 5.
    formation->AddUnit(Ship({-3000, 0, 0}));
    formation->shape = 0;
    EXPECT_EQ(formation->GetRightExtent(), 400.0f);
    formation->LayoutSlots(2);
    EXPECT_EQ(formation->GetRightExtent(), 5.0f);
    EXPECT_EQ(formation->GetLeftExtent(), 5.0f);
}

TEST_F(FormationTest, ASavedFormationLoadsWithItsMembersStationsAndLeader) {
    cGameScript script;
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* a = Ship({150, 0, -40});
    MShip* b = Ship({-80, 0, -300});
    formation->AddUnit(a);
    formation->AddUnit(b);
    formation->shape = 2;
    const MFormation::sSlot saved = formation->Slot(2);
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        formation->Save(writer);
    }
    EXPECT_EQ(script.Text("Saved.type"), "6");
    for (MShip* ship : {a, b, lead})
        formation->RemoveUnit(ship);

    cScriptTableReader reader(script.Context().Globals().Field("Saved"));
    MFormation* loaded = MFormation::CreateFromSave(reader);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Count(), 3);
    EXPECT_EQ(loaded->Leader(), lead);
    EXPECT_EQ(loaded->shape, 2);
    EXPECT_EQ(loaded->type, MFormation::kShipFormation);
    EXPECT_EQ(loaded->Unit(2), b);
    EXPECT_EQ(b->formation, loaded);
    const MFormation::sSlot& slot = loaded->Slot(2);
    EXPECT_EQ(slot.relativePosition.x, saved.relativePosition.x);
    EXPECT_EQ(slot.relativePosition.z, saved.relativePosition.z);
    for (int32_t k = 0; k < MFormation::kLayouts; ++k) {
        EXPECT_EQ(slot.x[k], saved.x[k]) << k;
        EXPECT_EQ(slot.z[k], saved.z[k]) << k;
    }
    // The loaded formation holds its members through links again.
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(a, loaded));
    GetLinkRegistry()->NotifyDeleted(a);
    EXPECT_EQ(loaded->Count(), 2);
}

TEST_F(FormationTest, ASquadronFormationKeepsItsLeaderAndStations) {
    MPlaneSquadron lead;
    MPlaneSquadron wing;
    MFormation* formation = MFormation::Create(&lead);
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->type, MFormation::kSquadronFormation);
    formation->AddUnit(&wing);
    EXPECT_EQ(formation->ChooseLeader(&lead), nullptr);
    formation->RemoveUnit(&wing);
    formation->RemoveUnit(&lead);
}

// A unit announced to a peer carries its formation: the member's creation message names the
// leader and the member's four stations; the unit the peer builds joins the leader's formation in
// that station.
TEST_F(FormationTest, ACreationMessageCarriesTheFormationAndTheBuiltUnitTakesItsStation) {
    GetShipGlobals()->formation.formationMaxCount = 6.0f;
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* member = Ship({30, 0, -200});
    ASSERT_TRUE(formation->AddUnit(member));
    formation->shape = 2;

    MShipCreateMsg sent;
    MNetEntityFactory::FillFrom(sent, 0, member, false);
    EXPECT_TRUE(sent.inFormation);
    EXPECT_EQ(sent.formationKind, 6u);
    EXPECT_EQ(sent.formationByte, 2u);
    EXPECT_EQ(sent.leaderId, lead->Id());
    EXPECT_FALSE(sent.isLeader);
    // Layout 0 is where the member joined: 30 to the course's right, 200 astern.
    EXPECT_EQ(sent.formationPlace[0], -30.0f);
    EXPECT_EQ(sent.formationPlace[1], -200.0f);
    MShipCreateMsg fromLead;
    MNetEntityFactory::FillFrom(fromLead, 0, lead, false);
    EXPECT_TRUE(fromLead.isLeader);

    sent.formationPlace = {11, 12, 21, 22, 31, 32, 41, 42};
    MShip* built = Ship({0, 0, -500});
    MNetEntityFactory::ApplyFormation(sent, *built);
    ASSERT_EQ(built->formation, formation);
    ASSERT_EQ(formation->Count(), 3);
    const MFormation::sSlot& station = formation->Slot(2);
    EXPECT_EQ(station.unitId, built->Id());
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(station.x[k], 11.0f + 10.0f * static_cast<float>(k)) << k;
        EXPECT_EQ(station.z[k], 12.0f + 10.0f * static_cast<float>(k)) << k;
    }
    // The other members keep their stations.
    EXPECT_EQ(formation->Slot(1).x[0], -30.0f);
    EXPECT_EQ(formation->Slot(1).z[0], -200.0f);

    // A leader's message makes a formation of the carried kind; a member whose leader is unknown
    // and a message without a formation stay alone.
    MShip* newLead = Ship({1000, 0, 0});
    fromLead.formationByte = 1;
    MNetEntityFactory::ApplyFormation(fromLead, *newLead);
    ASSERT_NE(newLead->formation, nullptr);
    EXPECT_EQ(newLead->formation->Leader(), newLead);
    EXPECT_EQ(newLead->formation->type, MFormation::kShipFormation);
    MShip* orphan = Ship({2000, 0, 0});
    sent.leaderId = 4000;
    MNetEntityFactory::ApplyFormation(sent, *orphan);
    sent.leaderId = lead->Id();
    sent.inFormation = false;
    MNetEntityFactory::ApplyFormation(sent, *orphan);
    EXPECT_EQ(orphan->formation, nullptr);
}

} // namespace

// Layouts with d = 100: shape 1 puts the followers at lateral d, -d, 2d, shape 2 at longitudinal
// 1.5 d, -1.5 d, 3 d. On a course north (direction (0, 0, 1)) the position check puts the station
// at lateral x on (dir.z, -dir.x) x = (x, 0), the navigator's target on the other side, (-x, 0).
TEST_F(FormationTest, LayoutsAndTheSidesOfTheStations) {
    MShip* lead = Ship({0, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    MShip* followers[3] = {Ship({100, 0, 0}), Ship({-100, 0, 0}), Ship({200, 0, 0})};
    for (MShip* ship : followers)
        formation->AddUnit(ship);
    formation->LayoutSlots(2);
    const float alongs[3] = {150.0f, -150.0f, 300.0f};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(formation->Slot(i + 1).x[0], 0.0f) << i;
        EXPECT_EQ(formation->Slot(i + 1).z[0], alongs[i]) << i;
    }
    formation->LayoutSlots(1);
    const float sides[3] = {100.0f, -100.0f, 200.0f};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(formation->Slot(i + 1).x[0], sides[i]) << i;
        EXPECT_EQ(formation->Slot(i + 1).z[0], 0.0f) << i;
    }
    ASSERT_EQ(formation->shape, 0);
    EXPECT_TRUE(formation->IsInPosition(1.0f));
    followers[2]->SetLocalPosition({205, 0, 0});
    EXPECT_FALSE(formation->IsInPosition(1.0f));
    EXPECT_TRUE(formation->IsInPosition(6.0f));

    FormationSlotPose pose;
    formation->GetSlotPose(followers[0], pose, 1.0f, 1.0f);
    EXPECT_NEAR(pose.x, -100.0f, 1e-3f);
    EXPECT_NEAR(pose.z, 0.0f, 1e-3f);
    // The navigator's scales: lateral by the first, longitudinal by the second. Slot 1 stands at
    // (d, 0) in shape 1 and (0, d) in shape 2.
    formation->shape = 1;
    formation->GetSlotPose(followers[0], pose, 2.0f, 0.5f);
    EXPECT_EQ(pose.lateral, 200.0f);
    EXPECT_EQ(pose.longitudinal, 0.0f);
    formation->shape = 2;
    formation->GetSlotPose(followers[0], pose, 2.0f, 0.5f);
    EXPECT_EQ(pose.lateral, 0.0f);
    EXPECT_EQ(pose.longitudinal, 50.0f);
    formation->shape = 0;

    // A unit outside the formation: its own position and (cos a, sin a), a = pi/2 - heading, the
    // heading being -atan2(x, z) of its forward axis: -pi/2 for a ship facing +x, so a = pi.
    MShip* loner = Ship({7, 0, 9});
    cMatrix4 east;
    MatrixRotationY(east, 1.5707964f);
    east.SetTranslation({7, 0, 9});
    loner->SetLocalMatrix(east);
    formation->GetSlotPose(loner, pose, 1.0f, 1.0f);
    EXPECT_NEAR(pose.x, 7.0f, 1e-5f);
    EXPECT_NEAR(pose.z, 9.0f, 1e-5f);
    EXPECT_NEAR(pose.dirX, -1.0f, 1e-5f);
    EXPECT_NEAR(pose.dirZ, 0.0f, 1e-5f);
}
