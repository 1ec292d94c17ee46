#include "units/entity/Firepower.h"

#include "units/BulletClass.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kTypeTurningGun = 34;
constexpr float kNoHits = 3.4028235e38f;

enum class ShellPart { Artillery, Light, Torpedo, DepthCharge, None };

ShellPart PartOfKind(int32_t kind) {
    if (kind >= 1 && kind <= 3) return ShellPart::Light;
    if (kind == 16) return ShellPart::Light;
    if (kind >= 4 && kind <= 7) return ShellPart::Artillery;
    if (kind == 10) return ShellPart::Torpedo;
    if (kind == 11) return ShellPart::DepthCharge;
    return ShellPart::None;
}

bool Included(const FirepowerQuery& query, int32_t function) {
    switch (function) {
    case DeviceFunction::kAaMachineGun:
        return query.includeAntiAir;
    case DeviceFunction::kLightArtillery:
    case DeviceFunction::kMediumArtillery:
    case DeviceFunction::kHeavyArtillery:
    case DeviceFunction::kLightArtilleryFlak:
        return query.includeArtillery;
    case DeviceFunction::kDepthCharge:
    case DeviceFunction::kDepthChargeLauncher:
        return query.includeDepthCharges;
    case DeviceFunction::kTorpedo:
        return query.includeTorpedoes;
    default:
        return false;
    }
}

} // namespace

ArmourEffect ShellAgainstArmour(const MBulletClass& shell, float armour) {
    const float lo = std::max(shell.damageMin, shell.blastDamageMin);
    const float hi = std::max(shell.damageMax, shell.blastDamageMax);
    ArmourEffect effect;
    if (armour <= lo)
        effect.factor = 1.0f;
    else if (armour >= hi)
        effect.factor = 0.0f;
    else
        effect.factor = (hi - armour) / (hi - lo);
    effect.margin = lo > armour ? (lo + hi) * 0.5f - armour : (hi - armour) * 0.5f;
    return effect;
}

float DistanceProfile::Get(float distance) const {
    const float x = distance - kStep;
    if (x <= 0.0f) return entries[0];
    const float steps = x / kStep;
    if (!(steps < static_cast<float>(kEntries - 1))) return entries[kEntries - 1];
    const int32_t i = static_cast<int32_t>(steps);
    const float f = steps - static_cast<float>(i);
    return entries[static_cast<size_t>(i)] +
           (entries[static_cast<size_t>(i) + 1] - entries[static_cast<size_t>(i)]) * f;
}

float DistanceProfile::Max() const {
    return *std::max_element(entries.begin(), entries.end());
}

float DistanceProfile::FarthestPositive() const {
    for (int32_t k = kEntries - 1; k >= 0; --k)
        if (entries[static_cast<size_t>(k)] > 0.0f) return static_cast<float>(k + 1) * kStep;
    return 0.0f;
}

