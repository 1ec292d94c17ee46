#pragma once
// The class of the cruiser kind: a ship class whose "HeavyCruiser" switch picks the pair of cruiser
// values it takes from the ship tuning.
#include "units/classes/ShipClass.h"

#include <array>
#include <cstdint>

class MCruiserClass : public MShipClass {
public:
    MCruiserClass() : MShipClass(VehicleKind::Cruiser) {}

    // The ship class's keys, then "HeavyCruiser" (absent: false) and the cruiser values.
    void LoadClass(const cScriptValue& entry) override;
    // A cruiser.
    MShip* MakeShip(int32_t wantedId) override;

    bool heavy = false;
    // The second value of the chosen pair, four times, and the first.
    std::array<int32_t, 4> cruiserValues{};
    int32_t cruiserValue = 0;
};
