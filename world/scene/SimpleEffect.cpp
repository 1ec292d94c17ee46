#include "world/scene/SimpleEffect.h"

#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/PropRead.h"

SimpleEffect::SimpleEffect() : SGameEntity(false, 0) {
    type = kTypeCode;
}

SimpleEffect::~SimpleEffect() {
    if (cEffect* effect = running.Get()) {
        effect->Stop();
        effect->autoRelease = true;
    }
}

void SimpleEffect::Activate() {
    SGameEntity::Activate();
    // Only the scene file's properties carry the settings.
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* properties = source ? source->Tree() : nullptr;
    if (properties && PropRead::Has(*properties, "Effect"))
        definition.Attach(GetEffectById(PropRead::Int(*properties, "Effect"), false));
}

void SimpleEffect::UpdateFrame(float) {
    if (definition && !running) running.Attach(CreateEffect(definition.Get(), GetWorldMatrix()));
    if (!running) {
        Remove(KillReason::kSoft);
        return;
    }
    cEffect* effect = running.Get();
    effect->SetLocalMatrix(GetWorldMatrix());
    if (effect->IsFinished()) {
        // It plays out by itself; the next frame starts a fresh one.
        effect->autoRelease = true;
        running.Reset();
    }
}
