// Script functions that read and steer plane squadrons outside the order system: their planes,
// home base, travel speed, the planes' wandering and a bomb's fall time.
#include "bindings/BindingFrame.h"
#include "units/bases/AirBase.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kGravity = 9.81f;
// The two kinds that hold an air base: carriers and air fields.
constexpr int32_t kCarrierType = 9;
constexpr int32_t kAirfieldType = 69;
// A released bomb starts falling this much faster than the plane sinks.
constexpr float kReleaseDownSpeed = 3.0f;

// The squadron's planes in order, at most five.
template <class Apply> void ForEachPlaneOf(MPlaneSquadron& squadron, Apply apply) {
    const int32_t count = std::min(squadron.Count(), MPlaneSquadron::kPlaces);
    for (int32_t place = 0; place < count; ++place)
        if (MPlane* plane = squadron.PlaneAt(place)) apply(*plane);
}

// The plane itself, or each plane of the squadron.
template <class Apply> void ForPlaneOrEachOf(SEntity* entity, Apply apply) {
    if (MPlane* plane = MPlane::FromEntity(entity)) {
        apply(*plane);
    } else if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity)) {
        ForEachPlaneOf(*squadron, apply);
    }
}

} // namespace

// The planes' ids as text: the keys of their script tables.
SCRIPT_BINDING(GetSquadronPlanes) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    cScriptValue table = f.NewTable();
    int32_t key = 0;
    ForEachPlaneOf(*squadron, [&](MPlane& plane) { table.SetIndexText(++key, std::to_string(plane.Id()).c_str()); });
    return f.Results();
}

// No value for an index outside the planes.
SCRIPT_BINDING(GetSquadronPlane) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const int32_t index = f.Integer(1);
    if (!squadron || index < 0 || index >= squadron->Count()) return 0;
    f.PushEntity(index < MPlaneSquadron::kPlaces ? squadron->PlaneAt(index) : nullptr);
    return f.Results();
}

SCRIPT_BINDING(GetPlaneSquadron) {
    MPlane* plane = MPlane::FromEntity(f.Entity(0));
    if (!plane) return 0;
    f.PushEntity(plane->Squadron());
    return f.Results();
}

// The fall from the plane's height with its sink rate and the release's push downward.
SCRIPT_BINDING(PlaneBombFallingTime) {
    MPlane* plane = MPlane::FromEntity(f.Entity(0));
    if (!plane) return 0;
    plane->UpdateWorldMatrix();
    const float height = plane->GetWorldPosition().y;
    cVector3 velocity;
    plane->GetVelocity(velocity);
    const float v = velocity.y - kReleaseDownSpeed;
    f.PushFloat(height > 0.0f ? (std::sqrt(2.0f * kGravity * height + v * v) + v) / kGravity : 0.0f);
    return f.Results();
}

// Exactly three arguments: the third keeps the speed through the pilots' changes of command.
SCRIPT_BINDING(SquadronSetTravelSpeed) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    squadron->SetScriptTravelSpeed(f.Number(1), f.Count() == 3 && f.Bool(2));
    return 0;
}

SCRIPT_BINDING(SquadronRestoreTravelSpeed) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    squadron->RestoreTravelSpeed();
    return 0;
}

SCRIPT_BINDING(SquadronSetHomeBase) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (squadron) squadron->SetHomeBase(MAirBase::FromEntity(f.OptionalEntity(1)), false);
    return 0;
}

// The planes leave as landed, the last first; the squadron goes with its last plane.
SCRIPT_BINDING(SquadronLandAndKill) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    // No carrier or air field keeps a slot for it.
    if (squadron->world)
        for (int32_t baseType : {kCarrierType, kAirfieldType})
            for (SEntity* entity : squadron->world->TypeList(baseType))
                if (MAirBase* base = MAirBase::FromEntity(entity)) base->ReleaseSquadron(squadron);
    for (int32_t place = std::min(squadron->Count(), MPlaneSquadron::kPlaces) - 1; place >= 0; --place) {
        MPlane* plane = squadron->PlaneAt(place);
        if (!plane) continue;
        plane->Remove(KillReason::kLanded);
        if (squadron->RemovePlane(plane, true)) break;
    }
    return 0;
}

SCRIPT_BINDING(SquadronSetWandererMul) {
    const float multiplier = f.Number(1);
    ForPlaneOrEachOf(f.Entity(0), [multiplier](MPlane& plane) { plane.Wanderer().multiplier = multiplier; });
    return 0;
}

SCRIPT_BINDING(SquadronSetWandererEnabled) {
    const bool on = f.Bool(1);
    ForPlaneOrEachOf(f.Entity(0), [on](MPlane& plane) { plane.Wanderer().enabled = on; });
    return 0;
}

namespace {

// The command part of the squadron the first argument names, which holds its switches.
MSquadronGameUnit* CommandPartOf(cBindingFrame& f) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    return squadron ? squadron->GameUnit() : nullptr;
}

} // namespace

// The longest time in the air among the planes; 0 for a squadron without planes or another entity.
SCRIPT_BINDING(GetSquadFlyTime) {
    float longest = 0.0f;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0)))
        ForEachPlaneOf(*squadron, [&longest](MPlane& plane) { longest = std::max(longest, plane.flight.planeflown); });
    f.PushFloat(longest);
    return f.Results();
}

SCRIPT_BINDING(GetSquadronLanded) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    f.PushBool(squadron->landingFlag);
    return f.Results();
}

