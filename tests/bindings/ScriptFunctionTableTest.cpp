#include "bindings/ScriptFunctionTable.h"

#include "bindings/BindingGame.h"
#include "support/ScriptFolder.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <set>
#include <string>

namespace {

// Calls the function with no arguments, then with each of the first four positions holding a
// hostile value (the positions before it hold a live entity's table, so the call reaches that
// reading): nil, a number, a string, a boolean, a table without "Ptr", a function and the table
// of an entity that has been destroyed. Each call runs under pcall; the answer lists every call
// that raised anything but a binding's own argument failure.
constexpr const char* kProbe = R"lua(
local hostile = {n = 7, nil, 12.5, "x", true, {a = 1}, function() end, Destroyed}
function Probe(name)
  local f = _G[name]
  local bad = {}
  local function check(what, ...)
    local ok, err = pcall(f, ...)
    if not ok and not (type(err) == "string" and err:find("^[%w_]+ failed: argument %d+$")) then
      bad[#bad + 1] = what .. ": " .. tostring(err)
    end
  end
  check("()")
  for position = 1, 4 do
    for i = 1, hostile.n do
      local args = {}
      for q = 1, position - 1 do args[q] = Live end
      args[position] = hostile[i]
      check(position .. "/" .. i, unpack(args, 1, position))
    end
  end
  return table.concat(bad, "; ")
end
)lua";

class ScriptFunctionTableTest : public ::testing::Test {
protected:
    cBindingGame script;
};

} // namespace

TEST_F(ScriptFunctionTableTest, EveryRowIsAGlobalOfItsFunctionAndOnlyThePairsShareOne) {
    lua_State* lua = script.State();
    std::set<lua_CFunction> functions;
    int32_t rows = 0;
    for (const ScriptFunctionEntry* entry = ScriptFunctionTable; entry->function; ++entry, ++rows) {
        lua_getglobal(lua, entry->name);
        EXPECT_EQ(lua_tocfunction(lua, -1), entry->function) << entry->name;
        lua_pop(lua, 1);
        functions.insert(entry->function);
    }
    EXPECT_EQ(rows, kScriptFunctionRows);
    EXPECT_STREQ(ScriptFunctionTable[kScriptFunctionRows].name, "");
    EXPECT_EQ(functions.size(), 557u);
    EXPECT_STREQ(ScriptFunctionTable[0].name, "Log");
    EXPECT_STREQ(ScriptFunctionTable[kScriptFunctionRows - 1].name, "TerminateExecution");

    for (const char* pair : {"AddAirBaseStock AddAirBasePlanes", "MissionNarrative MissionNarrativeEnqueue",
                             "SetMotionBlurParams SetMBP"}) {
        // Each push of a C function makes a closure of its own, so the pair is compared in C.
        const std::string names(pair);
        const size_t space = names.find(' ');
        lua_getglobal(lua, names.substr(0, space).c_str());
        lua_getglobal(lua, names.substr(space + 1).c_str());
        EXPECT_EQ(lua_tocfunction(lua, -1), lua_tocfunction(lua, -2)) << pair;
        lua_pop(lua, 2);
    }
    EXPECT_EQ(script.Text("Dump == nil and PlaneSetMovieCollision == nil and SortByDistance == nil"), "true");
    EXPECT_EQ(script.Text("type(Sink) == 'function' and ShipSink == nil and type(SetDOF) == 'function'"), "true");
    EXPECT_FALSE(script.Run("Dump()"));
    EXPECT_NE(script.lastError.find("attempt to call global 'Dump'"), std::string::npos) << script.lastError;
}

TEST_F(ScriptFunctionTableTest, HostileCallsOfEveryRowFailCleanlyOrKeepTheirDefinedOutcome) {
    SGameEntity* doomed = script.Add("Destroyed");
    delete doomed;
    script.Add("Live", EntityType::kGameEntity, {10, 0, 20});
    ASSERT_TRUE(script.Run(kProbe)) << script.lastError;
    for (const ScriptFunctionEntry* entry = ScriptFunctionTable; entry->function; ++entry) {
        EXPECT_TRUE(script.Run(std::string("Bad = Probe('") + entry->name + "')")) << script.lastError;
        EXPECT_EQ(script.Text("Bad"), "") << entry->name;
        EXPECT_EQ(lua_gettop(script.State()), 0) << entry->name;
    }
}

