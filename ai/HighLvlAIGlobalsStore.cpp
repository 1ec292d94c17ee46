#include "ai/HighLvlAIGlobalsStore.h"

#include "ai/HighLvlAI.h"
#include "ai/strategy/VehicleVsTable.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"

#include <cstdio>
#include <cstring>
#include <iterator>

const char* const HighLvlAIGlobalsStore::kModeTables[kBlockCount] = {"IslandCaptureParams_Rookie",
                                                                     "IslandCaptureParams_Regular",
                                                                     "IslandCaptureParams_Veteran",
                                                                     "DuelParams",
                                                                     "EscortParams",
                                                                     "SiegeParams",
                                                                     "CompetitiveParams"};

namespace {

// A table the loader needs. A missing one would be a script error of the field read; it reads as
// empty instead (required values 0, defaults kept) and the key is logged.
cScriptValue Needed(const cScriptValue& table, const char* tableName, const char* key) {
    cScriptValue sub = table.Field(key);
    if (!sub.IsTable()) DebugPrintf("HighLvlAIGlobals: %s.%s missing; read as empty", tableName, key);
    return sub;
}

// Plain number conversion: anything but a number reads 0.
float Required(const cScriptValue& table, const char* key) {
    return table.Field(key).ToFloatOr(0.0f);
}

float Or(const cScriptValue& table, const char* key, float defaultValue) {
    return table.Field(key).ToFloatOr(defaultValue);
}

template <size_t N> void RequiredArray(const cScriptValue& table, const char* key, std::array<float, N>& out) {
    const cScriptValue array = table.Field(key);
    for (size_t i = 0; i < N; ++i)
        out[i] = array.Index(static_cast<int32_t>(i) + 1).ToFloatOr(0.0f);
}

template <size_t N> void ArrayOr(const cScriptValue& table, const char* key, std::array<float, N>& out) {
    const cScriptValue array = table.Field(key);
    for (size_t i = 0; i < N; ++i)
        out[i] = array.Index(static_cast<int32_t>(i) + 1).ToFloatOr(out[i]);
}

// The entity type code of a name, compared exactly; -1 when no type has that name.
int32_t TypeCodeExact(const cScriptValue& value) {
    if (!value.IsString()) return -1;
    const char* name = value.ToString();
    for (int32_t code = 0; code < EntityType::kCount; ++code)
        if (std::strcmp(EntityTypeName(code), name) == 0) return code;
    return -1;
}

// One side of a forced rule: a type name, or a vehicle class id.
void ReadRuleSide(const cScriptValue& value, int32_t& id, bool& isClass) {
    if (value.IsString()) {
        id = TypeCodeExact(value);
        isClass = false;
    } else {
        id = value.ToIntOr(0);
        isClass = true;
    }
}

void ReadBlock(const cScriptValue& mode, const char* modeName, int32_t k, AiParamBlock& b) {
    b = AiParamBlock{};

    const cScriptValue weights = Needed(mode, modeName, "UnitWeights");
    static constexpr const char* kWeightKeys[AiParamBlock::kUnitWeightCount] = {
        "MotherShip",      "BattleShip",      "CommandBuilding", "Landfort",   "Cruiser",
        "Destroyer",       "Submarine",       "LandingShip",     "Cargo",      "TBoat",
        "LevelBomber",     "KamikazePlane",   "TorpedoBomber",   "DiveBomber", "Fighter",
        "ReconPlaneSmall", "ReconPlaneLarge", "OtherShip",       "OtherPlane", "Other"};
    for (size_t i = 0; i < std::size(kWeightKeys); ++i)
        b.unitWeights[i] = Required(weights, kWeightKeys[i]);

    const cScriptValue avt = Needed(mode, modeName, "AttackerVSTarget");
    RequiredArray(avt, "ValueRandomMul", b.valueRandomMul);
    b.dogfightEquipmentPenalty = Required(avt, "DogfightEquipmentPenalty");
    b.maxTargetKillRatio = Required(avt, "MaxTargetKillRatio");
    b.damageCalcTime = Required(avt, "DamageCalcTime");
    b.attackerReferenceSpeed = Or(avt, "AttackerReferenceSpeed", 1000.0f);
    b.captureSmallLandingShipSurviveMul = Or(avt, "Capture_SmallLandingShipSurviveMul", 0.75f);
    b.captureInRangeCaptureMul = Or(avt, "Capture_InRangeCaptureMul", 0.5f);
    b.captureLandedCaptureMul = Or(avt, "Capture_LandedCaptureMul", 0.8f);
    b.captureLandedDamageMul = Or(avt, "Capture_LandedDamageMul", 0.8f);
    RequiredArray(avt, "DogfightParams", b.dogfightParams);
    RequiredArray(avt, "StrafeParams", b.strafeParams);
    RequiredArray(avt, "TailGunParams", b.tailGunParams);
    RequiredArray(avt, "DivebombParams", b.divebombParams);
    RequiredArray(avt, "LevelbombParams", b.levelbombParams);
    RequiredArray(avt, "TorpedoParams", b.torpedoParams);
    RequiredArray(avt, "DCParams", b.dcParams);
    RequiredArray(avt, "BigRocketParams", b.bigRocketParams);
    b.shipDistWeightAriveDist = Or(avt, "ShipDistWeight_AriveDist", 5000.0f);
    ArrayOr(avt, "ShipDistWeight_TravelTime", b.shipDistWeightTravelTime);
    {
        std::array<float, 2> mul{b.shipDistWeightMul1, b.shipDistWeightMul2};
        ArrayOr(avt, "ShipDistWeight_WeightMul", mul);
        b.shipDistWeightMul1 = mul[0];
        b.shipDistWeightMul2 = mul[1];
    }
    b.planeDistWeightAriveDist = Or(avt, "PlaneDistWeight_AriveDist", 4000.0f);
    ArrayOr(avt, "PlaneDistWeight_TravelTime", b.planeDistWeightTravelTime);
    {
        std::array<float, 2> mul{b.planeDistWeightMul1, b.planeDistWeightMul2};
        ArrayOr(avt, "PlaneDistWeight_WeightMul", mul);
        b.planeDistWeightMul1 = mul[0];
        b.planeDistWeightMul2 = mul[1];
    }

    const cScriptValue spawn = Needed(mode, modeName, "SpawnAgainstTargets");
    RequiredArray(spawn, "TravelTimeValue", b.travelTimeValue);
    {
        std::array<float, 2> mul{};
        RequiredArray(spawn, "TravelTimeMul", mul);
        b.travelTimeMul1 = mul[0];
        b.travelTimeMul2 = mul[1];
    }

    const cScriptValue acc = Needed(mode, modeName, "BulletTypeAccuracy");
    RequiredArray(acc, "MachineGun", b.machineGunAccuracy);
    RequiredArray(acc, "Artillery", b.artilleryAccuracy);
    RequiredArray(acc, "Bomb", b.bombAccuracy);
    RequiredArray(acc, "Torpedo", b.torpedoAccuracy);
    b.depthChargeAccuracy = Required(acc, "DepthCharge");
    b.paratroopersAccuracy = Required(acc, "Paratroopers");
    RequiredArray(acc, "Kamikaze", b.kamikazeAccuracy);
    RequiredArray(acc, "SmallRocket", b.smallRocketAccuracy);
    RequiredArray(acc, "BigRocket", b.bigRocketAccuracy);
    RequiredArray(acc, "Flak", b.flakAccuracy);

    const cScriptValue c = Needed(mode, modeName, "Constants");
    b.partyPresenceDistanceMin = Or(c, "PartyPresence_DistanceMin", 4000.0f);
    b.partyPresenceDistanceMax = Or(c, "PartyPresence_DistanceMax", 10000.0f);
    b.captureArriveToRangeTime = Or(c, "Capture_ArriveToRangeTime", 30.0f);
    b.captureCapturePointResourceValue = Or(c, "Capture_CapturePointResourceValue", 35.0f);
    b.captureMinimalResource = Or(c, "Capture_MinimalResource", 150.0f);
    b.captureCollectDefendersDist = Or(c, "Capture_CollectDefendersDist", 5000.0f);
    const cScriptValue actMul = c.Field("Capture_ActAttackTargetWeightMul");
    if (actMul.IsTable()) {
        b.captureActAttackTargetWeightMulA = actMul.Index(2).ToFloatOr(1.5f);
        b.captureActAttackTargetWeightMulB = actMul.Index(1).ToFloatOr(100.0f);
        const cScriptValue dist = c.Field("Capture_ActAttackTargetWeightMulDist");
        b.captureActAttackTargetWeightMulDist1 = dist.Index(1).ToFloatOr(3000.0f);
        b.captureActAttackTargetWeightMulDist2 = dist.Index(2).ToFloatOr(4500.0f);
    } else {
        b.captureActAttackTargetWeightMulA = actMul.ToFloatOr(2.0f);
        b.captureActAttackTargetWeightMulB = b.captureActAttackTargetWeightMulA;
        b.captureActAttackTargetWeightMulDist1 = 1000.0f;
        b.captureActAttackTargetWeightMulDist2 = 2000.0f;
    }
    b.captureMinimalCBTargetWeight = Or(c, "Capture_MinimalCBTargetWeight", 0.5f);
    b.captureCommandBuildingStrategicWeightMul = Or(c, "Capture_CommandBuildingStrategicWeightMul", 0.8f);
    if (k < HighLvlAIGlobalsStore::kSupportBlockCount) {
        ArrayOr(c, "Capture_SpawnDelay", b.captureSpawnDelay);
        b.captureSpawnDelayTime = Or(c, "Capture_SpawnDelayTime", 120.0f);
    } else {
        b.captureSpawnDelay = {50.0f, 10.0f};
        b.captureSpawnDelayTime = 120.0f;
    }
    b.freeAttackObjectiveTargetMul = Or(c, "FreeAttack_ObjectiveTargetMul", 2.0f);
    b.freeAttackNearDist = Or(c, "FreeAttack_NearDist", 5000.0f);
    b.freeAttackFarDist = Or(c, "FreeAttack_FarDist", 12000.0f);
    b.freeAttackExistingTargetMul = Or(c, "FreeAttack_ExistingTargetMul", 1.5f);
    b.defendMergeTargetDist = Or(c, "Defend_MergeTargetDist", 2000.0f);
    b.defendMergeGroupsDist = Or(c, "Defend_MergeGroupsDist", 500.0f);
    b.defendCollectEnemiesDist = Or(c, "Defend_CollectEnemiesDist", 6000.0f);
    b.defendAgainstEnemyResourceMul = Or(c, "Defend_AgainstEnemyResourceMul", 1.0f);
    b.defendMinimalResource = Or(c, "Defend_MinimalResource", 200.0f);
    b.cautionMoveDist = Or(c, "CautionMove_Dist", 8000.0f);
    b.closeAttackCollectDist = Or(c, "CloseAttack_CollectDist", 5000.0f);
    b.closeAttackNearDist = Or(c, "CloseAttack_NearDist", 3000.0f);
    b.closeAttackFarDist = Or(c, "CloseAttack_FarDist", 8000.0f);
    b.closeAttackExistingTargetMul = Or(c, "CloseAttack_ExistingTargetMul", 1.5f);
    b.closeAttackTargetGroupMemberMul = Or(c, "CloseAttack_TargetGroupMemberMul", 2.0f);
    b.autoMergeMergeDist = Or(c, "AutoMerge_MergeDist", 650.0f);
    b.autoMergeLeaveDist = Or(c, "AutoMerge_LeaveDist", 1200.0f);
    b.formationUnitDist = Or(c, "Formation_UnitDist", 300.0f);
    b.composeGroupReferenceWeight = Or(c, "ComposeGroup_ReferenceWeight", 10.0f);
    b.composeGroupAttackSumMul = Or(c, "ComposeGroup_AttackSumMul", 0.25f);
    b.composeGroupAttackerDontAttackPenalty = Or(c, "ComposeGroup_AttackerDontAttackPenalty", 2.0f);
    b.composeGroupTargetDontAttackedPenalty = Or(c, "ComposeGroup_TargetDontAttackedPenalty", 2.0f);
    b.composeGroupRepeatPenalty = Or(c, "ComposeGroup_RepeatPenalty", 1.0f);
    b.composeGroupSpeedBonusWeightRatio = Or(c, "ComposeGroup_SpeedBonusWeightRatio", 0.5f);
    b.composeGroupSpeedBonus = Or(c, "ComposeGroup_SpeedBonus", 1.0f);
    b.composeGroupGroupCostModifier = Or(c, "ComposeGroup_GroupCostModifier", 0.4f);
    b.composeGroupAttackerAgainstTargetMul = Or(c, "ComposeGroup_AttackerAgainstTargetMul", 0.8f);
    b.composeGroupTargetAgainstAttackerMul = Or(c, "ComposeGroup_TargetAgainstAttackerMul", 0.4f);
}

void ReadSupportValues(const cScriptValue& mode, std::vector<AiSupportValue>& list) {
    const cScriptValue table = mode.Field("SupportValues");
    if (!table.IsTable()) return;
    for (int32_t n = 1;; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "SV%02d", n);
        const cScriptValue entry = table.Field(key);
        if (!entry.IsTable()) break;
        const int32_t typeA = TypeCodeExact(entry.Index(1));
        const int32_t typeB = TypeCodeExact(entry.Index(2));
        if (typeA < 0 || typeB < 0) continue;
        list.push_back({typeA, typeB, entry.Index(3).ToFloatOr(0.0f)});
    }
}

