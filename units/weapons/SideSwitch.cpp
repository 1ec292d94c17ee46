#include "units/weapons/SideSwitch.h"

#include "units/PartyRecon.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"
#include "world/PlayerRecord.h"
#include "world/entity/WorldOperator.h"

#include <vector>

int32_t DeveloperSwitchSide() {
    if (!g_World) return -1;
    PlayerRecord* record = g_World->LocalPlayerRecord();
    if (!record) return -1;
    const int32_t side = record->party == 0 ? 1 : 0;
    record->party = side;
    record->recon = GetPartyRecon(side);
    if (record->recon) record->recon->Update();
    InvalidatePartyRecon(side);

    if (const WorldOperator* world = g_World->worldObjects.get()) {
        // A handler may change the lists: the units are taken first.
        const std::list<SEntity*>& list = world->TypeList(EntityType::kVehicle);
        const std::vector<SEntity*> units(list.begin(), list.end());
        for (SEntity* entity : units) {
            auto* unit = dynamic_cast<MVehicle*>(entity);
            if (!unit || !unit->CheckStateFlags()) continue;
            unit->OnSideChange(side, unit->SideValue(side));
        }
    }
    // The game's party lists (the player's view) were marked stale above for the new side; the
    // game moves the unit selector on.
    return side;
}
