#include "units/air/DamageSmoke.h"

#include "core/math/FloatToInt.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "units/air/Plane.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>

MDamageSmoke::~MDamageSmoke() {
    StopEffect();
}

int32_t MDamageSmoke::DamageStep(float damage, int32_t n) {
    if (n <= 0) return 0;
    const float d = std::clamp(damage / 0.6f, 0.0f, 1.0f);
    return FloatToInt(d * static_cast<float>(n + 1), 0, n);
}

void MDamageSmoke::StopEffect() {
    if (!effect) return;
    effect->Stop();
    effect->Release();
    effect = nullptr;
    runningEntry = -1;
}

void MDamageSmoke::Restart() {
    StopEffect();
    if (chosen < 0 || !plane->Class()) return;
    definition = GetEffectById(plane->Class()->damageSmokeEfx[static_cast<size_t>(chosen)], false);
    if (definition && plane->ModelRoot())
        effect = AttachEffect(plane->ModelRoot(), definition, cMatrix4{}, true, false, 0);
    runningEntry = chosen;
}

void MDamageSmoke::Update(float dt) {
    const MPlaneClass* cls = plane->Class();
    const int32_t n = cls ? static_cast<int32_t>(cls->damageSmokeEfx.size()) : 0;
    if (n == 0) return;
    damage = 1.0f - plane->GetHpFraction();
    const int32_t k = DamageStep(damage, n);
    if (state == 0) {
        if (k > 0 && damage != previousDamage) {
            timer = kShowTime;
            intensity = 1.0f;
            state = 1;
        }
    } else {
        timer -= dt;
        const float r = RandomFloat(0, 0.0f, 1.0f);
        const float target = r * r;
        intensity += std::clamp(target - intensity, -0.5f, 0.5f);
        if (effect) effect->SetLevel(intensity);
        if (timer < 0.0f) {
            state = 0;
            chosen = -1;
            Restart();
        } else {
            chosen = k > 0 ? k - 1 : 0;
            if (!effect || runningEntry != chosen) Restart();
        }
    }
    previousDamage = damage;
}
