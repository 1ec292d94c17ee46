#include "units/air/squadron/PlaneSquadronLauncher.h"

#include "units/bases/AirBase.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"

MPlaneSquadronLauncher::MPlaneSquadronLauncher(MAirBase* base, MPlaneSquadron* owner) : base(base), squadron(owner) {}

MPlaneSquadronLauncher::~MPlaneSquadronLauncher() {
    if (MPlaneSquadron* waiting = linked ? Squadron() : nullptr) waiting->RemoveWaitingPlanes();
}

MPlaneSquadron* MPlaneSquadronLauncher::Squadron() const {
    return MPlaneSquadron::FromEntity(squadron.Target());
}

bool MPlaneSquadronLauncher::Step(float dt) {
    MPlaneSquadron* waiting = linked ? Squadron() : nullptr;
    if (!waiting || !base || base->IsOwnerGone()) return false;
    countdown -= dt;
    if (countdown > 0.0f || !base->LaunchStationReady()) return true;
    countdown = GetPlaneGlobals()->airField.planeSendInterval;
    if (!waiting->LaunchNextWaiting()) return true;
    // Everyone is out: the squadron no longer needs watching.
    linked = false;
    return false;
}
