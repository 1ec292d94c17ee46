#include "environment/effects/LightElement.h"

#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "environment/EnvironmentHost.h"
#include "scene/lights/PointLight.h"
#include "script/ScriptValue.h"

#include <algorithm>

namespace {

// The smallest range a light is given.
constexpr float kMinRange = 0.01f;

void ReadColour(const cScriptValue& value, float (&out)[4]) {
    const cVector4 colour = value.GetVector4Or({out[0], out[1], out[2], out[3]});
    out[0] = colour.x, out[1] = colour.y, out[2] = colour.z, out[3] = colour.w;
}

cString LightName(const cEffect* effect) {
    cString name("dynamic_light_");
    if (const cEffectDef* def = effect ? effect->Definition() : nullptr) name.Append(def->Name());
    return name;
}

} // namespace

void cLightElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    duration = table.Field("Duration").ToFloatOr(duration);
    radius = table.Field("Radius").ToFloatOr(radius);
    ReadColour(table.Field("DiffuseColor"), diffuse);
    ReadColour(table.Field("SpecularColor"), specular);
}

cEffectPartBase* cLightElement::CreateInstance(cEffect* effect) {
    return new cLightPart(this, effect);
}

cLightPart::cLightPart(cLightElement* def, cEffect* effect)
    : cEffectPartBase(effect, def, kKindPlain), light(LightName(effect)), timeLeft(def->duration) {
    if (cPointLight* point = light.Light()) {
        point->SetColor(def->diffuse);
        point->SetSpecularBaseColor(def->specular);
        point->SetSpecularIntensity(1.0f);
        point->SetRange(def->radius > kMinRange ? def->radius : kMinRange);
    }
}

void cLightPart::Update(float dt, cCamera*) {
    const auto* def = static_cast<const cLightElement*>(element);
    if (cPointLight* point = light.Light()) {
        const cVector3 at = effect ? effect->WorldMatrix().Translation() : cVector3{};
        point->SetLightPosition(at);
        point->SetPosition(at);
        cScene* scene = GetEffectManager()->EffectScene();
        if (!scene)
            if (cEnvironmentHost* host = cEnvironmentHost::Current()) scene = host->WorldScene();
        light.JoinScene(scene);
        // The drawables of the world within the light's first reach take it.
        cEnvironmentHost* host = cEnvironmentHost::Current();
        light.CollectAffectedNodes(host && host->WorldScene() ? host->WorldScene() : scene);
        const float share = def->duration > 0.0f ? timeLeft / def->duration : 0.0f;
        point->SetRange(std::max(share * def->radius, kMinRange));
    }
    timeLeft = std::max(timeLeft - dt, 0.0f);
}
