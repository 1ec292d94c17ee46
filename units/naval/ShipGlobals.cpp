#include "units/naval/ShipGlobals.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/RefCounted.h"
#include "core/math/FloatToInt.h"
#include "core/math/Scalar.h"
#include "core/text/TextHelpers.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

const char* const MShipGlobals::kSectionNames[kSectionNameCount] = {
    "lwing",    "rwing", "fuselage", "engine", "underwater", "engineroom", "fueltank", "steering",
    "magazine", "body",  "none",     "runway", "hangar",     "fizika",     "bullet"};

const char* const MShipGlobals::kFlagTextures[kFlagTextureCount] = {
    "australia.tga", "japanflag.tga",      "usaflag.tga",       "englishflag.tga",
    "dutchflag.tga", "australianflag.tga", "newzealandflag.tga"};

namespace {

constexpr const char* kInitFile = "Scripts\\global\\luaQK_init.lua";

float Degrees(float degrees) {
    return degrees / 180.0f * kPi;
}

// A time held as its rate.
float Rate(float seconds) {
    return 1.0f / std::max(seconds, 0.1f);
}

float F(const cScriptValue& table, const char* key, float defaultValue = 0.0f) {
    return table.Field(key).ToFloatOr(defaultValue);
}

bool B(const cScriptValue& table, const char* key, bool defaultValue = false) {
    return table.Field(key).ToBoolOr(defaultValue);
}

int32_t I(const cScriptValue& table, const char* key, int32_t defaultValue = 0) {
    return table.Field(key).ToIntOr(defaultValue);
}

FloatPair Pair(const cScriptValue& table, const char* key, FloatPair defaults = {}) {
    const cScriptValue pair = table.Field(key);
    return {pair.Index(1).ToFloatOr(defaults[0]), pair.Index(2).ToFloatOr(defaults[1])};
}

// A sub-table the loader needs: a missing one is reported and reads as empty (zeros).
cScriptValue Required(const cScriptValue& table, const char* key) {
    cScriptValue sub = table.Field(key);
    if (!sub.IsTable()) DebugPrintf("ShipGlobals: the table %s is missing; its values read 0", key);
    return sub;
}

cEffectDef* EffectNamed(const cScriptValue& value) {
    const char* name = value.IsString() ? value.ToString() : nullptr;
    if (!name || !*name) return nullptr;
    return GetEffectByName(cString(name), false);
}

void Release(cEffectDef*& effect) {
    ReleaseRef(effect);
    effect = nullptr;
}

void ReadPhysicsSet(const cScriptValue& table, sHullPhysicsSet& set) {
    set = sHullPhysicsSet{};
    set.l = F(table, "KozegellenallasiEgyutthatoL", set.l);
    set.n = F(table, "KozegellenallasiEgyutthatoN", set.n);
    set.lFel = F(table, "KozegellenallasiEgyutthatoLFel", set.lFel);
    set.nFel = F(table, "KozegellenallasiEgyutthatoNFel", set.nFel);
    set.lOldalra = F(table, "KozegellenallasiEgyutthatoLOldalra", set.lOldalra);
    set.nOldalra = F(table, "KozegellenallasiEgyutthatoNOldalra", set.nOldalra);
    set.lElore = F(table, "KozegellenallasiEgyutthatoLElore", set.lElore);
    set.nElore = F(table, "KozegellenallasiEgyutthatoNElore", set.nElore);
    const cScriptValue torque = table.Field("NyomatekSzorzo");
    for (int32_t i = 0; i < 3; ++i)
        set.nyomatekSzorzo[static_cast<size_t>(i)] = torque.Index(i + 1).ToFloatOr(1.0f);
    set.kitevo = F(table, "Kitevo", set.kitevo);
    set.gravitacio = F(table, "Gravitacio", set.gravitacio);
    set.friction = F(table, "Friction", set.friction);
}

void ReadSoundSet(const cScriptValue& table, sShipSoundSet& set) {
    set = sShipSoundSet{};
    set.engineSoundFreqHigh = F(table, "EngineSoundFreqHigh", set.engineSoundFreqHigh);
    set.engineSoundFreqLow = F(table, "EngineSoundFreqLow", set.engineSoundFreqLow);
    set.engineSoundSmoothRate = F(table, "EngineSoundSmoothRate", set.engineSoundSmoothRate);
    set.engineSoundFreqLimit = F(table, "EngineSoundFreqLimit", set.engineSoundFreqLimit);
    set.volumeFadeRate = F(table, "VolumeFadeRate", set.volumeFadeRate);
    set.hajoCsavarFreqLow = F(table, "HajoCsavarFreqLow", set.hajoCsavarFreqLow);
    set.hajoCsavarFreqHigh = F(table, "HajoCsavarFreqHigh", set.hajoCsavarFreqHigh);
    set.orrHullamFreqHigh = F(table, "OrrHullamFreqHigh", set.orrHullamFreqHigh);
    set.orrHullamFreqLow = F(table, "OrrHullamFreqLow", set.orrHullamFreqLow);
}

// Index of the damage section name without case, -1 for none.
int32_t SectionIndex(const cScriptValue& value) {
    const char* name = value.IsString() ? value.ToString() : nullptr;
    if (!name) return -1;
    for (int32_t i = 0; i < MShipGlobals::kSectionNameCount; ++i)
        if (strcasecmp(name, MShipGlobals::kSectionNames[i]) == 0) return i;
    return -1;
}

void ReadAvoidZoneBlock(const cScriptValue& table, std::array<int32_t, 28>& block) {
    struct Row {
        const char* key;
        int32_t count;
    };
    static constexpr Row kRows[] = {{"MotherShip", 2},       {"Destroyer", 2},        {"TBoat", 2},
                                    {"SmallLandingShip", 2}, {"LargeLandingShip", 2}, {"BattleShip", 2},
                                    {"CargoShip", 2},        {"LightCruiser", 2},     {"HeavyCruiser", 2},
                                    {"MiniSub", 5},          {"Submarine", 5}};
    size_t at = 0;
    for (const Row& row : kRows) {
        const cScriptValue values = table.Field(row.key);
        for (int32_t i = 1; i <= row.count; ++i)
            block[at++] = values.Index(i).ToIntOr(0);
    }
}

} // namespace

