// Script functions that hand out power-ups, prepare their classes and list what a player may use.
#include "bindings/BindingFrame.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"

#include <vector>

namespace {

int32_t LocalPlayer() {
    return g_World ? g_World->localPlayer : -1;
}

} // namespace

// AddPowerup(table) for the local player, or AddPowerup(player, table).
SCRIPT_BINDING(AddPowerup) {
    MPowerupManager* powerups = MPowerupManager::Instance();
    if (!powerups) return 0;
    if (f.Count() == 1) {
        if (f.At(0).IsTable()) powerups->Add(LocalPlayer(), f.At(0));
        return 0;
    }
    const int32_t player = f.Integer(0);
    if (!f.Failed() && f.At(1).IsTable()) powerups->Add(player, f.At(1));
    return 0;
}

// Looks the class up (which prepares what it needs; a host tells its clients); only with
// exactly one argument.
SCRIPT_BINDING(PreparePowerup) {
    MPowerupManager* powerups = MPowerupManager::Instance();
    if (!powerups || f.Count() != 1 || !f.At(0).IsTable()) return 0;
    powerups->Prepare(f.At(0));
    return 0;
}

// The class names of the player's ready power-ups (the local player's by default), one per class.
SCRIPT_BINDING(GetAvailablePowerups) {
    const int32_t player = f.Has(0) ? f.Integer(0) : LocalPlayer();
    if (f.Failed()) return 0;
    std::vector<MOwnedPowerup*> available;
    if (MPowerupManager* powerups = MPowerupManager::Instance()) powerups->CollectAvailable(player, available);
    const cScriptValue table = f.NewTable();
    for (size_t i = 0; i < available.size(); ++i)
        table.SetIndexString(static_cast<int32_t>(i) + 1, available[i]->powerupClass->name);
    return 1;
}