SCRIPT_BINDING(GetSquadonLandedBase) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    const MSquadronGameUnit* unit = squadron->GameUnit();
    f.PushEntity(unit && unit->landedBaseId ? EntityFromGameId(unit->landedBaseId) : nullptr);
    return f.Results();
}

SCRIPT_BINDING(SquadronSetDropAllBombPercent) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const float percent = f.Number(1);
    if (squadron && std::isfinite(percent)) squadron->SetDropAllEquipmentPercent(percent);
    return 0;
}

// Every plane flies at the speed at once, along its nose.
SCRIPT_BINDING(SquadronSetSpeed) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const float speed = f.Number(1);
    if (!squadron || !std::isfinite(speed)) return 0;
    ForEachPlaneOf(*squadron, [speed](MPlane& plane) { plane.Dynamics().SetForwardSpeed(speed); });
    return 0;
}

SCRIPT_BINDING(SquadronForceGunnerMode) {
    if (MSquadronGameUnit* unit = CommandPartOf(f)) unit->forcedGunnerMode = f.Bool(1);
    return 0;
}

SCRIPT_BINDING(SquadronEnablePlayerTakeoff) {
    if (MSquadronGameUnit* unit = CommandPartOf(f)) unit->playerTakeoffAllowed = true;
    return 0;
}

SCRIPT_BINDING(SquadronDisablePlayerTakeoff) {
    if (MSquadronGameUnit* unit = CommandPartOf(f)) unit->playerTakeoffAllowed = false;
    return 0;
}

SCRIPT_BINDING(SquadronSetAIRetreatEnabled) {
    if (MSquadronGameUnit* unit = CommandPartOf(f)) unit->aiRetreatDisabled = !f.Bool(1);
    return 0;
}

// The mounts of each plane choose this ordnance kind first (0 lets them decide).
SCRIPT_BINDING(ForceEquippedOrdnanceType) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const int32_t kind = f.Integer(1);
    if (squadron) ForEachPlaneOf(*squadron, [kind](MPlane& plane) { plane.primaryWeaponKind = kind; });
    return 0;
}

// Re-arms the squadron the local player flies with the class's equipment of the number (a number
// the class does not have takes its default equipment); nothing while the player flies none, or
// for 0, which names no equipment.
SCRIPT_BINDING(PlaneChangeAmmoType) {
    const int32_t equipment = f.Integer(0);
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(GetControlledEntity());
    if (!squadron) {
        MPlane* plane = MPlane::FromEntity(GetControlledEntity());
        squadron = plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
    }
    if (!squadron) return 0;
    bool changed = false;
    ForEachPlaneOf(*squadron, [&](MPlane& plane) {
        const MVehicleClass* cls = plane.VehicleClass();
        if (!cls || !cls->GetEquipment(equipment)) return;
        plane.ChangeEquipment(equipment);
        changed = true;
    });
    if (changed) squadron->membershipChanged = true;
    return 0;
}

// One pass of each plane's wing-tip and contrail effects with the step 1 or 0.
SCRIPT_BINDING(SetTipEffect) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const float step = f.Bool(1) ? 1.0f : 0.0f;
    if (squadron) ForEachPlaneOf(*squadron, [step](MPlane& plane) { plane.UpdateWingEffects(step); });
    return 0;
}

namespace {

// A script's control value for the plane; a value that is no number (nan, infinite) releases it.
template <class Write> int32_t SetPlaneControl(cBindingFrame& f, Write write) {
    MPlane* plane = MPlane::FromEntity(f.Entity(0));
    float value = f.Number(1);
    if (!std::isfinite(value)) value = 0.0f;
    if (MPilotBot* pilot = plane ? plane->PilotBot() : nullptr) write(pilot->scriptControls, value);
    return 0;
}

} // namespace

SCRIPT_BINDING(PlaneSetYawCtrl) {
    return SetPlaneControl(f, [](MPilotBot::ScriptControls& c, float v) { c.yaw = v; });
}

SCRIPT_BINDING(PlaneSetPitchCtrl) {
    return SetPlaneControl(f, [](MPilotBot::ScriptControls& c, float v) { c.pitch = v; });
}

SCRIPT_BINDING(PlaneSetRollCtrl) {
    return SetPlaneControl(f, [](MPilotBot::ScriptControls& c, float v) { c.roll = v; });
}

SCRIPT_BINDING(PlaneSetPowerCtrl) {
    return SetPlaneControl(f, [](MPilotBot::ScriptControls& c, float v) { c.power = v; });
}

SCRIPT_BINDING(PlaneSetTargetRoll) {
    return SetPlaneControl(f, [](MPilotBot::ScriptControls& c, float v) { c.targetRoll = v; });
}

SCRIPT_BINDING(PlaneSetTargetPitch) {
    return SetPlaneControl(f, [](MPilotBot::ScriptControls& c, float v) { c.targetPitch = v; });
}

// A squadron stands for its leader.
SCRIPT_BINDING(PlaneSetGunfire) {
    SEntity* entity = f.Entity(0);
    MPlane* plane = MPlane::FromEntity(entity);
    if (!plane) {
        MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
        plane = squadron ? squadron->Leader() : nullptr;
    }
    if (MPilotBot* pilot = plane ? plane->PilotBot() : nullptr) pilot->scriptControls.gunfire = f.Bool(1) ? 1 : -1;
    return 0;
}

// Not in the function table: whether a plane under a cut-scene's control collides.
SCRIPT_BINDING(PlaneSetMovieCollision) {
    const bool on = f.Bool(1);
    ForPlaneOrEachOf(f.Entity(0), [on](MPlane& plane) { plane.movieCollision = on; });
    return 0;
}
