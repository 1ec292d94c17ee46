#include "ai/strategy/VehicleVsTable.h"

#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/KamikazeKind.h"
#include "units/BulletClass.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/DummyObject.h"
#include "units/weapons/ParatrooperClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kVsWeaponPlatform = 32;
constexpr int32_t kBombPlatform = 37;
constexpr int32_t kFunctionAAMachineGun = 1;
constexpr int32_t kLevelBomber = 16;
constexpr int32_t kReconPlane = 20;
using ai_strategy::kKamikazePlane;

VehicleVsTable& Table() {
    static VehicleVsTable table;
    return table;
}

// The composition asks the same few hundred pairs over and over within one call, and each walk of
// the ordered table's pointer keys misses the cache at every level. A small direct-mapped front
// keeps the latest answers; the table stays the record: the front is cleared with it and written
// with it.
struct FrontSlot {
    VehicleVsKey key;
    float value = 0.0f;
    bool used = false;
};
constexpr size_t kFrontSlots = 1024;

std::array<FrontSlot, kFrontSlots>& Front() {
    static std::array<FrontSlot, kFrontSlots> front;
    return front;
}

FrontSlot& FrontSlotOf(const VehicleVsKey& key) {
    uint64_t h = reinterpret_cast<uintptr_t>(key.attacker) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(key.target) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(key.equipment)) * 0x165667B19E3779F9ull;
    h ^= static_cast<uint64_t>(key.neutral != 0);
    return Front()[(h >> 32) % kFrontSlots];
}

bool SameKey(const VehicleVsKey& a, const VehicleVsKey& b) {
    return a.attacker == b.attacker && a.equipment == b.equipment && a.target == b.target && a.neutral == b.neutral;
}

void RememberInFront(const VehicleVsKey& key, float value) {
    FrontSlot& slot = FrontSlotOf(key);
    slot.key = key;
    slot.value = value;
    slot.used = true;
}

