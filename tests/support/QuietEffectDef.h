#pragma once
// An effect definition whose effects start and show nothing: one flare element without autostart
// (a flare part draws nothing and is done at its first check). A definition without elements makes
// no effect, so tests of owners that drive effect handles give their classes this one.
#include "environment/EffectDef.h"
#include "environment/effects/FlareElement.h"

// A new definition with one reference for the caller.
inline cEffectDef* NewQuietEffectDef() {
    auto* def = new cEffectDef();
    auto* flare = new cFlareElement();
    def->AddElement(flare);
    flare->Release();
    return def;
}
