#pragma once
// Minimal: exists only; it lacks the ship tuning values it reads.
//
// The ship tuning singleton, made and loaded on first use (GetShipGlobals); DestroyShipGlobals
// deletes it so that it is read again.
#include "core/Singleton.h"

class cShipGlobals : public cSingleton<cShipGlobals> {
public:
    cShipGlobals() = default;
    ~cShipGlobals() override = default;
};

cShipGlobals* GetShipGlobals();
// Deletes the ship tuning singleton when it exists.
void DestroyShipGlobals();
