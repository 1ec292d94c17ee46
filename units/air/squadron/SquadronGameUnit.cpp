#include "units/air/squadron/SquadronGameUnit.h"

#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/classes/PlaneClass.h"
#include "units/orders/OrderExecutor.h"

#include <algorithm>
#include <cmath>

MSquadronGameUnit::MSquadronGameUnit(MPlaneSquadron* owner, cPriorityList* host)
    : MGameUnit(owner, host), squadron(owner) {}

void MSquadronGameUnit::SetStanceMode(int32_t stance) {
    fireStanceFree = stance != 0;
    fireStanceChase = stance == 0;
}

void MSquadronGameUnit::StepKind() {
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (!leader || GetCurrentOrder() != &g_orderKinds.moveonpath) return;
    MOrderExecutor* executor = GetExecutor(0);
    if (!executor) return;
    const MPlaneClass* cls = squadron->PlaneClass();
    // A point is reached once the leader could turn onto the next one.
    const float arrival = std::max(cls ? cls->turnCircleRadius : 0.0f, 150.0f);
    const cVector3 position = leader->GetWorldPosition();
    const cVector3 forward = leader->GetWorldMatrix().Axis(2);
    executor->pathCursor.AdvanceWhenReached(position.x, position.z, arrival, executor->IsValid(),
                                            std::atan2(forward.x, forward.z), 0.5f, false);
}
