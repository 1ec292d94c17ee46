// A squadron's planes, travel speed, wandering and a bomb's fall time through real Lua.
#include "bindings/BindingGame.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "support/QuietEffectDef.h"
#include "units/bases/AirBase.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneWanderer.h"
#include "script/proptree/PropTree.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class SquadronBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
        for (int32_t i = 0; i < 2; ++i) {
            const std::string name = "Plane" + std::to_string(i);
            planes[i] = script.Adopt(new MPlane(), name.c_str(), EntityType::kPlane, {0, 100, 0});
            squadron->SetPlane(i, planes[i]);
        }
    }
    cBindingGame script;
    MPlaneSquadron* squadron = nullptr;
    MPlane* planes[2] = {};
};

} // namespace

TEST_F(SquadronBindingsTest, ThePlanesAreListedByTheirKeysAndIndexedFromZero) {
    EXPECT_EQ(script.Text("#GetSquadronPlanes(Wing)"), "2");
    EXPECT_EQ(script.Text("thisTable[GetSquadronPlanes(Wing)[2]] == Plane1"), "true");
    EXPECT_EQ(script.Text("GetSquadronPlanes(Wing)[1]"), std::to_string(planes[0]->Id()));
    EXPECT_EQ(script.Text("GetSquadronPlane(Wing, 1) == Plane1"), "true");
    EXPECT_EQ(script.Text("select('#', GetSquadronPlane(Wing, 2))"), "0");
    EXPECT_EQ(script.Text("select('#', GetSquadronPlane(Wing, -1))"), "0");
    EXPECT_EQ(script.Text("GetPlaneSquadron(Plane0) == Wing"), "true");
}

TEST_F(SquadronBindingsTest, TravelSpeedIsKeptOnlyByAThirdArgumentAndRestoredToTheClasss) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(new MPlaneClass(VehicleKind::Fighter));
    cls->travelSpeed = 70.0f;
    squadron->SetPlaneClass(cls.Get());
    ASSERT_TRUE(script.Run("SquadronSetTravelSpeed(Wing, 90, true)")) << script.lastError;
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 90.0f);
    squadron->ResetSpeedRequest();
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 90.0f);
    // Unheld: the first change of command takes the fresh speed up, one after its half second
    // goes back to the class's.
    ASSERT_TRUE(script.Run("SquadronSetTravelSpeed(Wing, 80)"));
    EXPECT_FLOAT_EQ(squadron->travelSpeedTimer, 0.5f);
    EXPECT_TRUE(squadron->newTravelSpeed);
    squadron->ResetSpeedRequest();
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 80.0f);
    EXPECT_FALSE(squadron->newTravelSpeed);
    squadron->Update(0.3f);
    squadron->ResetSpeedRequest();
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 80.0f);
    squadron->Update(0.3f);
    squadron->ResetSpeedRequest();
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 70.0f);
    ASSERT_TRUE(script.Run("SquadronSetTravelSpeed(Wing, 85, true) SquadronRestoreTravelSpeed(Wing)"));
    EXPECT_FLOAT_EQ(squadron->travelSpeed, 70.0f);
    EXPECT_FALSE(squadron->travelSpeedHold);
    squadron->SetPlaneClass(nullptr);
}

TEST_F(SquadronBindingsTest, ABombFallsFromTheHeightWithTheReleasePushAndTheWanderingIsSetPerPlane) {
    // 100 m up flying level: v = -3, (sqrt(1962 + 9) - 3) / 9.81.
    const float expected = (std::sqrt(2.0f * 9.81f * 100.0f + 9.0f) - 3.0f) / 9.81f;
    EXPECT_NEAR(std::stof(script.Text("PlaneBombFallingTime(Plane0)")), expected, 1e-4f);
    EXPECT_NEAR(expected, 4.22f, 0.01f);
    ASSERT_TRUE(script.Run("SquadronSetWandererEnabled(Wing, false) SquadronSetWandererMul(Plane1, 0.5)"));
    EXPECT_FALSE(planes[0]->Wanderer().enabled);
    EXPECT_FALSE(planes[1]->Wanderer().enabled);
    EXPECT_FLOAT_EQ(planes[0]->Wanderer().multiplier, 1.0f);
    EXPECT_FLOAT_EQ(planes[1]->Wanderer().multiplier, 0.5f);
}

