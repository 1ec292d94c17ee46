// Script functions that read and steer plane squadrons outside the order system: their planes,
// home base, travel speed, the planes' wandering and a bomb's fall time.
#include "bindings/BindingFrame.h"
#include "units/AirBase.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/air/PlaneWanderer.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kGravity = 9.81f;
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
    squadron->travelSpeed = f.Number(1);
    squadron->travelSpeedHold = f.Count() == 3 && f.Bool(2);
    return 0;
}

SCRIPT_BINDING(SquadronRestoreTravelSpeed) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    squadron->travelSpeedHold = false;
    squadron->ResetSpeedRequest();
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