float MVehicle::EstimateFirepower(FirepowerQuery& query) const {
    query.outArtillery = query.outLight = query.outTorpedo = query.outDepthCharge = 0.0f;
    if (query.distance >= maxGunRange) return 0.0f;
    query.heading = WrapAngle(query.heading);
    const MShipGlobals* tuning = GetShipGlobals();
    float total = 0.0f;
    for (int32_t f = 0; f < kGunFunctions; ++f) {
        const std::vector<MGun*>& list = gunLists[static_cast<size_t>(f)];
        if (list.empty() || gunRange[static_cast<size_t>(f)] < query.distance || !Included(query, f)) continue;
        for (const MGun* mount : list) {
            if (!mount->IsType(kTypeTurningGun) || !IsGunOperational(*mount)) continue;
            int32_t barrels = 0;
            if (query.useReadyCount)
                barrels = mount->CountBarrelsLoadedBy(f == DeviceFunction::kTorpedo ? 0.0f : query.readyWithin);
            else if (!mount->IsDestroyed())
                barrels = mount->BarrelCount();
            if (barrels <= 0) continue;
            const MDeviceClass* deviceClass = mount->DeviceClass();
            const MFireMode* slot = deviceClass ? deviceClass->fireModes.At(0) : nullptr;
            const MBulletClass* shell = slot ? slot->bulletClass : nullptr;
            if (!shell || query.distance > shell->maxRange) continue;
            const bool torpedo = shell->kind == 10;
            const ArmourEffect armour = ShellAgainstArmour(*shell, torpedo ? query.underwaterArmour : query.armour);
            if (armour.factor <= 0.0f) continue;
            const float chance = shell->HitChance(query.distance, query.targetSize);
            if (chance <= 0.0f) continue;
            if (query.checkBearing) {
                const MPlatformDef* platform = vehicleClass ? vehicleClass->GetPlatform(mount->platformIndex) : nullptr;
                if (platform && !platform->CanFireAt(query.heading, 0.0f)) continue;
            }
            const float reload = (slot->reloadMin + slot->reloadMax) * 0.5f;
            const float salvos = reload > 0.0f ? query.timeSpan / reload : 1.0f;
            const float hits = salvos * chance * static_cast<float>(barrels) * armour.factor;
            const float margin = std::clamp(armour.margin, 0.0f, query.cap);
            const float water = hits * shell->waterDamage;
            const float direct = hits * margin;
            const float fire =
                query.fireDivisor != 0.0f ? direct * shell->fireChance * shell->fireDamage / query.fireDivisor : 0.0f;
            const float damage = std::min(query.timeSpan, water) * tuning->waterTickDamage + direct +
                                 std::min(query.timeSpan, fire) * tuning->fireTickDamage;
            total += damage;
            switch (PartOfKind(shell->kind)) {
            case ShellPart::Artillery:
                query.outArtillery += damage;
                break;
            case ShellPart::Light:
                query.outLight += damage;
                break;
            case ShellPart::Torpedo:
                query.outTorpedo += damage;
                break;
            case ShellPart::DepthCharge:
                query.outDepthCharge += damage;
                break;
            case ShellPart::None:
                break;
            }
        }
    }
    const float resultCap = query.cap * std::max(1.0f, query.timeSpan / 5.0f);
    query.outArtillery = std::min(query.outArtillery, resultCap);
    query.outLight = std::min(query.outLight, resultCap);
    query.outTorpedo = std::min(query.outTorpedo, resultCap);
    query.outDepthCharge = std::min(query.outDepthCharge, resultCap);
    return std::min(total, resultCap);
}

void MVehicle::FillFirepowerProfile(FirepowerProfileRequest& request) const {
    if (!request.profile) return;
    FirepowerQuery& query = request.query;
    query.distance = DistanceProfile::kStep;
    query.heading = WrapAngle(query.heading);
    for (int32_t i = 0; i < DistanceProfile::kEntries; ++i) {
        float v = EstimateFirepower(query);
        if (request.bias) v -= static_cast<float>(DistanceProfile::kEntries - i);
        request.profile->entries[static_cast<size_t>(i)] = v;
        query.distance += DistanceProfile::kStep;
    }
}

float MVehicle::HitsToDestroy(const MBulletClass* shell, float taken) const {
    const float remaining = hp - taken;
    if (deadMeat || !shell || remaining <= 0.0f) return 0.0f;
    const bool underwater = shell->kind == 10 || shell->kind == 11;
    const float armourValue = vehicleClass ? (underwater ? vehicleClass->GetArmour() : vehicleClass->Armour()) : armour;
    const ArmourEffect effect = ShellAgainstArmour(*shell, armourValue);
    if (effect.factor <= 0.0f) return kNoHits;
    const float perHit =
        (effect.margin + shell->waterDamage * GetShipGlobals()->waterTickDamage * 0.5f) * effect.factor;
    return perHit > 0.0f ? remaining / perHit : kNoHits;
}