void ReadForcedRules(const cScriptValue& mode, AiTargetWeightRules& rules) {
    const cScriptValue table = mode.Field("ForcedTargetWeightValues");
    if (!table.IsTable()) return;
    for (int32_t n = 1;; ++n) {
        const cScriptValue entry = table.Index(n);
        if (!entry.IsTable()) break;
        AiTargetWeightRule rule;
        ReadRuleSide(entry.Index(1), rule.attacker, rule.attackerIsClass);
        ReadRuleSide(entry.Index(2), rule.target, rule.targetIsClass);
        rule.flag = entry.Index(3).ToBool();
        const cScriptValue fifth = entry.Index(5);
        if (fifth.IsValid() && !fifth.IsNil()) {
            rule.extended = true;
            rule.extraA = entry.Index(4).ToIntOr(0);
            rule.extraB = fifth.ToIntOr(0);
            rule.extraFlag = entry.Index(6).ToBool();
            rule.weight = entry.Index(7).ToFloatOr(0.0f);
        } else {
            rule.weight = entry.Index(4).ToFloatOr(0.0f);
        }
        rules.Add(rule);
    }
}

// The score of one side of a rule for a class: 2 by exact class id, 1 by type, else 0.
int32_t SideScore(int32_t id, bool isClass, const MVehicleClass* vehicleClass) {
    if (!vehicleClass) return 0;
    if (isClass) return vehicleClass->ClassIndex() == id ? 2 : 0;
    return vehicleClass->IsKindOf(id) ? 1 : 0;
}

} // namespace

