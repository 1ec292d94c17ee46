#include "units/air/squadron/HomeBaseTarget.h"

#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/classes/PlaneClass.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"
#include "world/entity/EntityScriptIds.h"

namespace {

// An open base whose owner still stands.
bool IsOpen(const MAirBase* base) {
    return base && base->Owner() && !base->IsClosed();
}

} // namespace

HomeBaseOrder GetHomeBaseTarget(MPlaneSquadron& squadron) {
    HomeBaseOrder answer;
    const MPlaneClass* cls = squadron.PlaneClass();
    MPlane* leader = squadron.Leader();
    // A floatplane squadron has no runway to come home to; a kamikaze without guns does not return.
    if (!cls || cls->minWaterSpd == 0.0f) return answer;
    if (leader && leader->IsType(MPlane::kKamikazeTypeCode) && !leader->hasPilotGuns) return answer;
    if (squadron.reloadEnabled) {
        MAirBase* home = squadron.homeBaseId ? MAirBase::FromEntity(EntityFromGameId(squadron.homeBaseId)) : nullptr;
        if (IsOpen(home) && home->AcceptsSquadron(&squadron)) {
            answer.order = &g_orderKinds.land;
            answer.target = OrderTarget(home->Owner());
            return answer;
        }
        if (leader) {
            const bool large = leader->IsType(UnitType::kLevelBomber) || leader->IsType(UnitType::kLargeReconPlane);
            float distance = 0.0f;
            AirBaseRunway* strip = AirBaseRunway::FindLandingStrip(squadron.party, leader, distance, large, true);
            MAirBase* nearest = strip ? strip->AirBase() : nullptr;
            if (IsOpen(nearest)) {
                answer.order = &g_orderKinds.land;
                answer.target = OrderTarget(nearest->Owner());
                return answer;
            }
        }
    }
    // No base: the middle of the party's own border zone, on the ground plane.
    if (!g_World) return answer;
    const cVector3 at = leader ? leader->GetWorldPosition() : squadron.GetWorldPosition();
    const BorderZone* zone = FindClosestBorderZone(g_World->playfield, at, squadron.party);
    if (!zone) return answer;
    cVector3 centre{};
    for (const cVector3& corner : zone->corners) {
        centre.x += 0.25f * corner.x;
        centre.z += 0.25f * corner.z;
    }
    answer.order = &g_orderKinds.retreat;
    answer.target = OrderTarget(centre);
    return answer;
}
