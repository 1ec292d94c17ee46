#pragma once
// Minimal: only the screen's place and visibility; it lacks the buttons and their texts.
//
// The help line (screen 88) of button glyphs and their texts.
#include "screens/Interface.h"

class GIHelp : public GInterface {
public:
    GIHelp() : GInterface(GIID_HELP) {}
    ~GIHelp() override = default;
};
