#include "world/scene/EntityModelPart.h"

#include "environment/EffectManager.h"

MEntityModelPart::~MEntityModelPart() {
    for (cRefPtr<cEffect>& effect : effects) {
        effect->Stop();
        effect->autoRelease = true;
    }
}

void MEntityModelPart::AddEffect(cEffectDef* definition) {
    if (!definition) return;
    cRefPtr<cEffect> effect;
    effect.Attach(AttachEffect(node, definition, cMatrix4::Identity(), true, false, 0));
    if (effect) effects.push_back(std::move(effect));
}
