#include "units/classes/CruiserClass.h"

#include "world/GameWorld.h"
#include "script/ScriptValue.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/Cruiser.h"

void MCruiserClass::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    heavy = entry.Field("HeavyCruiser").ToBoolOr(false);
    const MShipGlobals* tuning = GetShipGlobals();
    const bool session = g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
    const std::array<int32_t, 4>& set = tuning->cruiserValues[session ? 1 : 0];
    const size_t pair = heavy ? 2 : 0;
    cruiserValues.fill(set[pair + 1]);
    cruiserValue = set[pair];
    TakeAvoidZoneRow(heavy ? MShipGlobals::kRowHeavyCruiser : MShipGlobals::kRowLightCruiser);
}

MShip* MCruiserClass::MakeShip(int32_t wantedId) {
    return new MCruiser(true, wantedId);
}
