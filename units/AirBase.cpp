#include "units/AirBase.h"

#include "net/NetEntity.h"
#include "net/messages/FormationAirbaseMsgs.h"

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
