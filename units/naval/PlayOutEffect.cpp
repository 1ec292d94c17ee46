#include "units/naval/PlayOutEffect.h"

#include "environment/Effect.h"
#include "environment/EffectManager.h"

bool PlayOutEffectAt(cEffectDef* def, const cVector3& point) {
    if (!def) return false;
    cEffect* effect = CreateEffectAt(def, point);
    if (!effect) return false;
    effect->autoRelease = true;
    effect->Release();
    return true;
}