TEST_F(SquadronBindingsTest, LandAndKillTakesThePlanesOutAsLandedLastFirst) {
    ASSERT_TRUE(script.Run("SquadronLandAndKill(Wing)")) << script.lastError;
    EXPECT_EQ(squadron->Count(), 0);
    EXPECT_EQ(planes[0]->killReason, KillReason::kLanded);
    EXPECT_EQ(planes[1]->killReason, KillReason::kLanded);
    EXPECT_TRUE(squadron->removalPending);
}

TEST_F(SquadronBindingsTest, FlyTimeLandingAndTheSquadronsSwitches) {
    squadron->Activate();
    MSquadronGameUnit* unit = squadron->GameUnit();
    ASSERT_NE(unit, nullptr);
    planes[0]->flight.planeflown = 12.5f;
    planes[1]->flight.planeflown = 30.0f;
    EXPECT_EQ(script.Text("GetSquadFlyTime(Wing)"), "30");
    EXPECT_EQ(script.Text("GetSquadFlyTime(Plane0)"), "0");
    EXPECT_EQ(script.Text("GetSquadronLanded(Wing)"), "false");
    EXPECT_EQ(script.Text("GetSquadronLandedBase(Wing)"), "nil");
    SGameEntity* field = script.Add("Field");
    squadron->landingFlag = true;
    unit->landedBaseId = field->Id();
    EXPECT_EQ(script.Text("GetSquadronLanded(Wing)"), "true");
    EXPECT_EQ(script.Text("GetSquadronLandedBase(Wing) == Field"), "true");

    ASSERT_TRUE(script.Run("SquadronSetAIRetreatEnabled(Wing, false) SquadronForceGunnerMode(Wing, true)"
                           " SquadronDisablePlayerTakeoff(Wing) SquadronSetDropAllBombPercent(Wing, 0.4)"
                           " ForceEquippedOrdnanceType(Wing, 10) SquadronSetSpeed(Wing, 80)"));
    EXPECT_TRUE(unit->aiRetreatDisabled);
    EXPECT_TRUE(unit->forcedGunnerMode);
    EXPECT_FALSE(unit->playerTakeoffAllowed);
    EXPECT_FLOAT_EQ(squadron->DropAllEquipmentPercent(), 0.4f);
    for (MPlane* plane : planes) {
        EXPECT_EQ(plane->primaryWeaponKind, 10);
        EXPECT_FLOAT_EQ(plane->Dynamics().localVelocity.z, 80.0f);
        EXPECT_NEAR(plane->Dynamics().V.Length(), 80.0f, 1e-3f);
    }
    ASSERT_TRUE(script.Run("SquadronSetAIRetreatEnabled(Wing, true) SquadronEnablePlayerTakeoff(Wing)"
                           " SquadronSetSpeed(Plane0, 20) ForceEquippedOrdnanceType(Plane1, 9)"));
    EXPECT_FALSE(unit->aiRetreatDisabled);
    EXPECT_TRUE(unit->playerTakeoffAllowed);
    EXPECT_FLOAT_EQ(planes[0]->Dynamics().localVelocity.z, 80.0f);
    EXPECT_EQ(planes[1]->primaryWeaponKind, 10);
}

// The leader's landing in a base names the base as the squadron's landing place.
TEST_F(SquadronBindingsTest, TheLeadersLandingNamesTheBase) {
    squadron->Activate();
    SGameEntity* home = script.Add("Home");
    MAirBase base(home);
    squadron->OnPlaneEnteredBase(&base, planes[1]);
    EXPECT_EQ(script.Text("GetSquadronLandedBase(Wing)"), "nil");
    squadron->OnPlaneEnteredBase(&base, planes[0]);
    EXPECT_EQ(script.Text("GetSquadronLandedBase(Wing) == Home"), "true");
}

// Surely landed: down after a flight and in the hangar (1) or held on the deck (2). Aborted: on the
// deck or the runway (4) without having landed, else the land command's answer (none here).
TEST_F(SquadronBindingsTest, ALandingIsSureInTheHangarOrOnDeckAndAbortedOnTheGroundUnlanded) {
    const struct {
        int32_t state;
        bool landed;
        const char* surely;
        const char* aborted;
    } kCases[] = {
        {PlaneState::kInside, true, "true", "false"},   {PlaneState::kLocked, true, "true", "false"},
        {PlaneState::kRunway, true, "false", "false"},  {PlaneState::kFlying, true, "false", "false"},
        {PlaneState::kLocked, false, "false", "true"},  {PlaneState::kRunway, false, "false", "true"},
        {PlaneState::kInside, false, "false", "false"}, {PlaneState::kFlying, false, "false", "false"},
    };
    for (const auto& c : kCases) {
        planes[0]->SetStateRaw(c.state);
        planes[0]->flight.planelanded = c.landed;
        EXPECT_EQ(script.Text("GetPlaneSurelyLanded(Plane0)"), c.surely) << c.state << " " << c.landed;
        EXPECT_EQ(script.Text("GetPlaneLandingAborted(Plane0)"), c.aborted) << c.state << " " << c.landed;
    }
}

