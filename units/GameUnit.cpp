#include "units/GameUnit.h"

#include "world/entity/Entity.h"

namespace {

bool SameTarget(const OrderTarget& a, const OrderTarget& b) {
    if (a.entity != b.entity) return false;
    const cVector3 pa = a.hasPoint ? a.point : cVector3{};
    const cVector3 pb = b.hasPoint ? b.point : cVector3{};
    const cVector3 d = pa - pb;
    return d.x * d.x + d.y * d.y + d.z * d.z <= 1.0f;
}

// An entity target becomes a point target where the entity stands.
void ToPointTarget(OrderTarget& target) {
    if (target.entity) target.SetPoint(target.entity->GetWorldPosition());
}

} // namespace

int32_t MGameUnit::GetOrderCount() const {
    int32_t count = 0;
    while (count < kQueueSize && orders[static_cast<size_t>(count)].type)
        ++count;
    return count;
}

bool MGameUnit::AddOrder(UnitOrderType* type, const OrderTarget& target) {
    const int32_t n = GetOrderCount();
    if (!type || n >= kQueueSize) return false;
    if (n >= 1) {
        const OrderEntry& last = orders[static_cast<size_t>(n - 1)];
        if (last.type == type && SameTarget(last.target, target)) return false;
    }
    orders[static_cast<size_t>(n)] = {type, target};
    if (commandMode == 0) commandMode = 1;
    return true;
}

void MGameUnit::SetInternalCommand(UnitOrderType* type, const OrderTarget& target) {
    if (commandMode == 2 && type == internalCommand.type && SameTarget(target, internalCommand.target)) return;
    internalCommand = {type, target};
    commandMode = 2;
}

void MGameUnit::ClearInternalCommand() {
    if (commandMode != 2 && !internalCommand.target.hasEntity && !internalCommand.type) return;
    commandMode = 1;
    ToPointTarget(internalCommand.target);
    internalCommand.type = nullptr;
}

void MGameUnit::InternalClearPrimaryCommand(int32_t index) {
    if (index < 0 || index >= kQueueSize) return;
    if (commandMode == 0) {
        if (internalCommand.type)
            commandMode = 2;
        else if (!orders[0].type)
            return;
        else
            commandMode = 1;
    }
    if (index > 0) {
        for (int32_t i = index; i + 1 < kQueueSize; ++i)
            orders[static_cast<size_t>(i)] = orders[static_cast<size_t>(i + 1)];
        orders[kQueueSize - 1] = {};
        return;
    }
    if (commandMode == 2) ClearInternalCommand();
    commandMode = 1;
    const int32_t n = GetOrderCount();
    lastPrimary = orders[0];
    if (n > 1) {
        for (int32_t i = 0; i + 1 < n; ++i)
            orders[static_cast<size_t>(i)] = orders[static_cast<size_t>(i + 1)];
        orders[static_cast<size_t>(n - 1)] = {};
    } else {
        ToPointTarget(orders[0].target);
        orders[0].type = nullptr;
        commandMode = 0;
    }
}

void MGameUnit::ClearAllOrders() {
    for (int32_t i = kQueueSize - 1; i >= 0; --i)
        if (orders[static_cast<size_t>(i)].type) InternalClearPrimaryCommand(i);
}
