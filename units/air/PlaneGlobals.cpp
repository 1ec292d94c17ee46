#include "units/air/PlaneGlobals.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "net/messages/PlaneMsgs.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

namespace {

sPlaneDynamicsTuning g_dynamicsMirror;

// One section table of the record: every read names its key, and a missing table reads as if
// every key of it were missing (Field of a non-table gives nil).
class cSection {
public:
    // Reports a missing section of a table that exists (a missing "PlaneGlobals" is reported once).
    cSection(const cScriptValue& parent, const char* name, const char* path) : table(parent.Field(name)) {
        if (!table.IsTable() && parent.IsTable())
            DebugPrintf("PlaneGlobals: the table %s is missing; its values read as missing", path);
    }
    explicit cSection(const cScriptValue& value) : table(value) {}

    // A plain number: 0 when missing or no number.
    void Num(const char* key, float& out) const { out = table.Field(key).ToFloat(); }
    // A number with a default: the value only when it is of type number.
    void NumOr(const char* key, float& out, float fallback) const {
        const cScriptValue value = table.Field(key);
        out = value.IsNumber() ? value.ToFloat() : fallback;
    }
    // Script truth: only nil and false are false.
    void Bool(const char* key, bool& out) const { out = table.Field(key).ToBool(); }
    // A boolean kept as 1 or 0.
    void BoolNum(const char* key, float& out) const { out = table.Field(key).ToBool() ? 1.0f : 0.0f; }
    void Pair(const char* key, PlanePair& out) const {
        const cScriptValue pair = table.Field(key);
        out[0] = pair.Index(1).ToFloat();
        out[1] = pair.Index(2).ToFloat();
    }
    void Vector(const char* key, cVector3& out) const {
        const cScriptValue vector = table.Field(key);
        out = cVector3{vector.Index(1).ToFloat(), vector.Index(2).ToFloat(), vector.Index(3).ToFloat()};
    }
    const cScriptValue& Table() const { return table; }

private:
    cScriptValue table;
};

// A cosine in the script as an angle: above 1 gives 0, below -1 gives pi.
float CosineToAngle(float cosine) {
    if (cosine > 1.0f) return 0.0f;
    if (cosine < -1.0f) return 3.1415927f;
    return std::acos(cosine);
}

// The arresting wire's length travels in the range of its longest pull.
float SyncStateValueRange() {
    const MPlaneGlobals* globals = MPlaneGlobals::Instance();
    if (!globals) return 1.0f;
    const float rope = globals->pilot.landing.maxWireRope;
    return rope > 0.0f ? rope : globals->syncStateValueRange;
}

} // namespace

MPlaneGlobals::MPlaneGlobals() {
    Load();
    MPlaneSyncMsg::SetStateValueRangeSource(&SyncStateValueRange);
}

MPlaneGlobals::~MPlaneGlobals() {
    MPlaneSyncMsg::SetStateValueRangeSource(nullptr);
}

void MPlaneGlobals::Load() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) {
        DebugPrintf("PlaneGlobals: no script state; every value reads as missing");
        ReadTable(cScriptValue());
        return;
    }
    context.RunFileAll(kInitScript, false);
    context.RunFileAll(kFileName, false);
    {
        const cScriptValue table = context.Globals().Field("PlaneGlobals");
        if (!table.IsTable())
            DebugPrintf("PlaneGlobals: the table PlaneGlobals is missing; every value reads as missing");
        ReadTable(table);
    }
    context.Close();
}

void MPlaneGlobals::ReadTable(const cScriptValue& planeGlobals) {
    const cSection top(planeGlobals);
    top.Num("CloseToCameraDist", closeToCameraDist);
    top.Num("MoveDetailLODError", moveDetailLODError);
    top.Num("MoveDetailRadius", moveDetailRadius);
    {
        const cSection pilotTable(planeGlobals, "Pilot", "PlaneGlobals.Pilot");
        ReadDynamics(planeGlobals);
        ReadCameras(planeGlobals);
        ReadOtherSections(planeGlobals);
        ReadPilot(pilotTable.Table());
    }
    g_dynamicsMirror = dynamics;
}