bool AiTargetWeightRule::SameRule(const AiTargetWeightRule& other) const {
    if (attacker != other.attacker || target != other.target || flag != other.flag || extended != other.extended ||
        attackerIsClass != other.attackerIsClass || targetIsClass != other.targetIsClass)
        return false;
    return !extended || (extraA == other.extraA && extraB == other.extraB && extraFlag == other.extraFlag);
}

void AiTargetWeightRules::Add(const AiTargetWeightRule& rule) {
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if (it->SameRule(rule)) {
            rules.erase(it);
            break;
        }
    }
    if (rules.size() == rules.capacity()) rules.reserve(2 * rules.capacity() + 2);
    rules.push_back(rule);
}

HighLvlAIGlobalsStore::HighLvlAIGlobalsStore() {
    HighLvlAI::LoadGlobals(*this);
}

void HighLvlAIGlobalsStore::Read(const cScriptValue& globals) {
    if (!globals.IsTable()) DebugPrintf("HighLvlAIGlobals: %s holds no table HighLvlAIGlobals", kFileName);
    for (int32_t k = 0; k < kBlockCount; ++k) {
        const cScriptValue mode = Needed(globals, "HighLvlAIGlobals", kModeTables[k]);
        ReadBlock(mode, kModeTables[k], k, blocks[static_cast<size_t>(k)]);
        if (k < kSupportBlockCount) {
            defendResourcePercent[static_cast<size_t>(k)] =
                Or(mode.Field("Constants"), "Defend_ResourcePercent", 0.35f);
            ReadSupportValues(mode, supportValues[static_cast<size_t>(k)]);
        }
        ReadForcedRules(mode, blockRules[static_cast<size_t>(k)]);
    }
    int32_t ruleCount = static_cast<int32_t>(globalRules.Rules().size());
    for (const AiTargetWeightRules& rules : blockRules)
        ruleCount += static_cast<int32_t>(rules.Rules().size());
    DebugPrintf("HighLvlAIGlobalsStore: %d parameter blocks, %d target-weight rules", kBlockCount, ruleCount);
    // A changed rule set changes the values computed from it.
    ClearVehicleVsTable();
}