// --- WeaponAccuracyTable ---

void WeaponAccuracyTable::Load(const cScriptValue& table) {
    const cScriptValue sizes = table.Field("TargetReferenceSizes");
    refSize1 = sizes.Index(1).ToFloatOr(0.0f);
    refSize2 = sizes.Index(2).ToFloatOr(0.0f);
    for (int32_t p = 1; p <= 10; ++p) {
        char key[40];
        std::snprintf(key, sizeof key, "Accuracy_%dpercent_Range", p * 10);
        const cScriptValue pair = table.Field(key);
        acc1[static_cast<size_t>(p - 1)] = pair.Index(1).ToFloatOr(0.0f);
        acc2[static_cast<size_t>(p - 1)] = pair.Index(2).ToFloatOr(0.0f);
    }
}

namespace {

// 1 at refSize1, 0 at refSize2, clamped; 1 when the two sizes are equal.
float SizeWeight(float size, float refSize1, float refSize2) {
    if (refSize1 == refSize2) return 1.0f;
    const float w = 1.0f + (size - refSize1) / (refSize2 - refSize1) * -1.0f;
    return std::clamp(w, 0.0f, 1.0f);
}

// The relative range of one falling row at which the accuracy is reached.
float RowRange(const std::array<float, 10>& row, float accuracy) {
    size_t i = 0;
    while (i < 10 && !(accuracy > row[i]))
        ++i;
    if (i == 0) return 0.1f;
    if (i == 10) return 1.0f;
    const float a0 = row[i];
    const float a1 = row[i - 1];
    const float r0 = static_cast<float>(i + 1) * 0.1f;
    const float r1 = static_cast<float>(i) * 0.1f;
    if (a0 == a1) return r0;
    const float t = std::clamp((accuracy - a0) / (a1 - a0), 0.0f, 1.0f);
    return r0 + (r1 - r0) * t;
}

} // namespace

float WeaponAccuracyTable::GetAccuracy(float size, float relRange) const {
    const float w = SizeWeight(size, refSize1, refSize2);
    size_t k = 0;
    float g = 1.0f;
    float f = 0.0f;
    if (relRange <= 0.1f) {
        // the first value
    } else if (relRange >= 1.0f) {
        k = 8;
        g = 0.0f;
        f = 1.0f;
    } else {
        const int32_t whole = FloatToInt(10.0f * relRange, 1, 9) - 1;
        k = static_cast<size_t>(whole);
        f = std::clamp(10.0f * relRange - static_cast<float>(whole + 1), 0.0f, 1.0f);
        g = 1.0f - f;
    }
    const float a1 = acc1[k] * g + acc1[k + 1] * f;
    const float a2 = acc2[k] * g + acc2[k + 1] * f;
    return a2 * (1.0f - w) + a1 * w;
}

float WeaponAccuracyTable::GetRelativeRange(float size, float accuracy) const {
    const float w = size < 0.0f ? 0.5f : SizeWeight(size, refSize1, refSize2);
    const float d1 = RowRange(acc1, accuracy);
    const float d2 = RowRange(acc2, accuracy);
    return d2 * (1.0f - w) + d1 * w;
}

// --- MShipGlobals ---

MShipGlobals::MShipGlobals() {
    Load();
}

MShipGlobals::~MShipGlobals() {
    ReleaseHandles();
}