void MPlaneGlobals::ReadDynamics(const cScriptValue& planeGlobals) {
    sPlaneDynamicsTuning& d = dynamics;
    const cSection t(planeGlobals, "Dynamics", "PlaneGlobals.Dynamics");
    t.Num("Ceiling", d.ceiling);
    t.Num("CeilingForce", d.ceilingForce);
    {
        float limit = 0.0f;
        t.Num("RotationLimit", limit);
        d.rotationLimit = std::isfinite(limit) && std::fabs(limit) < 2.0e9f ? static_cast<int32_t>(limit) : 0;
    }
    t.Num("DragFuncPower", d.dragFuncPower);
    t.Num("WheelFriction", d.wheelFriction);
    t.Pair("WheelFrictionSpeed", d.wheelFrictionSpeed);
    t.Pair("WheelFrictionAccel", d.wheelFrictionAccel);
    t.Num("RunwaySmoothStrength", d.runwaySmoothStrength);
    {
        PlanePair limit{};
        t.Pair("RunwayYawTurnSpdLimit", limit);
        d.runwayYawTurnSpdLimit = {limit[0], limit[0]};
    }
    t.Num("RunwayYawTurnSpdMul", d.runwayYawTurnSpdMul);
    {
        sPlaneDynamicsTuning::sDeadMeat& m = d.deadMeat;
        const cSection s(t.Table(), "DeadMeat", "PlaneGlobals.Dynamics.DeadMeat");
        float rotation = 0.0f;
        s.Num("RotationMin", rotation);
        m.rotation = {rotation, rotation};
        s.Num("RollMul", m.rollMul);
        s.Num("RollMulTime", m.rollMulTime);
        s.Num("LostDragTime", m.lostDragTime);
        s.Num("ExtraGravityMul", m.extraGravityMul);
        s.Num("SpinStallMul", m.spinStallMul);
        s.Num("SpinStallMulTime", m.spinStallMulTime);
        s.Num("SpinStallMulOnPitch", m.spinStallMulOnPitch);
        s.Num("SpinStallMulOffPitch", m.spinStallMulOffPitch);
        s.Num("StallMul", m.stallMul);
        s.Num("StallMulTime", m.stallMulTime);
        s.Num("StallMulOnPitch", m.stallMulOnPitch);
        s.Num("StallMulOffPitch", m.stallMulOffPitch);
        s.Num("SpinRollSpd", m.spinRollSpd);
    }
    t.Num("MaxDragSpdMul", d.maxDragSpdMul);
    t.Num("MinDragSpdMul", d.minDragSpdMul);
    t.Num("MaxDragPitch", d.maxDragPitch);
    t.Num("AccelCheatMul", d.accelCheatMul);
    t.Num("AccelCheatMulMul", d.accelCheatMulMul);
    t.Num("AccelCheatFallMul", d.accelCheatFallMul);
    t.Pair("AccelCheatFallPitchRange", d.accelCheatFallPitchRange);
    {
        sPlaneDynamicsTuning::sWater& w = d.water;
        const cSection s(t.Table(), "Water", "PlaneGlobals.Dynamics.Water");
        s.Num("MaxVSpd", w.maxVSpd);
        s.Num("MaxDownPitch", w.maxDownPitch);
        s.Num("MaxUpPitch", w.maxUpPitch);
        s.Num("MaxRoll", w.maxRoll);
        s.Num("YawControlFactor", w.yawControlFactor);
        s.Num("NormalYawControlSpd", w.normalYawControlSpd);
        s.Num("MaxYawControlSpd", w.maxYawControlSpd);
        s.Num("MaxYawControl", w.maxYawControl);
        float decel = 0.0f;
        s.Num("DecelSpeed", decel);
        w.decelSpeed = 1.0f / (decel * decel);
        s.Num("LiftDepthRatio", w.liftDepthRatio);
        s.Num("LiftMax", w.liftMax);
        s.Num("MaxDepth", w.maxDepth);
        s.Num("SideDragRatio", w.sideDragRatio);
        s.Num("MaxSideDrag", w.maxSideDrag);
        s.Num("TakeOffMaxLength", w.takeOffMaxLength);
        s.Num("TakeOffMinLength", w.takeOffMinLength);
        s.Num("MinDragSpd", w.minDragSpd);
        s.Num("LiftBeginDiveMul", w.liftBeginDiveMul);
        s.Num("LiftRotateMax", w.liftRotateMax);
        s.Num("LiftRotateDepthRatio", w.liftRotateDepthRatio);
        s.Num("LiftRotateAngleRatio", w.liftRotateAngleRatio);
        float angle = 0.0f;
        s.Num("MaxCtrlAngle", angle);
        w.maxCtrlAngle = std::cos(angle);
        s.Num("MinCtrlAngle", angle);
        w.minCtrlAngle = std::cos(angle);
    }
    {
        const cSection s(t.Table(), "RotationFactors", "PlaneGlobals.Dynamics.RotationFactors");
        s.Num("A", d.rotationFactors.a);
        s.Num("B", d.rotationFactors.b);
        s.Num("C", d.rotationFactors.c);
    }
    {
        sPlaneDynamicsTuning::sSpdMultipliers& m = d.spd;
        const cSection s(t.Table(), "SpdMultipliers", "PlaneGlobals.Dynamics.SpdMultipliers");
        s.Num("StallRangeMin", m.stallRangeMin);
        s.Num("StallRangeMax", m.stallRangeMax);
        s.Num("StallOffPitch", m.stallOffPitch);
        s.Num("StallOnPitch", m.stallOnPitch);
        s.Num("ControlRangeMin", m.controlRangeMin);
        s.Num("ControlRangeMax", m.controlRangeMax);
        s.Num("DragRangeMin", m.dragRangeMin);
        s.Num("DragRangeMax", m.dragRangeMax);
        s.Num("LevelFlight", m.levelFlight);
        s.Num("TurboMultiplier", m.turboMultiplier);
        s.Num("NewTravelSpeedMul", m.newTravelSpeedMul);
        s.Num("DiveBombSlowMul", m.diveBombSlowMul);
        s.Num("TorpedoBombSlowMul", m.torpedoBombSlowMul);
        s.Num("DepthChargeSlowMul", m.depthChargeSlowMul);
        s.Num("LevelBombSlowMul", m.levelBombSlowMul);
        const float a = m.controlRangeMin + (m.controlRangeMax - m.controlRangeMin) * 0.85f;
        const float b = m.stallRangeMax * 1.25f;
        float safe = std::max(a, b);
        safe = std::max(safe, m.levelFlight * 0.9f);
        m.safeSpeedMul = std::min(safe, m.levelFlight);
    }
}

