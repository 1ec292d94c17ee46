// The ship's failures, repair crews, control factors and combat status.
#include "units/naval/Ship.h"

#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "script/ScriptValue.h"
#include "units/FragileClass.h"
#include "units/GameUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/ShipExplosionEvent.h"
#include "units/naval/ShipHull.h"
#include "units/naval/ShipNetDelivery.h"
#include "units/net/NetEntity.h"
#include "world/entity/HitRecord.h"

#include <cstring>
#include <strings.h>

namespace {

using ShipNetDelivery::kPostEverywhere;

bool Is(const char* name, const char* text) {
    return name && strcasecmp(name, text) == 0;
}

void Post(MShip* ship, MNetEntMsg& message) {
    message.entityId = ship->Id();
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
}

void PostExplosion(MShip* ship, int32_t section, int32_t part, float reserved, float damage, int32_t effect) {
    MShipSetExplosionFailureMsg message;
    message.first = section;
    message.second = part;
    message.firstValue = reserved;
    message.secondValue = damage;
    message.third = effect;
    Post(ship, message);
}

int32_t ArgumentInt(const cScriptValue* arguments, int32_t count, int32_t i) {
    int32_t value = 0;
    if (arguments && i < count) arguments[i].GetWholeNumber(value);
    return value;
}

float ArgumentFloat(const cScriptValue* arguments, int32_t count, int32_t i) {
    return arguments && i < count ? arguments[i].ToFloatOr(0.0f) : 0.0f;
}

// The accuracy classes of each weapon group: artillery, AA, torpedo, depth charge.
bool InGroup(int32_t group, int32_t accuracyClass) {
    switch (group) {
    case 0:
        return accuracyClass == 1 || accuracyClass == 2 || accuracyClass == 3 || accuracyClass == 4 ||
               accuracyClass == 6;
    case 1:
        return accuracyClass == 1 || accuracyClass == 5 || accuracyClass == 6;
    case 2:
        return accuracyClass == 7;
    default:
        return accuracyClass == 8 || accuracyClass == 9;
    }
}

} // namespace

bool MShip::SetFailure(const char* name, const cScriptValue* arguments, int32_t count) {
    if (Is(name, "Explosion")) {
        PostExplosion(this, ArgumentInt(arguments, count, 2), ArgumentInt(arguments, count, 3),
                      ArgumentFloat(arguments, count, 4), ArgumentFloat(arguments, count, 5),
                      ArgumentInt(arguments, count, 6));
    } else if (Is(name, "SteeringJam")) {
        MShipSetSteeringJamFailureMsg message;
        Post(this, message);
    } else if (Is(name, "EngineJam")) {
        MShipSetEngineJamFailureMsg message;
        Post(this, message);
        float duration = MShipDamageControl::kEndlessJam;
        if (arguments && count >= 3 && arguments[2].IsNumber()) duration = arguments[2].ToFloatOr(duration);
        damageControl.AddEngineJam(duration);
    } else if (Is(name, "Periscope")) {
        if (hull) hull->BreakPeriscope();
    }
    return true;
}

bool MShip::GetFailure(const char* name, bool& out) const {
    if (Is(name, "SteeringJam")) {
        out = steeringJam;
        return true;
    }
    if (Is(name, "EngineJam")) {
        out = engineJam;
        return true;
    }
    if (Is(name, "Periscope")) {
        out = hull && hull->IsPeriscopeBroken();
        return true;
    }
    return false;
}

bool MShip::ClearFailure(const char* name) {
    if (Is(name, "SteeringJam")) {
        MShipClearSteeringJamFailureMsg message;
        Post(this, message);
    } else if (Is(name, "EngineJam")) {
        MShipClearEngineJamFailureMsg message;
        Post(this, message);
    } else if (Is(name, "Periscope")) {
        if (hull && hull->IsPeriscopeBroken()) hull->RestorePeriscope();
    }
    return true;
}

bool MShip::TriggerFailure(const char* name, const HitRecord* hit) {
    const MShipGlobals* globals = GetShipGlobals();
    if (Is(name, "Explosion")) {
        const float damage = maxHP * (globals ? globals->explosionDamagePercentage : 0.0f);
        PostExplosion(this, hit ? hit->zone : 0, hit ? hit->value : 0, 10.0f, damage, -1);
    } else if (Is(name, "SteeringJam")) {
        MShipSetSteeringJamFailureMsg message;
        Post(this, message);
    } else if (Is(name, "EngineJam")) {
        MShipSetEngineJamFailureMsg message;
        Post(this, message);
    } else if (Is(name, "Fire")) {
        MShipRepairAddDamageMsg message;
        message.system = 0;
        message.damage = globals ? globals->fireFailureDamageDuration : 0.0f;
        message.flag = true;
        Post(this, message);
    }
    return true;
}

