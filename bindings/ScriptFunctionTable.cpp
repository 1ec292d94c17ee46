// Generated order: every row of the table in the order scripts rely on.
#include "bindings/ScriptFunctionTable.h"

int luaQK_Log(lua_State* state);
int luaQK_LogToFile(lua_State* state);
int luaQK_DoFileOutsideMPAK(lua_State* state);
int luaQK_GetProperty(lua_State* state);
int luaQK_Assert(lua_State* state);
int luaQK_SETLOG(lua_State* state);
int luaQK_AddWatch(lua_State* state);
int luaQK_ShowHint(lua_State* state);
int luaQK_ShowHintForced(lua_State* state);
int luaQK_AddStoredHint(lua_State* state);
int luaQK_RemoveStoredHint(lua_State* state);
int luaQK_HideHint(lua_State* state);
int luaQK_IsHintActive(lua_State* state);
int luaQK_IsHintStored(lua_State* state);
int luaQK_IsHintCritical(lua_State* state);
int luaQK_IsSMVisible(lua_State* state);
int luaQK_BannSupportmanager(lua_State* state);
int luaQK_PermitSupportmanager(lua_State* state);
int luaQK_LogToConsole(lua_State* state);
int luaQK_SetQzCsodaSquadMereteHack(lua_State* state);
int luaQK_NetworkLog(lua_State* state);
int luaQK_RemoveWatch(lua_State* state);
int luaQK_random(lua_State* state);
int luaQK_UnlockAllMission(lua_State* state);
int luaQK_AddDamage(lua_State* state);
int luaQK_SetWaterDamage(lua_State* state);
int luaQK_SetFireDamage(lua_State* state);
int luaQK_ExplodeToParts(lua_State* state);
int luaQK_GetHpPercentage(lua_State* state);
int luaQK_SetControlFactor(lua_State* state);
int luaQK_GetControlFactor(lua_State* state);
int luaQK_SetFailure(lua_State* state);
int luaQK_GetFailure(lua_State* state);
int luaQK_ClearFailure(lua_State* state);
int luaQK_ClearAllShipFailure(lua_State* state);
int luaQK_SetDamagedGFXLevel(lua_State* state);
int luaQK_ActivateSpawnpoint(lua_State* state);
int luaQK_DeactivateSpawnpoint(lua_State* state);
int luaQK_GetDamagedGFXLevel(lua_State* state);
int luaQK_SetNumbering(lua_State* state);
int luaQK_GetWaterLoad(lua_State* state);
int luaQK_GetLeaks(lua_State* state);
int luaQK_SetPump(lua_State* state);
int luaQK_AddWaterLoad(lua_State* state);
int luaQK_ShipSink(lua_State* state);
int luaQK_HitTarget(lua_State* state);
int luaQK_GetFire(lua_State* state);
int luaQK_AddFire(lua_State* state);
int luaQK_SetRepairLevel(lua_State* state);
int luaQK_SetRepairPriority(lua_State* state);
int luaQK_RepairEnable(lua_State* state);
int luaQK_FailureRepairEnable(lua_State* state);
int luaQK_SetRepairEffectivity(lua_State* state);
int luaQK_RepairAddTimeDelay(lua_State* state);
int luaQK_GetRepairLevel(lua_State* state);
int luaQK_RemoveWrecks(lua_State* state);
int luaQK_InferiorIsDisabled(lua_State* state);
int luaQK_GetGuiName(lua_State* state);
int luaQK_GetMeasure(lua_State* state);
int luaQK_SetInvincible(lua_State* state);
int luaQK_IsInvincible(lua_State* state);
int luaQK_GetFirepower(lua_State* state);
int luaQK_GetAirBaseStatus(lua_State* state);
int luaQK_GetAirBaseSlotStatus(lua_State* state);
int luaQK_IsReadyToSendPlanes(lua_State* state);
int luaQK_SetAirBaseSlot(lua_State* state);
int luaQK_SetAirBaseSlotCount(lua_State* state);
int luaQK_LaunchAirBaseSlot(lua_State* state);
int luaQK_AddAirBaseStock(lua_State* state);
int luaQK_SetAirBaseSlotReady(lua_State* state);
int luaQK_AddShipyardStock(lua_State* state);
int luaQK_RemoveShipyardStock(lua_State* state);
int luaQK_RemoveAirBasePlanes(lua_State* state);
int luaQK_RemoveAllAirBasePlanes(lua_State* state);
int luaQK_SetAirBasePlaneLimit(lua_State* state);
int luaQK_GetAirBasePlaneLimit(lua_State* state);
int luaQK_IsInFormation(lua_State* state);
int luaQK_IsFormationLeader(lua_State* state);
int luaQK_IsFormationFollower(lua_State* state);
int luaQK_GetFormationLeader(lua_State* state);
int luaQK_JoinFormation(lua_State* state);
int luaQK_LeaveFormation(lua_State* state);
int luaQK_DisbandFormation(lua_State* state);
int luaQK_FillPathPoints(lua_State* state);
int luaQK_PlayBinkMovie(lua_State* state);
int luaQK_SetThink(lua_State* state);
int luaQK_SetWait(lua_State* state);
int luaQK_ClearWait(lua_State* state);
int luaQK_ClearThink(lua_State* state);
int luaQK_CreateScript(lua_State* state);
int luaQK_DeleteScript(lua_State* state);
int luaQK_Message(lua_State* state);
int luaQK_FindEntity(lua_State* state);
int luaQK_FindEntityByID(lua_State* state);
int luaQK_DoVector3(lua_State* state);
int luaQK_TrulyDead(lua_State* state);
int luaQK_InitAll(lua_State* state);
int luaQK_Order(lua_State* state);
int luaQK_SetRace(lua_State* state);
int luaQK_SetParty(lua_State* state);
int luaQK_SetPartyID(lua_State* state);
int luaQK_SetCommandBuildingOwnerPlayer(lua_State* state);
int luaQK_SetGuiName(lua_State* state);
int luaQK_SupportManagerEnable(lua_State* state);
int luaQK_ShowHideSupportManager(lua_State* state);
int luaQK_SetPlayerControl(lua_State* state);
int luaQK_SetCheatTurbo(lua_State* state);
int luaQK_EnterPlayerToRole(lua_State* state);
int luaQK_IsPlayerControlled(lua_State* state);
int luaQK_ShipUseCatapult(lua_State* state);
int luaQK_GetLastCatapulted(lua_State* state);
int luaQK_GetNumCatapulted(lua_State* state);
int luaQK_GetCatapultStock(lua_State* state);
int luaQK_SetCatapultStock(lua_State* state);
int luaQK_GameCameraLookAtTarget(lua_State* state);
int luaQK_FreeCameraGetPos(lua_State* state);
int luaQK_FreeCameraSetPos(lua_State* state);
int luaQK_GetSquadFlyTime(lua_State* state);
int luaQK_SetAirbaseSmallPlanes(lua_State* state);
int luaQK_LaunchSquadron(lua_State* state);
int luaQK_GetPosition(lua_State* state);
int luaQK_GetBounding(lua_State* state);
int luaQK_GetDirection(lua_State* state);
int luaQK_GetRotation(lua_State* state);
int luaQK_RelativePosition(lua_State* state);
int luaQK_GetRelativeSpeed(lua_State* state);
int luaQK_GetETA(lua_State* state);
int luaQK_StartLanding2(lua_State* state);
int luaQK_SetBeachFight(lua_State* state);
int luaQK_SetCaptureValue(lua_State* state);
int luaQK_GetCommandBuildingLevel(lua_State* state);
int luaQK_SetCommandBuildingLevel(lua_State* state);
int luaQK_GetCapturePercentage(lua_State* state);
int luaQK_IsLandingTrafficActive(lua_State* state);
int luaQK_GetFireTarget(lua_State* state);
int luaQK_SetFireTarget(lua_State* state);
int luaQK_ShipSetTorpedoStock(lua_State* state);
int luaQK_PlaneReloadBombPlatforms(lua_State* state);
int luaQK_PlaneChangeAmmoType(lua_State* state);
int luaQK_NavigatorDirectMoveToRange(lua_State* state);
int luaQK_NavigatorMoveToRange(lua_State* state);
int luaQK_NavigatorMoveToPos(lua_State* state);
int luaQK_NavigatorMoveOnPath(lua_State* state);
int luaQK_NavigatorForceMoveCloseToTarget(lua_State* state);
int luaQK_NavigatorForceTorpedo(lua_State* state);
int luaQK_NavigatorStop(lua_State* state);
int luaQK_NavigatorCruise(lua_State* state);
int luaQK_NavigatorSetAvoidShipCollision(lua_State* state);
int luaQK_NavigatorSetAvoidLandCollision(lua_State* state);
int luaQK_NavigatorSetAvoidAllShipCollision(lua_State* state);
int luaQK_NavigatorSetTorpedoEvasion(lua_State* state);
int luaQK_NavigatorAttackMove(lua_State* state);
int luaQK_NavigatorAllowMaxDepth(lua_State* state);
int luaQK_NavigatorLandAttackerStop(lua_State* state);
int luaQK_PilotMoveTo(lua_State* state);
int luaQK_PilotMoveToRange(lua_State* state);
int luaQK_PilotMoveOnPath(lua_State* state);
int luaQK_PilotRetreat(lua_State* state);
int luaQK_PilotLand(lua_State* state);
int luaQK_PilotCloseToShip(lua_State* state);
int luaQK_PilotCloseToShip_Drop(lua_State* state);
int luaQK_PilotSetTarget(lua_State* state);
int luaQK_PilotBomb(lua_State* state);
int luaQK_PilotTorpedo(lua_State* state);
int luaQK_PilotGunFire(lua_State* state);
int luaQK_PilotStartAttackRun(lua_State* state);
int luaQK_PilotStop(lua_State* state);
int luaQK_PilotClearOrders(lua_State* state);
int luaQK_PlaneBombFallingTime(lua_State* state);
int luaQK_AddAnimatedPartEffect(lua_State* state);
int luaQK_PlaneSetYawCtrl(lua_State* state);
int luaQK_PlaneSetPitchCtrl(lua_State* state);
int luaQK_PlaneSetRollCtrl(lua_State* state);
int luaQK_PlaneSetPowerCtrl(lua_State* state);
int luaQK_PlaneSetTargetRoll(lua_State* state);
int luaQK_PlaneSetTargetPitch(lua_State* state);
int luaQK_PlaneSetGunfire(lua_State* state);
int luaQK_GetPlaneSquadron(lua_State* state);
int luaQK_GetSquadronPlanes(lua_State* state);
int luaQK_GetSquadronPlane(lua_State* state);
int luaQK_GetSquadronLanded(lua_State* state);
int luaQK_GetSquadonLandedBase(lua_State* state);
int luaQK_SquadronSetWandererMul(lua_State* state);
int luaQK_SquadronSetWandererEnabled(lua_State* state);
int luaQK_SquadronSetHomeBase(lua_State* state);
int luaQK_SquadronSetDropAllBombPercent(lua_State* state);
int luaQK_SquadronLandAndKill(lua_State* state);
int luaQK_SquadronSetTravelAlt(lua_State* state);
int luaQK_SquadronSetAttackAlt(lua_State* state);
int luaQK_SquadronSetReleaseAlt(lua_State* state);
int luaQK_SquadronSetForceRelease(lua_State* state);
int luaQK_SquadronSetTravelSpeed(lua_State* state);
int luaQK_TorpedoSetSwimDepth(lua_State* state);
int luaQK_EntityTurnToEntity(lua_State* state);
int luaQK_EntityTurnToPosition(lua_State* state);
int luaQK_SquadronRestoreTravelSpeed(lua_State* state);
int luaQK_SquadronSetSpeed(lua_State* state);
int luaQK_SquadronForceGunnerMode(lua_State* state);
int luaQK_SquadronEnablePlayerTakeoff(lua_State* state);
int luaQK_SquadronDisablePlayerTakeoff(lua_State* state);
int luaQK_SquadronEnableTerrainAvoidance(lua_State* state);
int luaQK_SquadronEnableVehicleAvoidance(lua_State* state);
int luaQK_SquadronEnableGunfireAvoidance(lua_State* state);
int luaQK_SquadronSetBaseUnsupported(lua_State* state);
int luaQK_SquadronSetAIRetreatEnabled(lua_State* state);
int luaQK_SquadronForceRelease(lua_State* state);
int luaQK_SquadronSetOldStyleBombing(lua_State* state);
int luaQK_PlaneForceRelease(lua_State* state);
int luaQK_PlayerSetBomberView(lua_State* state);
int luaQK_SetVisibility(lua_State* state);
int luaQK_SetShipDebugFilter(lua_State* state);
int luaQK_SetSingleThread(lua_State* state);
int luaQK_AvoidZoneDebugLayer(lua_State* state);
int luaQK_UnitSetFireStance(lua_State* state);
int luaQK_UnitGetFireStance(lua_State* state);
int luaQK_UnitFreeAttack(lua_State* state);
int luaQK_UnitFreeFire(lua_State* state);
int luaQK_UnitHoldFire(lua_State* state);
int luaQK_UnitSetPlayerCommandsEnabled(lua_State* state);
int luaQK_UnitGetAttackTarget(lua_State* state);
int luaQK_NavigatorEnable(lua_State* state);
int luaQK_ArtilleryEnable(lua_State* state);
int luaQK_TorpedoEnable(lua_State* state);
int luaQK_AAEnable(lua_State* state);
int luaQK_DCEnable(lua_State* state);
int luaQK_SetFormationShape(lua_State* state);
int luaQK_GetFormationShape(lua_State* state);
int luaQK_SetPlaneGears(lua_State* state);
int luaQK_ForcePlaneGears(lua_State* state);
int luaQK_GetPlaneSurelyLanded(lua_State* state);
int luaQK_GetPlaneLandingAborted(lua_State* state);
int luaQK_SetShipMaxSpeed(lua_State* state);
int luaQK_GetShipMaxSpeed(lua_State* state);
int luaQK_SetShipSpeed(lua_State* state);
int luaQK_GetShipSpeed(lua_State* state);
int luaQK_GetDraught(lua_State* state);
int luaQK_EnableEngineSound(lua_State* state);
int luaQK_SetSubmarineDepthLevel(lua_State* state);
int luaQK_GetSubmarineDepthLevel(lua_State* state);
int luaQK_GetSubmarineOnSurface(lua_State* state);
int luaQK_ForceSubmarinePeriscope(lua_State* state);
int luaQK_SetSubmarineAttack(lua_State* state);
int luaQK_SetWeaponDirectorTargetEnable(lua_State* state);
int luaQK_IsLandscape(lua_State* state);
int luaQK_IsShip(lua_State* state);
int luaQK_IsAreaEmpty(lua_State* state);
int luaQK_GetSubmarineAirSupply(lua_State* state);
int luaQK_SetSubmarineAirSupply(lua_State* state);
int luaQK_SetUnlimitedAirSupply(lua_State* state);
int luaQK_SetCrewLevel(lua_State* state);
int luaQK_GetCrewLevel(lua_State* state);
int luaQK_SetSkillLevel(lua_State* state);
int luaQK_GetSkillLevel(lua_State* state);
int luaQK_LandConvoyStart(lua_State* state);
int luaQK_LandConvoyStop(lua_State* state);
int luaQK_LandConvoySetSpeed(lua_State* state);
int luaQK_LandConvoySetPath(lua_State* state);
int luaQK_SetAiControl(lua_State* state);
int luaQK_SpawnNew(lua_State* state);
int luaQK_SpawnNewIDIsRequested(lua_State* state);
int luaQK_SpawnNewIDRemove(lua_State* state);
int luaQK_Spawn(lua_State* state);
int luaQK_FindHiddenEntity(lua_State* state);
int luaQK_GenerateObject(lua_State* state);
int luaQK_SpawnLight(lua_State* state);
int luaQK_PutTo(lua_State* state);
int luaQK_PutFormationTo(lua_State* state);
int luaQK_PutRelTo(lua_State* state);
int luaQK_SetForcedReconLevel(lua_State* state);
int luaQK_ClearForcedReconLevel(lua_State* state);
int luaQK_ForceRecon(lua_State* state);
int luaQK_ForceSelectUnit(lua_State* state);
int luaQK_GetSelectedUnit(lua_State* state);
int luaQK_SetSelectedUnit(lua_State* state);
int luaQK_MultiSelectUnit(lua_State* state);
int luaQK_IsUnitSelectable(lua_State* state);
int luaQK_SetRoleAvailable(lua_State* state);
int luaQK_GetRoleAvailable(lua_State* state);
int luaQK_GetPlayerIndexBySlot(lua_State* state);
int luaQK_GetValidPlayerInSlot(lua_State* state);
int luaQK_GetRoleOwner(lua_State* state);
int luaQK_IsUnitUntouchable(lua_State* state);
int luaQK_AddUntouchableUnit(lua_State* state);
int luaQK_RemoveUntouchableUnit(lua_State* state);
int luaQK_Kill(lua_State* state);
int luaQK_KillBullets(lua_State* state);
int luaQK_SetDeadMeat(lua_State* state);
int luaQK_Save(lua_State* state);
int luaQK_LoadCheckpoint(lua_State* state);
int luaQK_SaveCheckpoint(lua_State* state);
int luaQK_AddMatrixInterpolator(lua_State* state);
int luaQK_GetDifficulty(lua_State* state);
int luaQK_KillStationaries(lua_State* state);
int luaQK_SetCloudVisibility(lua_State* state);
int luaQK_GetAirbaseOrders(lua_State* state);
int luaQK_SetAirbaseOrders(lua_State* state);
int luaQK_IsLimboGuiActive(lua_State* state);
int luaQK_SetDeviceReloadEnabled(lua_State* state);
int luaQK_SetDeviceReloadTimeMul(lua_State* state);
int luaQK_SetRocketAirGroundTypeDifferent(lua_State* state);
int luaQK_SetHP(lua_State* state);
int luaQK_OverrideHP(lua_State* state);
int luaQK_DisplayUnitHP(lua_State* state);
int luaQK_HideUnitHP(lua_State* state);
int luaQK_DisplayScores(lua_State* state);
int luaQK_HideScoreDisplay(lua_State* state);
int luaQK_SetBorderZoneParty(lua_State* state);
int luaQK_GetClosestBorderZone(lua_State* state);
int luaQK_IsInBorderZone(lua_State* state);
int luaQK_GetBorderZone(lua_State* state);
int luaQK_GetBorderCross(lua_State* state);
int luaQK_EnableInput(lua_State* state);
int luaQK_Pause(lua_State* state);
int luaQK_MissionNarrativeSize(lua_State* state);
int luaQK_MissionNarrative(lua_State* state);
int luaQK_MissionNarrativeUrgent(lua_State* state);
int luaQK_MissionNarrativeOverride(lua_State* state);
int luaQK_MissionNarrativeParty(lua_State* state);
int luaQK_MissionNarrativePlayer(lua_State* state);
int luaQK_MissionNarrativeClear(lua_State* state);
int luaQK_Countdown(lua_State* state);
int luaQK_CountdownCancel(lua_State* state);
int luaQK_CountdownTimeLeft(lua_State* state);
int luaQK_TraingingGroundEndScene(lua_State* state);
int luaQK_EndScene(lua_State* state);
int luaQK_EndSCore(lua_State* state);
int luaQK_ForceMultiScoreSend(lua_State* state);
int luaQK_StartDialog(lua_State* state);
int luaQK_BreakDialog(lua_State* state);
int luaQK_KillDialog(lua_State* state);
int luaQK_GetActDialogIDs(lua_State* state);
int luaQK_SetDayTime(lua_State* state);
int luaQK_GetDayTime(lua_State* state);
int luaQK_SetWeather(lua_State* state);
int luaQK_SetRainDropNumPercent(lua_State* state);
int luaQK_SetOldCloudAlpha(lua_State* state);
int luaQK_SetSimplifiedReconMultiplier(lua_State* state);
int luaQK_GetSimplifiedReconMultiplier(lua_State* state);
int luaQK_SetSimplifiedSonarMultiplier(lua_State* state);
int luaQK_GetSimplifiedSonarMultiplier(lua_State* state);
int luaQK_SetSkipMovie(lua_State* state);
int luaQK_Force3dVisibility(lua_State* state);
int luaQK_MovCam_HandMode_Targeted(lua_State* state);
int luaQK_MovCam_HandMode_Deck(lua_State* state);
int luaQK_MovCam_HandMode_Overview(lua_State* state);
int luaQK_MovCam_RefPos(lua_State* state);
int luaQK_MovCam_RefPos_Polar(lua_State* state);
int luaQK_MovCam_RefPos_Radius(lua_State* state);
int luaQK_MovCam_PathWalk(lua_State* state);
int luaQK_MovCam_PathWalkPathPointPropertyPotlekokkal(lua_State* state);
int luaQK_MovCam_OskemMode(lua_State* state);
int luaQK_MovCam_PirraModeWeak(lua_State* state);
int luaQK_MovCam_PirraMode(lua_State* state);
int luaQK_MovCam_SetSecondaryTarget(lua_State* state);
int luaQK_MovCam_SetZoom(lua_State* state);
int luaQK_MovCam_AddInterpolator(lua_State* state);
int luaQK_MovCam_PickSnittDeckPosition(lua_State* state);
int luaQK_MovCam_SetSpeedLimits(lua_State* state);
int luaQK_MovCam_ResetSpeedLimits(lua_State* state);
int luaQK_MovCam_SetAccelTime(lua_State* state);
int luaQK_MovCam_ResetAccelTime(lua_State* state);
int luaQK_MovCam_SetDeviationFactor(lua_State* state);
int luaQK_MovCam_ResetDeviationFactor(lua_State* state);
int luaQK_MovCam_SetOverviewHeight(lua_State* state);
int luaQK_MovCam_ResetOverviewHeight(lua_State* state);
int luaQK_MovCam_SetPosRotZoom(lua_State* state);
int luaQK_MovCamNew_AddPositions(lua_State* state);
int luaQK_MovCamNew_AddPosition(lua_State* state);
int luaQK_MovCamNew_SetFOV(lua_State* state);
int luaQK_GetCameraPosRot(lua_State* state);
int luaQK_Camera_Shake(lua_State* state);
int luaQK_Camera_SetShakeMax(lua_State* state);
int luaQK_Camera_SetShakeBase(lua_State* state);
int luaQK_Camera_SetShakeDecay(lua_State* state);
int luaQK_Scoring_SetFinalScoringFunctionName(lua_State* state);
int luaQK_Scoring_SetMissionCompleted(lua_State* state);
int luaQK_Scoring_SetRanking(lua_State* state);
int luaQK_Scoring_RealPlayTimeRunning(lua_State* state);
int luaQK_Scoring_GetRealPlayTime(lua_State* state);
int luaQK_Scoring_ForceRefreshScoringTable(lua_State* state);
int luaQK_Scoring_GetTotalMissionScore(lua_State* state);
int luaQK_Scoring_SetMissionScore(lua_State* state);
int luaQK_Scoring_GetMissionScore(lua_State* state);
int luaQK_Scoring_AddMissionScore(lua_State* state);
int luaQK_Scoring_SetMissionMedal(lua_State* state);
int luaQK_Scoring_SetActionScore(lua_State* state);
int luaQK_Scoring_GetActionScore(lua_State* state);
int luaQK_Scoring_AddActionScore(lua_State* state);
int luaQK_Scoring_SetShipScore(lua_State* state);
int luaQK_Scoring_GetShipScore(lua_State* state);
int luaQK_Scoring_AddShipScore(lua_State* state);
int luaQK_Scoring_SetPlaneScore(lua_State* state);
int luaQK_Scoring_GetPlaneScore(lua_State* state);
int luaQK_Scoring_AddPlaneScore(lua_State* state);
int luaQK_Scoring_SetCommandScore(lua_State* state);
int luaQK_Scoring_GetCommandScore(lua_State* state);
int luaQK_Scoring_AddCommandScore(lua_State* state);
int luaQK_Scoring_SetActionMedal(lua_State* state);
int luaQK_Scoring_GrantBonus(lua_State* state);
int luaQK_Scoring_GrantUnlock(lua_State* state);
int luaQK_Scoring_IsUnlocked(lua_State* state);
int luaQK_Scoring_GetPlayerShotDown(lua_State* state);
int luaQK_Scoring_ClearPlayerScore(lua_State* state);
int luaQK_Scoring_ClearAllMissionsScore(lua_State* state);
int luaQK_SetAchievements(lua_State* state);
int luaQK_Scoring_GetUnitTypeShotDown(lua_State* state);
int luaQK_Scoring_SetConditionMessage(lua_State* state);
int luaQK_Scoring_SetVictoryMessage(lua_State* state);
int luaQK_Multi_GetPlayers(lua_State* state);
int luaQK_GetPlayerDetails(lua_State* state);
int luaQK_PirraAction(lua_State* state);
int luaQK_TSetCamMode(lua_State* state);
int luaQK_TAddCamPos(lua_State* state);
int luaQK_TAddLookatPos(lua_State* state);
int luaQK_ShowSafeZone(lua_State* state);
int luaQK_Objectives_Add(lua_State* state);
int luaQK_Objectives_Completed(lua_State* state);
int luaQK_Objectives_Failed(lua_State* state);
int luaQK_Objectives_AddUnit(lua_State* state);
int luaQK_Objectives_RemoveUnit(lua_State* state);
int luaQK_Objectives_ClientRefresh(lua_State* state);
int luaQK_Hack_DisableBoatFormations(lua_State* state);
int luaQK_Hack_ForceColumnFormationNearIslands(lua_State* state);
int luaQK_ForceFireDepthCharge(lua_State* state);
int luaQK_KillTorpedoesFromUnit(lua_State* state);
int luaQK_ForceEquippedOrdnanceType(lua_State* state);
int luaQK_ReplaceDeviceWithEntity(lua_State* state);
int luaQK_ReplaceSceneBorder(lua_State* state);
int luaQK_IsGUIActive(lua_State* state);
int luaQK_SetGUIHighlight(lua_State* state);
int luaQK_GetPlayerActWeapon(lua_State* state);
int luaQK_GunForceFire(lua_State* state);
int luaQK_GunForceFireWithAngle(lua_State* state);
int luaQK_ForceEnableInput(lua_State* state);
int luaQK_HasFired(lua_State* state);
int luaQK_GetPlaneEquipment(lua_State* state);
int luaQK_GetPlaneIsReloading(lua_State* state);
int luaQK_GetPayloads(lua_State* state);
int luaQK_GetPayload(lua_State* state);
int luaQK_GetShipTorpedoes(lua_State* state);
int luaQK_GetSquadTorpedoes(lua_State* state);
int luaQK_GetGuns(lua_State* state);
int luaQK_GetGun(lua_State* state);
int luaQK_GetCameraState(lua_State* state);
int luaQK_GetInputOn(lua_State* state);
int luaQK_GetMapCursorPos(lua_State* state);
int luaQK_ForceMapCursorPos(lua_State* state);
int luaQK_GetMapZoom(lua_State* state);
int luaQK_GetDistFromCrosshair(lua_State* state);
int luaQK_GetConfiguredInput(lua_State* state);
int luaQK_MapUnitHighlight(lua_State* state);
int luaQK_MapHideNodeByName(lua_State* state);
int luaQK_HackPressInput(lua_State* state);
int luaQK_GetDevice(lua_State* state);
int luaQK_GetRawText(lua_State* state);
int luaQK_GetFormationPositions(lua_State* state);
int luaQK_ReloadTorpedoes(lua_State* state);
int luaQK_Scoring_IgnorePlayersPartyLosses(lua_State* state);
int luaQK_Scoring_IgnoreEntityKill(lua_State* state);
int luaQK_Scoring_AddPartyLoss(lua_State* state);
int luaQK_IsSwapSticksEnabled(lua_State* state);
int luaQK_GetEntitySpeed(lua_State* state);
int luaQK_SetRoleHack(lua_State* state);
int luaQK_SetMouseExclusiveRepairCategory(lua_State* state);
int luaQK_ForceArrows(lua_State* state);
int luaQK_HackSensitiveUnit(lua_State* state);
int luaQK_GetKamikazeByDummy(lua_State* state);
int luaQK_EnableObjectivesToggle(lua_State* state);
int luaQK_ActivateObjectives(lua_State* state);
int luaQK_FakePing(lua_State* state);
int luaQK_SetInputModifiers(lua_State* state);
int luaQK_GetInputModifiers(lua_State* state);
int luaQK_GetCameraRelPosL(lua_State* state);
int luaQK_GetCameraRelPosW(lua_State* state);
int luaQK_Counters_SetCounterTimer(lua_State* state);
int luaQK_Music_Control_SetLevel(lua_State* state);
int luaQK_Music_Control_Suspend(lua_State* state);
int luaQK_AddLockitPathToSelection(lua_State* state);
int luaQK_LoadSelectedPaths(lua_State* state);
int luaQK_Effect(lua_State* state);
int luaQK_DestroyEffect(lua_State* state);
int luaQK_StopEffect(lua_State* state);
int luaQK_PrepareClass(lua_State* state);
int luaQK_IsClassChanged(lua_State* state);
int luaQK_UnloadClass(lua_State* state);
int luaQK_Mpak(lua_State* state);
int luaQK_GameTime(lua_State* state);
int luaQK_GetPrimaryTarget(lua_State* state);
int luaQK_TempAddFloatsam(lua_State* state);
int luaQK_TempAddAnim(lua_State* state);
int luaQK_RemoveTempAddedStuff(lua_State* state);
int luaQK_InsertFishSchool(lua_State* state);
int luaQK_WipeEntityType(lua_State* state);
int luaQK_GetTargetInfoTarget(lua_State* state);
int luaQK_StartVehicleAnim(lua_State* state);
int luaQK_StopVehicleAnim(lua_State* state);
int luaQK_SetVisibilityTerrainNode(lua_State* state);
int luaQK_GetVisibilityTerrainNode(lua_State* state);
int luaQK_AddLineOfSightTrigger(lua_State* state);
int luaQK_AddProximityTrigger(lua_State* state);
int luaQK_AddSquadOrdnanceDroppedTrigger(lua_State* state);
int luaQK_RemoveTrigger(lua_State* state);
int luaQK_LoadMessageMap(lua_State* state);
int luaQK_UnloadMessageMap(lua_State* state);
int luaQK_EnableMessages(lua_State* state);
int luaQK_AddListener(lua_State* state);
int luaQK_RemoveListener(lua_State* state);
int luaQK_IsListenerActive(lua_State* state);
int luaQK_DisplayMessage(lua_State* state);
int luaQK_OverrideMessage(lua_State* state);
int luaQK_SetTipEffect(lua_State* state);
int luaQK_IsInPosition(lua_State* state);
int luaQK_SetForceSellableUnits(lua_State* state);
int luaQK_CheatMaxRepair(lua_State* state);
int luaQK_CheatRemoveWater(lua_State* state);
int luaQK_SoundFade(lua_State* state);
int luaQK_Blackout(lua_State* state);
int luaQK_GameOver(lua_State* state);
int luaQK_MusicFade(lua_State* state);
int luaQK_BlackBars(lua_State* state);
int luaQK_Loading_Start(lua_State* state);
int luaQK_Loading_Progress(lua_State* state);
int luaQK_Loading_Finish(lua_State* state);
int luaQK_PerfTimingStart(lua_State* state);
int luaQK_PerfTimingEnd(lua_State* state);
int luaQK_MemoryStatus(lua_State* state);
int luaQK_StartMeasure(lua_State* state);
int luaQK_StopMeasure(lua_State* state);
int luaQK_dprintf(lua_State* state);
int luaQK_Region(lua_State* state);
int luaQK_debugtrap(lua_State* state);
int luaQK_class_enumeration(lua_State* state);
int luaQK_SetLight(lua_State* state);
int luaQK_SetSky(lua_State* state);
int luaQK_SetShallowWater(lua_State* state);
int luaQK_AddPowerup(lua_State* state);
int luaQK_PreparePowerup(lua_State* state);
int luaQK_GetAvailablePowerups(lua_State* state);
int luaQK_AICreate(lua_State* state);
int luaQK_AIEnable(lua_State* state);
int luaQK_AIEnableGrouping(lua_State* state);
int luaQK_AIMergeGroups(lua_State* state);
int luaQK_AICreateGroup(lua_State* state);
int luaQK_AIGetGroupInfo(lua_State* state);
int luaQK_AISetCommand(lua_State* state);
int luaQK_AISetHintWeight(lua_State* state);
int luaQK_AISetQuickSpawnTargetPos(lua_State* state);
int luaQK_AISetDefendResourcePercent(lua_State* state);
int luaQK_AIReloadGlobals(lua_State* state);
int luaQK_AISetSpawnSceneUnitsWeightMul(lua_State* state);
int luaQK_AIGetTargetWeight(lua_State* state);
int luaQK_AISetTargetWeight(lua_State* state);
int luaQK_SetMotionBlurParams(lua_State* state);
int luaQK_SETDOF(lua_State* state);
int luaQK_DisablePhysics(lua_State* state);
int luaQK_BreakShip(lua_State* state);
int luaQK_TerminateExecution(lua_State* state);

