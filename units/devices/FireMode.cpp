#include "units/devices/FireMode.h"

#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "core/math/Matrix4.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/weapons/BulletClassRegistry.h"

#include <algorithm>
#include <cmath>

MFireMode::MFireMode(const MFireMode& other) {
    *this = other;
}

MFireMode& MFireMode::operator=(const MFireMode& other) {
    if (this == &other) return *this;
    if (other.contRumbleInstance) other.contRumbleInstance->AddRef();
    for (cEffectDef* effect : {other.fireEffect, other.contFireEffect, other.fireRumble, other.contFireRumble})
        if (effect) effect->AddRef();
    ReleaseRumble();
    ReleaseEffects();
    throwAngle = other.throwAngle;
    wind = other.wind;
    fireEffect = other.fireEffect;
    contFireEffect = other.contFireEffect;
    fireRumble = other.fireRumble;
    contFireRumble = other.contFireRumble;
    playerCameraShake = other.playerCameraShake;
    ammo = other.ammo;
    tracerRatio = other.tracerRatio;
    reloadMin = other.reloadMin;
    reloadMax = other.reloadMax;
    barrelDelayTime = other.barrelDelayTime;
    bulletIndex = other.bulletIndex;
    bulletClass = other.bulletClass;
    contRumbleInstance = other.contRumbleInstance;
    contRumbleUsers = other.contRumbleUsers;
    return *this;
}

MFireMode::~MFireMode() {
    ReleaseRumble();
    ReleaseEffects();
}

void MFireMode::ReleaseEffects() {
    ReleaseRef(fireEffect);
    ReleaseRef(contFireEffect);
    ReleaseRef(fireRumble);
    ReleaseRef(contFireRumble);
}

void MFireMode::ReleaseRumble() {
    if (!contRumbleInstance) return;
    contRumbleInstance->Stop();
    contRumbleInstance->keepAlive = true;
    contRumbleInstance->Release();
    contRumbleInstance = nullptr;
}

void MFireMode::AddContRumbleUser(SEntity* gun, const cMatrix4& place) {
    if (!gun || !contRumbleUsers.insert(gun).second) return;
    if (contRumbleUsers.size() == 1 && contFireRumble && !contRumbleInstance)
        contRumbleInstance = CreateEffect(contFireRumble, place);
}

void MFireMode::RemoveContRumbleUser(SEntity* gun) {
    if (contRumbleUsers.erase(gun) != 0 && contRumbleUsers.empty()) ReleaseRumble();
}

namespace {

// The definition of an effect number (counted), replacing and releasing the one held. With
// wholeOnly only a whole number names one.
void ReadEffect(cEffectDef*& held, const cScriptValue& value, bool wholeOnly) {
    int32_t number = 0;
    cEffectDef* loaded = nullptr;
    if (wholeOnly ? value.GetWholeNumber(number) : value.IsNumber())
        loaded = GetEffectById(wholeOnly ? number : value.ToInt(), false);
    ReleaseRef(held);
    held = loaded;
}

} // namespace

void MFireMode::Read(const cScriptValue& entry) {
    const cScriptValue windValue = entry.Field("Wind");
    wind = windValue.IsNil() ? 0.1f : windValue.ToFloatOr(0.1f);
    throwAngle = entry.Field("Throw").ToFloatOr(0.0f);
    ammo = entry.Field("Ammo").ToIntOr(0);
    const float tracer = entry.Field("TracerRatio").ToFloatOr(0.0f);
    tracerRatio = std::isfinite(tracer) && std::fabs(tracer) < 2.0e9f ? static_cast<int32_t>(tracer) : 0;
    const cScriptValue reload = entry.Field("ReloadTime");
    if (reload.IsTable()) {
        reloadMin = reload.Index(1).ToFloatOr(0.0f);
        reloadMax = reload.Index(2).ToFloatOr(0.0f);
    } else {
        reloadMin = reloadMax = reload.ToFloatOr(0.0f);
    }
    barrelDelayTime = entry.Field("BarrelDelayTime").ToFloatOr(0.0f);
    ReadEffect(fireEffect, entry.Field("FireEfx"), true);
    ReadEffect(contFireEffect, entry.Field("ContFireEfx"), true);
    ReadEffect(fireRumble, entry.Field("FireRumble"), false);
    ReadEffect(contFireRumble, entry.Field("ContFireRumble"), false);
    playerCameraShake = entry.Field("PlayerCameraShake").ToFloatOr(0.0f);
    const cScriptValue bullet = entry.Field("Bullet");
    bulletIndex = bullet.IsNumber() ? bullet.ToInt() : -1;
    // Built (and marked used in "Bullets") now; the class's preparation derives its values. An
    // index without an entry gives none.
    bulletClass = bulletIndex >= 0 ? GetBulletClass(bulletIndex) : nullptr;
}

void MFireModeArray::Reserve(int32_t count) {
    count = std::max(count, 1);
    if (Capacity() >= count) return;
    std::vector<MFireMode> grown;
    grown.reserve(static_cast<size_t>(count));
    for (const MFireMode& mode : modes)
        grown.push_back(mode);
    modes.swap(grown);
}

void MFireModeArray::Resize(int32_t count) {
    count = std::max(count, 0);
    Reserve(count);
    while (Count() > count)
        modes.pop_back();
    while (Count() < count)
        modes.emplace_back();
}

void MFireModeArray::Append(const MFireMode& mode) {
    // Doubling: growing by one would copy every mode held for each mode appended.
    if (Count() >= Capacity()) Reserve(std::max(Count() * 2, Count() + 1));
    modes.push_back(mode);
}

MFireMode* MFireModeArray::At(int32_t index) {
    return index >= 0 && index < Count() ? &modes[static_cast<size_t>(index)] : nullptr;
}

const MFireMode* MFireModeArray::At(int32_t index) const {
    return index >= 0 && index < Count() ? &modes[static_cast<size_t>(index)] : nullptr;
}
