#include "ai/strategy/ComposeAttackGroup.h"

#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "core/random/RandomThreads.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>

namespace {

bool IsPlaneKindClass(const MVehicleClass* c) {
    return c && c->IsKindOf(EntityType::kPlane);
}

AiUnitDesc NewMember(const MVehicleClass* c, const ComposeRequest& request, const AiParamBlock& p) {
    AiUnitDesc desc;
    SetAiUnitDesc(desc, c, c->defaultEquipment, HighLvlAI::GetUnitTypeWeight(c->GetTypeId()), 0,
                  RandomFloat(1, p.valueRandomMul[0], p.valueRandomMul[1]), request.distance < 0.0f, request.x,
                  request.z);
    return desc;
}

} // namespace

float ClassListCost(const std::vector<const MVehicleClass*>& classes, float x) {
    float sum = 0.0f;
    for (const MVehicleClass* c : classes)
        if (c) sum += static_cast<float>(c->cost);
    return x * sum;
}

float GetSupportValue(const MVehicleClass* a, const MVehicleClass* b) {
    if (!a || !b) return 0.0f;
    const int32_t block = HighLvlAI::GetParamSetIndex();
    for (const AiSupportValue& v : GetHighLvlAIGlobalsStore()->SupportValues(block))
        if (v.typeA == a->GetTypeId() && v.typeB == b->GetTypeId()) return v.value;
    return 0.0f;
}

float ComposeSkirmishAttackGroup(std::vector<AiUnitDesc>& attackers, const std::vector<AiUnitDesc>& targets,
                                 const std::vector<const MVehicleClass*>& candidates, const ComposeRequest& request) {
    const AiParamBlock& p = HighLvlAI::GetParams();
    const int32_t mode = g_World ? g_World->GetGameMode() : -1;
    const bool costMode = mode >= 0 && mode <= 3;
    float threshold = costMode ? 0.001f : -1e8f;
    float spent = 0.0f;
    bool tight = false;
    const MVehicleClass* firstChosen = nullptr;
    float result = 0.0f;
    const float existingMul = request.scaleExisting && g_World ? g_World->spawnSceneUnitsWeightMul : 1.0f;
    const float g = std::clamp(p.composeGroupGroupCostModifier, 0.0f, 1.0f);
    // Classes without a cost never spend the points: the passes are bounded.
    int32_t passesLeft = static_cast<int32_t>(candidates.size()) * std::max(request.groupSizeLimit, 1);

    while (request.resourcePoints > spent && passesLeft-- > 0) {
        float best = threshold;
        float bestTotal = 0.0f;
        const MVehicleClass* bestClass = nullptr;
        for (const MVehicleClass* c : candidates) {
            if (!c) continue;
            const float realCost = static_cast<float>(c->cost);
            if (tight && costMode && realCost + spent > request.resourceLimit) continue;
            if (firstChosen && !request.allowMixing && IsPlaneKindClass(firstChosen) != IsPlaneKindClass(c)) continue;
            const float cost = costMode ? realCost : 100.0f;
            float support = 0.0f;
            for (const AiUnitDesc& member : attackers)
                support += GetSupportValue(member.vehicleClass, c);
            attackers.push_back(NewMember(c, request, p));
            const float attack = GroupTargetValue(attackers, targets, true, request.distance, nullptr,
                                                  request.scaleExisting, existingMul);
            const float total = attack + support;
            if (total > 0.0f) {
                const float defence = GroupTargetValue(targets, attackers, false, 100.0f, nullptr, false, 1.0f);
                const float combined =
                    p.composeGroupAttackerAgainstTargetMul * total - p.composeGroupTargetAgainstAttackerMul * defence;
                float final = combined;
                if (costMode && spent > 0.1f) final = combined * (1.0f - g) + combined * g * spent / (cost + spent);
                if (final > best) {
                    best = final;
                    bestClass = c;
                    bestTotal = total;
                }
            }
            attackers.pop_back();
        }
        if (!bestClass) break;
        const float bestCost = static_cast<float>(bestClass->cost);
        if (costMode && !tight && bestCost + spent > request.resourceLimit) {
            if (spent > 0.75f * request.resourcePoints) break;
            tight = true;
        } else {
            spent += bestCost;
            attackers.push_back(NewMember(bestClass, request, p));
            threshold = bestTotal;
            result = bestTotal;
        }
        if (!firstChosen) firstChosen = bestClass;
    }
    return result;
}