const AiParamBlock& HighLvlAIGlobalsStore::Block(int32_t index) const {
    return blocks[static_cast<size_t>(index >= 0 && index < kBlockCount ? index : 0)];
}

const std::vector<AiSupportValue>& HighLvlAIGlobalsStore::SupportValues(int32_t block) const {
    static const std::vector<AiSupportValue> kNone;
    if (block < 0 || block >= kSupportBlockCount) return kNone;
    return supportValues[static_cast<size_t>(block)];
}

AiTargetWeightRules& HighLvlAIGlobalsStore::BlockRules(int32_t block) {
    return blockRules[static_cast<size_t>(block >= 0 && block < kBlockCount ? block : 0)];
}

HighLvlAIGlobalsStore* GetHighLvlAIGlobalsStore() {
    return HighLvlAIGlobalsStore::GetOrCreate();
}

void DestroyHighLvlAIGlobalsStore() {
    if (!HighLvlAIGlobalsStore::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete HighLvlAIGlobalsStore::Instance();
}

const AiParamBlock& GetHighLvlAIGlobals() {
    return GetHighLvlAIGlobalsStore()->Block(HighLvlAI::GetParamSetIndex());
}

void ReloadHighLvlAIGlobals() {
    HighLvlAI::LoadGlobals(*GetHighLvlAIGlobalsStore());
}

void AddTargetWeightRule(const AiTargetWeightRule& rule, bool global, int32_t block) {
    HighLvlAIGlobalsStore* store = GetHighLvlAIGlobalsStore();
    if (global)
        store->GlobalRules().Add(rule);
    else
        store->BlockRules(block < 0 ? HighLvlAI::GetParamSetIndex() : block).Add(rule);
    ClearVehicleVsTable();
}

void ClearGlobalTargetWeightRules() {
    if (HighLvlAIGlobalsStore* store = HighLvlAIGlobalsStore::Instance()) store->GlobalRules().Clear();
}

bool FindTargetWeightOverride(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target,
                              bool neutral, float& out) {
    HighLvlAIGlobalsStore* store = GetHighLvlAIGlobalsStore();
    const AiTargetWeightRules& global = store->GlobalRules();
    const AiTargetWeightRules& block = store->BlockRules(HighLvlAI::GetParamSetIndex());
    if (global.Empty() && block.Empty()) return false;
    const AiTargetWeightRule* best = nullptr;
    for (const AiTargetWeightRules* rules : {&global, &block}) {
        if (best) break;
        int32_t bestSum = 0;
        for (const AiTargetWeightRule& rule : rules->Rules()) {
            if (rule.flag != neutral) continue;
            const int32_t a = SideScore(rule.attacker, rule.attackerIsClass, attacker);
            const int32_t t = SideScore(rule.target, rule.targetIsClass, target);
            if (a <= 0 || t <= 0 || a + t <= bestSum) continue;
            best = &rule;
            bestSum = a + t;
            if (bestSum == 4) break;
        }
    }
    if (!best) return false;
    out = best->weight;
    // The base of an extended rule is the value computed without the rules; asking the table would
    // find this rule again.
    if (best->extended) out += ComputeVehicleVsValue(attacker, equipment, target, neutral ? 1 : 0);
    return true;
}
