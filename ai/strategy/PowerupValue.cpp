#include "ai/strategy/PowerupValue.h"

#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/UnitCollection.h"
#include "ai/strategy/VehicleClassOf.h"
#include "core/random/RandomThreads.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <vector>

namespace {

// Speed, torpedo and similar multipliers do nothing for the small craft that outrun torpedoes.
constexpr int32_t kFirstSpeedKind = 4;
constexpr int32_t kSecondSpeedKind = 5;

using ai_strategy::ClassOf;

bool IsFastSmallCraft(const SEntity* unit) {
    const MVehicleClass* c = ClassOf(unit);
    const MShipClass* ship = c ? c->AsShipClass() : nullptr;
    return ship && ship->IsFastSmallCraft();
}

bool CanCapture(const SEntity* unit) {
    if (!unit->IsType(EntityType::kShip)) return false;
    const MVehicleClass* c = ClassOf(unit);
    const MShipClass* ship = c ? c->AsShipClass() : nullptr;
    return ship && ship->capturePower > 0.0f;
}

template <typename Select> float SumOverUnits(const MPowerupClass& powerup, Select select) {
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return 0.0f;
    float sum = 0.0f;
    for (SEntity* unit : world->TypeList(EntityType::kGameEntity))
        if (select(unit) && MPowerupManager::PassesTargetFilter(unit, powerup))
            sum += GetPowerupUnitValue(unit, powerup);
    return sum;
}

} // namespace

float GetPowerupUnitValue(SEntity* unit, const MPowerupClass& powerup) {
    if (!unit) return 0.0f;
    float sum = 0.0f;
    for (int32_t k = 0; k < MPowerupClass::kKinds; ++k) {
        const float m = powerup.multipliers[static_cast<size_t>(k)];
        if (m == 1.0f) continue;
        float d = powerup.targetType == 2 ? 1.0f - m : m - 1.0f;
        switch (k) {
        case 1:
            d *= 2.0f;
            break;
        case 2:
            if (unit->GetHpFraction() > 0.9999f) d = 0.0f;
            break;
        case 3:
            d *= 1.0f - unit->GetHpFraction();
            break;
        case kFirstSpeedKind:
        case kSecondSpeedKind:
            if (IsFastSmallCraft(unit)) d = 0.0f;
            break;
        case 7:
            d = -d;
            break;
        case 10:
            if (!CanCapture(unit)) d = 0.0f;
            break;
        case 11:
            if (!unit->IsType(EntityType::kCommandBuilding)) d = 0.0f;
            break;
        default:
            break;
        }
        sum += d;
    }
    return sum * GetUnitTargetWeight(unit);
}

float GetPowerupPlayerValue(int32_t playerSlot, const MPowerupClass& powerup) {
    return 0.25f * SumOverUnits(powerup, [playerSlot](const SEntity* unit) {
               return HighLvlAI::GetUnitOwnerPlayer(unit) == playerSlot;
           });
}

float GetPowerupPartyValue(int32_t party, const MPowerupClass& powerup) {
    return 0.125f * SumOverUnits(powerup, [party](const SEntity* unit) { return unit->party == party; });
}

float GetPowerupUnitVsGroup(const AiGroup& group, const MPowerupClass& powerup) {
    // The unit comes to the side that faces the group: a player of party 0 is given the entry of
    // side 0, and it would set that unit on a group of party 1 (and the other way round).
    const MPowerupClassSide& side = powerup.sides[group.party == 0 ? 1 : 0];
    const MVehicleClass* c = GetVehicleClass(side.unitClassIndex, false);
    if (!c) return 0.0f;
    const AiParamBlock& p = HighLvlAI::GetParams();
    AiUnitDesc brought;
    SetAiUnitDesc(brought, c, side.equipmentIndex, HighLvlAI::GetUnitTypeWeight(c->GetTypeId()), 0,
                  RandomFloat(1, p.valueRandomMul[0], p.valueRandomMul[1]), false, 0.0f, 0.0f);
    std::vector<AiUnitDesc> targets;
    CollectAiGroupMembers(group, targets, 0);
    return GroupTargetValue({brought}, targets, false, -1.0f, nullptr, false, 1.0f);
}
