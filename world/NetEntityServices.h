#pragma once
// What the world's entities ask of the network part of the units: posting a unit's message on its
// routing, building the entities the network announced, the replication lists of new entities,
// the network side of a dispatched hit and a scene's initial orders. The units implement it and
// register their implementation while it exists; the world never names the units' classes, and
// without one registered these calls do nothing.
#include <cstdint>

class HitRecord;
class MNetEntMsg;
class SEntity;
class UnitOrderType;
struct OrderTarget;

class cNetEntityServices {
public:
    // Delivery flags of PostMessage.
    static constexpr int32_t kDeliverLocal = 1;
    static constexpr int32_t kDeliverToServer = 2;
    static constexpr int32_t kDeliverToObservers = 4;

    virtual ~cNetEntityServices() = default;
    // Posts the unit's message on the routing the flags name (0: the default routing).
    virtual void PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags) = 0;
    // Creates the entities announced by received messages and empties that queue.
    virtual void CreatePendingEntities() = 0;
    // Adds the present players to the new entity's replication lists.
    virtual void AddPresentPlayers(SEntity* entity) = 0;
    // The network entity's damage handling of a dispatched hit.
    virtual void ApplyHit(SEntity* entity, HitRecord& hit) = 0;
    // Gives the unit an order (a scene's initial command).
    virtual void PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t flags) = 0;

    // The registered services, or null.
    static cNetEntityServices* Current();
    static void SetCurrent(cNetEntityServices* services);
};
