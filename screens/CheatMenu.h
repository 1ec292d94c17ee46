#pragma once
// Minimal: only the screen's place, its visibility and the reset of the bounds switch; it lacks
// its entries.
//
// The developer cheat menu, which also switches the timing display. Its switches for the
// particles (debug bounds, freeze, hide) are cParticleDebugSwitches; making the menu turns the
// debug bounds off.
#include "screens/Interface.h"

class GICheatMenu : public GInterface {
public:
    GICheatMenu() : GInterface(kNoId) {}
    ~GICheatMenu() override = default;

    void Create() override;
};