// The unit functions given an entity of a kind they do not act on (a plain entity, a squadron, a
// single plane, a ship that is no submarine): each has no effect and answers no result or its
// defined default.
TEST_F(ScriptFunctionTableTest, UnitRowsGivenAnotherKindOfEntityHaveNoEffect) {
    script.Add("Buoy", EntityType::kGameEntity, {10, 0, 20});
    script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
    script.Adopt(new MPlane(), "Plane", EntityType::kPlane, {0, 400, 0});
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    const int32_t skill = ship->GetSkillLevel();
    const struct {
        const char* expression;
        const char* result;
    } kRows[] = {
        // Damage, failures and unit state.
        {"select('#', ExplodeToParts(Wing))", "0"},
        {"select('#', SetFireDamage(Plane, 5))", "0"},
        {"select('#', SetWaterDamage(Wing, 5, true))", "0"},
        {"GetHpPercentage(Buoy)", "1"},
        {"select('#', SetControlFactor(Buoy, 'engine', 0))", "0"},
        {"GetControlFactor(Buoy, 'engine')", "0"},
        {"GetControlFactor(Ship, 'flaps', 2)", "0"},
        {"select('#', SetFailure(Buoy, 'SteeringJam'))", "0"},
        {"GetFailure(Wing, 'SteeringJam')", "false"},
        {"select('#', ClearFailure(Buoy, 'InferiorFailure'))", "0"},
        {"select('#', ClearAllShipFailure(Plane))", "0"},
        {"select('#', SetDamagedGFXLevel(Buoy, 3))", "0"},
        {"select('#', GetDamagedGFXLevel(Buoy))", "0"},
        {"select('#', SetNumbering(Buoy, 7))", "0"},
        {"IsInvincible(Buoy)", "false"},
        {"select('#', InferiorIsDisabled(Buoy))", "0"},
        {"select('#', GetFirepower(Wing))", "0"},
        {"GetGuiName(Buoy)", "Buoy"},
        // Ships, submarines and crews.
        {"select('#', SetShipMaxSpeed(Wing, 9))", "0"},
        {"select('#', GetShipMaxSpeed(Plane))", "0"},
        {"select('#', SetShipSpeed(Buoy, 4))", "0"},
        {"GetShipSpeed(Buoy)", "0"},
        {"select('#', EnableEngineSound(Wing, false))", "0"},
        {"select('#', DisablePhysics(Plane))", "0"},
        {"select('#', BreakShip(Buoy))", "0"},
        {"select('#', GetWaterLoad(Wing))", "0"},
        {"select('#', GetLeaks(Plane))", "0"},
        {"select('#', Sink(Wing, 1))", "0"},
        {"select('#', SetPump(Buoy, true))", "0"},
        {"select('#', AddWaterLoad(Wing, 1, 700))", "0"},
        {"select('#', GetDraught(Plane))", "0"},
        {"select('#', GetSubmarineAirSupply(Ship))", "0"},
        {"select('#', SetSubmarineAirSupply(Ship, 0))", "0"},
        {"select('#', SetUnlimitedAirSupply(Ship, true))", "0"},
        {"select('#', ForceSubmarinePeriscope(Ship, true))", "0"},
        {"select('#', SetSubmarineDepthLevel(Ship, 2))", "0"},
        {"select('#', GetSubmarineDepthLevel(Ship))", "0"},
        {"select('#', GetSubmarineOnSurface(Ship))", "0"},
        {"select('#', SubmarineAttack(Ship, Buoy))", "0"},
        {"IsLandscape({x = 1, y = 0, z = 1})", "nil"},
        {"IsShip({x = 1, y = 0, z = 1})", "nil"},
        {"IsAreaEmpty({x = 1, y = 0, z = 1}, 10)", "true"},
        {"select('#', SetCrewLevel(Buoy, 2))", "0"},
        {"select('#', GetCrewLevel(Buoy))", "0"},
        {"select('#', SetSkillLevel(Buoy, 1))", "0"},
        {"select('#', GetSkillLevel(Buoy))", "0"},
        // Gears, catapults and shipyards.
        {"select('#', SetPlaneGears(Ship, 1))", "0"},
        {"select('#', ForcePlaneGears(Plane, 2))", "0"},
        {"select('#', GetLastCatapulted(Wing))", "0"},
        {"GetLastCatapulted(Ship)", "nil"},
        {"GetNumCatapulted(Plane)", "0"},
        {"select('#', SetCatapultStock(Buoy, 3))", "0"},
        {"GetCatapultStock(Buoy)", "0"},
        {"select('#', AddShipyardStock(Ship, 1, 2))", "0"},
        {"select('#', RemoveShipyardStock(Wing, 1, 2))", "0"},
        {"select('#', GetPlaneSurelyLanded(Wing))", "0"},
        {"select('#', GetPlaneLandingAborted(Ship))", "0"},
        // Orders, fire targets and stances.
        {"select('#', Order(Buoy, 'moveto', {x = 1, y = 0, z = 1}))", "0"},
        {"select('#', Order(Ship, 'no such order', Buoy))", "0"},
        {"GetFireTarget(Plane)", "nil"},
        {"select('#', SetFireTarget(Buoy, {x = 1, y = 0, z = 2}))", "0"},
        {"select('#', UnitFreeAttack(Plane))", "0"},
        {"select('#', UnitFreeFire(Buoy))", "0"},
        {"select('#', UnitHoldFire(Plane))", "0"},
        {"select('#', UnitSetPlayerCommandsEnabled(Buoy, 3))", "0"},
        {"UnitGetAttackTarget(Plane)", "nil"},
        {"GetPrimaryTarget(Buoy)", "nil"},
        {"GetPrimaryTarget(Ship)", "nil"},
        {"select('#', ArtilleryEnable(Plane, false))", "0"},
        {"select('#', AAEnable(Buoy, false))", "0"},
        {"select('#', TorpedoEnable(Plane, false))", "0"},
        {"select('#', DCEnable(Buoy, false))", "0"},
        // Navigator and pilot orders.
        {"select('#', NavigatorMoveToPos(Wing, {x = 1, y = 0, z = 1}))", "0"},
        {"select('#', NavigatorDirectMoveToRange(Plane, Buoy))", "0"},
        {"select('#', NavigatorMoveToRange(Buoy, Buoy))", "0"},
        {"select('#', NavigatorAttackMove(Wing, Ship))", "0"},
        {"select('#', NavigatorStop(Plane))", "0"},
        {"select('#', NavigatorCruise(Wing))", "0"},
        {"select('#', NavigatorMoveOnPath(Wing, Buoy))", "0"},
        {"select('#', NavigatorAllowMaxDepth(Plane, true))", "0"},
        {"select('#', NavigatorForceMoveCloseToTarget(Buoy, true))", "0"},
        {"select('#', NavigatorSetAvoidShipCollision(Wing, false))", "0"},
        {"select('#', NavigatorSetAvoidLandCollision(Plane, false))", "0"},
        {"select('#', NavigatorSetTorpedoEvasion(Buoy, false))", "0"},
        {"select('#', NavigatorEnable(Wing, false))", "0"},
        {"select('#', NavigatorForceTorpedo(Plane, true))", "0"},
        {"select('#', PilotMoveTo(Ship, Buoy))", "0"},
        {"select('#', PilotMoveToRange(Buoy, Ship, 2500))", "0"},
        {"select('#', PilotRetreat(Ship))", "0"},
        {"select('#', PilotSetTarget(Plane, Ship, 2))", "0"},
        {"select('#', PilotBomb(Ship, Buoy))", "0"},
        {"select('#', PilotTorpedo(Buoy, Ship))", "0"},
        {"select('#', PilotGunFire(Plane, Wing))", "0"},
        {"select('#', PilotStop(Ship))", "0"},
        {"select('#', PilotClearOrders(Buoy))", "0"},
        // Hit points and the game-wide switches.
        {"select('#', SetHP(Buoy, 5))", "0"},
        {"select('#', OverrideHP(Buoy, 500))", "0"},
        {"select('#', CheatMaxRepair(Buoy))", "0"},
        {"select('#', CheatRemoveWater(Wing))", "0"},
        {"GetEntitySpeed(Buoy)", "0"},
        {"GetDevice(Buoy, 0)", "nil"},
        {"select('#', SetRoleHack(Buoy, 2, 1))", "0"},
        {"HasFired(Buoy, 'artillery', 5)", "false"},
        {"HasFired(Plane, 'bullet', 1e30)", "false"},
        {"select('#', GetPlaneEquipment(Ship))", "0"},
        {"#GetShipTorpedoes(Wing)", "0"},
        {"#GetSquadTorpedoes(Ship, true)", "0"},
        {"#GetFormationPositions(Buoy)", "0"},
        {"select('#', HackSensitiveUnit(Buoy))", "0"},
        // Squadrons and planes.
        {"select('#', GetSquadronPlanes(Ship))", "0"},
        {"select('#', GetSquadronPlane(Plane, 0))", "0"},
        {"select('#', GetSquadronPlane(Wing, 0))", "0"},
        {"select('#', GetPlaneSquadron(Wing))", "0"},
        {"GetPlaneSquadron(Plane)", "nil"},
        {"select('#', PlaneBombFallingTime(Wing))", "0"},
        {"select('#', SquadronSetTravelSpeed(Plane, 90, true))", "0"},
        {"select('#', SquadronRestoreTravelSpeed(Ship))", "0"},
        {"select('#', SquadronSetHomeBase(Wing, Buoy))", "0"},
        {"select('#', SquadronLandAndKill(Ship))", "0"},
        {"select('#', SquadronSetWandererMul(Ship, 2))", "0"},
        {"select('#', SquadronSetWandererEnabled(Buoy, false))", "0"},
        {"GetSquadFlyTime(Ship)", "0"},
        {"select('#', GetSquadronLanded(Plane))", "0"},
        {"select('#', GetSquadronLandedBase(Buoy))", "0"},
        {"select('#', SquadronSetDropAllBombPercent(Ship, 0.5))", "0"},
        {"select('#', SquadronSetSpeed(Plane, 1e30))", "0"},
        {"select('#', SquadronSetSpeed(Wing, 0/0))", "0"},
        {"select('#', SquadronForceGunnerMode(Ship, true))", "0"},
        {"select('#', SquadronEnablePlayerTakeoff(Buoy))", "0"},
        {"select('#', SquadronDisablePlayerTakeoff(Plane))", "0"},
        {"select('#', SquadronSetAIRetreatEnabled(Ship, false))", "0"},
        {"select('#', ForceEquippedOrdnanceType(Plane, 9))", "0"},
        {"select('#', PlaneChangeAmmoType(-7))", "0"},
        {"select('#', SetTipEffect(Ship, true))", "0"},
        {"select('#', PlaneSetYawCtrl(Wing, 1))", "0"},
        {"select('#', PlaneSetPitchCtrl(Ship, 1))", "0"},
        {"select('#', PlaneSetRollCtrl(Buoy, 1))", "0"},
        {"select('#', PlaneSetPowerCtrl(Plane, 0/0))", "0"},
        {"select('#', PlaneSetTargetRoll(Wing, 1))", "0"},
        {"select('#', PlaneSetTargetPitch(Ship, 1))", "0"},
        {"select('#', PlaneSetGunfire(Ship, true))", "0"},
        // Landings, capture and weapon devices.
        {"select('#', SetBeachFight(Buoy, 3))", "0"},
        {"IsLandingTrafficActive(Ship)", "false"},
        {"select('#', ShipSetTorpedoStock(Wing, 5))", "0"},
        {"select('#', TorpedoSetSwimDepth(Ship, -4))", "0"},
        {"select('#', ForceFireDepthCharge(Buoy))", "0"},
        {"select('#', KillTorpedoesFromUnit(Plane))", "0"},
        {"select('#', ReplaceDeviceWithEntity(Ship, 3, Buoy))", "0"},
        {"select('#', ReplaceDeviceWithEntity(Ship, 3, {}))", "0"},
        {"select('#', AddAnimatedPartEffect(Buoy, 0, 'smoke'))", "0"},
        {"select('#', ReplaceSceneBorder({x = 0/0, z = 0}, {x = 1, z = 1}))", "0"},
        // Recon and roles.
        {"select('#', SetForcedReconLevel(Buoy, 2, 1))", "0"},
        {"select('#', ClearForcedReconLevel(Buoy, 1))", "0"},
        {"select('#', SetRoleAvailable(Ship, 1023, 3))", "0"},
        {"#GetRoleAvailable(Buoy)", "9"},
        {"GetValidPlayerInSlot(-1)", "false"},
        {"GetPlayerIndexBySlot(99)", "0"},
        {"select('#', ForceSelectUnit())", "0"},
        {"GetSelectedUnit()", "nil"},
        {"select('#', SetSelectedUnit(Ship))", "0"},
        {"select('#', MultiSelectUnit(8, Ship))", "0"},
        {"select('#', MultiSelectUnit(-1, {}))", "0"},
        {"IsUnitSelectable(Buoy)", "false"},
        {"IsLimboGuiActive()", "false"},
        // Triggers on an owner without an update list are not added.
        {"AddProximityTrigger(Buoy, 'p', 'F', {x = 0, y = 0, z = 0}, 10)", "false"},
        {"AddLineOfSightTrigger(Buoy, nil, 'F', Ship, 10)", "false"},
        {"AddSquadOrdnanceDroppedTrigger(Buoy, 'p', 'F')", "false"},
        {"RemoveTrigger(Buoy, 'p')", "false"},
        // Fire and repair.
        {"select('#', GetFire(Buoy, 1, 2))", "0"},
        {"select('#', SetRepairLevel(Wing, 'hull', 2))", "0"},
        {"select('#', GetRepairLevel(Plane, 'hull'))", "0"},
        {"select('#', RepairEnable(Buoy, false))", "0"},
        {"select('#', FailureRepairEnable(Wing, false))", "0"},
        {"select('#', SetRepairPriority(Plane, 2))", "0"},
        {"select('#', RepairAddTimeDelay(Buoy, 5))", "0"},
        // Vehicle classes outside the table.
        {"select('#', PrepareClass(-1, 2048))", "0"},
        {"IsClassChanged(-5)", "false"},
        {"select('#', UnloadClass(4096))", "0"},
        {"select('#', class_enumeration(-2))", "0"},
        // Input actions outside the map.
        {"select('#', ForceEnableInput(-1, false))", "0"},
        {"select('#', HackPressInput(100000, 1, 'holdPress', 1e30))", "0"},
        {"select('#', GetConfiguredInput(-3))", "2"},
        {"#GetConfiguredInput(-3)", "0"},
        // Payloads and guns of units that carry none.
        {"#GetPayloads(Buoy)", "0"},
        {"select('#', GetPayload(Ship, 1))", "0"},
        {"#GetGuns(Wing)", "0"},
        {"select('#', GetGun(Plane, 1))", "0"},
        {"select('#', GetGun(Plane, 1, true))", "0"},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(script.Text(row.expression), row.result) << row.expression;
    // The ship that was handed to the submarine and squadron functions kept its state.
    EXPECT_FALSE(ship->killed);
    EXPECT_FALSE(ship->steeringJam);
    EXPECT_EQ(ship->GetSkillLevel(), skill);
}

TEST(ScriptFunctionRegistration, ThePreludeAlreadySeesTheFunctions) {
    cScriptFolder folder;
    folder.Write("scripts/fundamentals.lua", "Origin = DoVector3(1, 2, 3)\n");
    // The prelude is read once per process: this test needs a process of its own (as ctest runs it).
    cBindingGame script;
    EXPECT_EQ(script.Text("Origin.x + Origin.y * 10 + Origin.z * 100"), "321");
}

// The mission functions' answers to hostile calls: slots outside 0..7 and values of the wrong kind
// select nothing and return no value, and the queries answer their empty values.
TEST_F(ScriptFunctionTableTest, MissionFunctionsAnswerHostileCallsAsDefined) {
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"select('#', MissionNarrativePlayer(8, 't'))", "0"},
        {"select('#', MissionNarrativePlayer(-1, 't'))", "0"},
        {"MissionNarrativeSize()", "0"},
        {"CountdownCancel()", "0"},
        {"CountdownTimeLeft()", "0"},
        {"select('#', Objectives_Add(nil, 9, 'id', 'text', 'primary', {x = 1, y = 2, z = 3}))", "0"},
        {"select('#', Objectives_Completed(9, 9, 'id', 'text', 'quiet'))", "0"},
        {"select('#', Objectives_RemoveUnit({}, {}, {}, {}))", "0"},
        {"select('#', IsInBorderZone(DoVector3(0, 0, 0)))", "0"},
        {"select('#', GetClosestBorderZone(DoVector3(0, 0, 0), 'far'))", "0"},
        {"Scoring_GetPlayerShotDown(99)", "0"},
        {"Scoring_GetPlayerShotDown(-1)", "0"},
        {"Scoring_GetTotalMissionScore()", "0"},
        {"Scoring_GetUnitTypeShotDown({}, {})", "0"},
        {"#GetActDialogIDs()", "0"},
        {"type(Multi_GetPlayers())", "table"},
        {"type(GetPlayerDetails())", "table"},
        {"select('#', EndSCore())", "0"},
        {"select('#', EnableObjectivesToggle('yes'))", "0"},
        {"select('#', ActivateObjectives({}))", "0"},
        {"select('#', Objectives_ClientRefresh(1, 2))", "0"},
        {"select('#', DestroyEffect({}))", "0"},
        {"Scoring_RealPlayTimeRunning({})", "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script.Text(c.expression), c.result) << c.expression;
}

// The movie-camera, camera and input query, counter, map, GUI path, music and hint rows: outside a
// running scene, and with arguments no message or list can hold, each answers its defined value.
TEST_F(ScriptFunctionTableTest, MissionScreenRowsAnswerHostileCallsWithTheirDefinedResult) {
    script.Add("Live", EntityType::kGameEntity, {10, 0, 20});
    const struct {
        const char* expression;
        const char* expected;
    } kCases[] = {
        {"select('#', MovCam_PathWalk(Live, 1000000000, -5, 1, true))", "0"},
        {"select('#', MovCam_PathWalkPathPointPropertyPotlekokkal({[1000000000] = {pos = {x = 1}}}, 1))", "0"},
        {"select('#', MovCam_PathWalkPathPointPropertyPotlekokkal('points', 1))", "0"},
        {"select('#', MovCam_AddInterpolator('zoom', 1, 2, 0, 0))", "0"},
        {"select('#', MovCam_PickSnittDeckPosition('NoGroup', Live, Live))", "0"},
        {"select('#', MovCamNew_AddPosition({postype = 3}))", "0"},
        {"select('#', MovCamNew_SetFOV('wide'))", "0"},
        {"(GetCameraPosRot())", "nil"},
        {"(GetCameraState())", "nil"},
        {"select('#', Camera_Shake(1e30))", "0"},
        {"GetInputOn(1000000000)", "false"},
        {"GetInputOn(-7)", "false"},
        {"select('#', GetInputModifiers())", "3"},
        {"select('#', SetMouseExclusiveRepairCategory(Live))", "0"},
        {"select('#', DisplayUnitHP(9, {Live}, 'title'))", "0"},
        {"select('#', DisplayScores(256, 0, 'a', 'b'))", "0"},
        {"select('#', DisplayScores(1, -1, 'a', 'b', 9, 9))", "0"},
        {"select('#', HideScoreDisplay(-1, 8))", "0"},
        {"(GetMapCursorPos())", "nil"},
        {"(GetMapZoom())", "nil"},
        {"GetVisibilityTerrainNode('Island')", "false"},
        {"GetTargetInfoTarget()", "nil"},
        {"GetRawText('NoScreen.Child')", "nil"},
        {"IsGUIActive('..')", "false"},
        {"select('#', SetGUIHighlight('NoScreen.Child', true, true, true))", "0"},
        {"select('#', ForceArrows(nil, true))", "0"},
        {"select('#', IsHintActive('NoHint'))", "0"},
        {"select('#', IsHintActive())", "0"},
        {"select('#', Music_Control_SetLevel(1000))", "0"},
        {"select('#', LoadSelectedPaths())", "0"},
        {"SpawnNewIDIsRequested('group')", "false"},
        {"select('#', SpawnNewIDRemove('group'))", "0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(script.Text(c.expression), c.expected) << c.expression;
}

// The AI functions' answers to calls that name nothing: slots outside 0..7, units without a group
// (the live entity is no unit), the same group twice and empty lists do nothing; the group query
// answers an empty table and the target weight of unknown classes is 0.
TEST_F(ScriptFunctionTableTest, AiFunctionsIgnoreCallsThatNameNothing) {
    script.Add("Live", EntityType::kGameEntity, {10, 0, 20});
    const struct {
        const char* expression;
        const char* expected;
    } kCases[] = {
        {"select('#', AIEnable(8, true, {aggressiveRatio = 1}))", "0"},
        {"select('#', AIEnable(-1, true))", "0"},
        {"select('#', AISetQuickSpawnTargetPos(8, true, {x = 1}))", "0"},
        {"select('#', AIMergeGroups(Live, Live))", "0"},
        {"select('#', AIEnableGrouping(Live, false))", "0"},
        {"select('#', AICreateGroup({}))", "0"},
        {"select('#', AISetCommand(Live, {commandType = 'MOVETO'}))", "0"},
        {"select('#', AISetHintWeight(Live, 1, 2, 3))", "0"},
        {"next(AIGetGroupInfo(Live))", "nil"},
        {"AIGetTargetWeight(-1, 100000)", "0"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(script.Text(c.expression), c.expected) << c.expression;
}
