#include "units/AirBase.h"

#include "net/messages/FormationAirbaseMsgs.h"
#include "units/Plane.h"
#include "units/net/NetEntity.h"

void MAirBase::SetOrders(bool first, bool second, int32_t value) {
    if (first == firstOrder && second == secondOrder && value == orderValue) return;
    firstOrder = first;
    secondOrder = second;
    orderValue = value;
    MAirbaseSetOrdersMsg message;
    message.entityId = Id();
    message.first = first;
    message.second = second;
    message.value = static_cast<uint32_t>(value);
    MNetEntity::PostMessage(this, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

MAirBase::~MAirBase() = default;

void MAirBase::TakeNextPlane(MPlane* plane) {
    if (!plane) return;
    plane->active = true;
    launchedIds.push_back(plane->Id());
}

void MAirBase::AttachLauncher(std::unique_ptr<MPlaneSquadronLauncher> launcher) {
    if (launcher) launchers.push_back(std::move(launcher));
}

void MAirBase::StepLaunchers(float dt) {
    // A watcher that ends leaves the list; it may not be stepped again.
    std::erase_if(launchers,
                  [&](const std::unique_ptr<MPlaneSquadronLauncher>& launcher) { return !launcher->Step(dt); });
}
