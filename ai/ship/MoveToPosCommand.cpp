#include "ai/ship/MoveToPosCommand.h"

#include "ai/ship/NavigatorCore.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/paths/PathCursor.h"

#include <cmath>

const UnitOrderType* MoveToPosCommand::GetOrderType() const {
    return &g_orderKinds.moveto;
}

void MoveToPosCommand::Update(float) {
    MShip* ship = core.ship;
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    if (!unit) return;
    OrderTarget& order = unit->GetCurrentTarget();
    const cVector3 target = order.GetPosition();
    const bool pathAtEnd = unit->GetPathCursor(0).IsFinished();
    core.steering.MoveTo({target.x, target.z}, false, pathAtEnd);
    const float point[2] = {target.x, target.z};
    bool finished = IsNearRoutePoint(point) && pathAtEnd;
    SEntity* entity = order.GetEntity();
    if (!finished && entity && entity->IsType(EntityType::kCommandBuilding) &&
        unit->GetCurrentOrder() == &g_orderKinds.moveto) {
        // Bound for a building it is there once inside the capture radius.
        const auto* building = static_cast<const MCommandBuilding*>(entity);
        const MShipClass* cls = ship->ShipClass();
        const cVector3 at = ship->GetWorldPosition();
        const cVector3 to = entity->GetWorldPosition();
        const float d = std::hypot(to.x - at.x, to.z - at.z);
        finished = d < std::sqrt(building->GetCaptureRangeSquared()) - (cls ? cls->length : 0.0f);
    }
    if (!finished) return;
    core.ReportOrderDone(&g_orderKinds.moveto);
    core.steering.HoldCurrentHeading();
}
