#include "ai/coordinators/CaptureGain.h"

#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/SupportManager.h"
#include "ai/strategy/CaptureWeight.h"
#include "ai/strategy/UnitCollection.h"
#include "core/LockGuard.h"
#include "core/math/Vector3Checks.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

float FlatGap(const cVector3& a, const cVector3& b) {
    const float square = FlatDistanceSquared(a, b);
    return square <= 1e-10f ? 0.0f : std::sqrt(square);
}

} // namespace

float GetStrategicGain(const SEntity* object) {
    if (!object) return 0.0f;
    cLockGuard guard(GetScriptLock());
    return object->GetScriptTable().Field("StrategicGain").ToFloatOr(0.0f);
}

float ComputeCaptureGain(int32_t party, SEntity* point, CaptureGain* out) {
    CaptureGain record;
    const int32_t other = OtherSide(party);
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    const cVector3 at = point ? point->GetWorldPosition() : cVector3{};
    // The nearest capture point of each side (2: neutral) to this one, itself included.
    std::array<float, 3> nearest{1e10f, 1e10f, 1e10f};
    if (world && point) {
        for (const int32_t code :
             {EntityType::kShip, EntityType::kPlaneSquadron, EntityType::kAirfield, EntityType::kShipyard})
            for (SEntity* unit : world->TypeList(code)) {
                if (unit->party == party)
                    record.ownStrength += CaptureGainAt(unit, point);
                else if (unit->party == other)
                    record.enemyStrength += CaptureGainAt(unit, point);
            }
        for (SEntity* building : world->TypeList(EntityType::kCommandBuilding)) {
            const size_t side = building->party == 0 || building->party == 1 ? static_cast<size_t>(building->party) : 2;
            nearest[side] = std::min(nearest[side], FlatGap(building->GetWorldPosition(), at));
        }
    }
    const AiParamBlock& p = HighLvlAI::GetParams();
    const MSupportManager* support = MSupportManager::Instance();
    const auto resource = [&](int32_t side) {
        const float free = support ? support->GetFreePartyResource(side) : 0.0f;
        const float distance = nearest[static_cast<size_t>(std::clamp(side, 0, 1))];
        return free * 1000.0f / std::max(distance, 1000.0f) / p.captureCapturePointResourceValue;
    };
    record.ownResource = resource(party);
    record.enemyResource = resource(other);
    float g = (record.ownStrength - record.enemyStrength / 2.0f) +
              std::max(0.0f, record.ownResource - record.enemyResource / 2.0f);
    g = std::max(g, p.captureMinimalCBTargetWeight);
    record.strategicGain = GetStrategicGain(point);
    record.gain = g + record.strategicGain;
    if (out) *out = record;
    return record.gain;
}