const ScriptFunctionEntry ScriptFunctionTable[kScriptFunctionRows + 1] = {
    {"Log", luaQK_Log},
    {"LogToFile", luaQK_LogToFile},
    {"DoFileOutsideMPAK", luaQK_DoFileOutsideMPAK},
    {"GetProperty", luaQK_GetProperty},
    {"Assert", luaQK_Assert},
    {"SETLOG", luaQK_SETLOG},
    {"AddWatch", luaQK_AddWatch},
    {"ShowHint", luaQK_ShowHint},
    {"ShowHintForced", luaQK_ShowHintForced},
    {"AddStoredHint", luaQK_AddStoredHint},
    {"RemoveStoredHint", luaQK_RemoveStoredHint},
    {"HideHint", luaQK_HideHint},
    {"IsHintActive", luaQK_IsHintActive},
    {"IsHintStored", luaQK_IsHintStored},
    {"IsHintCritical", luaQK_IsHintCritical},
    {"IsSMVisible", luaQK_IsSMVisible},
    {"BannSupportmanager", luaQK_BannSupportmanager},
    {"PermitSupportmanager", luaQK_PermitSupportmanager},
    {"LogToConsole", luaQK_LogToConsole},
    {"SetQzCsodaSquadMereteHack", luaQK_SetQzCsodaSquadMereteHack},
    {"NetworkLog", luaQK_NetworkLog},
    {"RemoveWatch", luaQK_RemoveWatch},
    {"random", luaQK_random},
    {"UnlockAllMission", luaQK_UnlockAllMission},
    {"AddDamage", luaQK_AddDamage},
    {"SetWaterDamage", luaQK_SetWaterDamage},
    {"SetFireDamage", luaQK_SetFireDamage},
    {"ExplodeToParts", luaQK_ExplodeToParts},
    {"GetHpPercentage", luaQK_GetHpPercentage},
    {"SetControlFactor", luaQK_SetControlFactor},
    {"GetControlFactor", luaQK_GetControlFactor},
    {"SetFailure", luaQK_SetFailure},
    {"GetFailure", luaQK_GetFailure},
    {"ClearFailure", luaQK_ClearFailure},
    {"ClearAllShipFailure", luaQK_ClearAllShipFailure},
    {"SetDamagedGFXLevel", luaQK_SetDamagedGFXLevel},
    {"ActivateSpawnpoint", luaQK_ActivateSpawnpoint},
    {"DeactivateSpawnpoint", luaQK_DeactivateSpawnpoint},
    {"GetDamagedGFXLevel", luaQK_GetDamagedGFXLevel},
    {"SetNumbering", luaQK_SetNumbering},
    {"GetWaterLoad", luaQK_GetWaterLoad},
    {"GetLeaks", luaQK_GetLeaks},
    {"SetPump", luaQK_SetPump},
    {"AddWaterLoad", luaQK_AddWaterLoad},
    {"Sink", luaQK_ShipSink},
    {"HitTarget", luaQK_HitTarget},
    {"GetFire", luaQK_GetFire},
    {"AddFire", luaQK_AddFire},
    {"SetRepairLevel", luaQK_SetRepairLevel},
    {"SetRepairPriority", luaQK_SetRepairPriority},
    {"RepairEnable", luaQK_RepairEnable},
    {"FailureRepairEnable", luaQK_FailureRepairEnable},
    {"SetRepairEffectivity", luaQK_SetRepairEffectivity},
    {"RepairAddTimeDelay", luaQK_RepairAddTimeDelay},
    {"GetRepairLevel", luaQK_GetRepairLevel},
    {"RemoveWrecks", luaQK_RemoveWrecks},
    {"InferiorIsDisabled", luaQK_InferiorIsDisabled},
    {"GetGuiName", luaQK_GetGuiName},
    {"GetMeasure", luaQK_GetMeasure},
    {"SetInvincible", luaQK_SetInvincible},
    {"IsInvincible", luaQK_IsInvincible},
    {"GetFirepower", luaQK_GetFirepower},
    {"GetAirBaseStatus", luaQK_GetAirBaseStatus},
    {"GetAirBaseSlotStatus", luaQK_GetAirBaseSlotStatus},
    {"IsReadyToSendPlanes", luaQK_IsReadyToSendPlanes},
    {"SetAirBaseSlot", luaQK_SetAirBaseSlot},
    {"SetAirBaseSlotCount", luaQK_SetAirBaseSlotCount},
    {"LaunchAirBaseSlot", luaQK_LaunchAirBaseSlot},
    {"AddAirBaseStock", luaQK_AddAirBaseStock},
    {"SetAirBaseSlotReady", luaQK_SetAirBaseSlotReady},
    {"AddAirBasePlanes", luaQK_AddAirBaseStock},
    {"AddShipyardStock", luaQK_AddShipyardStock},
    {"RemoveShipyardStock", luaQK_RemoveShipyardStock},
    {"RemoveAirBasePlanes", luaQK_RemoveAirBasePlanes},
    {"RemoveAllAirBasePlanes", luaQK_RemoveAllAirBasePlanes},
    {"SetAirBasePlaneLimit", luaQK_SetAirBasePlaneLimit},
    {"GetAirBasePlaneLimit", luaQK_GetAirBasePlaneLimit},
    {"IsInFormation", luaQK_IsInFormation},
    {"IsFormationLeader", luaQK_IsFormationLeader},
    {"IsFormationFollower", luaQK_IsFormationFollower},
    {"GetFormationLeader", luaQK_GetFormationLeader},
    {"JoinFormation", luaQK_JoinFormation},
    {"LeaveFormation", luaQK_LeaveFormation},
    {"DisbandFormation", luaQK_DisbandFormation},
    {"FillPathPoints", luaQK_FillPathPoints},
    {"PlayBinkMovie", luaQK_PlayBinkMovie},
    {"SetThink", luaQK_SetThink},
    {"SetWait", luaQK_SetWait},
    {"ClearWait", luaQK_ClearWait},
    {"ClearThink", luaQK_ClearThink},
    {"CreateScript", luaQK_CreateScript},
    {"DeleteScript", luaQK_DeleteScript},
    {"Message", luaQK_Message},
    {"FindEntity", luaQK_FindEntity},
    {"FindEntityByID", luaQK_FindEntityByID},
    {"DoVector3", luaQK_DoVector3},
    {"TrulyDead", luaQK_TrulyDead},
    {"InitAll", luaQK_InitAll},
    {"Order", luaQK_Order},
    {"SetRace", luaQK_SetRace},
    {"SetParty", luaQK_SetParty},
    {"SetPartyID", luaQK_SetPartyID},
    {"SetCommandBuildingOwnerPlayer", luaQK_SetCommandBuildingOwnerPlayer},
    {"SetGuiName", luaQK_SetGuiName},
    {"SupportManagerEnable", luaQK_SupportManagerEnable},
    {"ShowHideSupportManager", luaQK_ShowHideSupportManager},
    {"SetPlayerControl", luaQK_SetPlayerControl},
    {"SetCheatTurbo", luaQK_SetCheatTurbo},
    {"EnterPlayerToRole", luaQK_EnterPlayerToRole},
    {"IsPlayerControlled", luaQK_IsPlayerControlled},
    {"ShipUseCatapult", luaQK_ShipUseCatapult},
    {"GetLastCatapulted", luaQK_GetLastCatapulted},
    {"GetNumCatapulted", luaQK_GetNumCatapulted},
    {"GetCatapultStock", luaQK_GetCatapultStock},
    {"SetCatapultStock", luaQK_SetCatapultStock},
    {"GameCameraLookAtTarget", luaQK_GameCameraLookAtTarget},
    {"FreeCameraGetPos", luaQK_FreeCameraGetPos},
    {"FreeCameraSetPos", luaQK_FreeCameraSetPos},
    {"GetSquadFlyTime", luaQK_GetSquadFlyTime},
    {"SetAirbaseSmallPlanes", luaQK_SetAirbaseSmallPlanes},
    {"LaunchSquadron", luaQK_LaunchSquadron},
    {"GetPosition", luaQK_GetPosition},
    {"GetBounding", luaQK_GetBounding},
    {"GetDirection", luaQK_GetDirection},
    {"GetRotation", luaQK_GetRotation},
    {"RelativePosition", luaQK_RelativePosition},
    {"GetRelativeSpeed", luaQK_GetRelativeSpeed},
    {"GetETA", luaQK_GetETA},
    {"StartLanding2", luaQK_StartLanding2},
    {"SetBeachFight", luaQK_SetBeachFight},
    {"SetCaptureValue", luaQK_SetCaptureValue},
    {"GetCommandBuildingLevel", luaQK_GetCommandBuildingLevel},
    {"SetCommandBuildingLevel", luaQK_SetCommandBuildingLevel},
    {"GetCapturePercentage", luaQK_GetCapturePercentage},
    {"IsLandingTrafficActive", luaQK_IsLandingTrafficActive},
    {"GetFireTarget", luaQK_GetFireTarget},
    {"SetFireTarget", luaQK_SetFireTarget},
    {"ShipSetTorpedoStock", luaQK_ShipSetTorpedoStock},
    {"PlaneReloadBombPlatforms", luaQK_PlaneReloadBombPlatforms},
    {"PlaneChangeAmmoType", luaQK_PlaneChangeAmmoType},
    {"NavigatorDirectMoveToRange", luaQK_NavigatorDirectMoveToRange},
    {"NavigatorMoveToRange", luaQK_NavigatorMoveToRange},
    {"NavigatorMoveToPos", luaQK_NavigatorMoveToPos},
    {"NavigatorMoveOnPath", luaQK_NavigatorMoveOnPath},
    {"NavigatorForceMoveCloseToTarget", luaQK_NavigatorForceMoveCloseToTarget},
    {"NavigatorForceTorpedo", luaQK_NavigatorForceTorpedo},
    {"NavigatorStop", luaQK_NavigatorStop},
    {"NavigatorCruise", luaQK_NavigatorCruise},
    {"NavigatorSetAvoidShipCollision", luaQK_NavigatorSetAvoidShipCollision},
    {"NavigatorSetAvoidLandCollision", luaQK_NavigatorSetAvoidLandCollision},
    {"NavigatorSetAvoidAllShipCollision", luaQK_NavigatorSetAvoidAllShipCollision},
    {"NavigatorSetTorpedoEvasion", luaQK_NavigatorSetTorpedoEvasion},
    {"NavigatorAttackMove", luaQK_NavigatorAttackMove},
    {"NavigatorAllowMaxDepth", luaQK_NavigatorAllowMaxDepth},
    {"NavigatorLandAttackerStop", luaQK_NavigatorLandAttackerStop},
    {"PilotMoveTo", luaQK_PilotMoveTo},
    {"PilotMoveToRange", luaQK_PilotMoveToRange},
    {"PilotMoveOnPath", luaQK_PilotMoveOnPath},
    {"PilotRetreat", luaQK_PilotRetreat},
    {"PilotLand", luaQK_PilotLand},
    {"PilotCloseToShip", luaQK_PilotCloseToShip},
    {"PilotCloseToShipDrop", luaQK_PilotCloseToShip_Drop},
    {"PilotSetTarget", luaQK_PilotSetTarget},
    {"PilotBomb", luaQK_PilotBomb},
    {"PilotTorpedo", luaQK_PilotTorpedo},
    {"PilotGunFire", luaQK_PilotGunFire},
    {"PilotStartAttackRun", luaQK_PilotStartAttackRun},
    {"PilotStop", luaQK_PilotStop},
    {"PilotClearOrders", luaQK_PilotClearOrders},
    {"PlaneBombFallingTime", luaQK_PlaneBombFallingTime},
    {"AddAnimatedPartEffect", luaQK_AddAnimatedPartEffect},
    {"PlaneSetYawCtrl", luaQK_PlaneSetYawCtrl},
    {"PlaneSetPitchCtrl", luaQK_PlaneSetPitchCtrl},
    {"PlaneSetRollCtrl", luaQK_PlaneSetRollCtrl},
    {"PlaneSetPowerCtrl", luaQK_PlaneSetPowerCtrl},
    {"PlaneSetTargetRoll", luaQK_PlaneSetTargetRoll},
    {"PlaneSetTargetPitch", luaQK_PlaneSetTargetPitch},
    {"PlaneSetGunfire", luaQK_PlaneSetGunfire},
    {"GetPlaneSquadron", luaQK_GetPlaneSquadron},
    {"GetSquadronPlanes", luaQK_GetSquadronPlanes},
    {"GetSquadronPlane", luaQK_GetSquadronPlane},
    {"GetSquadronLanded", luaQK_GetSquadronLanded},
    {"GetSquadronLandedBase", luaQK_GetSquadonLandedBase},
    {"SquadronSetWandererMul", luaQK_SquadronSetWandererMul},
    {"SquadronSetWandererEnabled", luaQK_SquadronSetWandererEnabled},
    {"SquadronSetHomeBase", luaQK_SquadronSetHomeBase},
    {"SquadronSetDropAllBombPercent", luaQK_SquadronSetDropAllBombPercent},
    {"SquadronLandAndKill", luaQK_SquadronLandAndKill},
    {"SquadronSetTravelAlt", luaQK_SquadronSetTravelAlt},
    {"SquadronSetAttackAlt", luaQK_SquadronSetAttackAlt},
    {"SquadronSetReleaseAlt", luaQK_SquadronSetReleaseAlt},
    {"SquadronSetForceRelease", luaQK_SquadronSetForceRelease},
    {"SquadronSetTravelSpeed", luaQK_SquadronSetTravelSpeed},
    {"TorpedoSetSwimDepth", luaQK_TorpedoSetSwimDepth},
    {"EntityTurnToEntity", luaQK_EntityTurnToEntity},
    {"EntityTurnToPosition", luaQK_EntityTurnToPosition},
    {"SquadronRestoreTravelSpeed", luaQK_SquadronRestoreTravelSpeed},
    {"SquadronSetSpeed", luaQK_SquadronSetSpeed},
    {"SquadronForceGunnerMode", luaQK_SquadronForceGunnerMode},
    {"SquadronEnablePlayerTakeoff", luaQK_SquadronEnablePlayerTakeoff},
    {"SquadronDisablePlayerTakeoff", luaQK_SquadronDisablePlayerTakeoff},
    {"SquadronEnableTerrainAvoidance", luaQK_SquadronEnableTerrainAvoidance},
    {"SquadronEnableVehicleAvoidance", luaQK_SquadronEnableVehicleAvoidance},
    {"SquadronEnableGunfireAvoidance", luaQK_SquadronEnableGunfireAvoidance},
    {"SquadronSetBaseUnsupported", luaQK_SquadronSetBaseUnsupported},
    {"SquadronSetAIRetreatEnabled", luaQK_SquadronSetAIRetreatEnabled},
    {"SquadronForceRelease", luaQK_SquadronForceRelease},
    {"SquadronSetOldStyleBombing", luaQK_SquadronSetOldStyleBombing},
    {"PlaneForceRelease", luaQK_PlaneForceRelease},
    {"PlayerSetBomberView", luaQK_PlayerSetBomberView},
    {"SetVisibility", luaQK_SetVisibility},
    {"SetShipDebugFilter", luaQK_SetShipDebugFilter},
    {"SetSingleThread", luaQK_SetSingleThread},
    {"AvoidZoneDebugLayer", luaQK_AvoidZoneDebugLayer},
    {"UnitSetFireStance", luaQK_UnitSetFireStance},
    {"UnitGetFireStance", luaQK_UnitGetFireStance},
    {"UnitFreeAttack", luaQK_UnitFreeAttack},
    {"UnitFreeFire", luaQK_UnitFreeFire},
    {"UnitHoldFire", luaQK_UnitHoldFire},
    {"UnitSetPlayerCommandsEnabled", luaQK_UnitSetPlayerCommandsEnabled},
    {"UnitGetAttackTarget", luaQK_UnitGetAttackTarget},
    {"NavigatorEnable", luaQK_NavigatorEnable},
    {"ArtilleryEnable", luaQK_ArtilleryEnable},
    {"TorpedoEnable", luaQK_TorpedoEnable},
    {"AAEnable", luaQK_AAEnable},
    {"DCEnable", luaQK_DCEnable},
    {"SetFormationShape", luaQK_SetFormationShape},
    {"GetFormationShape", luaQK_GetFormationShape},
    {"SetPlaneGears", luaQK_SetPlaneGears},
    {"ForcePlaneGears", luaQK_ForcePlaneGears},
    {"GetPlaneSurelyLanded", luaQK_GetPlaneSurelyLanded},
    {"GetPlaneLandingAborted", luaQK_GetPlaneLandingAborted},
    {"SetShipMaxSpeed", luaQK_SetShipMaxSpeed},
    {"GetShipMaxSpeed", luaQK_GetShipMaxSpeed},
    {"SetShipSpeed", luaQK_SetShipSpeed},
    {"GetShipSpeed", luaQK_GetShipSpeed},
    {"GetDraught", luaQK_GetDraught},
    {"EnableEngineSound", luaQK_EnableEngineSound},
    {"SetSubmarineDepthLevel", luaQK_SetSubmarineDepthLevel},
    {"GetSubmarineDepthLevel", luaQK_GetSubmarineDepthLevel},
    {"GetSubmarineOnSurface", luaQK_GetSubmarineOnSurface},
    {"ForceSubmarinePeriscope", luaQK_ForceSubmarinePeriscope},
    {"SubmarineAttack", luaQK_SetSubmarineAttack},
    {"SetWeaponDirectorTargetEnable", luaQK_SetWeaponDirectorTargetEnable},
    {"IsLandscape", luaQK_IsLandscape},
    {"IsShip", luaQK_IsShip},
    {"IsAreaEmpty", luaQK_IsAreaEmpty},
    {"GetSubmarineAirSupply", luaQK_GetSubmarineAirSupply},
    {"SetSubmarineAirSupply", luaQK_SetSubmarineAirSupply},
    {"SetUnlimitedAirSupply", luaQK_SetUnlimitedAirSupply},
    {"SetCrewLevel", luaQK_SetCrewLevel},
    {"GetCrewLevel", luaQK_GetCrewLevel},
    {"SetSkillLevel", luaQK_SetSkillLevel},
    {"GetSkillLevel", luaQK_GetSkillLevel},
    {"LandConvoyStart", luaQK_LandConvoyStart},
    {"LandConvoyStop", luaQK_LandConvoyStop},
    {"LandConvoySetSpeed", luaQK_LandConvoySetSpeed},
    {"LandConvoySetPath", luaQK_LandConvoySetPath},
    {"SetAiControl", luaQK_SetAiControl},
    {"SpawnNew", luaQK_SpawnNew},
    {"SpawnNewIDIsRequested", luaQK_SpawnNewIDIsRequested},
    {"SpawnNewIDRemove", luaQK_SpawnNewIDRemove},
    {"Spawn", luaQK_Spawn},
    {"FindHiddenEntity", luaQK_FindHiddenEntity},
    {"GenerateObject", luaQK_GenerateObject},
    {"SpawnLight", luaQK_SpawnLight},
    {"PutTo", luaQK_PutTo},
    {"PutFormationTo", luaQK_PutFormationTo},
    {"PutRelTo", luaQK_PutRelTo},
    {"SetForcedReconLevel", luaQK_SetForcedReconLevel},
    {"ClearForcedReconLevel", luaQK_ClearForcedReconLevel},
    {"ForceRecon", luaQK_ForceRecon},
    {"ForceSelectUnit", luaQK_ForceSelectUnit},
    {"GetSelectedUnit", luaQK_GetSelectedUnit},
    {"SetSelectedUnit", luaQK_SetSelectedUnit},
    {"MultiSelectUnit", luaQK_MultiSelectUnit},
    {"IsUnitSelectable", luaQK_IsUnitSelectable},
    {"SetRoleAvailable", luaQK_SetRoleAvailable},
    {"GetRoleAvailable", luaQK_GetRoleAvailable},
    {"GetPlayerIndexBySlot", luaQK_GetPlayerIndexBySlot},
    {"GetValidPlayerInSlot", luaQK_GetValidPlayerInSlot},
    {"GetRoleOwner", luaQK_GetRoleOwner},
    {"IsUnitUntouchable", luaQK_IsUnitUntouchable},
    {"AddUntouchableUnit", luaQK_AddUntouchableUnit},
    {"RemoveUntouchableUnit", luaQK_RemoveUntouchableUnit},
    {"Kill", luaQK_Kill},
    {"KillBullets", luaQK_KillBullets},
    {"SetDeadMeat", luaQK_SetDeadMeat},
    {"Save", luaQK_Save},
    {"LoadCheckpoint", luaQK_LoadCheckpoint},
    {"SaveCheckpoint", luaQK_SaveCheckpoint},
    {"AddMatrixInterpolator", luaQK_AddMatrixInterpolator},
    {"GetDifficulty", luaQK_GetDifficulty},
    {"KillStationaries", luaQK_KillStationaries},
    {"SetCloudVisibility", luaQK_SetCloudVisibility},
    {"GetAirbaseOrders", luaQK_GetAirbaseOrders},
    {"SetAirbaseOrders", luaQK_SetAirbaseOrders},
    {"IsLimboGuiActive", luaQK_IsLimboGuiActive},
    {"SetDeviceReloadEnabled", luaQK_SetDeviceReloadEnabled},
    {"SetDeviceReloadTimeMul", luaQK_SetDeviceReloadTimeMul},
    {"SetRocketAirGroundTypeDifferent", luaQK_SetRocketAirGroundTypeDifferent},
    {"SetHP", luaQK_SetHP},
    {"OverrideHP", luaQK_OverrideHP},
    {"DisplayUnitHP", luaQK_DisplayUnitHP},
    {"HideUnitHP", luaQK_HideUnitHP},
    {"DisplayScores", luaQK_DisplayScores},
    {"HideScoreDisplay", luaQK_HideScoreDisplay},
    {"SetBorderZoneParty", luaQK_SetBorderZoneParty},
    {"GetClosestBorderZone", luaQK_GetClosestBorderZone},
    {"IsInBorderZone", luaQK_IsInBorderZone},
    {"GetBorderZone", luaQK_GetBorderZone},
    {"GetBorderCross", luaQK_GetBorderCross},
    {"EnableInput", luaQK_EnableInput},
    {"Pause", luaQK_Pause},
    {"MissionNarrativeSize", luaQK_MissionNarrativeSize},
    {"MissionNarrative", luaQK_MissionNarrative},
    {"MissionNarrativeEnqueue", luaQK_MissionNarrative},
    {"MissionNarrativeUrgent", luaQK_MissionNarrativeUrgent},
    {"MissionNarrativeOverride", luaQK_MissionNarrativeOverride},
    {"MissionNarrativeParty", luaQK_MissionNarrativeParty},
    {"MissionNarrativePlayer", luaQK_MissionNarrativePlayer},
    {"MissionNarrativeClear", luaQK_MissionNarrativeClear},
    {"Countdown", luaQK_Countdown},
    {"CountdownCancel", luaQK_CountdownCancel},
    {"CountdownTimeLeft", luaQK_CountdownTimeLeft},
    {"TraingingGroundEndScene", luaQK_TraingingGroundEndScene},
    {"EndScene", luaQK_EndScene},
    {"EndSCore", luaQK_EndSCore},
    {"ForceMultiScoreSend", luaQK_ForceMultiScoreSend},
    {"StartDialog", luaQK_StartDialog},
    {"BreakDialog", luaQK_BreakDialog},
    {"KillDialog", luaQK_KillDialog},
    {"GetActDialogIDs", luaQK_GetActDialogIDs},
    {"SetDayTime", luaQK_SetDayTime},
    {"GetDayTime", luaQK_GetDayTime},
    {"SetWeather", luaQK_SetWeather},
    {"SetRainDropNumPercent", luaQK_SetRainDropNumPercent},
    {"SetOldCloudAlpha", luaQK_SetOldCloudAlpha},
    {"SetSimplifiedReconMultiplier", luaQK_SetSimplifiedReconMultiplier},
    {"GetSimplifiedReconMultiplier", luaQK_GetSimplifiedReconMultiplier},
    {"SetSimplifiedSonarMultiplier", luaQK_SetSimplifiedSonarMultiplier},
    {"GetSimplifiedSonarMultiplier", luaQK_GetSimplifiedSonarMultiplier},
    {"SetSkipMovie", luaQK_SetSkipMovie},
    {"Force3dVisibility", luaQK_Force3dVisibility},
    {"MovCam_HandMode_Targeted", luaQK_MovCam_HandMode_Targeted},
    {"MovCam_HandMode_Deck", luaQK_MovCam_HandMode_Deck},
    {"MovCam_HandMode_Overview", luaQK_MovCam_HandMode_Overview},
    {"MovCam_RefPos", luaQK_MovCam_RefPos},
    {"MovCam_RefPos_Polar", luaQK_MovCam_RefPos_Polar},
    {"MovCam_RefPos_Radius", luaQK_MovCam_RefPos_Radius},
    {"MovCam_PathWalk", luaQK_MovCam_PathWalk},
    {"MovCam_PathWalkPathPointPropertyPotlekokkal", luaQK_MovCam_PathWalkPathPointPropertyPotlekokkal},
    {"MovCam_OskemMode", luaQK_MovCam_OskemMode},
    {"MovCam_PirraModeWeak", luaQK_MovCam_PirraModeWeak},
    {"MovCam_PirraMode", luaQK_MovCam_PirraMode},
    {"MovCam_SetSecondaryTarget", luaQK_MovCam_SetSecondaryTarget},
    {"MovCam_SetZoom", luaQK_MovCam_SetZoom},
    {"MovCam_AddInterpolator", luaQK_MovCam_AddInterpolator},
    {"MovCam_PickSnittDeckPosition", luaQK_MovCam_PickSnittDeckPosition},
    {"MovCam_SetSpeedLimits", luaQK_MovCam_SetSpeedLimits},
    {"MovCam_ResetSpeedLimits", luaQK_MovCam_ResetSpeedLimits},
    {"MovCam_SetAccelTime", luaQK_MovCam_SetAccelTime},
    {"MovCam_ResetAccelTime", luaQK_MovCam_ResetAccelTime},
    {"MovCam_SetDeviationFactor", luaQK_MovCam_SetDeviationFactor},
    {"MovCam_ResetDeviationFactor", luaQK_MovCam_ResetDeviationFactor},
    {"MovCam_SetOverviewHeight", luaQK_MovCam_SetOverviewHeight},
    {"MovCam_ResetOverviewHeight", luaQK_MovCam_ResetOverviewHeight},
    {"MovCam_SetPosRotZoom", luaQK_MovCam_SetPosRotZoom},
    {"MovCamNew_AddPositions", luaQK_MovCamNew_AddPositions},
    {"MovCamNew_AddPosition", luaQK_MovCamNew_AddPosition},
    {"MovCamNew_SetFOV", luaQK_MovCamNew_SetFOV},
    {"GetCameraPosRot", luaQK_GetCameraPosRot},
    {"Camera_Shake", luaQK_Camera_Shake},
    {"Camera_SetShakeMax", luaQK_Camera_SetShakeMax},
    {"Camera_SetShakeBase", luaQK_Camera_SetShakeBase},
    {"Camera_SetShakeDecay", luaQK_Camera_SetShakeDecay},
    {"Scoring_SetFinalScoringFunctionName", luaQK_Scoring_SetFinalScoringFunctionName},
    {"Scoring_SetMissionCompleted", luaQK_Scoring_SetMissionCompleted},
    {"Scoring_SetRanking", luaQK_Scoring_SetRanking},
    {"Scoring_RealPlayTimeRunning", luaQK_Scoring_RealPlayTimeRunning},
    {"Scoring_GetRealPlayTime", luaQK_Scoring_GetRealPlayTime},
    {"Scoring_ForceRefreshScoringTable", luaQK_Scoring_ForceRefreshScoringTable},
    {"Scoring_GetTotalMissionScore", luaQK_Scoring_GetTotalMissionScore},
    {"Scoring_SetMissionScore", luaQK_Scoring_SetMissionScore},
    {"Scoring_GetMissionScore", luaQK_Scoring_GetMissionScore},
    {"Scoring_AddMissionScore", luaQK_Scoring_AddMissionScore},
    {"Scoring_SetMissionMedal", luaQK_Scoring_SetMissionMedal},
    {"Scoring_SetActionScore", luaQK_Scoring_SetActionScore},
    {"Scoring_GetActionScore", luaQK_Scoring_GetActionScore},
    {"Scoring_AddActionScore", luaQK_Scoring_AddActionScore},
    {"Scoring_SetShipScore", luaQK_Scoring_SetShipScore},
    {"Scoring_GetShipScore", luaQK_Scoring_GetShipScore},
    {"Scoring_AddShipScore", luaQK_Scoring_AddShipScore},
    {"Scoring_SetPlaneScore", luaQK_Scoring_SetPlaneScore},
    {"Scoring_GetPlaneScore", luaQK_Scoring_GetPlaneScore},
    {"Scoring_AddPlaneScore", luaQK_Scoring_AddPlaneScore},
    {"Scoring_SetCommandScore", luaQK_Scoring_SetCommandScore},
    {"Scoring_GetCommandScore", luaQK_Scoring_GetCommandScore},
    {"Scoring_AddCommandScore", luaQK_Scoring_AddCommandScore},
    {"Scoring_SetActionMedal", luaQK_Scoring_SetActionMedal},
    {"Scoring_GrantBonus", luaQK_Scoring_GrantBonus},
    {"Scoring_GrantUnlock", luaQK_Scoring_GrantUnlock},
    {"Scoring_IsUnlocked", luaQK_Scoring_IsUnlocked},
    {"Scoring_GetPlayerShotDown", luaQK_Scoring_GetPlayerShotDown},
    {"ClearPlayerScore", luaQK_Scoring_ClearPlayerScore},
    {"Scoring_ClearAllMissionsScore", luaQK_Scoring_ClearAllMissionsScore},
    {"SetAchievements", luaQK_SetAchievements},
    {"Scoring_GetUnitTypeShotDown", luaQK_Scoring_GetUnitTypeShotDown},
    {"Scoring_SetConditionMessage", luaQK_Scoring_SetConditionMessage},
    {"Scoring_SetVictoryMessage", luaQK_Scoring_SetVictoryMessage},
    {"Multi_GetPlayers", luaQK_Multi_GetPlayers},
    {"GetPlayerDetails", luaQK_GetPlayerDetails},
    {"PirraAction", luaQK_PirraAction},
    {"TSetCamMode", luaQK_TSetCamMode},
    {"TAddCamPos", luaQK_TAddCamPos},
    {"TAddLookatPos", luaQK_TAddLookatPos},
    {"ShowSafeZone", luaQK_ShowSafeZone},
    {"Objectives_Add", luaQK_Objectives_Add},
    {"Objectives_Completed", luaQK_Objectives_Completed},
    {"Objectives_Failed", luaQK_Objectives_Failed},
    {"Objectives_AddUnit", luaQK_Objectives_AddUnit},
    {"Objectives_RemoveUnit", luaQK_Objectives_RemoveUnit},
    {"Objectives_ClientRefresh", luaQK_Objectives_ClientRefresh},
    {"Hack_DisableBoatFormations", luaQK_Hack_DisableBoatFormations},
    {"Hack_ForceColumnFormationNearIslands", luaQK_Hack_ForceColumnFormationNearIslands},
    {"ForceFireDepthCharge", luaQK_ForceFireDepthCharge},
    {"KillTorpedoesFromUnit", luaQK_KillTorpedoesFromUnit},
    {"ForceEquippedOrdnanceType", luaQK_ForceEquippedOrdnanceType},
    {"ReplaceDeviceWithEntity", luaQK_ReplaceDeviceWithEntity},
    {"ReplaceSceneBorder", luaQK_ReplaceSceneBorder},
    {"IsGUIActive", luaQK_IsGUIActive},
    {"SetGUIHighlight", luaQK_SetGUIHighlight},
    {"GetPlayerActWeapon", luaQK_GetPlayerActWeapon},
    {"GunForceFire", luaQK_GunForceFire},
    {"GunForceFireWithAngle", luaQK_GunForceFireWithAngle},
    {"ForceEnableInput", luaQK_ForceEnableInput},
    {"HasFired", luaQK_HasFired},
    {"GetPlaneEquipment", luaQK_GetPlaneEquipment},
    {"GetPlaneIsReloading", luaQK_GetPlaneIsReloading},
    {"GetPayloads", luaQK_GetPayloads},
    {"GetPayload", luaQK_GetPayload},
    {"GetShipTorpedoes", luaQK_GetShipTorpedoes},
    {"GetSquadTorpedoes", luaQK_GetSquadTorpedoes},
    {"GetGuns", luaQK_GetGuns},
    {"GetGun", luaQK_GetGun},
    {"GetCameraState", luaQK_GetCameraState},
    {"GetInputOn", luaQK_GetInputOn},
    {"GetMapCursorPos", luaQK_GetMapCursorPos},
    {"ForceMapCursorPos", luaQK_ForceMapCursorPos},
    {"GetMapZoom", luaQK_GetMapZoom},
    {"GetDistFromCrosshair", luaQK_GetDistFromCrosshair},
    {"GetConfiguredInput", luaQK_GetConfiguredInput},
    {"MapUnitHighlight", luaQK_MapUnitHighlight},
    {"MapHideNodeByName", luaQK_MapHideNodeByName},
    {"HackPressInput", luaQK_HackPressInput},
    {"GetDevice", luaQK_GetDevice},
    {"GetRawText", luaQK_GetRawText},
    {"GetFormationPositions", luaQK_GetFormationPositions},
    {"ReloadTorpedoes", luaQK_ReloadTorpedoes},
    {"Scoring_IgnorePlayersPartyLosses", luaQK_Scoring_IgnorePlayersPartyLosses},
    {"Scoring_IgnoreEntityKill", luaQK_Scoring_IgnoreEntityKill},
    {"Scoring_AddPartyLoss", luaQK_Scoring_AddPartyLoss},
    {"IsSwapSticksEnabled", luaQK_IsSwapSticksEnabled},
    {"GetEntitySpeed", luaQK_GetEntitySpeed},
    {"SetRoleHack", luaQK_SetRoleHack},
    {"SetMouseExclusiveRepairCategory", luaQK_SetMouseExclusiveRepairCategory},
    {"ForceArrows", luaQK_ForceArrows},
    {"HackSensitiveUnit", luaQK_HackSensitiveUnit},
    {"GetKamikazeByDummy", luaQK_GetKamikazeByDummy},
    {"EnableObjectivesToggle", luaQK_EnableObjectivesToggle},
    {"ActivateObjectives", luaQK_ActivateObjectives},
    {"FakePing", luaQK_FakePing},
    {"SetInputModifiers", luaQK_SetInputModifiers},
    {"GetInputModifiers", luaQK_GetInputModifiers},
    {"GetCameraRelPosL", luaQK_GetCameraRelPosL},
    {"GetCameraRelPosW", luaQK_GetCameraRelPosW},
    {"SetCounterTimer", luaQK_Counters_SetCounterTimer},
    {"Music_Control_SetLevel", luaQK_Music_Control_SetLevel},
    {"Music_Control_Suspend", luaQK_Music_Control_Suspend},
    {"AddLockitPathToSelection", luaQK_AddLockitPathToSelection},
    {"LoadSelectedPaths", luaQK_LoadSelectedPaths},
    {"Effect", luaQK_Effect},
    {"DestroyEffect", luaQK_DestroyEffect},
    {"StopEffect", luaQK_StopEffect},
    {"PrepareClass", luaQK_PrepareClass},
    {"IsClassChanged", luaQK_IsClassChanged},
    {"UnloadClass", luaQK_UnloadClass},
    {"Mpak", luaQK_Mpak},
    {"GameTime", luaQK_GameTime},
    {"GetPrimaryTarget", luaQK_GetPrimaryTarget},
    {"TempAddFloatsam", luaQK_TempAddFloatsam},
    {"TempAddAnim", luaQK_TempAddAnim},
    {"RemoveTempAddedStuff", luaQK_RemoveTempAddedStuff},
    {"InsertFishSchool", luaQK_InsertFishSchool},
    {"WipeEntityType", luaQK_WipeEntityType},
    {"GetTargetInfoTarget", luaQK_GetTargetInfoTarget},
    {"StartVehicleAnim", luaQK_StartVehicleAnim},
    {"StopVehicleAnim", luaQK_StopVehicleAnim},
    {"SetVisibilityTerrainNode", luaQK_SetVisibilityTerrainNode},
    {"GetVisibilityTerrainNode", luaQK_GetVisibilityTerrainNode},
    {"AddLineOfSightTrigger", luaQK_AddLineOfSightTrigger},
    {"AddProximityTrigger", luaQK_AddProximityTrigger},
    {"AddSquadOrdnanceDroppedTrigger", luaQK_AddSquadOrdnanceDroppedTrigger},
    {"RemoveTrigger", luaQK_RemoveTrigger},
    {"LoadMessageMap", luaQK_LoadMessageMap},
    {"UnloadMessageMap", luaQK_UnloadMessageMap},
    {"EnableMessages", luaQK_EnableMessages},
    {"AddListener", luaQK_AddListener},
    {"RemoveListener", luaQK_RemoveListener},
    {"IsListenerActive", luaQK_IsListenerActive},
    {"DisplayMessage", luaQK_DisplayMessage},
    {"OverrideMessage", luaQK_OverrideMessage},
    {"SetTipEffect", luaQK_SetTipEffect},
    {"IsInPosition", luaQK_IsInPosition},
    {"SetForceSellableUnits", luaQK_SetForceSellableUnits},
    {"CheatMaxRepair", luaQK_CheatMaxRepair},
    {"CheatRemoveWater", luaQK_CheatRemoveWater},
    {"SoundFade", luaQK_SoundFade},
    {"Blackout", luaQK_Blackout},
    {"GameOver", luaQK_GameOver},
    {"MusicFade", luaQK_MusicFade},
    {"BlackBars", luaQK_BlackBars},
    {"Loading_Start", luaQK_Loading_Start},
    {"Loading_Progress", luaQK_Loading_Progress},
    {"Loading_Finish", luaQK_Loading_Finish},
    {"PerfTimingStart", luaQK_PerfTimingStart},
    {"PerfTimingEnd", luaQK_PerfTimingEnd},
    {"MemoryStatus", luaQK_MemoryStatus},
    {"StartMeasure", luaQK_StartMeasure},
    {"StopMeasure", luaQK_StopMeasure},
    {"dprintf", luaQK_dprintf},
    {"Region", luaQK_Region},
    {"debugtrap", luaQK_debugtrap},
    {"class_enumeration", luaQK_class_enumeration},
    {"SetLight", luaQK_SetLight},
    {"SetSky", luaQK_SetSky},
    {"SetShallowWater", luaQK_SetShallowWater},
    {"AddPowerup", luaQK_AddPowerup},
    {"PreparePowerup", luaQK_PreparePowerup},
    {"GetAvailablePowerups", luaQK_GetAvailablePowerups},
    {"AICreate", luaQK_AICreate},
    {"AIEnable", luaQK_AIEnable},
    {"AIEnableGrouping", luaQK_AIEnableGrouping},
    {"AIMergeGroups", luaQK_AIMergeGroups},
    {"AICreateGroup", luaQK_AICreateGroup},
    {"AIGetGroupInfo", luaQK_AIGetGroupInfo},
    {"AISetCommand", luaQK_AISetCommand},
    {"AISetHintWeight", luaQK_AISetHintWeight},
    {"AISetQuickSpawnTargetPos", luaQK_AISetQuickSpawnTargetPos},
    {"AISetDefendResourcePercent", luaQK_AISetDefendResourcePercent},
    {"AIReloadGlobals", luaQK_AIReloadGlobals},
    {"AISetSpawnSceneUnitsWeightMul", luaQK_AISetSpawnSceneUnitsWeightMul},
    {"AIGetTargetWeight", luaQK_AIGetTargetWeight},
    {"AISetTargetWeight", luaQK_AISetTargetWeight},
    {"SetMotionBlurParams", luaQK_SetMotionBlurParams},
    {"SetMBP", luaQK_SetMotionBlurParams},
    {"SetDOF", luaQK_SETDOF},
    {"DisablePhysics", luaQK_DisablePhysics},
    {"BreakShip", luaQK_BreakShip},
    {"TerminateExecution", luaQK_TerminateExecution},
    {"", nullptr},
};
