#include "ai/ship/MoveOnPathCommand.h"

#include "ai/ship/NavigatorCore.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"
#include "units/paths/PathCursor.h"

const UnitOrderType* MoveOnPathCommand::GetOrderType() const {
    return &g_orderKinds.moveonpath;
}

void MoveOnPathCommand::Update(float) {
    MShip* ship = core.ship;
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    if (!unit) return;
    PathCursor& cursor = unit->GetPathCursor(0);
    const bool atEnd = cursor.IsFinished();
    if (finished || cursor.IsEmpty()) {
        if (atEnd) {
            core.steering.HoldCurrentHeading();
            return;
        }
        finished = false;
    }
    cVector3 next;
    cursor.GetPoint(next, -1);
    core.steering.MoveTo({next.x, next.z}, false, atEnd);
    const float point[2] = {next.x, next.z};
    if (!(IsNearRoutePoint(point) && atEnd)) return;
    finished = true;
    core.ReportOrderDone(&g_orderKinds.moveonpath);
    core.steering.HoldCurrentHeading();
}
