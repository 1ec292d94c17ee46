#pragma once
// Minimal: only the order hook, which keeps the last order a member was given, and the flag that
// keeps the members out of free attacks; the members, the group's commands, its upkeep and its
// queries are not there yet.
//
// A group of units that the strategic AI steers as one.
#include "world/OrderTarget.h"

#include <cstdint>

class UnitOrderType;

class AiGroup {
public:
    // A member of the group has been given an order, before the member queues it.
    void OnMemberOrder(UnitOrderType* order, const OrderTarget& target) {
        lastOrder = order;
        lastTarget = target;
        ++memberOrders;
    }

    UnitOrderType* lastOrder = nullptr;
    OrderTarget lastTarget;
    int32_t memberOrders = 0;
    // The group's units are kept out of the units' own choice of targets.
    bool excludedFromAttack = false;
};
