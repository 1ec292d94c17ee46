#pragma once
// The base of every effect part: one running element of an effect. The effect holds its parts by
// reference and asks each, once a frame, to update and whether it has finished; a part that
// finished, or whose effect stops, is stopped and plays out among the effect's dying parts.
#include "core/RefCounted.h"

#include <cstdint>

class cCamera;
class cEffect;
class cEffectElement;

class cEffectPartBase : public cRefCounted {
public:
    // The element kind codes: 0 plain, 1 particle system, 2 sound, 3 tracer, 4 water tracer,
    // 5 flare, 6 shake or rumble.
    enum eKind : int32_t {
        kKindPlain = 0,
        kKindParticles = 1,
        kKindSound = 2,
        kKindTracer = 3,
        kKindWaterTracer = 4,
        kKindFlare = 5,
        kKindRumble = 6
    };

    // effect is not counted (it owns the part); the element is the one that made it.
    cEffectPartBase(cEffect* effect, cEffectElement* element, int32_t kind)
        : effect(effect), element(element), kind(kind) {}
    ~cEffectPartBase() override = default;

    virtual bool IsFinished() { return false; }
    virtual void SetVolume(float) {}
    virtual void SetPitch(float) {}
    virtual void SetIntensity(float) {}
    virtual void SetParameter(const char*, float) {}
    // Particle parts: all pending particles a step, or one at a time (QkParticleSystem).
    virtual void SetEmitOneAtATime(bool) {}
    virtual void SetParameterFraction(int32_t, float) {}
    virtual void SetLevel(float) {}
    virtual bool LoopsSound() { return false; }
    virtual void Update(float frameTime, cCamera* camera) {}
    virtual void Stop() {}

    bool active = true;
    cEffect* effect;
    cEffectElement* element;
    int32_t kind;
};