void MPlaneGlobals::ReadCameras(const cScriptValue& planeGlobals) {
    {
        sPlaneDeathModeChances& c = deathModeChances;
        const cSection s(planeGlobals, "DeathModeChances", "PlaneGlobals.DeathModeChances");
        s.Num("Explodetoparts", c.explodeToParts);
        s.Num("Explosion", c.explosion);
        s.Num("Explosion_delayed", c.explosionDelayed);
        s.Num("Powerloss", c.powerLoss);
        s.Num("Spinning", c.spinning);
    }
    {
        sPlaneCameraTuning& c = planeCamera;
        const cSection s(planeGlobals, "PlaneCamera", "PlaneGlobals.PlaneCamera");
        s.Num("ZRotMul", c.zRotMul);
        s.Num("ZRotSmoothRate", c.zRotSmoothRate);
        s.Num("XDistMul", c.xDistMul);
        s.Num("XDistSmoothRate", c.xDistSmoothRate);
        s.Num("YDistMul", c.yDistMul);
        s.Num("YDistSmoothRate", c.yDistSmoothRate);
        s.Num("YDistRollMul", c.yDistRollMul);
        s.Num("YDistRollSmoothRate", c.yDistRollSmoothRate);
        s.Num("ZDistMul", c.zDistMul);
        s.Num("ZDistSmoothRate", c.zDistSmoothRate);
        s.Num("ShipYardDist", c.shipYardDist);
        s.NumOr("LookAroundSmoothRate", c.lookAroundSmoothRate, 10.0f);
        s.NumOr("CockpitFOVMul", c.cockpitFOVMul, 0.65f);
        s.NumOr("CockpitSmooth", c.cockpitSmooth, 0.5f);
        s.NumOr("CockpitYawTurn", c.cockpitYawTurn, 0.1f);
        s.NumOr("CockpitPitchTurn", c.cockpitPitchTurn, 0.1f);
        s.NumOr("CockpitRollTurn", c.cockpitRollTurn, 0.05f);
        s.NumOr("CockpitRollHTurn", c.cockpitRollHTurn, 0.05f);
        s.NumOr("CockpitRollVTurn", c.cockpitRollVTurn, 0.05f);
        s.NumOr("CockpitViewHMax", c.cockpitViewHMax, 1.5f);
        s.NumOr("CockpitViewVMin", c.cockpitViewVMin, 0.7f);
        s.NumOr("CockpitViewVMax", c.cockpitViewVMax, 1.0f);
        s.NumOr("CockpitMaxHeadMoveDist", c.cockpitMaxHeadMoveDist, 0.08f);
        s.NumOr("CockpitGunfireEffectSize", c.cockpitGunfireEffectSize, 0.008f);
        s.NumOr("CockpitGunfireEffectTime", c.cockpitGunfireEffectTime, 0.1f);
        s.Num("FOVMinSpeed", c.fovMinSpeed);
        s.Num("FOVMaxSpeed", c.fovMaxSpeed);
        s.Num("FOVMinSpdMul", c.fovMinSpdMul);
        s.Num("FOVMaxSpdMul", c.fovMaxSpdMul);
        s.Num("FOVMinAccel", c.fovMinAccel);
        s.Num("FOVMaxAccel", c.fovMaxAccel);
        s.Num("FOVAccelMul", c.fovAccelMul);
        s.NumOr("TurboMotionBlurMinSpeed", c.turboMotionBlurMinSpeed, 80.0f);
        s.NumOr("TurboMotionBlurMaxSpeed", c.turboMotionBlurMaxSpeed, 100.0f);
        s.NumOr("TurboMotionBlurMaxBlur", c.turboMotionBlurMaxBlur, 0.1f);
    }
    {
        sBombCameraTuning& c = bombCamera;
        const cSection s(planeGlobals, "BombCamera", "PlaneGlobals.BombCamera");
        s.Num("MinCameraAlt", c.minCameraAlt);
        s.Num("CameraPosSmooth", c.cameraPosSmooth);
        c.cameraPosSmooth2 = c.cameraPosSmooth;
        s.Num("CamVelBlenderAcceleration", c.camVelBlenderAcceleration);
        s.Num("MaxCamVelBlender", c.maxCamVelBlender);
        const auto follow = [&s](const char* nearAlt, const char* nearKey, const char* farKey,
                                 sBombCameraTuning::sFollow& out) {
            s.Pair(nearAlt, out.nearAlt);
            s.Num(nearKey, out.followDistNear);
            s.Num(farKey, out.followDistFar);
        };
        follow("TorpedoNearAlt", "TorpedoFollowDistNear", "TorpedoFollowDistFar", c.torpedo);
        follow("RocketNearAlt", "RocketFollowDistNear", "RocketFollowDistFar", c.rocket);
        follow("BombNearAlt", "BombFollowDistNear", "BombFollowDistFar", c.bomb);
        follow("BulletNearAlt", "BulletFollowDistNear", "BulletFollowDistFar", c.bullet);
        s.Num("FinalDist", c.finalDist);
        s.Num("BombSubDistLimit", c.bombSubDistLimit);
        s.Num("BombSubDistMin", c.bombSubDistMin);
        s.Num("BombSubDistMul", c.bombSubDistMul);
        s.Num("TorpedoSubDist", c.torpedoSubDist);
        s.Num("TorpedoSubDist2", c.torpedoSubDist2);
        s.Num("TorpedoSubAngle", c.torpedoSubAngle);
        s.Num("TorpedoSubAngle2", c.torpedoSubAngle2);
    }
}

