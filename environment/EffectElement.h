#pragma once
// One element of an effect definition: the kind of thing (lightning, screen drops, ...) that a
// running effect makes a part of. The definition reads its elements from its "Effects" entry; an
// effect holds one part slot per element.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;
class cEffect;
class cEffectPartBase;
class cScriptValue;

class cEffectElement : public cRefCounted {
public:
    // The element of a "Type" text (matched without case), or null for a type that is not one of
    // the thirteen kinds ("Sound", "Particle", "Tracer", "ThunderStorm", "Waterdrops",
    // "WaterTracer", "Light", "Flare", "Splash", "Shake", "ConstRumble", "SlopeRumble",
    // "SquareRumble").
    static cEffectElement* Create(const cString& type);

    cEffectElement() = default;
    ~cEffectElement() override = default;

    virtual bool IsLooping() const { return false; }
    virtual bool HasLoopingSound() const { return false; }
    virtual int32_t GetKind() const = 0;
    // The base keys "Autostart", "Delay" and "NoFilterDist"; each kind reads its own after them.
    virtual void Load(const cScriptValue& table);
    // A new part with one reference for the caller, or null.
    virtual cEffectPartBase* CreateInstance(cEffect* effect) = 0;
    virtual bool PassesOwnFilter(const cVector3& point, c3dNode* camera) const { return true; }

    // The key the element stands under in its entry (empty for array-style elements).
    cString name;
    bool autostart = false;
    // The update count at which an element without autostart begins.
    int32_t delay = 0;
    float noFilterDist = 0.0f;
    bool active = true;
};
