// Script functions of the planes a unit launches: the landing gear of a squadron's planes, the
// catapult's launches and stock, and the stock of shipyards.
#include "bindings/BindingFrame.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/LandCmd.h"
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

// The landing's phases as the plane's state numbers them: in the hangar, held on the deck, and
// rolling on the runway.
namespace LandingPhase {
constexpr int32_t kInside = PlaneState::kInside;
constexpr int32_t kLocked = PlaneState::kLocked;
constexpr int32_t kRunway = PlaneState::kRunway;
} // namespace LandingPhase

// The plane's land command has gone round.
bool LandingAborted(const MPlane& plane) {
    const MPilotBot* pilot = plane.PilotBot();
    if (!pilot) return false;
    for (int32_t i = 0; i < pilot->CommandCount(); ++i) {
        const auto* land = dynamic_cast<const LandCmd*>(pilot->CommandAt(i));
        if (land && land->StateIndex() == LandCmd::kStateAbort) return true;
    }
    return false;
}

} // namespace

// Down after a flight, and in the hangar or held on the deck.
SCRIPT_BINDING(GetPlaneSurelyLanded) {
    MPlane* plane = MPlane::FromEntity(f.Entity(0));
    if (!plane) return 0;
    const int32_t phase = plane->State();
    f.PushBool(plane->flight.planelanded && (phase == LandingPhase::kInside || phase == LandingPhase::kLocked));
    return f.Results();
}

// On the deck or the runway without having landed, else the land command's own answer.
SCRIPT_BINDING(GetPlaneLandingAborted) {
    MPlane* plane = MPlane::FromEntity(f.Entity(0));
    if (!plane) return 0;
    const int32_t phase = plane->State();
    const bool stopped =
        !plane->flight.planelanded && (phase == LandingPhase::kLocked || phase == LandingPhase::kRunway);
    f.PushBool(stopped || LandingAborted(*plane));
    return f.Results();
}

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
