#pragma once
// The "Splash" element of an effect: an expanding ring of waves on the sea where the effect starts
// (a shell or a bomb hitting the water). The ring is a splash record of the world's ocean surface;
// the part adds it, counts its time down and removes it again.
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>

class cOceanSurface;
struct cSplash;

class cSplashElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindPlain; }
    // The base keys, then "Radius", "Amplitude" and "Speed".
    void Load(const cScriptValue& table) override;
    cEffectPartBase* CreateInstance(cEffect* effect) override;

    float radius = 1.0f;
    float amplitude = 0.1f;
    float speed = 1.0f;
};

class cSplashPart : public cEffectPartBase {
public:
    // Adds the ring to the world's ocean at the effect (none without an ocean).
    cSplashPart(cSplashElement* element, cEffect* effect, cOceanSurface* ocean);
    // Removes a ring still held.
    ~cSplashPart() override;

    // The ring's time left drops by the frame time, never below 0 (a time that is not a number, as
    // a speed of 0 gives, counts as run out).
    void Update(float frameTime, cCamera* camera) override;
    bool IsFinished() override;
    void Stop() override;

    cSplash* Splash() const { return splash; }

private:
    void Remove();

    cOceanSurface* ocean;
    cSplash* splash = nullptr;
};
