// How a squadron leaves its home base plane by plane, and how it leaves the map.
#include "core/LockGuard.h"
#include "net/messages/EntityControlMsgs.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "units/bases/AirBase.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneSession.h"
#include "units/air/squadron/PlaneSquadronLauncher.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/paths/PathCursor.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/EntityScriptIds.h"

namespace {

constexpr int32_t kPlaneStateInside = 1;
constexpr int32_t kDeliverEverywhere = 7;

} // namespace

void MPlaneSquadron::SetHomeBase(MAirBase* base, bool inside) {
    const int32_t before = homeBaseId;
    homeBaseId = base && base->Owner() ? base->Owner()->Id() : 0;
    isInsideHomeBase = base && inside;
    if (base && homeBaseId != before) {
        if (PlaneSessionMode() != 0)
            base->EnqueueTakeOff(this);
        else
            base->EnqueueAssign(this);
    }
    if (isInsideHomeBase) base->AttachLauncher(std::make_unique<MPlaneSquadronLauncher>(base, this));
}

bool MPlaneSquadron::AllPlanesOut() const {
    int32_t planes = 0;
    for (int32_t place = 0; place < kPlaces; ++place) {
        const MPlane* plane = PlaneAt(place);
        if (!plane) continue;
        ++planes;
        const int32_t state = plane->State();
        const bool out = state == PlaneState::kFlying || state == PlaneState::kWater ||
                         (state == PlaneState::kRunway && plane->onRunway);
        if (!out) return false;
    }
    return planes > 0;
}

bool MPlaneSquadron::LaunchNextWaiting() {
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* plane = PlaneAt(place);
        if (!plane || plane->active || plane->State() != kPlaneStateInside) continue;
        MAirBase* base = homeBaseId ? MAirBase::FromEntity(EntityFromGameId(homeBaseId)) : nullptr;
        if (base && !base->IsOwnerGone())
            base->TakeNextPlane(plane);
        else
            plane->Remove(KillReason::kHarm);
        return false;
    }
    return true;
}

void MPlaneSquadron::RemoveWaitingPlanes() {
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* plane = PlaneAt(place);
        if (plane && !plane->active && plane->State() == kPlaneStateInside) plane->Remove(KillReason::kHarm);
    }
    membershipChanged = true;
}

bool MPlaneSquadron::IsLeavingMap(bool includePlayer, const MapBounds& map) const {
    MPlane* leader = Leader();
    if (includePlayer && leader && MNetEntity::IsPlayerControlled(MNetEntity::RoleOwnerSlot(*leader, 1))) return true;
    MSquadronGameUnit* unit = gameUnit.get();
    UnitOrderType* order = unit ? unit->GetCurrentOrder() : nullptr;
    if (!order) return false;
    const UnitOrderKinds& k = g_orderKinds;
    if (order == &k.retreat) return true;
    if (order == &k.attackmove || order == &k.moveto) {
        // An order on the squadron itself (or its leader) is a hold that its start turns into a
        // point inside the map: until then it stands where the squadron is, which may be outside,
        // and is no way out.
        OrderTarget& target = unit->GetCurrentTarget();
        SEntity* on = target.GetEntity();
        if (on && (on == this || on == leader)) return false;
        return !map.Contains(target.GetPosition());
    }
    if (order == &k.moveonpath) {
        PathCursor& cursor = unit->GetPathCursor(0);
        if (cursor.IsEmpty()) return false;
        cVector3 point;
        cursor.GetPoint(point, -1);
        return !map.Contains(point);
    }
    return false;
}

void MPlaneSquadron::OnPlaneExitedMap(MPlane* plane, int32_t exitParty, const MapBounds& map) {
    if (!plane || (g_World && g_World->GetGameMode() == kGameModeEngineMovie)) return;
    // Mission scripts hear that the plane is gone; a retreat's planes went on their squadron's order.
    if (!retreatInProgress)
        if (WarningManager* warnings = WarningManager::Instance()) warnings->OnExitZone(plane, true);
    if (IsSessionClient()) return;
    if (Count() <= 1) {
        {
            cLockGuard guard(GetScriptLock());
            cScriptValue table = GetScriptTable();
            if (!table.IsNil()) table.SetFieldInt("ExitZoneParty", exitParty);
        }
        // Its end takes the plane with it.
        Remove(KillReason::kExitZone);
        return;
    }
    int32_t staying = Count() - 1;
    if (plane == Leader()) {
        // The followers already outside go with their leader.
        for (int32_t place = 0; place < kPlaces; ++place) {
            MPlane* other = PlaneAt(place);
            if (!other || other == plane || map.Contains(other->GetWorldPosition())) continue;
            MUnitExitedMsg message;
            message.entityId = other->Id();
            message.value = exitParty;
            MNetEntity::PostMessage(other, message, kDeliverEverywhere);
            --staying;
        }
    }
    if (staying > 0 && !retreatInProgress && IsLeavingMap(false, map)) {
        retreatInProgress = true;
        if (gameUnit) gameUnit->SetStanceMode(0);
        attackMode = 0;
        MUnitExitedMsg message;
        message.entityId = Id();
        message.value = exitParty;
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
        // On past the edge: a tenth farther from the map centre than the exit point.
        const cVector3 p = plane->GetWorldPosition();
        const cVector3 c = map.Centre();
        const OrderTarget beyond(cVector3{c.x + 1.1f * (p.x - c.x), p.y, c.z + 1.1f * (p.z - c.z)});
        MNetEntity::PostCommand(this, &g_orderKinds.moveto, beyond, 0);
        // The retreat takes the place of every order the squadron had.
        if (gameUnit) {
            gameUnit->ClearCommands();
            gameUnit->SetCommand(&g_orderKinds.moveto, beyond);
        }
    }
    plane->Remove(KillReason::kExitZone);
}

void MPlaneSquadron::OnPlaneEnteredBase(MAirBase* base, MPlane* plane) {
    if (!plane || IndexOfPlane(plane) < 0) return;
    if (plane == Leader()) {
        landingFlagNext = true;
        if (base && base->Owner() && gameUnit) gameUnit->landedBaseId = base->Owner()->Id();
    }
    if (base && base->Owner()) {
        homeBaseId = base->Owner()->Id();
        base->AddStock(PlaneClass(), 1);
    }
    if (Count() == 1) {
        DeactivateTree(false);
        // The base takes the squadron as landed: its slots come back to the hangar.
        if (base && !IsSessionClient()) base->OnSquadronLanded(this);
    }
    plane->Remove(KillReason::kLanded);
    RemovePlane(plane, true);
}
