// Script functions that command units as a player does: orders by name, fire targets, the fire
// stance, the weapon groups and the targets a unit attacks. Every change goes out through the
// unit's command part or network part, so it reaches every machine of a session alike.
#include "bindings/BindingFrame.h"
#include "units/GameUnit.h"
#include "units/OrderPrototypeList.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

namespace {

constexpr int32_t kNeutralParty = 2;
constexpr int32_t kNetworkedUnitType = 2;
constexpr int32_t kNavPointType = 65;

MGameUnit* CommandPartOf(cBindingFrame& f) {
    return GetCommandComponent(f.Entity(0));
}

// A named point that units can aim at: fire targets travel by network id, so the marker is a
// network entity (the scene's own points are not).
class FireTargetPoint : public SSceneMarker {
public:
    FireTargetPoint() : SSceneMarker(kNavPointType, true) {}
    const char* GetClassName() const override { return "NavPoint"; }
};

// A neutral point marker for a fire target at a fixed place; it stays with the scene.
SEntity* NewPointMarker(const cVector3& point) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    auto* marker = new FireTargetPoint();
    cMatrix4 local;
    local.SetTranslation(point);
    marker->AddToScene(nullptr, world, local);
    SEntity::InitOne(marker, false);
    marker->SetPartyAndRace(kNeutralParty, marker->race, nullptr);
    return marker;
}

void PushTarget(cBindingFrame& f, OrderTarget& target) {
    if (target.hasEntity) {
        f.PushEntity(EntityFromGameId(target.entityId));
    } else if (target.hasPoint) {
        f.PushVector(target.point);
    } else {
        f.PushNil();
    }
}

} // namespace

// Replaces the unit's orders with the named one; a name no prototype has posts nothing.
SCRIPT_BINDING(Order) {
    SEntity* unit = f.Entity(0);
    UnitOrderType* order = FindOrderPrototype(f.String(1).CStr());
    OrderTarget target;
    if (f.Count() != 2) f.Target(2, target);
    if (!unit || !order || f.Failed()) return 0;
    MNetEntity::PostCommand(unit, order, target, 1);
    return 0;
}

// Nil or a missing target clears the fire target; an entity is taken, a point gets a marker.
SCRIPT_BINDING(SetFireTarget) {
    auto* unit = dynamic_cast<MWeaponGameUnit*>(CommandPartOf(f));
    if (!unit) return 0;
    SEntity* target = nullptr;
    if (f.Has(1) && !f.At(1).IsNil()) {
        if (!f.At(1).IsTable()) return f.Fail(1);
        target = f.OptionalEntity(1);
        if (!target && f.At(1).Field("ID").IsNil()) target = NewPointMarker(f.Vector(1));
    }
    unit->SetFireTarget(target, true);
    return 0;
}

SCRIPT_BINDING(GetFireTarget) {
    auto* unit = dynamic_cast<MWeaponGameUnit*>(CommandPartOf(f));
    f.PushEntity(unit ? unit->GetFireTarget() : nullptr);
    return f.Results();
}

SCRIPT_BINDING(UnitFreeAttack) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->FreeAttack();
    return 0;
}

SCRIPT_BINDING(UnitFreeFire) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->FreeFire();
    return 0;
}

SCRIPT_BINDING(UnitHoldFire) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->HoldFire();
    return 0;
}

SCRIPT_BINDING(UnitSetPlayerCommandsEnabled) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->PostPlayerCommandMask(f.Integer(1));
    return 0;
}

// A command part that keeps a fire target attacks it; any other attacks the target of an
// attacking order (categories 1 and 2). A dead candidate is none.
SCRIPT_BINDING(UnitGetAttackTarget) {
    MGameUnit* unit = CommandPartOf(f);
    SEntity* candidate = nullptr;
    if (auto* weapons = dynamic_cast<MWeaponGameUnit*>(unit);
        weapons && weapons->IsKind(MWeaponGameUnit::kKindWeapon)) {
        candidate = weapons->GetFireTarget();
    } else if (unit) {
        const UnitOrderType* order = unit->GetCurrentOrder();
        const int32_t category = order ? order->GetCategory() : 0;
        if (category == 1 || category == 2) {
            const OrderTarget& target = unit->GetCurrentTarget();
            candidate = target.hasEntity ? EntityFromGameId(target.entityId) : nullptr;
        }
    }
    f.PushEntity(candidate && !candidate->deadMeat ? candidate : nullptr);
    return f.Results();
}

// Ships and squadrons answer the target of their active order; other units have none.
SCRIPT_BINDING(GetPrimaryTarget) {
    SEntity* unit = f.Entity(0);
    MGameUnit* command =
        unit && unit->IsType(kNetworkedUnitType) && (MShip::FromEntity(unit) || MPlaneSquadron::FromEntity(unit))
            ? GetCommandComponent(unit)
            : nullptr;
    if (!command || !command->GetCurrentOrder()) {
        f.PushNil();
        return f.Results();
    }
    PushTarget(f, command->GetCurrentTarget());
    return f.Results();
}

SCRIPT_BINDING(ArtilleryEnable) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->PostArtilleryEnabled(f.Bool(1));
    return 0;
}

SCRIPT_BINDING(AAEnable) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->PostAaEnabled(f.Bool(1));
    return 0;
}

SCRIPT_BINDING(TorpedoEnable) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->PostTorpedoEnabled(f.Bool(1));
    return 0;
}

SCRIPT_BINDING(DCEnable) {
    if (MGameUnit* unit = CommandPartOf(f)) unit->PostDepthChargeEnabled(f.Bool(1));
    return 0;
}
