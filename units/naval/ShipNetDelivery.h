#pragma once
// Where the ships' state messages go.
#include "units/net/NetEntity.h"

#include <cstdint>

namespace ShipNetDelivery {

// To this machine, the server and every observer.
constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;

} // namespace ShipNetDelivery
