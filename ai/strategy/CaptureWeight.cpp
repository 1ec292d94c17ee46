#include "ai/strategy/CaptureWeight.h"

#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/VehicleClassOf.h"
#include "core/LockGuard.h"
#include "core/math/Vector3.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"

#include <algorithm>

namespace {

using ai_strategy::ClassOf;

// The speed a unit closes in at: a ship's class "MaxSpeed", a squadron's plane class "MaxSpd".
float TravelSpeed(SEntity* unit) {
    if (unit->IsType(EntityType::kShip)) return GetClassSpeed(ClassOf(unit));
    if (unit->IsType(EntityType::kPlaneSquadron))
        if (const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit))
            return GetClassSpeed(squadron->PlaneClass());
    return 0.0f;
}

} // namespace

float CaptureWeight(SEntity* unit) {
    if (!unit) return 0.0f;
    switch (unit->TypeCode()) {
    case 7:
        return 2.0f;
    case 8:
    case 14:
    case EntityType::kPlaneSquadron:
        return 1.0f;
    case 9:
        return 3.0f;
    case 10:
        return 4.0f;
    case 11: {
        const MVehicleClass* c = ClassOf(unit);
        return c && c->HasLandingShips() ? 3.0f : 0.0f;
    }
    case 12: {
        const MVehicleClass* c = ClassOf(unit);
        const MShipClass* ship = c ? c->AsShipClass() : nullptr;
        return ship && ship->IsSmallCraft() ? 0.1f : 1.0f;
    }
    case 13:
        return 5.0f;
    case EntityType::kCommandBuilding: {
        cLockGuard guard(GetScriptLock());
        return unit->GetScriptTable().Field("CaptureWeight").ToFloatOr(1.0f);
    }
    default:
        return 0.0f;
    }
}

float CaptureGainAt(SEntity* unit, SEntity* commandBuilding) {
    if (!unit || !commandBuilding) return 0.0f;
    const float weight = CaptureWeight(unit);
    unit->UpdateWorldMatrix();
    commandBuilding->UpdateWorldMatrix();
    const cVector3 a = unit->GetWorldPosition();
    const cVector3 b = commandBuilding->GetWorldPosition();
    const float d = HighLvlAI::HorizontalLength(cVector3{a.x - b.x, 0.0f, a.z - b.z});
    const auto* building = dynamic_cast<const MCommandBuilding*>(commandBuilding);
    const float range = static_cast<float>(building ? building->captureRange : 500);
    if (d <= range) return weight;
    const float speed = TravelSpeed(unit);
    if (speed <= 0.1f) return 0.0f;
    const float t = (d - range) / speed;
    const float limit = std::max(1.0f, HighLvlAI::GetParams().captureArriveToRangeTime);
    return t >= limit ? 0.0f : weight * (1.0f - t / limit);
}
