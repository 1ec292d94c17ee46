#include "ai/strategy/AiUnitDesc.h"

#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/VehicleVsTable.h"
#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "net/PlayerRecord.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace {

struct HintMaps {
    std::map<const SEntity*, float> global;
    std::array<std::map<const SEntity*, float>, 8> perPlayer;
    int32_t currentSlot = -1;
};

HintMaps& Hints() {
    static HintMaps hints;
    return hints;
}

float Lookup(const std::map<const SEntity*, float>& map, const SEntity* unit) {
    auto it = map.find(unit);
    return it == map.end() ? 1.0f : it->second;
}

void Append(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* text, const char* format, ...) {
    if (!text) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *text += line;
}

float Distance(const AiUnitDesc& a, const AiUnitDesc& b, float given, float none) {
    if (given >= 0.0f) return given;
    if (!a.hasPosition || !b.hasPosition) return none;
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    const float square = dx * dx + dz * dz;
    return square <= 1e-10f ? 0.0f : std::sqrt(square);
}

const char* ClassName(const MVehicleClass* c) {
    return c ? c->Name().CStr() : "";
}

} // namespace

void SetAiUnitDesc(AiUnitDesc& desc, const MVehicleClass* vehicleClass, int32_t equipment, float weight,
                   int32_t neutral, float randomFactor, bool hasPosition, float x, float z) {
    desc.vehicleClass = vehicleClass;
    desc.equipment = equipment;
    desc.weight = weight;
    desc.neutral = neutral;
    if (randomFactor < 0.0f) {
        const AiParamBlock& p = HighLvlAI::GetParams();
        randomFactor = RandomFloat(1, p.valueRandomMul[0], p.valueRandomMul[1]);
    }
    desc.randomFactor = randomFactor;
    desc.hasPosition = hasPosition;
    desc.x = x;
    desc.z = z;
}

AiUnitDesc MakeAiUnitDesc(SEntity* unit, int32_t armedQuery) {
    AiUnitDesc desc;
    if (!unit) return desc;
    MPlane* plane = nullptr;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        auto* squadron = static_cast<MPlaneSquadron*>(unit);
        desc.vehicleClass = squadron->PlaneClass();
        plane = squadron->Leader();
    } else if (unit->IsType(EntityType::kVehicle)) {
        desc.vehicleClass = static_cast<MVehicle*>(unit)->VehicleClass();
        if (unit->IsType(EntityType::kPlane)) plane = static_cast<MPlane*>(unit);
    }
    const cVector3 at = unit->GetWorldPosition();
    desc.x = at.x;
    desc.z = at.z;
    desc.hasPosition = true;
    desc.equipment = plane && plane->IsArmed(armedQuery) ? plane->originalEquipmentIndex : 0;
    desc.weight = HighLvlAI::GetUnitTypeWeight(unit->TypeCode()) * GetHintWeight(unit);
    desc.neutral = unit->party >= 2 ? 1 : 0;
    // A stable per-unit factor between the two random ends.
    const AiParamBlock& p = HighLvlAI::GetParams();
    const float phase = static_cast<float>(reinterpret_cast<uintptr_t>(unit) % 79u);
    desc.randomFactor = LerpClamped(0.0f, p.valueRandomMul[0], 78.0f, p.valueRandomMul[1], phase);
    return desc;
}

float GetHintWeight(const SEntity* unit) {
    const HintMaps& hints = Hints();
    float weight = Lookup(hints.global, unit);
    if (hints.currentSlot >= 0 && hints.currentSlot < 8)
        weight *= Lookup(hints.perPlayer[static_cast<size_t>(hints.currentSlot)], unit);
    return weight;
}

void SetHintWeight(const SEntity* unit, float weight) {
    Hints().global[unit] = weight;
}

bool SetPlayerHintWeight(const SEntity* unit, int32_t slot, float weight) {
    if (slot < 0 || slot >= 8) return false;
    Hints().perPlayer[static_cast<size_t>(slot)][unit] = weight;
    return true;
}

