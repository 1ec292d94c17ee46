#pragma once
// The "Shake" element of an effect: a one-time jolt to the active camera, fading with the
// distance. It makes no part: the jolt happens when the effect would make one.
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>

class cShakeElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindRumble; }
    // The base keys, then "Persistent", "Radius" and "Strength".
    void Load(const cScriptValue& table) override;
    // Jolts the camera by (1 - distance / Radius) x Strength when that is above 0 (a persistent
    // shake, or a world without a camera, does nothing); null.
    cEffectPartBase* CreateInstance(cEffect* effect) override;

    bool persistent = false;
    float radius = 0.0f;
    float strength = 0.0f;
};
