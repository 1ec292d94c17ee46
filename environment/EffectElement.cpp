#include "environment/EffectElement.h"

#include "environment/effects/ParticleElement.h"
#include "environment/effects/SoundElement.h"
#include "environment/effects/ThunderstormElement.h"
#include "environment/effects/TracerElement.h"
#include "environment/effects/WaterDropsElement.h"
#include "script/ScriptValue.h"

#include <new>

cEffectElement* cEffectElement::Create(const cString& type) {
    if (type.EqualsNoCase("Sound")) return new (std::nothrow) cSoundElement();
    if (type.EqualsNoCase("Particle")) return new (std::nothrow) cParticleElement();
    if (type.EqualsNoCase("Tracer")) return new (std::nothrow) MTracerPartDef();
    if (type.EqualsNoCase("ThunderStorm")) return new (std::nothrow) cThunderstormElement();
    if (type.EqualsNoCase("Waterdrops")) return new (std::nothrow) cWaterDropsElement();
    return nullptr;
}

void cEffectElement::Load(const cScriptValue& table) {
    autostart = table.Field("Autostart").ToBoolOr(false);
    delay = table.Field("Delay").ToIntOr(0);
    noFilterDist = table.Field("NoFilterDist").ToFloatOr(noFilterDist);
}