void MShipGlobals::ReleaseHandles() {
    Release(collisionEffect);
    Release(effect154);
    Release(sinkEffect);
    Release(burningOilEffect);
    for (FreeCameraShotDef& shot : freeCameraShots) {
        Release(shot.bulletEffect);
        Release(shot.explosionEffect);
        Release(shot.splashEffect);
    }
    freeCameraShots.clear();
}

void MShipGlobals::ResetValues() {
    ReleaseHandles();
    static_cast<sShipTuning&>(*this) = sShipTuning{};
}

void MShipGlobals::Load() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) {
        ResetValues();
        return;
    }
    context.RunFileAll(kInitFile, false);
    context.RunFileAll(kFileName, false);
    const cScriptValue table = context.Globals().Field("ShipGlobals");
    if (!table.IsTable()) DebugPrintf("ShipGlobals: %s holds no table ShipGlobals", kFileName);
    Read(table);
}

void MShipGlobals::Read(const cScriptValue& g) {
    ResetValues();

    const cScriptValue avoid = Required(g, "ShipAvoidance");
    auto& sa = shipAvoidance;
    sa.collectTimer = Pair(avoid, "CollectTimer");
    sa.collectDist = F(avoid, "CollectDist");
    sa.collectHitTime = F(avoid, "CollectHitTime");
    sa.nearbyShipArriveTimeMin = F(avoid, "NearbyShip_ArriveTimeMin", 3.0f);
    sa.nearbyShipArriveDistMin = F(avoid, "NearbyShip_ArriveDistMin", 0.25f);
    sa.nearbyShipPosSpeedCorrig = F(avoid, "NearbyShip_PosSpeedCorrig", 2.0f);
    sa.nearbyShipEstPosDistLimitMul = F(avoid, "NearbyShip_EstPos_DistLimitMul", 0.7f);
    sa.nearbyShipEstPosMinShipLength = F(avoid, "NearbyShip_EstPos_MinShipLength", 100.0f);
    sa.nearbyShipEstPosShipLengthLimitMul = F(avoid, "NearbyShip_EstPos_ShipLengthLimitMul", 1.8f);
    sa.nearbyShipMyMinSpdRatio = F(avoid, "NearbyShip_MyMinSpdRatio", 0.6f);
    sa.nearbyShipEstPosShipSpdMul = F(avoid, "NearbyShip_EstPos_ShipSpdMul", 0.75f);
    sa.nearbyShipEstPosSizeDecMul = F(avoid, "NearbyShip_EstPos_SizeDecMul", 0.3f);
    sa.nearbyShipEstPosSizeDecMin = F(avoid, "NearbyShip_EstPos_SizeDecMin", 0.1f);
    sa.nearbyShipNextCornerReachDistAddOn = F(avoid, "NearbyShip_NextCornerReachDistAddOn", 100.0f);
    sa.nearbyShipMovePathLineCheckThreshold = F(avoid, "NearbyShip_MovePathLineCheckThreshold", 200.0f);
    sa.nearbyShipWayClearCheckTime = F(avoid, "NearbyShip_WayClearCheckTime", 0.5f);
    sa.hitDetectorLastHitDistAddOn = F(avoid, "HitDetector_LastHitDistAddOn", 30.0f);
    sa.nearbyShipGoAwaySpdAdd = F(avoid, "NearbyShip_GoAwaySpdAdd", 3.0f);
    avoidAllShipCollision = true;
    rightOfWayValues.clear();
    const cScriptValue rightOfWay = avoid.Field("RightOfWayValues");
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = rightOfWay.Index(i);
        if (entry.IsNil() || entry.IsInvalid()) break;
        const cScriptValue name = entry.Index(1);
        const char* text = name.IsString() ? name.ToString() : nullptr;
        if (!text) continue;
        for (int32_t code = 0; code <= EntityType::kCount; ++code) {
            if (strcasecmp(text, EntityTypeName(code)) != 0) continue;
            rightOfWayValues.push_back({code, entry.Index(2).ToFloatOr(0.0f)});
            break;
        }
    }

    torpedoAvoidanceCollectTimer = Pair(Required(g, "TorpedoAvoidance"), "CollectTimer");

    const cScriptValue land = Required(g, "LandAvoidance");
    landAvoidance.checkMovePosZoneTime = Pair(land, "CheckMovePosZoneTime");
    landAvoidance.checkShipPosZoneTime = Pair(land, "CheckShipPosZoneTime");
    landAvoidance.checkTravelZoneTime = Pair(land, "CheckTravelZoneTime");
    landAvoidance.collectTimer = Pair(land, "CollectTimer");
    landAvoidance.yTurnDirDiff = Pair(land, "YTurnDirDiff", {1.8f, 2.1f});
    landAvoidance.wayCheckerUpdateTime = F(land, "WayCheckerUpdateTime", 1.5f);

    const cScriptValue cheat = Required(g, "AvoidanceCheat");
    avoidanceCheat.turnSpdLimit = Degrees(F(cheat, "TurnSpdLimit", 5.0f));
    avoidanceCheat.turnSpdMul = F(cheat, "TurnSpdMul", 0.6f);
    avoidanceCheat.stopSpdMul = F(cheat, "StopSpdMul", 2.0f);

    const cScriptValue hack = g.Field("Hack");
    if (hack.IsTable()) {
        hackRotationAdd = F(hack, "RotationAdd");
        hackHeightAdd = F(hack, "HeightAdd");
    }

    const cScriptValue retreatTable = Required(g, "Retreat");
    retreat.exitDist = F(retreatTable, "ExitDist");
    retreat.exitTime = F(retreatTable, "ExitTime");
    retreat.warningRepeatTime = F(retreatTable, "WarningRepeatTime");

    const cScriptValue hit = Required(g, "WeaponHitAccuracy");
    static constexpr const char* kAccuracyKeys[] = {"Artillery", "AA", "Torpedo", "DepthCharge"};
    for (size_t i = 0; i < accuracy.size(); ++i)
        accuracy[i].Load(hit.Field(kAccuracyKeys[i]));

    const cScriptValue director = Required(g, "AttackMoveDirector");
    auto& amd = attackMoveDirector;
    amd.myDamageWeight = F(director, "MyDamageWeight", 10.0f);
    amd.idealDistWeight = F(director, "IdealDistWeight", 4.0f);
    amd.nearbyEnemyWeight = F(director, "NearbyEnemyWeight", 3.0f);
    amd.nearbyEnemyReference = F(director, "NearbyEnemyReference", 1000.0f);
    amd.nearestMoveDirWeight = F(director, "NearestMoveDirWeight", 1.0f);
    amd.prevMoveDirWeight = F(director, "PrevMoveDirWeight", 0.25f);
    amd.prevMoveDirRange = F(director, "PrevMoveDirRange", 1.0471976f);

    const cScriptValue nav = Required(g, "Navigator");
    const cScriptValue autoThrust = nav.Field("AutoThrust");
    static constexpr const char* kAutoThrustKeys[] = {
        "SteerValueMin_Slow",   "SteerValueMax_Slow", "HdgDiffValueMin_Slow", "HdgDiffValueMax_Slow",
        "ThrustMin_Slow",       "SteerValueMin_Fast", "SteerValueMax_Fast",   "HdgDiffValueMin_Fast",
        "HdgDiffValueMax_Fast", "ThrustMin_Fast",     "HdgDiffDangerMul"};
    for (size_t i = 0; i < navigator.autoThrust.size(); ++i)
        navigator.autoThrust[i] = F(autoThrust, kAutoThrustKeys[i]);
    const cScriptValue turn = nav.Field("TurnMultipliers");
    navigator.turnMultiplierMinSpeed = Pair(turn, "TurnMultiplierMinSpeed");
    navigator.turnMultiplierMedSpeed = Pair(turn, "TurnMultiplierMedSpeed");
    navigator.turnMultiplierMaxSpeed = Pair(turn, "TurnMultiplierMaxSpeed");
    navigator.islandAttackTurnCircleMultiplier = F(nav, "IslandAttackTurnCircleMultiplier");
    static constexpr const char* kFlockKeys[] = {
        "FlockPredictTime",           "FlockSeparationStrength", "FlockFollowStrength",   "FlockSeparationMinDistMult",
        "FlockSeparationMaxDistMult", "FlockMoveTreshold",       "FlockThrustTreshold",   "FlockBackSteerSpeed",
        "FlockVectorMultiplier",      "FlockLeaderMaxHdg",       "FlockLeaderMaxSideMove"};
    for (size_t i = 0; i < navigator.flock.size(); ++i)
        navigator.flock[i] = F(nav, kFlockKeys[i]);
    const cScriptValue pathFinder = nav.Field("PathFinderParams");
    navigator.lengthModifierDirDiffMin = F(pathFinder, "LengthModifier_DirDiffMin", 0.2617994f);
    navigator.lengthModifierDirDiffMax = F(pathFinder, "LengthModifier_DirDiffMax", 1.5707964f);
    navigator.lengthModifierLengthAddon = F(pathFinder, "LengthModifier_LengthAddon", 1500.0f);

    const cScriptValue sink = Required(g, "Sinking");
    sinking.sectionNum = I(sink, "SectionNum", 4);
    sinking.startAngularVelocity = F(sink, "StartAngularVelocity", 30.0f) / 360.0f * 6.2831855f;
    sinking.dragPower = F(sink, "DragPower", 1.0f);
    sinking.dragMultiplier = F(sink, "DragMultiplier", 1.0f);
    sinking.dragMultiplierZ = F(sink, "DragMultiplierZ", 1.0f);
    sinking.leakSize = F(sink, "LeakSize", 1.0f);

    const cScriptValue debrisTable = Required(g, "Debris");
    debris.splashSpeed = Pair(debrisTable, "SplashSpeed", {5.0f, 20.0f});
    debris.splashFxId = Pair(debrisTable, "SplashFXID", {9.0f, 52.0f});

    const cScriptValue thr = Required(g, "PlayerArtilleryThrow");
    afterShotFireTime = F(thr, "AfterShot_FireTime", 3.0f);
    afterShotWaitTime = F(thr, "AfterShot_WaitTime", 3.0f);
    throwIncrementTimeHasTarget = Rate(F(thr, "ThrowIncrementTime_HasTarget", 12.0f));
    throwIncrementTimeNoTarget = Rate(F(thr, "ThrowIncrementTime_NoTarget", 8.0f));
    throwDecrementTime = Rate(F(thr, "ThrowDecrementTime", 10.0f));

    const cScriptValue pipe = Required(g, "PipeSightParams");
    pipeSight.enabled = B(pipe, "pipesight_enabled");
    pipeSight.blurDrag = F(pipe, "blur_drag", 0.9f);
    pipeSight.blurSpring = F(pipe, "blur_spring", 1.0f);
    pipeSight.blurRate = F(pipe, "blur_rate", 0.4f);
    static constexpr const char* kBlurKeys[] = {"blur_heavy_add", "blur_medium_add", "blur_light_add", "blur_aa_add"};
    static constexpr const char* kZoomKeys[] = {"zoom_heavy_add", "zoom_medium_add", "zoom_light_add", "zoom_aa_add"};
    for (size_t i = 0; i < 4; ++i)
        pipeSight.blurAdd[i] = F(pipe, kBlurKeys[i], 0.3f);
    pipeSight.zoomDrag = F(pipe, "zoom_drag", 0.9f);
    pipeSight.zoomSpring = F(pipe, "zoom_spring", 1.0f);
    pipeSight.zoomRate = F(pipe, "zoom_rate", 0.4f);
    for (size_t i = 0; i < 4; ++i)
        pipeSight.zoomAdd[i] = F(pipe, kZoomKeys[i], 0.3f);

    const cScriptValue colli = Required(g, "ColliDolgok");
    colliDamageMultiplier = F(colli, "ColliDamageMultiplier");
    collisionEffect = EffectNamed(colli.Field("CollisionEffect"));
    effect154 = GetEffectById(154, false);

    waterTickDamage = F(g, "WaterTickDamage");
    fireTickDamage = F(g, "FireTickDamage");
    bodyRepairTickPercentage = F(g, "BodyRepairTickPercentage", 0.2f) / 100.0f;
    gunRepairTickPercentage = F(g, "GunRepairTickPercentage", 2.0f) / 100.0f;
    fireFailureChance = F(g, "FireFailureChance", 1.0f) / 100.0f;
    fireFailureDamageDuration = F(g, "FireFailureDamageDuration", 1.0f);
    explosionDamagePercentage = F(g, "ExplosionDamagePercentage", 1.0f) / 100.0f;
    pumpRepairMultiplier = F(g, "PumpRepairMultiplier", 2.0f);
    fireRepairMultiplier = F(g, "FireRepairMultiplier", 2.0f);
    failureRepairMultiplier = F(g, "FailureRepairMultiplier", 2.0f);
    bodyRepairMultiplier = F(g, "BodyRepairMultiplier", 2.0f);
    gunRepairMultiplier = F(g, "GunRepairMultiplier", 2.0f);
    failureChance = F(g, "FailureChance", 5.0f) / 100.0f;
    failureDamageThreshold = F(g, "FailureDamageThreshold", 100.0f);

    failures.clear();
    const cScriptValue failureList = g.Field("Failures");
    if (failureList.IsTable()) {
        for (int32_t i = 1;; ++i) {
            const cScriptValue entry = failureList.Index(i);
            if (entry.IsNil() || entry.IsInvalid()) break;
            ShipFailureDef def;
            def.failureDuration = F(entry, "FailureDuration", 10.0f);
            entry.Field("FailureName").ToStringOr(def.failureName, "");
            def.fireFailure = B(entry, "FireFailure");
            def.section = SectionIndex(entry.Field("SectionName"));
            failures.push_back(def);
        }
    }

    const cScriptValue viz = Required(g, "VizbeomlesDolgok");
    water.killDepth = F(viz, "KillDepth");
    water.ptBoatLeakSize = F(viz, "PTBoatLeakSize");
    viz.Field("SinkEffect").ToStringOr(water.sinkEffectName, "");
    sinkEffect = EffectNamed(viz.Field("SinkEffect"));
    burningOilEffect = GetEffectByName(cString("BurningOil"), false);
    water.sinkEffectEnnyiMeterenkent = F(viz, "SinkEffectEnnyiMeterenkent", 5.0f);
    water.sinkEffectIlyenGyakran = I(viz, "SinkEffectIlyenGyakran", 1000);
    water.waterSectionNum = F(viz, "WaterSectionNum", 6.0f);
    water.leakPerHP = F(viz, "LeakPerHP", 0.1f);
    water.maxLeakPercent = F(viz, "MaxLeakPercent", 0.01f);
    water.ennyiVizEsKeszPercent = F(viz, "EnnyiVizEsKeszPercent", 0.8f);
    water.dologSzorzo = F(viz, "DologSzorzo", 4.0f);

    const cScriptValue form = Required(g, "Formacio");
    formation.headingMul = F(form, "HeadingMul");
    formation.headingPower = F(form, "HeadingPower");
    formation.thrustMul = F(form, "ThrustMul");
    formation.followerSpeedMul = F(form, "FollowerSpeedMul");
    formation.followerMaxDist = F(form, "FollowerMaxDist");
    formationShipDist = F(form, "FormationShipDist");
    formation.updateInterval = F(form, "UpdateInterval");
    formation.formationMaxCount = F(form, "FormationMaxCount");
    formation.playerFollowerMaxDist = F(form, "PlayerFollowerMaxDist");

    if (!g.Field("ShipCamera").IsTable())
        DebugPrintf("ShipGlobals: the table ShipCamera is missing; its values read 0");
    ReadCameraTable(g);

    const cScriptValue rep = Required(g, "Repair");
    repair.teamCount = F(rep, "RepairTeamCount");
    repair.teamBonus = F(rep, "RepairTeamBonus");
    repair.teamPenalty = F(rep, "RepairTeamPenalty");
    repair.scriptInterval = F(rep, "RepairScriptInterval");
    repair.stepValue = F(rep, "RepairStepValue");
    repair.underwaterModifier = F(rep, "RepairUnderwaterModifier");
    const cScriptValue crew = rep.Field("RepairCrewLevelMultipliers");
    for (int32_t i = 0; i < 6; ++i)
        repair.crewLevelMultipliers[static_cast<size_t>(i)] = crew.Index(i + 1).ToFloatOr(0.0f);
    repair.zoneMultiplier = F(rep, "RepairZoneMultiplier");
    repair.torpedoRestockTime = F(rep, "TorpedoRestockTime");

    const cScriptValue sub = Required(g, "Submarine");
    submarine.torpedoRange = F(sub, "SubmarineTorpedoRange");
    submarinePeriscopeLevel = F(sub, "SubmarinePeriscopeLevel");
    submarine.mediumLevel = F(sub, "SubmarineMediumLevel");
    submarine.deepLevel = F(sub, "SubmarineDeepLevel");
    const cScriptValue attack = Required(g, "SubAttack");
    subAttack.maxTorpedoRange = F(attack, "MaxTorpedoRange");
    subAttack.tooCloseDist = F(attack, "TooCloseDist");
    subAttack.farEnoughDist = F(attack, "FarEnoughDist");
    subAttack.submarineLostTime = F(attack, "SubmarineLostTime");
    submarine.depthDamage = F(sub, "SubmarineDepthDamage");
    submarine.damageDepth = F(sub, "SubmarineDamageDepth");
    submarine.depthSpeedMul = F(sub, "SubmarineDepthSpeedMul");
    submarine.airWarningLimit = F(sub, "SubmarineAirWarningLimit");
    submarine.airNeedLimit = F(sub, "SubmarineAirNeedLimit");
    submarine.airEnoughLimit = F(sub, "SubmarineAirEnoughLimit");
    submarine.periscopeRepairTime = F(sub, "PeriscopeRepairTime", 30.0f);

    const cScriptValue torpedo = Required(g, "TorpedoHit");
    torpedoHit.lifeTime = F(torpedo, "LifeTime");
    torpedoHit.upthrust = F(torpedo, "Upthrust");
    torpedoHit.upDist = F(torpedo, "UpDist");
    torpedoHit.massRatio = F(torpedo, "MassRatio");

    const cScriptValue mother = Required(g, "MotherShip");
    elevatorSpeed = F(mother, "ElevatorSpeed");
    elevatorDepth = F(mother, "ElevatorDepth");

    const cScriptValue dof = g.Field("DOFParams");
    if (dof.IsTable()) {
        dofParams.dist = F(dof, "Dist", 1.0f);
        dofParams.range1 = F(dof, "Range1", 1.0f);
        dofParams.range2 = F(dof, "Range2", 1.0f);
        dofParams.minAmount = F(dof, "MinAmount", 1.0f);
        dofParams.maxAmount = F(dof, "MaxAmount", 0.0f);
    }

    const cScriptValue phys = g.Field("Physics");
    if (!phys.IsNil() && phys.IsValid()) {
        physics.wreckChance = F(phys, "WreckChance");
        physics.tBoatNyomatekSzorzo = F(phys, "TBoatNyomatekSzorzo", 30000.0f);
        physics.tBoatMotorMaxSzog = Degrees(F(phys, "TBoatMotorMaxSzog", 6.0f));
        physics.torpedoForce = F(phys, "TorpedoForce", 1.0f);
        physics.torpedoForcePower = F(phys, "TorpedoForcePower", 2.0f);
        static constexpr const char* kSets[] = {"Ship", "TBoat", "Submarine"};
        for (size_t i = 0; i < 3; ++i)
            ReadPhysicsSet(phys.Field(kSets[i]), physics.sets[i]);
    }

    const cScriptValue snd = g.Field("Sounds");
    if (!snd.IsNil() && snd.IsValid()) {
        static constexpr const char* kSets[] = {"Ship", "TBoat", "Submarine", "Plane"};
        for (size_t i = 0; i < 4; ++i)
            ReadSoundSet(snd.Field(kSets[i]), sounds.sets[i]);
        sounds.shipDeadMeatSoundTimeMin = F(snd, "ShipDeadMeatSoundTimeMin", 3.0f);
        sounds.shipDeadMeatSoundTimeMax = F(snd, "ShipDeadMeatSoundTimeMax", 6.0f);
        sounds.planeDeadMeatFreq0 = F(snd, "PlaneDeadMeatFreq0", 0.15f);
        sounds.planeDeadMeatFreq1000 = F(snd, "PlaneDeadMeatFreq1000", 1.0f);
    }

    const cScriptValue flagTable = g.Field("Flag");
    if (!flagTable.IsNil() && flagTable.IsValid()) {
        needFlag = B(flagTable, "NeedFlag", false);
        flag.windPowerMin = F(flagTable, "WindPowerMin");
        flag.windPowerMax = F(flagTable, "WindPowerMax");
        flag.windPowerChange = F(flagTable, "WindPowerChange");
        flag.windDirMin = F(flagTable, "WindDirMin");
        flag.windDirMax = F(flagTable, "WindDirMax");
        flag.windDirChange = F(flagTable, "WindDirChange");
        flag.dtMul = F(flagTable, "DtMul");
        flag.dtStep = F(flagTable, "DtStep");
        flag.numIteration = I(flagTable, "NumIteration");
        flag.drag = F(flagTable, "Drag");
        flag.gravity = F(flagTable, "Gravity");
    }

    static constexpr const char* kDebrisModels[] = {
        "structures\\vizen_lebego_dolgok\\borult_csonak.MMOD", "structures\\vizen_lebego_dolgok\\box.MMOD",
        "structures\\vizen_lebego_dolgok\\gumicsonak.MMOD",    "structures\\vizen_lebego_dolgok\\vizihulla_02.MMOD",
        "structures\\vizen_lebego_dolgok\\debrish_01.MMOD",    "structures\\vizen_lebego_dolgok\\mentoov.MMOD"};
    static constexpr float kDebrisIncrements[] = {0.05f, 0.35f, 0.05f, 0.25f, 0.15f, 0.15f};
    floatingDebrisModels.clear();
    floatingDebrisWeights.clear();
    float weight = 0.0f;
    for (size_t i = 0; i < 6; ++i) {
        weight += kDebrisIncrements[i];
        floatingDebrisModels.emplace_back(kDebrisModels[i]);
        floatingDebrisWeights.push_back(weight);
    }

    const cScriptValue debrisStruct = g.Field("DebrisStruct");
    if (debrisStruct.IsTable()) {
        debrisEnabled = B(debrisStruct, "DebrisEnabled");
        debrisNumPerMeter = F(debrisStruct, "DebrisNumPerMeter", 0.3f);
    }

    const cScriptValue shots = g.Field("FreeCameraShot");
    if (shots.IsTable()) {
        for (int32_t i = 1;; ++i) {
            const cScriptValue entry = shots.Index(i);
            if (entry.IsNil() || entry.IsInvalid()) break;
            FreeCameraShotDef def;
            def.blastDamage = F(entry, "BlastDamage");
            def.blastRadius = F(entry, "BlastRadius");
            def.bulletEffect = EffectNamed(entry.Field("BulletEffect"));
            def.explosionEffect = EffectNamed(entry.Field("ExplosionEffect"));
            def.splashEffect = EffectNamed(entry.Field("SplashEffect"));
            def.gravity = F(entry, "Gravity");
            def.lifeSpan = F(entry, "LifeSpan");
            def.shotFrequency = F(entry, "ShotFrequency");
            def.singleShot = B(entry, "SingleShot");
            def.speed = F(entry, "Speed");
            entry.Field("Name").ToStringOr(def.name, "");
            freeCameraShots.push_back(def);
        }
    }

    fireDamagePerFireTick = F(Required(g, "Fire"), "FireDamagePerFireTick");

    const cScriptValue aa = Required(g, "AAGunnerErrorModifier");
    aaGunnerErrorModifier.versusPlayer = F(aa, "VersusPlayer", 1.4f);
    aaGunnerErrorModifier.versusAI = F(aa, "VersusAI", 2.0f);
    aaGunnerErrorModifier.calcTargetPosTimeAddFix = F(aa, "CalcTargetPosTimeAddFix");
    aaGunnerErrorModifier.calcTargetPosTimeAddMul = F(aa, "CalcTargetPosTimeAddMul");
    aaGunnerErrorModifier.turnOffAAGunThrow = B(aa, "TurnOffAAGunThrow");

    ReadAvoidZoneBlock(Required(g, "AvoidZoneDepthsSingle"), avoidZoneDepths[0]);
    ReadAvoidZoneBlock(Required(g, "AvoidZoneDepthsMulti"), avoidZoneDepths[1]);
    for (size_t set = 0; set < 2; ++set) {
        const auto& block = avoidZoneDepths[set];
        cruiserValues[set] = {block[kRowLightCruiser], block[kRowLightCruiser + 1], block[kRowHeavyCruiser],
                              block[kRowHeavyCruiser + 1]};
    }

    subTorpedoDelay = F(g, "SubTorpedoDelay", 1.5f);
    shipTorpedoDelay = F(g, "ShipTorpedoDelay", 1.0f);
}

