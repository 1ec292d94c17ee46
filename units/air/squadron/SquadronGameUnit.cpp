#include "units/air/squadron/SquadronGameUnit.h"

#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/FreeAttackController.h"
#include "units/classes/PlaneClass.h"
#include "units/orders/OrderExecutor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kFighterKind = 19;

} // namespace

MSquadronGameUnit::MSquadronGameUnit(MPlaneSquadron* owner, cPriorityList* host)
    : MGameUnit(owner, host), squadron(owner), freeAttack(std::make_unique<FreeAttackController>(this, owner)) {
    if (!owner) return;
    const MPlaneClass* cls = owner->PlaneClass();
    if (owner->behaviour == 0) {
        fireStanceFree = fireStanceChase = true;
    } else if (cls && cls->IsKindOf(kFighterKind)) {
        fireStanceFree = true;
        fireStanceChase = false;
    }
}

MSquadronGameUnit::~MSquadronGameUnit() = default;

void MSquadronGameUnit::ApplyAttribute(int32_t id, int32_t value) {
    MGameUnit::ApplyAttribute(id, value);
    if (id == kAttrFreeFire) fireStanceFree = value != 0;
    if (id == kAttrFreeAttack) fireStanceChase = value != 0;
}

int32_t MSquadronGameUnit::FireStanceValue() const {
    if (fireStanceFree) return 1 + (fireStanceChase ? 1 : 0);
    return fireStanceChase ? 3 : 0;
}

void MSquadronGameUnit::SetStanceMode(int32_t stance) {
    fireStanceFree = stance != 0;
    fireStanceChase = stance == 0;
}

void MSquadronGameUnit::StepKind() {
    freeAttack->Update(0.0f);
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
