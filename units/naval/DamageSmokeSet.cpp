#include "units/naval/DamageSmokeSet.h"

#include "core/math/FloatToInt.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"

#include <algorithm>

namespace {

void LetGo(cRefPtr<cEffect>& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect.Reset();
}

} // namespace

DamageSmokeSet::~DamageSmokeSet() {
    for (Slot& slot : slots)
        LetGo(slot.effect);
}

void DamageSmokeSet::Init(MShip* owner, int32_t maxCount, std::vector<cRefPtr<cEffectDef>> defs) {
    ship = owner;
    maxNumber = maxCount;
    definitions = std::move(defs);
}

void DamageSmokeSet::Grow(float x) {
    const int32_t wanted = std::min(FloatToInt(static_cast<float>(maxNumber + 1) * x), maxNumber);
    while (static_cast<int32_t>(slots.size()) < wanted)
        slots.push_back({});
}

void DamageSmokeSet::Update(float dt) {
    if (!ship) return;
    Grow(1.0f - ship->GetHpFraction());
    sinceHit += dt;
    const bool emit = sinceHit < kSmokeTime && ship->GetWorldPosition().y > -5.0f;
    const MShipClass* cls = ship->ShipClass();
    for (Slot& slot : slots) {
        if (slot.effect) slot.effect->SetLevel(scale);
        slot.timeLeft -= dt;
        if (slot.timeLeft > 0.0f) continue;
        LetGo(slot.effect);
        // Without definitions there is nothing to light.
        if (!emit || definitions.empty()) continue;
        slot.timeLeft = RandomFloat(1, 5.0f, 10.0f);
        const size_t pick = RandomUInt(1) % definitions.size();
        const float width = cls ? cls->width : 0.0f;
        const float height = cls ? cls->height : 0.0f;
        const float length = cls ? cls->length : 0.0f;
        const cVector3 point{RandomFloat(1, -0.3f * width, 0.3f * width), 0.3f * height,
                             RandomFloat(1, -0.3f * length, 0.3f * length)};
        slot.effect.Attach(AttachEffectAt(ship->modelRoot, definitions[pick].Get(), point, true, false, 0));
    }
}
