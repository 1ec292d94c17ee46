#pragma once
// Minimal: the order hook, the members, the side, the owner slot and the id; the group's commands,
// its upkeep and its queries are not there yet.
//
// A group of units that the strategic AI steers as one.
#include "world/OrderTarget.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>
#include <vector>

class SEntity;
class UnitOrderType;

class AiGroup {
public:
    // A member of the group has been given an order, before the member queues it.
    void OnMemberOrder(UnitOrderType* order, const OrderTarget& target) {
        lastOrder = order;
        lastTarget = target;
        ++memberOrders;
    }

    void AddMember(SEntity* unit) { members.push_back(std::make_unique<cClearingEntityLink>(unit)); }
    // The members still in the world, in the order they joined.
    std::vector<SEntity*> Members() const {
        std::vector<SEntity*> out;
        for (const auto& link : members)
            if (SEntity* unit = link->Target()) out.push_back(unit);
        return out;
    }
    int32_t MemberCount() const { return static_cast<int32_t>(Members().size()); }

    UnitOrderType* lastOrder = nullptr;
    OrderTarget lastTarget;
    int32_t memberOrders = 0;
    // The group's units are kept out of the units' own choice of targets.
    bool excludedFromAttack = false;
    int32_t id = 0;
    // The side the group fights for (0 or 1) and the player slot that owns it (-1 none).
    int32_t party = 0;
    int32_t ownerSlot = -1;

private:
    std::vector<std::unique_ptr<cClearingEntityLink>> members;
};
