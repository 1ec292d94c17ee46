#pragma once
// Minimal: only the screen's place and visibility; it lacks its entries.
//
// The developer cheat menu, which also switches the timing display.
#include "screens/Interface.h"

class GICheatMenu : public GInterface {
public:
    GICheatMenu() : GInterface(kNoId) {}
    ~GICheatMenu() override = default;
};