void ClearHintWeights() {
    HintMaps& hints = Hints();
    hints.global.clear();
    for (auto& map : hints.perPlayer)
        map.clear();
}

void SetCurrentAiPlayerSlot(int32_t slot) {
    Hints().currentSlot = slot;
}

int32_t GetCurrentAiPlayerSlot() {
    return Hints().currentSlot;
}

float GetUnitTargetWeight(const SEntity* unit) {
    return unit ? HighLvlAI::GetUnitTypeWeight(unit->TypeCode()) * GetHintWeight(unit) : 0.0f;
}

float GetClassSpeed(const MVehicleClass* vehicleClass) {
    if (!vehicleClass) return 0.0f;
    if (vehicleClass->IsKindOf(EntityType::kShip)) {
        const MShipClass* ship = vehicleClass->AsShipClass();
        return ship ? ship->maxSpeed : 0.0f;
    }
    if (vehicleClass->IsKindOf(EntityType::kPlane)) {
        const auto* plane = dynamic_cast<const MPlaneClass*>(vehicleClass);
        return plane ? plane->maxSpd : 0.0f;
    }
    return 0.0f;
}

float UnitVsUnitValue(const AiUnitDesc& attacker, const AiUnitDesc& target, AiValueDetails* details, bool randomized) {
    float fix = BuildVehicleVsTable(attacker.vehicleClass, attacker.equipment, target.vehicleClass, target.neutral);
    if (attacker.neutral && attacker.vehicleClass && attacker.vehicleClass->IsKindOf(EntityType::kCommandBuilding))
        fix = 0.0f;
    const float rnd = randomized ? attacker.randomFactor * target.randomFactor : 1.0f;
    if (details) {
        details->fixWeight = fix;
        details->rnd = rnd;
        details->targetWeight = target.weight;
    }
    return rnd * fix * target.weight;
}

namespace {

// A value-initialised array of n items, on the stack up to kInline of them.
template <typename T>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t n) : data(n <= kInline ? inline_.data() : (heap.resize(n), heap.data())) {}
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;
    T& operator[](size_t i) { return data[i]; }

private:
    static constexpr size_t kInline = 32;
    std::array<T, kInline> inline_{};
    std::vector<T> heap;
    T* data;
};

// What the distance multiplier reads of an attacker's class: the same for every target, so a
// group's value looks it up once per attacker rather than once per pair.
struct AttackerMotion {
    bool ship = false;
    bool plane = false;
    float speed = 0.0f;
};

AttackerMotion MotionOf(const MVehicleClass* c) {
    AttackerMotion motion;
    motion.ship = c && c->IsKindOf(EntityType::kShip);
    motion.plane = c && c->IsKindOf(EntityType::kPlane);
    if (motion.ship || motion.plane) motion.speed = GetClassSpeed(c);
    return motion;
}

float ValueAtDistance(const AiParamBlock& p, const AiUnitDesc& attacker, const AttackerMotion& motion,
                      const AiUnitDesc& target, float distance, AiValueDetails* details, bool randomized) {
    float value = UnitVsUnitValue(attacker, target, details, randomized);
    float distMul = 1.0f;
    if (motion.ship || motion.plane) {
        const bool ship = motion.ship;
        const float d = Distance(attacker, target, distance, 0.0f);
        const float beyond = d - (ship ? p.shipDistWeightAriveDist : p.planeDistWeightAriveDist);
        if (beyond > 0.0f) {
            const std::array<float, 2>& times = ship ? p.shipDistWeightTravelTime : p.planeDistWeightTravelTime;
            const float mul1 = ship ? p.shipDistWeightMul1 : p.planeDistWeightMul1;
            const float mul2 = ship ? p.shipDistWeightMul2 : p.planeDistWeightMul2;
            // A class that cannot move never arrives: the multiplier at the far end.
            distMul = motion.speed > 0.0f ? LerpClamped(times[0], mul1, times[1], mul2, beyond / motion.speed) : mul2;
            value *= distMul;
        }
    }
    if (details) details->distMul = distMul;
    return value;
}

} // namespace