// Each plane's tip effects take one step of a second (true) or of nothing (false): the vapour a
// plane is made to show starts at 0, grows at one unit a second to its half strength, holds at a
// step of nothing and, no longer wanted, fades and goes.
TEST_F(SquadronBindingsTest, TheTipEffectsStepBySecondOrNotAtAll) {
    constexpr int32_t kVapour = 41;
    cRefPtr<cEffectDef> vapour;
    vapour.Attach(GetEffectById(kVapour, true));
    AddQuietElement(vapour.Get());
    cRefPtr<MPlaneClass> cls;
    cls.Attach(new MPlaneClass(VehicleKind::Fighter));
    cls->wingTipEfx = kVapour;
    for (MPlane* plane : planes) {
        plane->AttachClass(cls.Get());
        plane->wingTipPoints = {cVector3{-6.0f, 0.0f, 0.0f}};
        plane->externallyDriven = true;
        plane->wingTipEffectForced = true;
    }
    auto level = [&](int32_t i) {
        const cEffect* effect = planes[i]->wingTipEffects.empty() ? nullptr : planes[i]->wingTipEffects[0];
        return effect ? effect->Level() : -1.0f;
    };
    ASSERT_TRUE(script.Run("SetTipEffect(Wing, true)")) << script.lastError;
    EXPECT_FLOAT_EQ(level(0), 0.0f);
    EXPECT_FLOAT_EQ(level(1), 0.0f);
    ASSERT_TRUE(script.Run("SetTipEffect(Wing, true)"));
    EXPECT_FLOAT_EQ(level(0), 0.5f);
    EXPECT_FLOAT_EQ(level(1), 0.5f);
    planes[1]->wingTipEffectForced = false;
    ASSERT_TRUE(script.Run("SetTipEffect(Wing, false)"));
    EXPECT_FLOAT_EQ(level(1), 0.5f);
    ASSERT_TRUE(script.Run("SetTipEffect(Wing, true) SetTipEffect(Plane0, true)"));
    EXPECT_FLOAT_EQ(level(0), 0.5f);
    EXPECT_FLOAT_EQ(level(1), -1.0f);
    for (MPlane* plane : planes)
        plane->StopWingEffects();
}

// A script's stick and trigger reach the pilot: a squadron's trigger is its leader's, false holds
// the guns (-1) rather than handing them back to the pilot (0); a value that is no number releases
// the stick.
TEST_F(SquadronBindingsTest, ScriptedControlsReachThePilotAndASquadronsTriggerIsItsLeaders) {
    CPropTree properties;
    for (MPlane* plane : planes)
        plane->ReadCreationProperties(&properties);
    ASSERT_NE(planes[0]->PilotBot(), nullptr);
    ASSERT_EQ(squadron->Leader(), planes[0]);
    const MPilotBot::ScriptControls& lead = planes[0]->PilotBot()->scriptControls;
    const MPilotBot::ScriptControls& wingman = planes[1]->PilotBot()->scriptControls;
    ASSERT_TRUE(script.Run("PlaneSetGunfire(Wing, false)")) << script.lastError;
    EXPECT_EQ(lead.gunfire, -1);
    EXPECT_EQ(wingman.gunfire, 0);
    ASSERT_TRUE(
        script.Run("PlaneSetGunfire(Plane1, true) PlaneSetYawCtrl(Plane1, 0.25) PlaneSetTargetRoll(Plane1, -0.5)"));
    EXPECT_EQ(wingman.gunfire, 1);
    EXPECT_FLOAT_EQ(wingman.yaw, 0.25f);
    EXPECT_FLOAT_EQ(wingman.targetRoll, -0.5f);
    ASSERT_TRUE(script.Run("PlaneSetYawCtrl(Plane1, 0/0)"));
    EXPECT_FLOAT_EQ(wingman.yaw, 0.0f);
}
