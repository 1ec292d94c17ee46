#include "environment/effects/SplashElement.h"

#include "environment/Effect.h"
#include "environment/EffectWorld.h"
#include "environment/ocean/OceanSurface.h"
#include "environment/ocean/Splash.h"
#include "script/ScriptValue.h"

#include <cmath>

void cSplashElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    radius = table.Field("Radius").ToFloatOr(radius);
    amplitude = table.Field("Amplitude").ToFloatOr(amplitude);
    speed = table.Field("Speed").ToFloatOr(speed);
}

cEffectPartBase* cSplashElement::CreateInstance(cEffect* effect) {
    cEffectWorld* world = cEffectWorld::Current();
    return new cSplashPart(this, effect, world ? world->Ocean() : nullptr);
}

cSplashPart::cSplashPart(cSplashElement* def, cEffect* effect, cOceanSurface* ocean)
    : cEffectPartBase(effect, def, kKindPlain), ocean(ocean) {
    if (!ocean) return;
    const cVector3 at = effect ? effect->WorldMatrix().Translation() : cVector3{};
    splash = ocean->AddSplash(at, def->radius, def->amplitude, def->speed);
}

cSplashPart::~cSplashPart() {
    Remove();
}

void cSplashPart::Update(float dt, cCamera*) {
    if (!splash) return;
    const float left = splash->phase - dt;
    splash->phase = std::isfinite(left) && left > 0.0f ? left : 0.0f;
}

bool cSplashPart::IsFinished() {
    return !splash || splash->phase == 0.0f;
}

void cSplashPart::Stop() {
    if (splash) splash->phase = 0.0f;
    Remove();
}

void cSplashPart::Remove() {
    // An ocean that went with its world took its rings along.
    cEffectWorld* world = cEffectWorld::Current();
    if (splash && ocean && world && world->Ocean() == ocean) ocean->RemoveSplash(splash);
    splash = nullptr;
}