void MShipGlobals::ReadCameraTable(const cScriptValue& shipGlobals) {
    shipCamera = sShipCameraTuning{};
    const cScriptValue table = shipGlobals.Field("ShipCamera");
    shipCamera.zoomOffset = table.Field("ZoomOffset").ToFloatOr(shipCamera.zoomOffset);
    shipCamera.lengthMult = table.Field("LengthMult").ToFloatOr(shipCamera.lengthMult);
    shipCamera.minCameraAngle = table.Field("MinCameraAngle").ToFloatOr(shipCamera.minCameraAngle);
    shipCamera.maxCameraAngle = table.Field("MaxCameraAngle").ToFloatOr(shipCamera.maxCameraAngle);
    shipCamera.followCamDelay = table.Field("FollowCamDelay").ToFloatOr(shipCamera.followCamDelay);
}

float MShipGlobals::GetRightOfWayValue(const MVehicleClass* vehicleClass) const {
    if (!vehicleClass) return 0.0f;
    for (const RightOfWay& entry : rightOfWayValues)
        if (vehicleClass->IsKindOf(entry.unitType)) return entry.value;
    return 0.0f;
}

float MShipGlobals::GetRightOfWayValue(const SEntity* entity) const {
    if (!entity) return 0.0f;
    for (const RightOfWay& entry : rightOfWayValues)
        if (entity->IsType(entry.unitType)) return entry.value;
    return 0.0f;
}

