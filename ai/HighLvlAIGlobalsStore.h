#pragma once
// Every tunable number of the strategic AI and of its target evaluation, read from the table
// "HighLvlAIGlobals" of "Scripts\datatables\HighLvlAIGlobals.lua": one parameter block per
// island-capture difficulty and per other multiplayer mode, the support values between unit types,
// the share of resources spent on defence, and the rules that force the value of an attacker
// against a target.
//
// The store is a singleton made by the game's one-time start-up (GetHighLvlAIGlobalsStore), whose
// constructor runs the loader (HighLvlAI::LoadGlobals). ReloadHighLvlAIGlobals runs it again.
#include "core/Singleton.h"

#include <array>
#include <cstdint>
#include <vector>

class cScriptValue;
class MVehicleClass;

// One parameter block: every field is read from a key path of its mode table; the order is the
// block's own. Fields marked "required" read 0 when missing, the others take the default written
// here when the value is not a number. Three two-element arrays keep element 2 before element 1.
struct AiParamBlock {
    // "UnitWeights": MotherShip, BattleShip, CommandBuilding, Landfort, Cruiser, Destroyer,
    // Submarine, LandingShip, Cargo, TBoat, LevelBomber, KamikazePlane, TorpedoBomber, DiveBomber,
    // Fighter, ReconPlaneSmall, ReconPlaneLarge, OtherShip, OtherPlane, Other (required).
    static constexpr int32_t kUnitWeightCount = 20;
    std::array<float, kUnitWeightCount> unitWeights{};

    // "AttackerVSTarget".
    std::array<float, 2> valueRandomMul{};
    float dogfightEquipmentPenalty = 0.0f;
    float maxTargetKillRatio = 0.0f;
    float damageCalcTime = 0.0f;
    float attackerReferenceSpeed = 1000.0f;
    float captureSmallLandingShipSurviveMul = 0.75f;
    float captureInRangeCaptureMul = 0.5f;
    float captureLandedCaptureMul = 0.8f;
    float captureLandedDamageMul = 0.8f;
    std::array<float, 3> dogfightParams{};
    std::array<float, 3> strafeParams{};
    std::array<float, 2> tailGunParams{};
    std::array<float, 2> divebombParams{};
    std::array<float, 2> levelbombParams{};
    std::array<float, 2> torpedoParams{};
    std::array<float, 2> dcParams{};
    std::array<float, 2> bigRocketParams{};
    float shipDistWeightAriveDist = 5000.0f;
    std::array<float, 2> shipDistWeightTravelTime{60.0f, 300.0f};
    float shipDistWeightMul2 = 0.2f;
    float shipDistWeightMul1 = 1.0f;
    float planeDistWeightAriveDist = 4000.0f;
    std::array<float, 2> planeDistWeightTravelTime{0.0f, 90.0f};
    float planeDistWeightMul2 = 0.2f;
    float planeDistWeightMul1 = 1.0f;

    // "SpawnAgainstTargets" (required).
    std::array<float, 2> travelTimeValue{};
    float travelTimeMul2 = 0.0f;
    float travelTimeMul1 = 0.0f;

    // "BulletTypeAccuracy" (required). Four values: against a plane, a small craft, any other ship,
    // anything else.
    std::array<float, 4> machineGunAccuracy{};
    std::array<float, 4> artilleryAccuracy{};
    std::array<float, 4> bombAccuracy{};
    // Against a ship that is no small craft, against a submarine.
    std::array<float, 2> torpedoAccuracy{};
    float depthChargeAccuracy = 0.0f;
    float paratroopersAccuracy = 0.0f;
    std::array<float, 4> kamikazeAccuracy{};
    std::array<float, 4> smallRocketAccuracy{};
    std::array<float, 4> bigRocketAccuracy{};
    std::array<float, 4> flakAccuracy{};

    // "Constants".
    float partyPresenceDistanceMin = 4000.0f;
    float partyPresenceDistanceMax = 10000.0f;
    float captureArriveToRangeTime = 30.0f;
    float captureCapturePointResourceValue = 35.0f;
    float captureMinimalResource = 150.0f;
    float captureCollectDefendersDist = 5000.0f;
    // "Capture_ActAttackTargetWeightMul" (two fields), then "Capture_ActAttackTargetWeightMulDist".
    float captureActAttackTargetWeightMulA = 2.0f;
    float captureActAttackTargetWeightMulB = 2.0f;
    float captureActAttackTargetWeightMulDist1 = 1000.0f;
    float captureActAttackTargetWeightMulDist2 = 2000.0f;
    float captureMinimalCBTargetWeight = 0.5f;
    float captureCommandBuildingStrategicWeightMul = 0.8f;
    std::array<float, 2> captureSpawnDelay{30.0f, 5.0f};
    float captureSpawnDelayTime = 120.0f;
    float freeAttackObjectiveTargetMul = 2.0f;
    float freeAttackNearDist = 5000.0f;
    float freeAttackFarDist = 12000.0f;
    float freeAttackExistingTargetMul = 1.5f;
    float defendMergeTargetDist = 2000.0f;
    float defendMergeGroupsDist = 500.0f;
    float defendCollectEnemiesDist = 6000.0f;
    float defendAgainstEnemyResourceMul = 1.0f;
    float defendMinimalResource = 200.0f;
    float cautionMoveDist = 8000.0f;
    float closeAttackCollectDist = 5000.0f;
    float closeAttackNearDist = 3000.0f;
    float closeAttackFarDist = 8000.0f;
    float closeAttackExistingTargetMul = 1.5f;
    float closeAttackTargetGroupMemberMul = 2.0f;
    float autoMergeMergeDist = 650.0f;
    float autoMergeLeaveDist = 1200.0f;
    float formationUnitDist = 300.0f;
    float composeGroupReferenceWeight = 10.0f;
    float composeGroupAttackSumMul = 0.25f;
    float composeGroupAttackerDontAttackPenalty = 2.0f;
    float composeGroupTargetDontAttackedPenalty = 2.0f;
    float composeGroupRepeatPenalty = 1.0f;
    float composeGroupSpeedBonusWeightRatio = 0.5f;
    float composeGroupSpeedBonus = 1.0f;
    float composeGroupGroupCostModifier = 0.4f;
    float composeGroupAttackerAgainstTargetMul = 0.8f;
    float composeGroupTargetAgainstAttackerMul = 0.4f;
};

