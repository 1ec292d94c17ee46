#pragma once
// Effect definitions whose effects start and show nothing: one flare element without autostart
// (a flare part draws nothing and is done at its first check). A definition without elements makes
// no effect, so tests of owners that drive effect handles give their classes such a one.
#include "environment/EffectDef.h"
#include "environment/effects/FlareElement.h"

// Gives the definition its quiet element.
inline void AddQuietElement(cEffectDef* def) {
    auto* flare = new cFlareElement();
    def->AddElement(flare);
    flare->Release();
}

// A new definition with one reference for the caller.
inline cEffectDef* NewQuietEffectDef() {
    auto* def = new cEffectDef();
    AddQuietElement(def);
    return def;
}