const WeaponAccuracyTable* MShipGlobals::AccuracyTableOf(int32_t accuracyClass) const {
    switch (accuracyClass) {
    case 1:
    case 5:
        return &accuracy[kAA];
    case 2:
    case 3:
    case 4:
    case 6:
        return &accuracy[kArtillery];
    case 7:
        return &accuracy[kTorpedo];
    case 8:
    case 9:
        return &accuracy[kDepthCharge];
    default:
        return nullptr;
    }
}

float MShipGlobals::GetHitAccuracy(int32_t accuracyClass, float size, float relRange) const {
    const WeaponAccuracyTable* table = AccuracyTableOf(accuracyClass);
    return table ? table->GetAccuracy(size, relRange) : 1.0f;
}

float MShipGlobals::GetAccuracyRange(int32_t accuracyClass, float size, float maxRange, float wanted) const {
    const WeaponAccuracyTable* table = AccuracyTableOf(accuracyClass);
    return table ? maxRange * table->GetRelativeRange(size, wanted) : maxRange;
}

float MShipGlobals::GetTorpedoDelay(const SEntity* unit) const {
    return unit && unit->IsType(8) ? subTorpedoDelay : shipTorpedoDelay;
}

const std::array<int32_t, MShipGlobals::kAvoidZoneDepthCount>& MShipGlobals::GetAvoidZoneDepths() const {
    const bool multi = g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
    return avoidZoneDepths[multi ? 1 : 0];
}

MShipGlobals* GetShipGlobals() {
    return MShipGlobals::GetOrCreate();
}

void DestroyShipGlobals() {
    if (!MShipGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete MShipGlobals::Instance();
}