// "SupportValues": how much a unit of typeA supports one of typeB (entity type codes).
struct AiSupportValue {
    int32_t typeA = 0;
    int32_t typeB = 0;
    float value = 0.0f;
};

// A rule that forces the value of an attacker against a target (or adds to it when extended). A
// side names a vehicle class id when its IsClass flag is set, else an entity type code.
struct AiTargetWeightRule {
    int32_t attacker = 0;
    int32_t target = 0;
    // Applies only to evaluations whose neutral flag has this truth value.
    bool flag = false;
    float weight = 0.0f;
    bool extended = false;
    // Identity only.
    int32_t extraA = 0;
    int32_t extraB = 0;
    bool extraFlag = false;
    bool attackerIsClass = false;
    bool targetIsClass = false;

    // The weight is not part of a rule's identity.
    bool SameRule(const AiTargetWeightRule& other) const;
};

// A growable rule array: it grows to 2 x capacity + 2 when full.
class AiTargetWeightRules {
public:
    // Replaces the first equal rule (the later ones shift down), then appends.
    void Add(const AiTargetWeightRule& rule);
    void Clear() { rules.clear(); }
    bool Empty() const { return rules.empty(); }
    const std::vector<AiTargetWeightRule>& Rules() const { return rules; }

private:
    std::vector<AiTargetWeightRule> rules;
};

class HighLvlAIGlobalsStore : public cSingleton<HighLvlAIGlobalsStore> {
public:
    static constexpr int32_t kBlockCount = 7;
    static constexpr int32_t kSupportBlockCount = 3;
    static constexpr const char* kFileName = "Scripts\\datatables\\HighLvlAIGlobals.lua";
    // The mode tables in block order.
    static const char* const kModeTables[kBlockCount];

    // Runs the loader.
    HighLvlAIGlobalsStore();
    ~HighLvlAIGlobalsStore() override = default;
    HighLvlAIGlobalsStore(const HighLvlAIGlobalsStore&) = delete;
    HighLvlAIGlobalsStore& operator=(const HighLvlAIGlobalsStore&) = delete;

    // Fills the blocks, the defence shares, the support values (appended) and the block rules
    // (each replacing an equal rule) from the table "HighLvlAIGlobals". A missing mode table or
    // sub-table reads as empty and is logged; nothing here raises a script error.
    void Read(const cScriptValue& globals);

    const AiParamBlock& Block(int32_t index) const;
    const std::vector<AiSupportValue>& SupportValues(int32_t block) const;
    AiTargetWeightRules& BlockRules(int32_t block);
    AiTargetWeightRules& GlobalRules() { return globalRules; }

    std::array<AiParamBlock, kBlockCount> blocks{};
    std::array<std::vector<AiSupportValue>, kSupportBlockCount> supportValues;
    // Entry k is block k's "Defend_ResourcePercent".
    std::array<float, kSupportBlockCount> defendResourcePercent{0.35f, 0.35f, 0.35f};

private:
    std::array<AiTargetWeightRules, kBlockCount> blockRules;
    AiTargetWeightRules globalRules;
};

// The store, made (and loaded) on first use.
HighLvlAIGlobalsStore* GetHighLvlAIGlobalsStore();
// Deletes the store when it exists (tests and the fuzz target read the file again with it).
void DestroyHighLvlAIGlobalsStore();
// The block of the running game (HighLvlAI::GetParamSetIndex).
const AiParamBlock& GetHighLvlAIGlobals();
// Runs the loader again on the store.
void ReloadHighLvlAIGlobals();

// Adds a rule to the global array, or to block array number block (the active block when block is
// negative); every cached vehicle value is dropped.
void AddTargetWeightRule(const AiTargetWeightRule& rule, bool global, int32_t block);
// Empties the global rule array.
void ClearGlobalTargetWeightRules();
// The forced value of the key: the best matching rule of the global array, else of the active
// block's (an exact class scores 2 a side, a type 1; the first best rule wins). An extended rule
// adds its weight to the value the evaluation computes without the rules.
bool FindTargetWeightOverride(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target,
                              bool neutral, float& out);
