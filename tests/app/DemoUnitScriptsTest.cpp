// Script text on the demo mission's units: a ship's ordered speed, a submarine's depth level and a
// squadron's travel altitude hold for a minute of game time in the running application. The
// fighters leave their loop (whose points give its height) for a point at sea level 6 km off,
// which they fly to at their travel altitude.
#include "app/Game.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "support/DemoGameFixture.h"
#include "support/ScriptText.h"
#include "units/PlayerUnit.h"
#include "units/RepairZone.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipHull.h"
#include "units/naval/Submarine.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class DemoUnitScriptsTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
    static std::string Text(const char* expression) { return ScriptExpressionText(g_Game->Context(), expression); }
};

} // namespace

TEST_F(DemoUnitScriptsTest, SpeedDepthAndTravelAltitudeGivenByScriptHoldForAMinute) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    ASSERT_NO_FATAL_FAILURE(SailEscortOnItsLoop());
    // The fighters are sent to a point at sea level inside the playfield (6 km each way from the
    // centre): beyond it they would leave the map through their side's zone.
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "SetShipSpeed(FindEntity('escort'), 4)\n"
                                                 "SetSubmarineDepthLevel(FindEntity('shadow'), 2)\n"
                                                 "local fighters = FindEntity('fighters')\n"
                                                 "local p = GetPosition(fighters)\n"
                                                 "PilotMoveTo(fighters, DoVector3(p.x + 3000, 0, p.z))\n"
                                                 "SquadronSetTravelAlt(fighters, 600)\n"));
    // The live demo's fire now and then hits the escort, and a hit may jam its engine (a failure
    // rolled by chance), which stops the ship for a while whatever its order: the escort's
    // damage control is told to clear its failures at once, so that only the order moves it.
    MShip* escort = MShip::FromEntity(FindEntity("escort"));
    ASSERT_NE(escort, nullptr);
    for (int32_t frame = 0; frame < 60 * 20; ++frame) {
        Frame();
        if (escort->engineJam) escort->damageControl.ClearAll();
    }

    auto* shadow = dynamic_cast<MSubmarine*>(MShip::FromEntity(FindEntity("shadow")));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(Text("GetSubmarineDepthLevel(FindEntity('shadow'))"), "2");
    // Below periscope depth: the level's height lies under the periscope level's.
    EXPECT_LT(shadow->GetWorldPosition().y, shadow->depthHeights[1] - 1.0f);

    MPlaneSquadron* fighters = MPlaneSquadron::FromEntity(FindEntity("fighters"));
    ASSERT_NE(fighters, nullptr);
    ASSERT_NE(fighters->PlaneAt(0), nullptr);
    EXPECT_NEAR(fighters->PlaneAt(0)->GetWorldPosition().y, 600.0f, 20.0f);

    const float speed = std::stof(Text("GetShipSpeed(FindEntity('escort'))"));
    EXPECT_NEAR(speed, 4.0f, 0.2f);
}

// A script's stick and trigger on the fighters' leader: full yaw for 5 (used as 1) and the guns
// firing, until 0 hands the stick back to the pilot and false holds the guns. The player takes the
// submarine through the script's selection; the enemy destroyer is not the player's to take.
// Switching the escort's land avoidance off puts its hull back into its collision classes.
TEST_F(DemoUnitScriptsTest, ScriptedControlsSelectionAndTheHullsCollisionClasses) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    MPlaneSquadron* fighters = MPlaneSquadron::FromEntity(FindEntity("fighters"));
    ASSERT_NE(fighters, nullptr);
    MPlane* leader = fighters->PlaneAt(0);
    ASSERT_NE(leader, nullptr);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "local leader = GetSquadronPlane(FindEntity('fighters'), 0)\n"
                                                 "PlaneSetYawCtrl(leader, 5)\n"
                                                 "PlaneSetGunfire(FindEntity('fighters'), true)\n"));
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_FLOAT_EQ(leader->yawInput, 1.0f);
    EXPECT_TRUE(leader->gunFire);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "local leader = GetSquadronPlane(FindEntity('fighters'), 0)\n"
                                                 "PlaneSetYawCtrl(leader, 0)\n"
                                                 "PlaneSetGunfire(leader, false)\n"));
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_LT(std::fabs(leader->yawInput), 0.99f);
    EXPECT_FALSE(leader->gunFire);

    EXPECT_EQ(Text("IsUnitSelectable(FindEntity('raider'))"), "false");
    EXPECT_EQ(Text("IsUnitSelectable(FindEntity('shadow'))"), "true");
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "SetSelectedUnit(FindEntity('shadow'))"));
    EXPECT_EQ(Text("GetSelectedUnit() == FindEntity('shadow')"), "true");
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "SetSelectedUnit(FindEntity('raider'))"));
    EXPECT_EQ(Text("GetSelectedUnit() == FindEntity('shadow')"), "true");

    MShip* escort = MShip::FromEntity(FindEntity("escort"));
    ASSERT_TRUE(escort && escort->hull && escort->hull->GetBody());
    int32_t hullShapes = 0;
    for (Dyn::Shape* shape = escort->hull->GetBody()->GetShape(); shape; shape = shape->Next())
        if (shape->GetGroupBits() == MShipHull::kHullShapeKind) {
            shape->AssignMask(0);
            ++hullShapes;
        }
    ASSERT_GT(hullShapes, 0);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "NavigatorSetAvoidLandCollision(FindEntity('escort'), false)"));
    for (Dyn::Shape* shape = escort->hull->GetBody()->GetShape(); shape; shape = shape->Next())
        if (shape->GetGroupBits() == MShipHull::kHullShapeKind) {
            EXPECT_EQ(shape->GetMaskBits(), HullCollisionFlags(*escort));
        }
}

