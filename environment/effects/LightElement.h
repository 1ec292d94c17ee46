#pragma once
// The "Light" element of an effect: a short dynamic point light (an explosion's or a muzzle's
// flash) that follows the effect and shrinks to nothing over its duration.
#include "environment/DynamicLight.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>

class cLightElement : public cEffectElement {
public:
    int32_t GetKind() const override { return cEffectPartBase::kKindPlain; }
    // The base keys, then "Duration", "Radius", "DiffuseColor" and "SpecularColor".
    void Load(const cScriptValue& table) override;
    cEffectPartBase* CreateInstance(cEffect* effect) override;

    float duration = 2.0f;
    float radius = 10.0f;
    float diffuse[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

class cLightPart : public cEffectPartBase {
public:
    // A light named "dynamic_light_" and the definition's name, coloured, at the full range.
    cLightPart(cLightElement* element, cEffect* effect);

    // Places the light at the effect, in the current effect scene, its range shrinking with the
    // time left.
    void Update(float frameTime, cCamera* camera) override;
    bool IsFinished() override { return timeLeft <= 0.0f; }
    // The light leaves its scene.
    void Stop() override { light.Remove(); }

    float TimeLeft() const { return timeLeft; }
    cPointLight* Light() const { return light.Light(); }

private:
    cDynamicLight light;
    float timeLeft;
};
