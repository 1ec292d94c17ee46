#include "environment/effects/ShakeElement.h"

#include "environment/Effect.h"
#include "environment/EffectWorld.h"
#include "script/ScriptValue.h"

#include <cmath>

void cShakeElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    persistent = table.Field("Persistent").ToBoolOr(false);
    radius = table.Field("Radius").ToFloatOr(0.0f);
    strength = table.Field("Strength").ToFloatOr(0.0f);
}

cEffectPartBase* cShakeElement::CreateInstance(cEffect* effect) {
    cEffectWorld* world = cEffectWorld::Current();
    cVector3 eye;
    if (persistent || !world || !effect || !world->CameraPosition(eye)) return nullptr;
    const cVector3 at = effect->WorldMatrix().Translation();
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float s = (1.0f - d / radius) * strength;
    if (s > 0.0f) world->AddCameraShake(s);
    return nullptr;
}