// a / b, 0 when b is 0: a parameter missing from the data must not make the value infinite.
float Ratio(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

const MBulletClass* FirstOrdnance(const MDeviceClass* device) {
    const MFireMode* mode = device ? device->GetDefaultFireMode() : nullptr;
    return mode ? mode->bulletClass : nullptr;
}

float FirstReload(const MDeviceClass* device) {
    const MFireMode* mode = device ? device->GetDefaultFireMode() : nullptr;
    return mode ? mode->reloadMin : 0.0f;
}

// The device of a platform that counts for the gun ratings: one gun, a default gun, a weapon
// platform that is no bomb platform, with ordnance in its first ammunition record.
const MDeviceClass* CountingDevice(const MPlatformDef* platform) {
    if (!platform || platform->gunList.size() != 1 || platform->defaultGun < 0) return nullptr;
    const MDeviceClass* device = GetDeviceClass(platform->gunList[0], false);
    if (!device || !device->IsKindOf(kVsWeaponPlatform) || device->IsKindOf(kBombPlatform)) return nullptr;
    return FirstOrdnance(device) ? device : nullptr;
}

float Larger(float a, float b) {
    return std::max(a, b);
}

// The torpedo-like formula: N / (P[1] / 2 + R), limited to P[2] / P[1], over the time window.
float RateShots(float n, float r, const std::array<float, 2>& p, float t) {
    const float rate = Ratio(n, p[0] / 2.0f + r);
    const float limit = Ratio(p[1], p[0]);
    return std::min(rate, limit) * t;
}

struct PlaneRating {
    std::vector<AttackOption> options;
    bool smallRocket = false;
};

// The attack options of a plane class (steps of the equipment pass, the kamikaze option and the
// gun pass).
void BuildPlaneOptions(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target, bool neutral,
                       const AiParamBlock& p, PlaneRating& out) {
    const float t = p.damageCalcTime;
    const bool targetPlane = target->IsKindOf(EntityType::kPlane);
    const bool targetSub = target->IsKindOf(EntityType::kSubmarine);
    bool formulaApplied = false;
    bool gunPass = !neutral;

    if (equipment > 0) {
        const MEquipment* items = attacker->GetEquipment(equipment);
        const MDeviceClass* device = nullptr;
        const MBulletClass* ordnance = nullptr;
        float n = 0.0f;
        float r = 9999.0f;
        if (items) {
            for (const MEquipmentItem& item : *items) {
                const MDeviceClass* d = GetDeviceClass(item.mountClass, false);
                if (!d || !d->IsKindOf(kBombPlatform)) continue;
                if (!device) {
                    device = d;
                    ordnance = FirstOrdnance(d);
                }
                n += static_cast<float>(item.ammunition);
                r = std::min(r, item.reloadTime);
            }
        }
        if (ordnance) {
            AttackOption option{device, ordnance, "", 0.0f};
            bool made = false;
            switch (ordnance->kind) {
            case ProjectileType::kTorpedo:
                // A torpedo counts against surface ships only: no platform is marked as able to
                // reach submarines.
                if (target->IsKindOf(EntityType::kShip) && !targetSub) {
                    option = {device, ordnance, "torpedo", RateShots(n, r, p.torpedoParams, t)};
                    made = true;
                }
                break;
            case ProjectileType::kDepthCharge:
                if (target->GetTypeId() == EntityType::kSubmarine) {
                    option = {device, ordnance, "depthcharge", RateShots(n, r, p.dcParams, t)};
                    made = true;
                }
                break;
            case ProjectileType::kDummyKamikazePlane:
                if (!targetPlane && !targetSub) {
                    option = {device, ordnance, "kamikaze",
                              std::min(Ratio(1.0f, r), Ratio(1.0f, p.levelbombParams[0])) * t};
                    made = true;
                }
                break;
            case ProjectileType::kParatrooper:
                if (target->GetTypeId() == EntityType::kCommandBuilding) {
                    const float half = p.levelbombParams[0] / 2.0f;
                    option = {device, ordnance, "levelbomb", n + Ratio(n, half + r) * std::max(0.0f, t - half)};
                    made = true;
                }
                break;
            case ProjectileType::kRocket:
                if (HighLvlAI::IsSmallRocket(ordnance)) {
                    // Fired in the gun passes: limited as they are, and the guns still count (also
                    // against a neutral target, where the rockets themselves do not).
                    if ((targetPlane || !targetSub) && HighLvlAI::RocketMayHit(ordnance, target)) {
                        const std::array<float, 3>& q = targetPlane ? p.dogfightParams : p.strafeParams;
                        if (!neutral)
                            out.options.push_back(
                                {device, ordnance, "rocket", std::min(Ratio(n, r), Ratio(q[2], q[0])) * t});
                        out.smallRocket = true;
                        gunPass = true;
                    }
                } else if (!targetPlane && !targetSub) {
                    option = {device, ordnance, "rocket", RateShots(n, r, p.bigRocketParams, t)};
                    made = true;
                }
                break;
            case ProjectileType::kBomb:
                if (!targetPlane && !targetSub) {
                    if (attacker->IsKindOf(kLevelBomber)) {
                        // Level bombers attack ships only.
                        if (target->IsKindOf(EntityType::kShip)) {
                            const float m = static_cast<float>(static_cast<int32_t>(std::min(n, p.levelbombParams[1])));
                            option = {device, ordnance, "levelbomb", t * Ratio(m, p.levelbombParams[0] / 2.0f + r)};
                            made = true;
                        }
                    } else {
                        option = {device, ordnance, "divebomb", RateShots(n, r, p.divebombParams, t)};
                        made = true;
                    }
                }
                break;
            default:
                break;
            }
            if (made) {
                formulaApplied = true;
                gunPass = false;
                if (!neutral || ordnance->kind == ProjectileType::kParatrooper) out.options.push_back(option);
            }
        }
    } else {
        if (targetSub) return;
        if (attacker->IsKindOf(kKamikazePlane) && !targetPlane) {
            out.options.push_back({nullptr, nullptr, "kamikaze", 1.0f});
            return;
        }
    }
    if (formulaApplied || !gunPass) return;

    const size_t start = out.options.size();
    size_t at = start;
    bool defensiveSeen = false;
    bool pilotOption = false;
    for (const MPlatformDef* platform : attacker->platforms) {
        const MDeviceClass* device = CountingDevice(platform);
        if (!device) continue;
        const MBulletClass* ordnance = FirstOrdnance(device);
        const float r = FirstReload(device);
        AttackOption option;
        if (platform->pilotFires) {
            const std::array<float, 3>& q = targetPlane ? p.dogfightParams : p.strafeParams;
            option = {device, ordnance, targetPlane ? "dogfight" : "strafe", Ratio(Ratio(t, q[0]) * q[1], r)};
            pilotOption = true;
            if (defensiveSeen) {
                if (out.options.size() <= start) out.options.resize(start + 1);
                out.options[start] = option;
                out.options.resize(start + 1);
                continue;
            }
        } else if (device->function == kFunctionAAMachineGun) {
            defensiveSeen = true;
            if (!targetPlane || pilotOption) continue;
            option = {device, ordnance, "dogfight", Ratio(Ratio(t, p.tailGunParams[0]) * p.tailGunParams[1], r)};
        } else {
            continue;
        }
        if (out.options.size() <= at) out.options.resize(at + 1);
        out.options[at++] = option;
        out.options.resize(at);
    }
}

// The charge a kamikaze strike deals: that of the plane a dummy kamikaze plane launches, else the
// attacker's own.
const MBulletClass* KamikazeCharge(const MVehicleClass* attacker, const MBulletClass* ordnance) {
    const MVehicleClass* plane = attacker;
    if (const auto* dummy = dynamic_cast<const MDummyKamikazePlane*>(ordnance))
        plane = dummy->openClass                ? dummy->openClass
                : dummy->vehicleClassIndex >= 0 ? GetVehicleClass(dummy->vehicleClassIndex, false)
                                                : nullptr;
    const auto* planeClass = dynamic_cast<const MPlaneClass*>(plane);
    return planeClass ? GetBulletClass(planeClass->kamikazeBulletClass) : nullptr;
}

float PlaneSum(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target, bool neutral,
               const AiParamBlock& p, float h, float a, float u) {
    if (attacker->IsKindOf(kReconPlane)) return 0.0f;
    PlaneRating rating;
    BuildPlaneOptions(attacker, equipment, target, neutral, p, rating);
    float sum = 0.0f;
    for (const AttackOption& option : rating.options) {
        const float accuracy = HighLvlAI::GetOrdnanceAccuracy(attacker, option.ordnance, target);
        const char* kind = option.kind;
        if (std::strcmp(kind, "kamikaze") == 0) {
            const MBulletClass* charge = KamikazeCharge(attacker, option.ordnance);
            if (!charge) continue;
            sum += HighLvlAI::GetOrdnanceAccuracy(attacker, charge, target) * option.shots *
                   HighLvlAI::ExpectedDamage(charge->blastDamageMin, charge->blastDamageMax, a, h);
        } else if (option.ordnance && option.ordnance->kind == ProjectileType::kParatrooper) {
            // A trooper's damage and capture power count per second of its stay on the ground.
            const auto* troop = dynamic_cast<const MParatrooper*>(option.ordnance);
            if (!troop) continue;
            sum += option.shots * p.paratroopersAccuracy * troop->captureDuration *
                   (neutral ? troop->capturePower : troop->damage);
        } else if (std::strcmp(kind, "torpedo") == 0 || std::strcmp(kind, "depthcharge") == 0) {
            const MBulletClass* o = option.ordnance;
            sum += accuracy * option.shots *
                   HighLvlAI::ExpectedDamage(Larger(o->damageMin, o->blastDamageMin),
                                             Larger(o->damageMax, o->blastDamageMax), u, h);
        } else if (std::strcmp(kind, "strafe") == 0 || std::strcmp(kind, "dogfight") == 0) {
            const MBulletClass* o = option.ordnance;
            float value = accuracy * option.shots * HighLvlAI::ExpectedDamage(o->damageMin, o->damageMax, a, h);
            if (equipment > 0 && !rating.smallRocket) value *= p.dogfightEquipmentPenalty;
            sum += value;
        } else {
            const MBulletClass* o = option.ordnance;
            sum += accuracy * option.shots *
                   HighLvlAI::ExpectedDamage(Larger(o->damageMin, o->blastDamageMin),
                                             Larger(o->damageMax, o->blastDamageMax), a, h);
        }
    }
    return sum;
}

bool UsableBy(int32_t kind, const MVehicleClass* target) {
    const bool plane = target->IsKindOf(EntityType::kPlane);
    switch (kind) {
    case ProjectileType::kMachineGun:
    case ProjectileType::kAAMachineGun:
        return plane || target->IsKindOf(14) || target->IsKindOf(12);
    case ProjectileType::kLightArtillery:
    case ProjectileType::kMediumArtillery:
    case ProjectileType::kHeavyArtillery:
    case ProjectileType::kRocket:
        return !plane;
    case ProjectileType::kTorpedo:
        return target->IsKindOf(EntityType::kShip) && !target->IsKindOf(EntityType::kSubmarine);
    case ProjectileType::kDepthCharge:
        return target->IsKindOf(EntityType::kSubmarine);
    case ProjectileType::kFlak:
        return plane;
    default:
        return false;
    }
}

float SurfaceSum(const MVehicleClass* attacker, const MVehicleClass* target, bool neutral, const AiParamBlock& p,
                 float h, float a, float u) {
    const float t = p.damageCalcTime;
    float sum = 0.0f;
    if (!neutral) {
        float water = 0.0f;
        for (const MPlatformDef* platform : attacker->platforms) {
            const MDeviceClass* device = CountingDevice(platform);
            if (!device) continue;
            float best = 0.0f;
            for (int32_t m = 0; m < device->fireModes.Count(); ++m) {
                const MFireMode* mode = device->fireModes.At(m);
                const MBulletClass* o = mode ? mode->bulletClass : nullptr;
                if (!o || !UsableBy(o->kind, target)) continue;
                const float armour = o->kind == ProjectileType::kTorpedo ? u : a;
                const float lo = Larger(o->damageMin, o->blastDamageMin);
                const float hi = Larger(o->damageMax, o->blastDamageMax);
                const float accuracy = HighLvlAI::GetOrdnanceAccuracy(attacker, o, target);
                if (armour > hi || !(accuracy > 0.0f)) continue;
                const float r = mode->reloadMin;
                const float rate = r > 0.0f ? t / r : 1.0f;
                const float hits = rate * accuracy * static_cast<float>(device->BarrelCount());
                best = std::max(best, hits * HighLvlAI::ExpectedDamage(lo, hi, armour, h));
                water += hits * o->waterDamage;
            }
            sum += best;
        }
        const MShipGlobals* ship = MShipGlobals::Instance();
        sum += (ship ? ship->waterTickDamage : 0.0f) * std::min(water, t);
    }
    if (sum / h > p.maxTargetKillRatio) sum = p.maxTargetKillRatio * h;

    if (target->GetTypeId() == EntityType::kCommandBuilding && attacker->IsKindOf(EntityType::kShip)) {
        const MVehicleClass* landing = nullptr;
        float q = 0.0f;
        const auto* asLanding = dynamic_cast<const MLandingShipClass*>(attacker);
        if (asLanding && !asLanding->rocketer) {
            landing = attacker;
            q = 1.0f;
        } else if (const MShipClass* ship = attacker->AsShipClass()) {
            if (ship->landingShipClass) {
                landing = ship->landingShipClass;
                const float coolDown = Ratio(static_cast<float>(ship->landingShipCoolDown), t);
                q = Ratio(static_cast<float>(ship->landingShipAmount), coolDown) * p.captureSmallLandingShipSurviveMul;
            }
            sum += ship->capturePower * t * p.captureInRangeCaptureMul;
        }
        if (const auto* l = dynamic_cast<const MLandingShipClass*>(landing)) {
            const float landedDamage = static_cast<float>(l->landedDamage);
            if (!neutral && landedDamage > a) sum += (landedDamage - a) * q * t * p.captureLandedDamageMul;
            sum += q * static_cast<float>(l->landedCapturePower) * t * p.captureLandedCaptureMul;
        }
    }
    return sum;
}

} // namespace

