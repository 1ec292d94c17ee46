// Script functions that start and stop effects.
#include "bindings/EffectBindings.h"

#include "bindings/BindingFrame.h"
#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "world/entity/Entity.h"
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

// Effect(name, position [, entity [, pre-run time]]): starts the library's effect at the world
// point, or following the entity's scene node at the point taken in the entity's frame, lets it
// end by itself, and returns {Pointer = the effect}. Nothing for a name the library lacks, an
// entity table that names no live entity (or one without a node), or an effect that did not start.
SCRIPT_BINDING(Effect) {
    const cString name = f.String(0);
    const cVector3 position = f.Vector(1);
    cRefPtr<cEffectDef> definition;
    definition.Attach(GetEffectByName(name, false));
    if (!definition) return 0;
    cEffect* effect = nullptr;
    if (f.Has(2) && f.At(2).IsTable()) {
        SEntity* entity = cBindingFrame::LiveEntityOf(f.At(2));
        c3dNode* node = entity && entity->IsType(EntityType::kGameEntity) ? entity->GetSceneNode() : nullptr;
        if (!node) return 0;
        effect = AttachEffectAt(node, definition.Get(), position, true, false, 0);
    } else {
        effect = CreateEffectAt(definition.Get(), position);
    }
    if (!effect) return 0;
    // The script holds the effect by its pointer only: the registry keeps it until it has played out.
    effect->autoRelease = true;
    if (f.Has(3)) PreRunEffect(*effect, f.Number(3));
    const cScriptValue handle = f.NewTable();
    handle.SetFieldPointer("Pointer", effect);
    effect->Release();
    return f.Results();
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
            // Stopped by its script, it is let go: it plays out what it has and is dropped.
            effect->StopAndRelease();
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
