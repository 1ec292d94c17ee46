#include "world/scene/PeriodicEffect.h"

#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/PropRead.h"

PeriodicEffect::PeriodicEffect() : SGameEntity(false, 0), stepNode(this) {
    type = kTypeCode;
}

PeriodicEffect::~PeriodicEffect() = default;

void PeriodicEffect::Activate() {
    SGameEntity::Activate();
    // Only the scene file's properties carry the settings.
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* properties = source ? source->Tree() : nullptr;
    if (!properties) return;
    if (PropRead::Has(*properties, "Effect"))
        definition.Attach(GetEffectById(PropRead::Int(*properties, "Effect"), false));
    period = PropRead::Has(*properties, "Period") ? PropRead::Float(*properties, "Period") : 1.0f;
    timer = PropRead::Has(*properties, "Delay") ? PropRead::Float(*properties, "Delay") : 0.0f;
}

void PeriodicEffect::Step(float dt) {
    timer -= dt;
    if (timer > 0.0f) return;
    timer = period;
    if (!definition) return;
    last.Attach(CreateEffect(definition.Get(), GetWorldMatrix()));
    if (cEffect* effect = last.Get()) {
        // Left to play out where it started.
        effect->autoRelease = true;
        ++started;
    }
}
