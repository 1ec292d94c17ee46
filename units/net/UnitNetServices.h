#pragma once
// The units' side of the network services the world's entities call: each call goes to the
// network part of the units (MNetEntity). It registers itself while it exists; the game holds one.
#include "world/NetEntityServices.h"

class MUnitNetServices : public cNetEntityServices {
public:
    MUnitNetServices();
    ~MUnitNetServices() override;
    MUnitNetServices(const MUnitNetServices&) = delete;
    MUnitNetServices& operator=(const MUnitNetServices&) = delete;

    void PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags) override;
    void CreatePendingEntities() override;
    void AddPresentPlayers(SEntity* entity) override;
    void ApplyHit(SEntity* entity, HitRecord& hit) override;
    void PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t flags) override;

private:
    // The services registered before this one, back in place when it goes.
    cNetEntityServices* previous;
};
