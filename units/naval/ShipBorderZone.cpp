// The ship's border-zone exit: a ship whose orders lead it off the map counts down its exit time
// in the ring around the playfield and then leaves the scene through the zone it is in.
#include "units/Formation.h"
#include "units/SessionRole.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"

namespace {

// A scene that never laid out its playfield has both corners at the origin: it has no border.
bool HasPlayfield() {
    return g_World && g_World->playfield.NorthWest() != g_World->playfield.SouthEast();
}

// The point lies more than the distance outside the playfield in x or z.
bool BeyondExitDistance(const cVector3& point, float distance) {
    const cVector3& nw = g_World->playfield.NorthWest();
    const cVector3& se = g_World->playfield.SouthEast();
    return point.x < nw.x - distance || point.x > se.x + distance || point.z > nw.z + distance ||
           point.z < se.z - distance;
}

} // namespace

bool MShip::OwnedByLocalPlayer() const {
    for (int32_t role = 0; role < kRoleCount; ++role)
        if (IsOwnedByLocalPlayer(role)) return true;
    return false;
}

int32_t MShip::ExitParty(const cVector3& at) const {
    if (!g_World) return Party::kNeutral;
    const BorderZone* zone = g_World->GetBorderZoneAt(at);
    // Exactly on a diagonal beyond a corner no side qualifies: the nearest zone takes the ship.
    if (!zone) zone = FindClosestBorderZone(g_World->playfield, at, -1);
    return zone ? zone->party : Party::kNeutral;
}

void MShip::UpdateBorderZone(float dt) {
    // A ship already on its way out of the scene leaves once.
    if (deadMeat || removalPending) return;
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals) return;
    const cVector3 at = GetWorldPosition();
    if (!HasPlayfield() || !g_World->IsInBorderZone(at) || !IsHeadingOut(true)) {
        exitTimer = globals->retreat.exitTime;
        exitState = 1;
        exitWarningTimer = 0.0f;
        return;
    }
    exitTimer -= dt;
    int32_t next = 2;
    if (BeyondExitDistance(at, globals->retreat.exitDist) || exitTimer < 0.0f) {
        exitTimer = -1.0f;
        next = 3;
    }
    const bool local = OwnedByLocalPlayer();
    if (local || !IsFormationFollower(this)) {
        // Only the local player's own ship repeats the warning; another's warns on the way in.
        if (local)
            exitWarningTimer -= dt;
        else
            exitWarningTimer = 1.0f;
        if (exitState == 1 || exitWarningTimer < 0.0f) {
            if (WarningManager* warnings = WarningManager::Instance()) warnings->OnExitZone(this, false);
            exitWarningTimer = globals->retreat.warningRepeatTime;
        }
    }
    exitState = next;
    // A client's picture of a ship's orders can differ from the host's (a computer ship's orders
    // live on the host): only the host and single play take a ship out, and the host's removal
    // reaches the clients. A client that left its copy alone would play on without it.
    if (exitTimer < 0.0f && !SessionRole::IsClient()) ExitZone(ExitParty(at));
}