void MPlaneGlobals::ReadOtherSections(const cScriptValue& planeGlobals) {
    {
        const cSection s(planeGlobals, "MultiPlayer", "PlaneGlobals.MultiPlayer");
        s.NumOr("SyncSendMul", syncSendMul, 1.0f);
        s.NumOr("SyncUploadLimitKBitPerSec", syncUploadLimitKBitPerSec, 1024.0f);
    }
    {
        sPlaneCameraShakeTuning& c = cameraShake;
        const cSection s(planeGlobals, "CameraShake", "PlaneGlobals.CameraShake");
        s.Num("RollPitchMult", c.rollPitchMult);
        s.Num("PowerMult", c.powerMult);
        s.Num("SpeedMult", c.speedMult);
        s.Num("Limit", c.limit);
        s.Num("Ratio", c.ratio);
        s.Num("PauseLenMin", c.pauseLenMin);
        s.Num("PauseLenMax", c.pauseLenMax);
        s.Num("ShakeLenMin", c.shakeLenMin);
        s.Num("ShakeLenMax", c.shakeLenMax);
        s.Num("RandomLenFactor", c.randomLenFactor);
        s.Num("ForceShakeLimit", c.forceShakeLimit);
    }
    {
        sPlaneWandererTuning& w = wanderer;
        const cSection s(planeGlobals, "Wanderer", "PlaneGlobals.Wanderer");
        s.Pair("SpeedRange", w.speedRange);
        s.Num("RollChangeMax", w.rollChangeMax);
        s.Num("RollChangeDecay", w.rollChangeDecay);
        s.Num("RollChangeChance", w.rollChangeChance);
        s.Num("RollChangeSpeed", w.rollChangeSpeed);
        s.Pair("TimeRange", w.timeRange);
        s.Num("ChangeMul", w.changeMul);
        s.Num("AccelMax", w.accelMax);
        s.Num("SpeedMax", w.speedMax);
        s.Num("OffsetMax", w.offsetMax);
        s.Num("AccelDecayTime", w.accelDecayTime);
        s.Num("SpeedDecayTime", w.speedDecayTime);
        s.Num("OffsetDecayTime", w.offsetDecayTime);
        s.Num("SmallPlaneDecalMul", w.smallPlaneDecalMul);
        s.Num("SmallPlaneRollDecayMul", w.smallPlaneRollDecayMul);
        s.Num("SmallPlaneAccelMul", w.smallPlaneAccelMul);
        s.Num("SmallPlaneTimeMul", w.smallPlaneTimeMul);
        s.Num("SmallPlaneOffsetMul", w.smallPlaneOffsetMul);
    }
    {
        sPlaneRotorTuning& r = rotor;
        const cSection s(planeGlobals, "Rotor", "PlaneGlobals.Rotor");
        s.Num("SpeedBase", r.speedBase);
        s.Num("StillMultiplier", r.stillMultiplier);
        s.Num("SpeedRandom", r.speedRandom);
        s.Num("StillOnlySpeed", r.stillOnlySpeed);
        s.Num("BlurredOnlySpeed", r.blurredOnlySpeed);
        s.Num("IdlePowerSpeed", r.idlePowerSpeed);
        s.Num("MaxPowerSpeed", r.maxPowerSpeed);
        s.Num("RotorSpeedChange", r.rotorSpeedChange);
    }
    {
        sPlaneAirFieldTuning& a = airField;
        const cSection s(planeGlobals, "AirField", "PlaneGlobals.AirField");
        s.Num("TurnMultiplier", a.turnMultiplier);
        s.Num("MinTurnSpd", a.minTurnSpd);
        s.Num("MoveSpd", a.moveSpd);
        s.Num("PlayerControlSpd", a.playerControlSpd);
        s.Num("PlaneSendInterval", a.planeSendInterval);
    }
    {
        sPlaneGuiTuning& g = planeGui;
        const cSection s(planeGlobals, "PlaneGUI", "PlaneGlobals.PlaneGUI");
        s.Num("PitchYawZoomControlLimit", g.pitchYawZoomControlLimit);
        s.Num("RollZoomControlLimit", g.rollZoomControlLimit);
        s.Num("AltimeterCeiling", g.altimeterCeiling);
        s.Num("MouseInputMultiplier", g.mouseInputMultiplier);
        s.Num("MouseInputDeadZoneMin", g.mouseInputDeadZoneMin);
        s.Num("MouseInputDeadZoneMax", g.mouseInputDeadZoneMax);
        s.Num("MouseInputSmoothTreshold", g.mouseInputSmoothTreshold);
        s.Num("MouseInputSmoothMultiplier", g.mouseInputSmoothMultiplier);
        s.Num("MouseInputExponencialWeight", g.mouseInputExponencialWeight);
        s.Num("SpeedDisplayMultiplier", g.speedDisplayMultiplier);
    }
    {
        sPlaneSoundTuning& o = sound;
        const cSection s(planeGlobals, "Sound", "PlaneGlobals.Sound");
        s.Num("EnginePowerMultiplier", o.enginePowerMultiplier);
        s.Num("EngineSpeedMultiplier", o.engineSpeedMultiplier);
        s.Num("IdleOffVolume", o.idleOffVolume);
        s.Num("EngineMinFreq", o.engineMinFreq);
        s.Num("EngineMaxFreq", o.engineMaxFreq);
        s.Num("PitchChangeRate", o.pitchChangeRate);
        s.Num("VolumeChangeRate", o.volumeChangeRate);
        s.Num("IdleSafetyTime", o.idleSafetyTime);
        s.Num("EngineFreqLimitSpdMul", o.engineFreqLimitSpdMul);
        s.Num("EngineFreqLimitMax", o.engineFreqLimitMax);
        s.Num("IdleAndEngineVolMax", o.idleAndEngineVolMax);
        s.Num("WindVolMinSpdRatio", o.windVolMinSpdRatio);
        s.Num("WindVolMaxSpdRatio", o.windVolMaxSpdRatio);
        s.Num("WindPitchMinSpdRatio", o.windPitchMinSpdRatio);
        s.Num("WindPitchMaxSpdRatio", o.windPitchMaxSpdRatio);
        s.Num("WindPitchMin", o.windPitchMin);
        s.Num("WindPitchMax", o.windPitchMax);
        s.Num("FallVolMinSpdRatio", o.fallVolMinSpdRatio);
        s.Num("FallVolMaxSpdRatio", o.fallVolMaxSpdRatio);
        s.Num("FallPitchMinSpdRatio", o.fallPitchMinSpdRatio);
        s.Num("FallPitchMaxSpdRatio", o.fallPitchMaxSpdRatio);
        s.Num("FallPitchMin", o.fallPitchMin);
        s.Num("FallPitchMax", o.fallPitchMax);
    }
    {
        const cSection s(planeGlobals, "UnitAI", "PlaneGlobals.UnitAI");
        s.Num("StopClearSpeed", stopClearSpeed);
        s.Num("StopClearAlt", stopClearAlt);
    }
    {
        const cSection s(planeGlobals, "Retreat", "PlaneGlobals.Retreat");
        s.Num("ExitDist", retreatExitDist);
        s.Num("ExitTime", retreatExitTime);
        s.Num("WarningRepeatTime", retreatWarningRepeatTime);
    }
    {
        const cSection s(planeGlobals, "ParatrooperDrop", "PlaneGlobals.ParatrooperDrop");
        s.Num("MinAltitude", paratrooperMinAltitude);
        s.Num("MaxAltitude", paratrooperMaxAltitude);
    }
}