float UnitVsUnitValueAtDistance(const AiUnitDesc& attacker, const AiUnitDesc& target, float distance,
                                AiValueDetails* details, bool randomized) {
    return ValueAtDistance(HighLvlAI::GetParams(), attacker, MotionOf(attacker.vehicleClass), target, distance, details,
                           randomized);
}

float EntityVsEntityValue(SEntity* attacker, SEntity* target, AiValueDetails* details, bool randomized) {
    return UnitVsUnitValue(MakeAiUnitDesc(attacker, 1), MakeAiUnitDesc(target, 1), details, randomized);
}

namespace {

// The player slot whose objectives are those of the party: the local player's when it is of the
// party, else the first slot with a player of the party.
int32_t ObjectiveSlotOfParty(int32_t party) {
    if (!g_World) return -1;
    if (g_World->HasLocalPlayerSlot()) {
        const PlayerRecord* local = g_World->players[static_cast<size_t>(g_World->localPlayer)];
        if (local && local->party == party) return g_World->localPlayer;
    }
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
        const PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
        if (player && player->party == party) return slot;
    }
    return -1;
}

} // namespace

float AttackPriority(SEntity* attacker, SEntity* target) {
    if (!attacker || !target) return 0.0f;
    const AiUnitDesc a = MakeAiUnitDesc(attacker, 1);
    const AiUnitDesc t = MakeAiUnitDesc(target, 1);
    float fix = BuildVehicleVsTable(a.vehicleClass, a.equipment, t.vehicleClass, t.neutral);
    if (a.neutral && a.vehicleClass && a.vehicleClass->IsKindOf(EntityType::kCommandBuilding)) fix = 0.0f;
    const float base = a.randomFactor * t.randomFactor * fix * t.weight;
    const float objective =
        cTargetingRules::IsObjectiveEntity(target, ObjectiveSlotOfParty(attacker->party)) ? 10.0f : 1.0f;
    const float damage = 2.0f - target->GetHpFraction();
    float structure = 1.0f;
    if (HighLvlAI::IsGroundInstallation(target))
        structure = target->IsType(EntityType::kCommandBuilding) ? 0.1f : 0.01f;
    return objective * base * damage * structure;
}

float GetSlowestSpeed(const std::vector<AiUnitDesc>& descs) {
    float slowest = 1e10f;
    for (const AiUnitDesc& d : descs)
        slowest = std::min(slowest, GetClassSpeed(d.vehicleClass));
    return slowest;
}