// Weapons through script text on the demo's ships and fighters: the escort's stern depth charges
// fire at once when told to (and "depthcharge" is then among its fired ammunition of the last
// seconds, in any letter case); six torpedoes given
// to the submarine fill its tubes and a reserve, and a count below zero empties both; the player's squadron is re-armed
// with an equipment of its class (the fighter has the one, number 1), not with number 0, which names none.
TEST_F(DemoUnitScriptsTest, ScriptedDepthChargesTorpedoStockAndReArming) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    EXPECT_EQ(Text("HasFired(FindEntity('escort'), 'DepthCharge', 5)"), "false");
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "ForceFireDepthCharge(FindEntity('escort'))"));
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_EQ(Text("HasFired(FindEntity('escort'), 'depthcharge', 5)"), "true");
    // The submarine has no depth charges: the same call leaves it without any fire.
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "ForceFireDepthCharge(FindEntity('shadow'))"));
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_EQ(Text("HasFired(FindEntity('shadow'), 'DEPTHCHARGE', 5)"), "false");

    MShip* shadow = MShip::FromEntity(FindEntity("shadow"));
    ASSERT_NE(shadow, nullptr);
    // Six: the empty tubes load from them, the rest stays in reserve.
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "ShipSetTorpedoStock(FindEntity('shadow'), 6)"));
    EXPECT_GT(shadow->LoadedTorpedoCount(), 0);
    EXPECT_EQ(shadow->LoadedTorpedoCount() + shadow->torpedoStock, 6);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "ShipSetTorpedoStock(FindEntity('shadow'), -2)"));
    EXPECT_EQ(shadow->LoadedTorpedoCount(), 0);
    EXPECT_EQ(shadow->torpedoStock, 0);

    // The carrier's lee is its side's repair zone (the scene's "carrier_dock": 300 m of keel, 200 m
    // either side): 190 m abeam is in it, 250 m is not, and the other side never finds it.
    MShip* carrier = MShip::FromEntity(FindEntity("carrier"));
    ASSERT_NE(carrier, nullptr);
    const RepairZoneArea* dock = carrier->repairZoneHost.Area();
    ASSERT_NE(dock, nullptr);
    EXPECT_FLOAT_EQ(dock->radius, 200.0f);
    EXPECT_FLOAT_EQ(dock->halfLength, 150.0f);
    const cVector3 keel = carrier->GetWorldPosition();
    EXPECT_EQ(FindRepairZone(shadow, shadow->party, keel + cVector3{190.0f, 0.0f, 0.0f}), dock);
    EXPECT_EQ(FindRepairZone(shadow, shadow->party, keel + cVector3{250.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(FindRepairZone(shadow, 1, keel), nullptr);

    MPlaneSquadron* fighters = MPlaneSquadron::FromEntity(FindEntity("fighters"));
    ASSERT_TRUE(fighters && fighters->PlaneAt(0) && fighters->PlaneAt(1));
    for (int32_t i : {0, 1})
        fighters->PlaneAt(i)->equipmentChanged = false;
    // Nobody flies the fighters yet: nothing changes.
    SetPlayerUnit(nullptr);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "PlaneChangeAmmoType(1)"));
    EXPECT_FALSE(fighters->PlaneAt(0)->equipmentChanged);
    SetPlayerUnit(fighters);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "PlaneChangeAmmoType(0)"));
    EXPECT_FALSE(fighters->PlaneAt(0)->equipmentChanged);
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "PlaneChangeAmmoType(1)"));
    for (int32_t i : {0, 1}) {
        EXPECT_TRUE(fighters->PlaneAt(i)->equipmentChanged);
        EXPECT_EQ(fighters->PlaneAt(i)->originalEquipmentIndex, 1);
    }
    SetPlayerUnit(nullptr);
}
