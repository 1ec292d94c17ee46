// Script functions of the planes a unit launches: the landing gear of a squadron's planes, the
// catapult's launches and stock, and the stock of shipyards.
#include "bindings/BindingFrame.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/Ship.h"
#include "units/Vehicle.h"
#include "units/naval/Shipyard.h"
#include "world/entity/Entity.h"

#include <algorithm>

namespace {

constexpr int32_t kVehicleType = 5;

// A squadron holds at most five planes.
void SetSquadronGears(cBindingFrame& f, bool force) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return;
    const int32_t state = f.Integer(1);
    for (int32_t place = 0; place < std::min(MPlaneSquadron::kPlaces, 5); ++place)
        if (MPlane* plane = MPlane::FromEntity(squadron->Plane(place))) plane->SetGears(state, force);
}

MVehicle* LauncherOf(SEntity* entity) {
    return entity && entity->IsType(kVehicleType) ? dynamic_cast<MVehicle*>(entity) : nullptr;
}

} // namespace

SCRIPT_BINDING(SetPlaneGears) {
    SetSquadronGears(f, false);
    return 0;
}

SCRIPT_BINDING(ForcePlaneGears) {
    SetSquadronGears(f, true);
    return 0;
}

// Nil when the ship launched nothing yet; no result for anything but a ship.
SCRIPT_BINDING(GetLastCatapulted) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    f.PushEntity(ship->GetLastLaunchedUnit());
    return f.Results();
}

SCRIPT_BINDING(GetNumCatapulted) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    f.PushInt(ship ? ship->CountLaunchedUnits() : 0);
    return f.Results();
}

// Bounded by the class's catapult capacity; a class without one keeps its stock.
SCRIPT_BINDING(SetCatapultStock) {
    if (MVehicle* unit = LauncherOf(f.Entity(0))) unit->SetLaunchesLeft(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(GetCatapultStock) {
    MVehicle* unit = LauncherOf(f.Entity(0));
    f.PushInt(unit ? std::max(unit->launchesLeft, 0) : 0);
    return f.Results();
}

SCRIPT_BINDING(AddShipyardStock) {
    auto* yard = dynamic_cast<MShipyard*>(f.Entity(0));
    if (!yard) return 0;
    const cString names = f.String(3);
    yard->AddStock(f.Integer(1), f.Integer(2), names.CStr());
    return 0;
}

SCRIPT_BINDING(RemoveShipyardStock) {
    if (auto* yard = dynamic_cast<MShipyard*>(f.Entity(0))) yard->RemoveStock(f.Integer(1), f.Integer(2));
    return 0;
}
