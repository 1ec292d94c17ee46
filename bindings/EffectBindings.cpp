// Script functions that start and stop effects.
#include "bindings/EffectBindings.h"

#include "bindings/BindingFrame.h"
#include "environment/Effect.h"
#include "environment/EffectRegistry.h"
#include "world/scene/EntityModel.h"

#include <cmath>

namespace {

constexpr float kPreRunStep = 0.2f;
constexpr float kPreRunCap = 3600.0f;

} // namespace

void PreRunEffect(cEffect& effect, float t) {
    if (!std::isfinite(t)) return;
    if (t > kPreRunCap) t = kPreRunCap;
    while (t > 0.0f) {
        const float step = t < kPreRunStep ? t : kPreRunStep;
        effect.UpdateFirst(step, nullptr);
        effect.UpdateSecond(step, nullptr);
        t -= kPreRunStep;
    }
}

SCRIPT_BINDING(Effect) {
    // The effect library holds no definitions yet, so no name starts an effect: the call returns
    // nothing, as it does for a name the library lacks.
    f.String(0);
    f.Vector(1);
    return 0;
}

SCRIPT_BINDING(StopEffect) {
    // Only an effect that is still registered is touched: a script may hand in any light userdata,
    // or the pointer of an effect that has long been released.
    const cScriptValue handle = f.At(0);
    if (!handle.IsLightUserdata()) return 0;
    cEffectRegistry* registry = GetEffectRegistry();
    const void* pointer = handle.ToUserdata();
    for (int32_t i = 0; registry && i < registry->EffectCount(); ++i) {
        cEffect* effect = registry->EffectAt(i);
        if (effect == pointer) {
            effect->Stop();
            break;
        }
    }
    return 0;
}

// Kills the registered effect the handle names, or every live effect when there is no handle (a
// value that is no light userdata counts as none). A handle of an effect that is gone kills
// nothing.
SCRIPT_BINDING(DestroyEffect) {
    cEffectRegistry* registry = cEffectRegistry::Instance();
    if (!registry) return 0;
    const cScriptValue handle = f.Has(0) ? f.At(0) : cScriptValue();
    if (!f.Has(0) || !handle.IsLightUserdata()) {
        registry->KillEffects(nullptr);
        return 0;
    }
    const void* pointer = handle.ToUserdata();
    for (int32_t i = 0; i < registry->EffectCount(); ++i)
        if (cEffect* effect = registry->EffectAt(i); effect == pointer) {
            registry->KillEffects(effect);
            break;
        }
    return 0;
}

// AddAnimatedPartEffect(entity, part, effect name): the part of the entity's model plays the
// library's effect; nothing without a model, for a part outside it or a name the library lacks.
SCRIPT_BINDING(AddAnimatedPartEffect) {
    SEntity* entity = f.Entity(0);
    const int32_t part = f.Integer(1);
    const cString name = f.String(2);
    MEntityModel* model = entity ? GetEntityModelOf(entity) : nullptr;
    if (model && part >= 0 && part < model->GetPartCount()) model->AddPartEffectByName(part, name);
    return 0;
}
