#pragma once
// The tuning shared by every soldier figure and paratrooper: the distances at which figures, their
// shadows and their fire effects are shown, the steepest ground a paratrooper may stay on and the
// band of heights where parachutes open. Read once from the table "SoldierGlobals" of
// "Scripts\datatables\SoldierGlobals.lua" (in a private script state, after
// "Scripts\global\luaQK_init.lua") when GetSoldierGlobals makes it. A missing file, table or key
// reads as 0. DestroySoldierGlobals deletes it so that it is read again.
#include "core/Singleton.h"

class MSoldierGlobals : public cSingleton<MSoldierGlobals> {
public:
    static constexpr const char* kInitFile = "Scripts\\global\\luaQK_init.lua";
    static constexpr const char* kFileName = "Scripts\\datatables\\SoldierGlobals.lua";

    MSoldierGlobals() { Load(); }
    // Reads the table; a second call reads nothing.
    void Load();

    float shadowClipDistance = 0.0f;
    float fireEfxClipDistance = 0.0f;
    float clipDistance = 0.0f;
    // Radians (degrees in the table).
    float maxParatrooperGradient = 0.0f;
    float parachuteOpenAltitudeMin = 0.0f;
    float parachuteOpenAltitudeMax = 0.0f;
    bool loaded = false;
};

MSoldierGlobals* GetSoldierGlobals();
void DestroySoldierGlobals();
