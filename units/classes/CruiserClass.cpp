#include "units/classes/CruiserClass.h"

#include "app/Game.h"
#include "script/ScriptValue.h"
#include "units/ShipGlobals.h"
#include "units/naval/Cruiser.h"

void MCruiserClass::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    heavy = entry.Field("HeavyCruiser").ToBoolOr(false);
    const MShipGlobals* tuning = GetShipGlobals();
    const bool session = g_Game && g_Game->session.Mode() != MMultiPlayer::kModeNone;
    const std::array<int32_t, 4>& set = tuning->cruiserValues[session ? 1 : 0];
    const size_t pair = heavy ? 2 : 0;
    cruiserValues.fill(set[pair + 1]);
    cruiserValue = set[pair];
}

std::unique_ptr<SEntity> MCruiserClass::CreateInstance(uint16_t netId) {
    auto cruiser = std::make_unique<MCruiser>(true, static_cast<int32_t>(netId));
    cruiser->SetVehicleClass(this);
    return cruiser;
}