void MShip::ApplyFailureMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_SHIP_SET_EXPLOSIONFAILURE:
        if (const auto* explosion = dynamic_cast<const MShipSetExplosionFailureMsg*>(&message)) {
            if (!std::isfinite(explosion->secondValue) || !std::isfinite(explosion->firstValue)) return;
            // A section pair the class does not know takes its first section; a class without
            // sections explodes at the ship's origin.
            const MFragileClass* cls = FragileClass();
            const MFragileSection* section =
                cls ? cls->FindSectionOrFirst(explosion->first, explosion->second) : nullptr;
            const cVector3 point =
                section ? cVector3{section->position[0], section->position[1], section->position[2]} : cVector3{};
            cRefPtr<cEffectDef> effect;
            if (explosion->third >= 1) effect.Attach(GetEffectById(explosion->third, false));
            new ShipExplosionEvent(this, point, explosion->firstValue, explosion->secondValue, effect.Get());
        }
        break;
    case MT_SHIP_SET_STEERINGJAMFAILURE:
        steeringJam = true;
        break;
    case MT_SHIP_SET_ENGINEJAMFAILURE:
        engineJam = true;
        for (cRefPtr<cEffect>& smoke : smokeStacks)
            if (smoke) smoke->Stop();
        break;
    case MT_SHIP_CLEAR_STEERINGJAMFAILURE:
        steeringJam = false;
        break;
    case MT_SHIP_CLEAR_ENGINEJAMFAILURE:
        engineJam = false;
        for (cRefPtr<cEffect>& smoke : smokeStacks)
            if (smoke) smoke->autoRelease = true;
        break;
    default:
        break;
    }
}

bool MShip::SetControlFactor(const char* name, int32_t, float value) {
    if (Is(name, "engine")) {
        thrustMod = value;
        return true;
    }
    if (Is(name, "steering")) {
        turnEfficiency = value;
        return true;
    }
    return false;
}

bool MShip::GetControlFactor(const char* name, int32_t, float& value) const {
    if (Is(name, "engine")) {
        value = thrustMod;
        return true;
    }
    if (Is(name, "steering")) {
        value = turnEfficiency;
        return true;
    }
    return false;
}

bool MShip::RepairAll() {
    SetHP(maxHP);
    thrustMod = 1.0f;
    turnEfficiency = 1.0f;
    steeringJam = false;
    engineJam = false;
    return false;
}

void MShip::UpdateDamageControl(float dt) {
    const MVehicleClass* cls = VehicleClass();
    const bool repair = !cls || cls->repairable;
    if (repair && CheckStateFlags() && !removalPending && !frozen) damageControl.Update(dt);
}

int32_t MShip::RemoveRepairCrew(int32_t system) {
    if (system <= 0 || system >= static_cast<int32_t>(repairPreferences.size())) return 0;
    int32_t& crews = repairPreferences[static_cast<size_t>(system)];
    if (crews - 1 < 0) {
        crews = 0;
        return system;
    }
    --crews;
    ++repairPreferences[0];
    PostRepairSettings();
    return 0;
}

void MShip::PostRepairSettings() {
    MShipRepairSettingsMsg message;
    for (size_t i = 0; i < repairPreferences.size(); ++i)
        message.settings[i] = static_cast<uint8_t>(std::clamp(repairPreferences[i], 0, 3));
    message.entityId = Id();
    MNetEntity::PostMessage(this, message, 0);
}

int32_t MShip::RepairSystemFromName(const char* name) {
    if (Is(name, "hull")) return 1;
    if (Is(name, "firefighting")) return 2;
    if (Is(name, "engine and steering") || Is(name, "engine") || Is(name, "steering")) return 3;
    if (Is(name, "weapons")) return 4;
    if (Is(name, "spec") || Is(name, "runway") || Is(name, "airsupply")) return 5;
    return 0;
}

void MShip::SumFirePowerTotals() {
    firePowerTotal = {};
    for (MGun* gun : allGuns) {
        const MDeviceClass* cls = gun ? gun->DeviceClass() : nullptr;
        if (!cls) continue;
        for (size_t g = 0; g < firePowerTotal.size(); ++g)
            if (InGroup(static_cast<int32_t>(g), cls->function)) firePowerTotal[g] += static_cast<float>(cls->firePower);
    }
}

void MShip::UpdateCombatStatus() {
    // Against the totals the ship was loaded with: a mount lost since then is fire power lost.
    std::array<float, 4> intact{};
    for (MGun* gun : allGuns) {
        const MDeviceClass* cls = gun ? gun->DeviceClass() : nullptr;
        if (!cls || gun->IsDestroyed()) continue;
        for (size_t g = 0; g < intact.size(); ++g)
            if (InGroup(static_cast<int32_t>(g), cls->function)) intact[g] += static_cast<float>(cls->firePower);
    }
    for (size_t g = 0; g < intact.size(); ++g)
        firePowerRatio[g] = firePowerTotal[g] > 0.0f ? intact[g] / firePowerTotal[g] : 0.0f;
    manoeuvrability = !engineJam && thrustMod != 0.0f ? turnEfficiency : 0.0f;
}

void MShip::OnHPChanged() {
    MVehicle::OnHPChanged();
    if (hp > 0.0f || IsSessionClient()) return;
    const MShipClass* cls = ShipClass();
    const MShipGlobals* globals = GetShipGlobals();
    if (cls && cls->mass < 100.0f) {
        MShipExplodeToPartsMsg message;
        Post(this, message);
    } else if (hull && hull->GetFrontNode() && hull->GetBackNode() && globals &&
               RandomFloat(1, 0.0f, 1.0f) < globals->physics.wreckChance) {
        MShipWreckedMsg message;
        Post(this, message);
    }
}