float GroupTargetValue(const std::vector<AiUnitDesc>& attackers, const std::vector<AiUnitDesc>& targets,
                       bool withPenalties, float distance, std::string* text, bool scaleExisting, float existingMul) {
    const AiParamBlock& p = HighLvlAI::GetParams();
    Append(text, "  Attacker group's target value against enemy group:\n\n");
    Append(text, " 1. Every attacker unit's target value against every enemy unit:\n");
    float attackSum = 0.0f;
    // The composition asks this for every candidate of every pass: small groups keep their
    // per-unit records on the stack.
    SmallBuffer<float> best(attackers.size());
    SmallBuffer<float> bestAgainst(targets.size());
    SmallBuffer<AttackerMotion> motions(attackers.size());
    float slowest = 1e10f;
    for (size_t i = 0; i < attackers.size(); ++i) {
        motions[i] = MotionOf(attackers[i].vehicleClass);
        slowest = std::min(slowest, motions[i].speed);
    }
    for (size_t i = 0; i < attackers.size(); ++i) {
        const bool randomized = !(scaleExisting && i + 1 != attackers.size());
        for (size_t j = 0; j < targets.size(); ++j) {
            AiValueDetails details;
            float v = ValueAtDistance(p, attackers[i], motions[i], targets[j], distance, &details, randomized);
            if (!randomized) v *= std::max(existingMul, 0.001f);
            // The trace's names and distances are looked up only when there is a trace: the
            // composition asks this for every pair of every candidate.
            if (text) {
                if (j == 0) Append(text, "  %s's attack value against: \n", ClassName(attackers[i].vehicleClass));
                Append(text, "        %s,  distance: %d\n", ClassName(targets[j].vehicleClass),
                       static_cast<int32_t>(Distance(attackers[i], targets[j], distance, 100.0f)));
                Append(text, "          %.3f  (= fixweight(%.3f) * rnd(%.3f) * distmul(%.3f) * targetweight(%.1f) )\n",
                       v, details.fixWeight, details.rnd, details.distMul, details.targetWeight);
            }
            attackSum += v;
            best[i] = std::max(best[i], v);
            bestAgainst[j] = std::max(bestAgainst[j], v);
        }
    }
    float maxesSum = 0.0f;
    int32_t idle = 0;
    for (size_t i = 0; i < attackers.size(); ++i) {
        maxesSum += best[i];
        if (best[i] <= 0.0f) ++idle;
    }
    int32_t untouched = 0;
    for (size_t j = 0; j < targets.size(); ++j)
        if (bestAgainst[j] <= 0.0f) ++untouched;
    int32_t repeats = 0;
    for (size_t i = 0; i < attackers.size(); ++i)
        for (size_t k = i + 1; k < attackers.size(); ++k)
            if (attackers[i].vehicleClass == attackers[k].vehicleClass) ++repeats;
    // A reference weight of 0 (missing from the data) would make every group infinitely good.
    const float base = p.composeGroupReferenceWeight != 0.0f
                           ? (p.composeGroupAttackSumMul * attackSum + maxesSum) / p.composeGroupReferenceWeight
                           : 0.0f;
    const float speedBonus =
        std::min(p.composeGroupSpeedBonus * slowest, p.composeGroupSpeedBonusWeightRatio * base);
    const float idlePenalty = withPenalties ? p.composeGroupAttackerDontAttackPenalty * static_cast<float>(idle) : 0.0f;
    const float untouchedPenalty =
        withPenalties ? p.composeGroupTargetDontAttackedPenalty * static_cast<float>(untouched) : 0.0f;
    const float repeatPenalty = withPenalties ? p.composeGroupRepeatPenalty * static_cast<float>(repeats) : 0.0f;
    const float result = std::max(0.0f, base + speedBonus - (idlePenalty + untouchedPenalty + repeatPenalty));
    if (!text) return result;
    Append(text, " 2.  attackSum = %.3f  (sum of all attacker unit's attack value against all enemy units)\n",
           attackSum);
    Append(text,
           " 3.  attackMaxesSum = %.3f  (sum of all attacker unit's best attack value. One value from one attacker)\n",
           maxesSum);
    Append(text, " 4.  speed bonus = %.3f  (not supported value, is must be 0)\n", speedBonus);
    Append(text,
           " 5.  don't Attack Penalty = %.3f  (buntetes minden olyan tamado unit utan, aki nem tud megtamadni senkit. "
           "Ezen unitok darabszama megszorozva egy lua konstanssal)\n",
           idlePenalty);
    Append(text,
           " 6.  don't Attacked Penalty = %.3f  (buntetes minden olyan tamadott unit utan, akit nem tud megtamadni "
           "senki. Ezen unitok darabszama megszorozva egy lua konstanssal)\n",
           untouchedPenalty);
    Append(text,
           " 7.  repeat Penalty = %.3f  (buntetes minden ismetlodo tamado unitra. minel tobbszor szerepel ugyanaz a "
           "vehicle a tamadok kozott, annal nagyobb. lua konstansokkal allithato)\n",
           repeatPenalty);
    Append(text,
           "\n  RESULT: %.3f = ((((%.2f * %.2f) + %.2f)/%.2f) + %.2f) - (%.2f + %.2f + %.2f)    :  ((((AttackSumMul * "
           "AttackSum) + AttackMaxesSum) / referenceWeight) + speedBonus) - (DontAttackPenalty + DontAttackedPenalty "
           "+ RepeatPenalty)",
           result, p.composeGroupAttackSumMul, attackSum, maxesSum, p.composeGroupReferenceWeight, speedBonus,
           idlePenalty, untouchedPenalty, repeatPenalty);
    return result;
}
