// Script functions that damage, break and protect units, and read their health, fire power and
// names. Damage goes out as the units' own messages so that it reaches every machine of a session
// the way damage caused in play does.
#include "bindings/BindingFrame.h"
#include "net/messages/ShipMsgs.h"
#include "units/bases/AirBase.h"
#include "units/Fragile.h"
#include "units/air/Plane.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include "world/scene/EntityModel.h"

#include <vector>

namespace {

constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;

// Fire (kind 0) or water (kind 1) damage for the ship's damage control. The ship's own hits send
// the flag set; a script clears it by a third argument true.
int32_t PostRepairDamage(cBindingFrame& f, int32_t kind) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    MShipRepairAddDamageMsg message;
    message.entityId = ship->Id();
    message.system = kind;
    message.damage = f.Number(1);
    message.flag = !(f.Count() == 3 && f.Bool(2));
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
    return 0;
}

// The failure operations of the entity's kinds, the most special first: an air base's own (an
// airfield or a carrier), a ship's or a plane's, a gun's "destroyed", then every unit's
// "InferiorFailure". A name that no kind of the entity answers changes nothing.
bool SetFailureOf(SEntity* entity, const char* name, cBindingFrame& f) {
    if (MAirBase* base = MAirBase::FromEntity(entity); base && base->SetFailure(name)) return true;
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    if (vehicle && vehicle->SetInferiorFailureByName(name)) return true;
    if (MShip* ship = MShip::FromEntity(entity)) {
        // The ship reads the explosion's values at their places in the call.
        std::vector<cScriptValue> arguments;
        for (int32_t i = 0; i < f.Count(); ++i)
            arguments.push_back(f.At(i));
        return ship->SetFailure(name, arguments.data(), f.Count());
    }
    if (MPlane* plane = MPlane::FromEntity(entity)) {
        const int32_t engine = f.Integer(2);
        return plane->SetFailure(name, f.Has(2) ? &engine : nullptr);
    }
    auto* fragile = dynamic_cast<MFragile*>(entity);
    return fragile && fragile->SetFlag(name, 0);
}

bool GetFailureOf(SEntity* entity, const char* name, int32_t index, bool& out) {
    if (MAirBase* base = MAirBase::FromEntity(entity); base && base->GetFailure(name, out)) return true;
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    if (vehicle && vehicle->GetInferiorFailureByName(name, out)) return true;
    if (MShip* ship = MShip::FromEntity(entity)) return ship->GetFailure(name, out);
    if (MPlane* plane = MPlane::FromEntity(entity)) return plane->GetFailure(name, index, out);
    auto* fragile = dynamic_cast<MFragile*>(entity);
    return fragile && fragile->GetFlag(name, 0, out);
}

bool ClearFailureOf(SEntity* entity, const char* name) {
    if (MAirBase* base = MAirBase::FromEntity(entity); base && base->ClearFailure(name)) return true;
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    if (vehicle && vehicle->ClearInferiorFailureByName(name)) return true;
    if (MShip* ship = MShip::FromEntity(entity)) return ship->ClearFailure(name);
    if (MPlane* plane = MPlane::FromEntity(entity)) return plane->ClearFailure(name);
    auto* fragile = dynamic_cast<MFragile*>(entity);
    return fragile && fragile->ClearFlag(name, 0);
}

} // namespace

SCRIPT_BINDING(ExplodeToParts) {
    if (MShip* ship = MShip::FromEntity(f.Entity(0))) ship->ExplodeToParts();
    return 0;
}

SCRIPT_BINDING(SetFireDamage) {
    return PostRepairDamage(f, 0);
}

SCRIPT_BINDING(SetWaterDamage) {
    return PostRepairDamage(f, 1);
}

SCRIPT_BINDING(GetHpPercentage) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    f.PushFloat(entity->GetHpFraction());
    return f.Results();
}

// Three arguments: the value for every index; four: the index, then the value.
SCRIPT_BINDING(SetControlFactor) {
    auto* unit = dynamic_cast<MFragile*>(f.Entity(0));
    if (!unit) return 0;
    const cString name = f.String(1);
    if (f.Count() == 3)
        unit->SetControlFactor(name.CStr(), -1, f.Number(2));
    else
        unit->SetControlFactor(name.CStr(), f.Integer(2), f.Number(3));
    return 0;
}

// A name the unit does not answer reads 0.
SCRIPT_BINDING(GetControlFactor) {
    auto* unit = dynamic_cast<MFragile*>(f.Entity(0));
    float value = 0.0f;
    if (unit && !unit->GetControlFactor(f.String(1).CStr(), f.Count() == 2 ? 0 : f.Integer(2), value)) value = 0.0f;
    f.PushFloat(value);
    return f.Results();
}

SCRIPT_BINDING(SetFailure) {
    SEntity* entity = f.Entity(0);
    if (entity) SetFailureOf(entity, f.String(1).CStr(), f);
    return 0;
}

SCRIPT_BINDING(GetFailure) {
    SEntity* entity = f.Entity(0);
    bool present = false;
    if (entity && !GetFailureOf(entity, f.String(1).CStr(), f.Integer(2), present)) present = false;
    f.PushBool(present);
    return f.Results();
}

SCRIPT_BINDING(ClearFailure) {
    SEntity* entity = f.Entity(0);
    if (entity) ClearFailureOf(entity, f.String(1).CStr());
    return 0;
}

SCRIPT_BINDING(ClearAllShipFailure) {
    if (MShip* ship = MShip::FromEntity(f.Entity(0))) ship->damageControl.ClearAll();
    return 0;
}

SCRIPT_BINDING(SetDamagedGFXLevel) {
    if (auto* unit = dynamic_cast<MFragile*>(f.Entity(0))) unit->SetDamagedGFXLevel(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(GetDamagedGFXLevel) {
    auto* unit = dynamic_cast<MFragile*>(f.Entity(0));
    if (!unit) return 0;
    f.PushInt(unit->damagedGFXLevel);
    return f.Results();
}

// The number shows on the subsets of the unit's model prepared for it.
SCRIPT_BINDING(SetNumbering) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    if (MEntityModel* model = unit ? unit->EntityModel() : nullptr) model->SetNumber(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(IsInvincible) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    f.PushBool(entity->invincible > 0.0f);
    return f.Results();
}

SCRIPT_BINDING(InferiorIsDisabled) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    if (!unit) return 0;
    f.PushBool(unit->inferiorFailure);
    return f.Results();
}

SCRIPT_BINDING(GetFirepower) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    ship->UpdateCombatStatus();
    cScriptValue table = f.NewTable();
    const char* names[] = {"ArtilleryFirePowerRatio", "AAFirePowerRatio", "TorpedoFirePowerRatio", "DCFirePowerRatio"};
    for (size_t i = 0; i < 4; ++i)
        table.SetFieldFloat(names[i], ship->firePowerRatio[i]);
    table.SetFieldFloat("Manoeuvrability", ship->manoeuvrability);
    return f.Results();
}

SCRIPT_BINDING(GetGuiName) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    f.PushText(entity->GetGuiName());
    return f.Results();
}