float ComputeVehicleVsValue(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target,
                            int32_t neutral) {
    if (!attacker || !target) return 0.0f;
    const AiParamBlock& p = HighLvlAI::GetParams();
    const float h = target->HitPoints();
    // A target without hit points cannot lose a fraction of them.
    if (!(h > 0.0f)) return 0.0f;
    const float a = target->Armour();
    const MShipClass* ship = target->IsKindOf(EntityType::kShip) ? target->AsShipClass() : nullptr;
    const float u = ship ? ship->GetUnderwaterArmour() : a;
    const bool isPlane = attacker->IsKindOf(EntityType::kPlane);
    float sum = isPlane ? PlaneSum(attacker, equipment, target, neutral != 0, p, h, a, u)
                        : SurfaceSum(attacker, target, neutral != 0, p, h, a, u);
    if (!(sum > 0.0f)) return 0.0f;
    if (isPlane && !attacker->IsKindOf(kReconPlane)) sum *= 3.0f;
    return std::clamp(sum / h, 0.0f, std::max(p.maxTargetKillRatio, 0.0f));
}

float BuildVehicleVsTable(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target,
                          int32_t neutral) {
    if (!attacker || !target) return 0.0f;
    const VehicleVsKey key{attacker, equipment, target, neutral};
    if (const FrontSlot& slot = FrontSlotOf(key); slot.used && SameKey(slot.key, key)) return slot.value;
    VehicleVsTable& table = Table();
    if (auto it = table.find(key); it != table.end()) {
        RememberInFront(key, it->second);
        return it->second;
    }
    float value = 0.0f;
    if (!FindTargetWeightOverride(attacker, equipment, target, neutral != 0, value))
        value = ComputeVehicleVsValue(attacker, equipment, target, neutral);
    table[key] = value;
    RememberInFront(key, value);
    return value;
}