void MPlaneGlobals::ReadPilot(const cScriptValue& pilotTable) {
    {
        sPilotTuning::sGeneral& g = pilot.general;
        const cSection s(pilotTable, "General", "PlaneGlobals.Pilot.General");
        s.Num("DropDist", g.dropDist);
        s.Num("ClimbDist", g.climbDist);
        s.Num("WaggleLimit", g.waggleLimit);
        s.Num("SoftHdgLimit", g.softHdgLimit);
        s.NumOr("SoftHdgZone", g.softHdgZone, 0.01f);
        s.Num("SoftHdgMul", g.softHdgMul);
        s.Num("SoftRollCtrl", g.softRollCtrl);
        s.Num("SoftRollMul", g.softRollMul);
        g.softRollRest = (1.0f - g.softRollMul) * g.softRollCtrl;
        s.Num("CruisingAlt", g.cruisingAlt);
        s.Num("MaxAltOffset", g.maxAltOffset);
        s.Num("GuardDist", g.guardDist);
        s.Num("DropAllEquipmentPercent", g.dropAllEquipmentPercent);
        s.Num("LeaveAlonePwr", g.leaveAlonePwr);
        s.Num("MinTurnCircle", g.minTurnCircle);
        s.Num("TurnRollLimitSmall", g.turnRollLimitSmall);
        s.Num("TurnRollLimitLarge", g.turnRollLimitLarge);
        s.Pair("HdgDiffCalcLimit", g.hdgDiffCalcLimit);
        s.Num("HdgDiffCalcMinPitch", g.hdgDiffCalcMinPitch);
        s.Num("HdgDiffCalcMinRoll", g.hdgDiffCalcMinRoll);
        s.Num("DiveBombRollAngleMin", g.diveBombRollAngleMin);
        s.Num("DiveBombRollAngleMax", g.diveBombRollAngleMax);
        s.Num("DiveBombRollAngleMinPitch", g.diveBombRollAngleMinPitch);
        s.Num("DiveBombRollAngleMaxPitch", g.diveBombRollAngleMaxPitch);
        s.Num("DiveBombPitchAngleMin", g.diveBombPitchAngleMin);
        s.Num("DiveBombPitchAngleMax", g.diveBombPitchAngleMax);
        s.Pair("WingmenWaitDist", g.wingmenWaitDist);
        s.Num("LevelBombAngleMax", g.levelBombAngleMax);
        s.Pair("YawTurnRollRange", g.yawTurnRollRange);
        s.Num("YawTurnMaxPitch", g.yawTurnMaxPitch);
        s.Pair("TurnRollPitchLimitPitch", g.turnRollPitchLimitPitch);
        s.Pair("TurnRollPitchLimitRoll", g.turnRollPitchLimitRoll);
        s.Num("PitchTurnMaxPitch", g.pitchTurnMaxPitch);
        s.Pair("PitchTurnHdgRange", g.pitchTurnHdgRange);
        s.Num("YawCtrlSetTimeMul", g.yawCtrlSetTimeMul);
        s.Num("PitchCtrlSetTimeMul", g.pitchCtrlSetTimeMul);
        s.Num("MoveCircleMinAngle", g.moveCircleMinAngle);
        s.Num("MoveCircleMaxAngle", g.moveCircleMaxAngle);
        s.Num("MoveCircleFollowedDist", g.moveCircleFollowedDist);
        s.Num("TrgSpeedCorrMinPitch", g.trgSpeedCorrMinPitch);
        s.Num("TrgSpeedCorrSpeedMul", g.trgSpeedCorrSpeedMul);
        s.Num("TrgSpeedCorrMulDecay", g.trgSpeedCorrMulDecay);
    }
    {
        const cSection avoidance(pilotTable, "Avoidance", "PlaneGlobals.Pilot.Avoidance");
        {
            sPilotTuning::sGunfireAvoidance& a = pilot.gunfireAvoidance;
            const cSection s(avoidance.Table(), "Gunfire", "PlaneGlobals.Pilot.Avoidance.Gunfire");
            s.Num("MaxWeight", a.maxWeight);
            s.Num("WeightInc", a.weightInc);
            s.Num("WeightDec", a.weightDec);
            s.Pair("AvoidTime", a.avoidTime);
            s.Pair("WaitTime", a.waitTime);
            s.Num("BomberVSGunfire", a.bomberVSGunfire);
        }
        {
            sPilotTuning::sVehicleAvoidance& a = pilot.vehicleAvoidance;
            const cSection s(avoidance.Table(), "Vehicle", "PlaneGlobals.Pilot.Avoidance.Vehicle");
            s.Num("MaxWeight", a.maxWeight);
            s.Num("WeightInc", a.weightInc);
            s.Num("WeightDec", a.weightDec);
            s.Num("MinCollTime", a.minCollTime);
            s.Num("MinPlaneSpd", a.minPlaneSpd);
            s.Num("MaxDistMultiplier", a.maxDistMultiplier);
            s.Num("MinDistMultiplier", a.minDistMultiplier);
            s.Num("AvoidSpdMul", a.avoidSpdMul);
            s.Num("UseRollStrength", a.useRollStrength);
            s.Bool("BomberVSSmallPlane", a.bomberVSSmallPlane);
        }
    }
    {
        sPilotTuning::sMoveTo& m = pilot.moveTo;
        const cSection s(pilotTable, "MoveTo", "PlaneGlobals.Pilot.MoveTo");
        s.Num("SmallPlaneTravelAlt", m.smallPlaneTravelAlt);
        s.Num("LargePlaneTravelAlt", m.largePlaneTravelAlt);
        s.Num("TravelAltRandom", m.travelAltRandom);
        s.Pair("FollowDist", m.followDist);
        s.Num("ClosingDist", m.closingDist);
        s.Num("CircleAltDiff", m.circleAltDiff);
        s.Num("SwitchNextPointTime", m.switchNextPointTime);
        s.Num("ReferenceSpeed", m.referenceSpeed);
    }
    {
        sPilotTuning::sFollow& f = pilot.follow;
        const cSection s(pilotTable, "Follow", "PlaneGlobals.Pilot.Follow");
        s.Vector("SmallPlaneDisplacement", f.smallPlaneDisplacement);
        s.Vector("BomberDisplacement", f.bomberDisplacement);
        s.Bool("SymmetricalPosition", f.symmetricalPosition);
        s.Bool("SymmetricalAltitude", f.symmetricalAltitude);
        s.Num("SmallPlaneTurnMul", f.smallPlaneTurnMul);
        s.Num("LargePlaneTurnMul", f.largePlaneTurnMul);
        s.Num("GoodPositionDist", f.goodPositionDist);
        s.Num("GoodPositionDir", f.goodPositionDir);
        s.Num("GoodPositionSpdTreshold", f.goodPositionSpdTreshold);
        s.Num("GoodPositionSpdDiff", f.goodPositionSpdDiff);
        float cosine = 0.0f;
        s.Num("MaxFollowSpdTargetDir", cosine);
        f.maxFollowSpdTargetDir = CosineToAngle(cosine);
        s.Num("MinFollowSpdTargetDir", cosine);
        f.minFollowSpdTargetDir = CosineToAngle(cosine);
        s.Num("DontWaitForHdgDiff", f.dontWaitForHdgDiff);
        s.Num("WaitForHdgDiff", f.waitForHdgDiff);
        s.Num("NearbyDist", f.nearbyDist);
        s.Num("TightTurn", f.tightTurn);
        s.Num("FollowedPointDist", f.followedPointDist);
        s.Num("LeaderFollowAlt", f.leaderFollowAlt);
        s.Num("SafeAlt", f.safeAlt);
        s.Pair("LeaderHeadingSpdTime", f.leaderHeadingSpdTime);
        s.Pair("LeaderHeadingSpdDist", f.leaderHeadingSpdDist);
        s.Num("yf_hdg_rad", f.yfHdgRad);
        s.Num("yf_yawV_radPerSec", f.yfYawVRadPerSec);
        s.Num("yf_sidepos_meter", f.yfSideposMeter);
        s.Num("yf_sidedir", f.yfSidedir);
        s.Num("pf_pitch_rad", f.pfPitchRad);
        s.Num("pf_pitchV_radPerSec", f.pfPitchVRadPerSec);
        s.Num("pf_vertpos_meter", f.pfVertposMeter);
        s.Num("pf_vertdir", f.pfVertdir);
        s.Num("rf_roll_rad", f.rfRollRad);
        s.Num("rf_rollV_radPerSec", f.rfRollVRadPerSec);
        s.Num("rf_hdg_rad", f.rfHdgRad);
        s.Num("rf_hdgV_radPerSec", f.rfHdgVRadPerSec);
        s.Num("pwr_back_meter", f.pwrBackMeter);
        s.Num("pwr_spd_meterPerSec", f.pwrSpdMeterPerSec);
        f.turboMultiplier = dynamics.spd.turboMultiplier;
    }
    {
        sPilotTuning::sAutoStrafeAngle& a = pilot.autoStrafeAngle;
        const cSection s(pilotTable, "AutoStrafeAngle", "PlaneGlobals.Pilot.AutoStrafeAngle");
        s.Num("Angle_Prepare", a.anglePrepare);
        s.Num("Angle_MoveTo", a.angleMoveTo);
        s.Num("Angle_GoAway", a.angleGoAway);
        s.Num("Angle_Strafe", a.angleStrafe);
    }
    {
        const cSection s(pilotTable, "CloseToShip", "PlaneGlobals.Pilot.CloseToShip");
        s.Num("CruisingAlt", pilot.closeToShip.cruisingAlt);
        s.Num("DropAlt", pilot.closeToShip.dropAlt);
        s.Num("ReferenceSpeed", pilot.closeToShip.referenceSpeed);
    }
    {
        sPilotTuning::sTorpedo& t = pilot.torpedo;
        const cSection s(pilotTable, "Torpedo", "PlaneGlobals.Pilot.Torpedo");
        s.Num("CruisingAlt", t.cruisingAlt);
        s.Num("AttackDist", t.attackDist);
        s.Num("SafeDist", t.safeDist);
        s.BoolNum("MoveOnCruisingAlt", t.moveOnCruisingAlt);
        s.Num("ReferenceSpeed", t.referenceSpeed);
    }
    {
        sPilotTuning::sLevelBomb& l = pilot.levelBomb;
        const cSection s(pilotTable, "LevelBomb", "PlaneGlobals.Pilot.LevelBomb");
        s.Num("CruisingAlt", l.cruisingAlt);
        s.Num("DropAlt", l.dropAlt);
        s.Num("AttackDist", l.attackDist);
        s.Num("SafeDist", l.safeDist);
        s.BoolNum("MoveOnCruisingAlt", l.moveOnCruisingAlt);
        s.Num("ReferenceSpeed", l.referenceSpeed);
    }
    {
        const cSection kamikaze(pilotTable, "Kamikaze", "PlaneGlobals.Pilot.Kamikaze");
        const auto read = [&kamikaze](const char* name, const char* path, sPilotTuning::sKamikaze& k,
                                      const sPilotTuning::sKamikaze& d) {
            const cSection s(kamikaze.Table(), name, path);
            s.NumOr("AttackRange", k.attackRange, d.attackRange);
            s.NumOr("AttackAlt", k.attackAlt, d.attackAlt);
            s.NumOr("TurboRange", k.turboRange, d.turboRange);
            s.NumOr("TurboAngle", k.turboAngle, d.turboAngle);
            s.NumOr("ReferenceSpeed", k.referenceSpeed, d.referenceSpeed);
            s.NumOr("CruisingAlt", k.cruisingAlt, d.cruisingAlt);
            s.NumOr("DropDist", k.dropDist, d.dropDist);
        };
        const sPilotTuning defaults;
        read("RocketLike", "PlaneGlobals.Pilot.Kamikaze.RocketLike", pilot.rocketLike, defaults.rocketLike);
        read("FighterLike", "PlaneGlobals.Pilot.Kamikaze.FighterLike", pilot.fighterLike, defaults.fighterLike);
    }
    {
        sPilotTuning::sDepthCharge& c = pilot.depthCharge;
        const cSection s(pilotTable, "DepthCharge", "PlaneGlobals.Pilot.DepthCharge");
        s.Pair("AimAltRange", c.aimAltRange);
        s.Pair("ManeuverAltRange", c.maneuverAltRange);
        s.Num("CruisingAlt", c.cruisingAlt);
        s.Num("FlyAboveDist", c.flyAboveDist);
        s.Num("AttackDist", c.attackDist);
        s.Num("SafeDist", c.safeDist);
        s.Num("ReferenceSpeed", c.referenceSpeed);
        s.BoolNum("MoveOnCruisingAlt", c.moveOnCruisingAlt);
        s.NumOr("TargetLostTime", c.targetLostTime, 20.0f);
    }
    {
        sPilotTuning::sDiveBomb& b = pilot.diveBomb;
        const cSection s(pilotTable, "DiveBomb", "PlaneGlobals.Pilot.DiveBomb");
        s.Num("AttackDist", b.attackDist);
        s.Num("CruisingAlt", b.cruisingAlt);
        s.Num("SafeDist", b.safeDist);
        s.Pair("BeginAltRange", b.beginAltRange);
        s.Num("ReferenceSpeed", b.referenceSpeed);
        s.BoolNum("MoveOnCruisingAlt", b.moveOnCruisingAlt);
    }
    {
        sPilotTuning::sLanding& l = pilot.landing;
        const cSection s(pilotTable, "Landing", "PlaneGlobals.Pilot.Landing");
        s.Num("ApproachPitch", l.approachPitch);
        s.Num("ApproachAngle", l.approachAngle);
        s.Num("ApproachDist", l.approachDist);
        s.Num("FollowDistTime", l.followDistTime);
        s.Num("ParkVelocity", l.parkVelocity);
        s.Num("TouchDownDist", l.touchDownDist);
        s.Num("TakeoffDist", l.takeoffDist);
        s.Num("PosBehind", l.posBehind);
        s.Num("PosAlt", l.posAlt);
        s.Num("CircleMultiplierMin", l.circleMultiplierMin);
        s.Num("CircleMultiplierMax", l.circleMultiplierMax);
        s.Num("StandbyDist", l.standbyDist);
        s.Num("LiftDelay", l.liftDelay);
        s.Num("WireRope", l.wireRope);
        s.Num("MaxWireRope", l.maxWireRope);
        s.Num("MinFreeRunwayLength", l.minFreeRunwayLength);
        s.Num("CruisingAlt", l.cruisingAlt);
        s.Pair("RadiusChange", l.radiusChange);
        s.Num("ReferenceSpeed", l.referenceSpeed);
    }
    {
        const cSection s(pilotTable, "TakeOff", "PlaneGlobals.Pilot.TakeOff");
        s.Num("PrepareTime", pilot.takeOff.prepareTime);
    }
    {
        sPilotTuning::sDogfight& d = pilot.dogfight;
        const cSection s(pilotTable, "Dogfight", "PlaneGlobals.Pilot.Dogfight");
        s.Num("CruisingAlt", d.cruisingAlt);
        s.Num("AttackDist", d.attackDist);
        s.NumOr("FighterAimMulVersusAI", d.fighterAimMulVersusAI, 1.8f);
        s.NumOr("FighterAimMulVersusPlayer", d.fighterAimMulVersusPlayer, 1.2f);
        s.Num("ReferenceSpeed", d.referenceSpeed);
    }
    const auto attack = [&pilotTable](const char* name, const char* path, sPilotTuning::sAttack& a) {
        const cSection s(pilotTable, name, path);
        s.Num("CruisingAlt", a.cruisingAlt);
        s.Num("AttackDist", a.attackDist);
        s.Num("ReferenceSpeed", a.referenceSpeed);
    };
    attack("Strafe", "PlaneGlobals.Pilot.Strafe", pilot.strafe);
    attack("Strike", "PlaneGlobals.Pilot.Strike", pilot.strike);
}

MPlaneGlobals* GetPlaneGlobals() {
    return MPlaneGlobals::GetOrCreate();
}

void DestroyPlaneGlobals() {
    if (!MPlaneGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete MPlaneGlobals::Instance();
}

const sPlaneDynamicsTuning& PlaneDynamicsMirror() {
    return g_dynamicsMirror;
}

sPlaneDynamicsTuning& MutablePlaneDynamicsMirror() {
    return g_dynamicsMirror;
}
