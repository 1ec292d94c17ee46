#pragma once
// A shell that seems to burst next to a landing-troop figure: its effect, the pause before the
// next one, the half-width of the square around the figure it shows in (below 8 it can kill the
// figure) and its weight among its troop type's explosions.
#include "core/RefCounted.h"
#include "environment/EffectDef.h"

class cScriptValue;

class FakeExplosion {
public:
    // Reads "MaxTime", "MinTime", "Radius", "Weight" and "ExplosionEfx" (the effect only for an id
    // other than 0); values that are no numbers keep the defaults.
    explicit FakeExplosion(const cScriptValue& entry);

    cRefPtr<cEffectDef> effect;
    float maxTime = 10.0f;
    float minTime = 2.0f;
    float radius = 10.0f;
    float weight = 10.0f;
};