void ClearVehicleVsTable() {
    Table().clear();
    Front().fill(FrontSlot{});
}

const VehicleVsTable& GetVehicleVsTable() {
    return Table();
}

void SetVehicleVsValue(const MVehicleClass* attacker, int32_t equipment, const MVehicleClass* target, int32_t neutral,
                       float weight) {
    if (!attacker || !target) return;
    const VehicleVsKey key{attacker, equipment, target, neutral};
    const float value = Ratio(weight, HighLvlAI::GetUnitTypeWeight(target->GetTypeId()));
    Table()[key] = value;
    RememberInFront(key, value);
}

void FillVehicleVsTable() {
    cIdReplacementTable* ids = GetIdReplacementTable();
    std::vector<const MVehicleClass*> inScene;
    for (int32_t i = 0; i < ids->ClassSlots().Count(); ++i)
        if (const MVehicleClass* c = ids->GetClassSlot(i)) inScene.push_back(c);
    for (const MVehicleClass* attacker : inScene)
        for (int32_t equipment = 0; equipment <= attacker->GetEquipmentCount(); ++equipment)
            for (const MVehicleClass* target : inScene) {
                BuildVehicleVsTable(attacker, equipment, target, 0);
                if (target->IsKindOf(EntityType::kCommandBuilding)) BuildVehicleVsTable(attacker, equipment, target, 1);
            }
}

cString GetClassEquipmentName(const MVehicleClass* vehicleClass, int32_t equipment) {
    if (!vehicleClass) return cString();
    cString name = vehicleClass->Name();
    if (equipment != 0) {
        const MEquipment* items = vehicleClass->GetEquipment(equipment);
        const MDeviceClass* device =
            items && !items->empty() ? GetDeviceClass(items->front().mountClass, false) : nullptr;
        if (device) {
            name.Append(cString(" - "));
            name.Append(device->Name());
        }
    }
    return name;
}
