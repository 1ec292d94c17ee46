#include "environment/EffectElement.h"

#include "environment/effects/FlareElement.h"
#include "environment/effects/LightElement.h"
#include "environment/effects/ParticleElement.h"
#include "environment/effects/RumbleElement.h"
#include "environment/effects/ShakeElement.h"
#include "environment/effects/SoundElement.h"
#include "environment/effects/SplashElement.h"
#include "environment/effects/ThunderstormElement.h"
#include "environment/effects/TracerElement.h"
#include "environment/effects/WaterDropsElement.h"
#include "environment/effects/WaterTracerElement.h"
#include "script/ScriptValue.h"

#include <new>

cEffectElement* cEffectElement::Create(const cString& type) {
    if (type.EqualsNoCase("Sound")) return new (std::nothrow) cSoundElement();
    if (type.EqualsNoCase("Particle")) return new (std::nothrow) cParticleElement();
    if (type.EqualsNoCase("Tracer")) return new (std::nothrow) MTracerPartDef();
    if (type.EqualsNoCase("ThunderStorm")) return new (std::nothrow) cThunderstormElement();
    if (type.EqualsNoCase("Waterdrops")) return new (std::nothrow) cWaterDropsElement();
    if (type.EqualsNoCase("WaterTracer")) return new (std::nothrow) cWaterTracerElement();
    if (type.EqualsNoCase("Light")) return new (std::nothrow) cLightElement();
    if (type.EqualsNoCase("Flare")) return new (std::nothrow) cFlareElement();
    if (type.EqualsNoCase("Splash")) return new (std::nothrow) cSplashElement();
    if (type.EqualsNoCase("Shake")) return new (std::nothrow) cShakeElement();
    if (type.EqualsNoCase("ConstRumble")) return new (std::nothrow) cConstRumbleElement();
    if (type.EqualsNoCase("SlopeRumble")) return new (std::nothrow) cSlopeRumbleElement();
    if (type.EqualsNoCase("SquareRumble")) return new (std::nothrow) cSquareRumbleElement();
    return nullptr;
}

void cEffectElement::Load(const cScriptValue& table) {
    autostart = table.Field("Autostart").ToBoolOr(false);
    delay = table.Field("Delay").ToIntOr(0);
    noFilterDist = table.Field("NoFilterDist").ToFloatOr(noFilterDist);
}
