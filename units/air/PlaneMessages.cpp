// The plane's message handler and the state transitions it runs on every machine.
#include "units/air/Plane.h"

#include "core/LockGuard.h"
#include "net/NetObjects.h"
#include "net/PlayerRecord.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneSession.h"
#include "units/air/PlaneSync.h"
#include "units/BulletClass.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/HitRecord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kEveryMachine = 7;

bool OnBase(int32_t state) {
    return state >= 1 && state <= 5;
}

// The angle wrapped into (-pi, pi].
float WrapMessageAngle(float a) {
    constexpr float kPi = 3.14159265f;
    while (a > kPi)
        a -= 2.0f * kPi;
    while (a <= -kPi)
        a += 2.0f * kPi;
    return a;
}

} // namespace

void MPlane::PostChangeState(int32_t newState) {
    MPlaneChangeStateMsg message;
    message.entityId = Id();
    message.oldState = static_cast<uint32_t>(flight.planestate) & 7u;
    message.newState = static_cast<uint32_t>(newState) & 7u;
    MNetEntity::PostMessage(this, message, kEveryMachine);
}

bool MPlane::HandleHit(HitRecord& hit) {
    if (pilotBot) pilotBot->OfferHit(hit);
    // The struck part's code tells the wing (0 left, 1 right) a spin of the dying plane turns to.
    NoteDamageReport(hit.sourceEntity, hit.value);
    return MVehicle::HandleHit(hit);
}

namespace {

// Whether the peer's player owns one of the plane's roles (the pilot's, a gunner's).
bool FlownFromPeer(const SGameEntity& plane, const MNetworkPeer* peer) {
    if (!g_World) return false;
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        const int32_t slot = plane.roleOwner[role];
        if (slot < 0 || slot >= GameWorld::kSlots) continue;
        const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
        if (record && record->peer == peer) return true;
    }
    return false;
}

} // namespace

bool MPlane::HandleMessage(const MNetEntMsg& message) {
    if (message.IsKindOf(MT_FAILURE)) {
        OnFailureMessage(message);
        return true;
    }
    switch (message.type) {
    case MT_PLANE_SYNC:
        if (!receivedSync) receivedSync = std::make_unique<PlaneSyncRecords>();
        OnSyncMessage(static_cast<const MPlaneSyncMsg&>(message), receivedSync->For(message.sender));
        break;
    case MT_VEHICLE_SHIPYARD_LAUNCH:
        SetLaunchTimer(static_cast<const MVehicleShipyardLaunchMsg&>(message).flag);
        break;
    case MT_PLANE_CHANGE_STATE: {
        const auto& change = static_cast<const MPlaneChangeStateMsg&>(message);
        const int32_t oldState = static_cast<int32_t>(change.oldState);
        switch (change.newState) {
        case 1:
            EnterInside();
            break;
        case 2:
            EnterLocked();
            break;
        case 3:
            // Being brought up from the hangar has no transition work of its own.
            SetStateLocal(3);
            break;
        case 4:
        case 5:
            if (oldState == PlaneState::kFlying)
                OnLanded();
            else if (flight.planestate == 4 || flight.planestate == 5)
                RefreshRunwayState();
            else
                EnterRunway(change.newState == 5);
            break;
        case 6:
            EnterWater();
            break;
        case 7:
            EnterFlight();
            break;
        default:
            break;
        }
        break;
    }
    case MT_UNITEXITED:
        // A client tells the host of the exits of the planes its player flies; the host decides
        // every other plane's itself (a client's picture of a computer squadron can lag behind).
        if (message.sender && PlaneSessionMode() == 1 && !FlownFromPeer(*this, message.sender)) break;
        OnUnitExited(static_cast<const MUnitExitedMsg&>(message).value);
        break;
    case MT_PLANE_BOMB_TRIGGER:
        ApplyForceRelease();
        break;
    case MT_PLANE_TOUCHDOWN:
        OnTouchdownMessage();
        break;
    case MT_PLANE_TAKEOFF:
        OnTakeoffMessage(static_cast<const MPlaneTakeoffMsg&>(message).flag);
        break;
    case MT_PLANE_DISAPPEAR:
        OnDisappearMessage(FindNetObject(static_cast<const MPlaneDisappearMsg&>(message).otherId));
        break;
    case MT_PLANE_DEADMEATROT:
        dynamics->deathSpin = static_cast<const MPlaneDeadMeatRotMsg&>(message).rotation;
        break;
    case MT_PLANE_CONTROLFACTOR: {
        const auto& factors = static_cast<const MPlaneControlFactorMsg&>(message);
        rollFactor = factors.factors[0];
        pitchFactor = factors.factors[1];
        pwrFactor = factors.factors[2];
        // Only a message built here holds the engine factors; the wire has none.
        if (factors.local) engFactors = factors.engineFactors;
        break;
    }
    case MT_PLANE_HIT: {
        const auto& hit = static_cast<const MPlaneHitMsg&>(message);
        OnHitAsOrdnance(static_cast<int32_t>(hit.kind), hit.point, hit.direction);
        break;
    }
    case MT_PLANE_PCMDLASTTIME: {
        // Only the host keeps the record; a client's own order came to it this way.
        const auto& last = static_cast<const MPlanePCmdLastTimeMsg&>(message);
        if (PlaneSessionMode() != 2 && std::isfinite(last.time)) SetCommandTime(last.value, last.time);
        break;
    }
    case MT_ROLEOWNER:
        MVehicle::HandleMessage(message);
        OnPilotSeatMessage(message);
        break;
    default:
        return MVehicle::HandleMessage(message);
    }
    return true;
}

void MPlane::OnPilotSeatMessage(const MNetEntMsg& base) {
    const auto* message = dynamic_cast<const MRoleOwnerMsg*>(&base);
    // A hand-over of the whole unit names no seat.
    if (!message || message->entityWide || (message->roleMask & kPilotSeatRole) == 0) return;
    // Taken: the pilot holds the plane steady for the new hand; released: it flies on.
    seatTransfer = message->take == 1;
}

void MPlane::EnterInside() {
    if (PlaneSessionMode() == 2) SetStateFromHost(1, flight.planelanded);
    if (flight.planestate != 1) {
        flight.planestate = 1;
        landingCheckTimer = -1.0f;
        ApplyStateEffects(false);
    }
    // Inside, the plane goes where its base goes: its squadron's home, else the base it stands on.
    SEntity* home = nullptr;
    if (const MPlaneSquadron* wing = MPlaneSquadron::FromEntity(Squadron()); wing && wing->homeBaseId)
        home = EntityFromGameId(wing->homeBaseId);
    if (!home && baseEntity) home = baseEntity->BaseEntity();
    if (home) AttachToBase(home);
}

cVector3 MPlane::ParentVelocity() const {
    cVector3 velocity;
    if (parent) parent->GetVelocity(velocity);
    return velocity;
}

void MPlane::PlaceInWorld(const cMatrix4& world) {
    if (!parent) {
        SetLocalMatrix(world);
        return;
    }
    // The inverse is made here rather than taken from the parent's cache: the planes on one deck
    // step side by side, and the cache would be written by each of them.
    cMatrix4 inverse;
    MatrixInverseRotation(inverse, parent->GetWorldMatrix());
    cMatrix4 local;
    world.Multiply(inverse, local);
    SetLocalMatrix(local);
}

void MPlane::AttachToBase(SEntity* base) {
    if (!base || parent == base || IsSelfOrAncestorOf(base)) return;
    const cMatrix4 world = GetWorldMatrix();
    // The velocity over the old frame becomes the one over the base.
    const cVector3 absolute = dynamics->V + ParentVelocity();
    SetParent(base);
    PlaceInWorld(world);
    UpdateWorldMatrix();
    flight.matrix = flight.previousMatrix = GetWorldMatrix();
    const cVector3 relative = absolute - ParentVelocity();
    dynamics->smoothedVelocity = dynamics->smoothedVelocity + (relative - dynamics->V);
    dynamics->V = relative;
    dynamics->RefreshLocalValues();
    flight.hasParent = true;
    flight.parentVelocity = ParentVelocity();
}

void MPlane::DetachFromBase() {
    if (!parent) return;
    const cMatrix4 world = GetWorldMatrix();
    const cVector3 carried = ParentVelocity();
    SetParent(nullptr);
    SetLocalMatrix(world);
    UpdateWorldMatrix();
    flight.matrix = flight.previousMatrix = world;
    dynamics->V = dynamics->V + carried;
    dynamics->smoothedVelocity = dynamics->smoothedVelocity + carried;
    dynamics->RefreshLocalValues();
    flight.hasParent = false;
    flight.parentVelocity = cVector3{};
}

void MPlane::OnDisappearMessage(SEntity* base) {
    EnterInside();
    if (MPlaneSquadron* wing = MPlaneSquadron::FromEntity(Squadron()))
        wing->OnPlaneEnteredBase(MAirBase::FromEntity(base), this);
}

void MPlane::EnterLocked() {
    if (PlaneSessionMode() == 2) SetStateFromHost(2, flight.planelanded);
    pwrInput = 0.0f;
    if (flight.planestate != 2) {
        flight.planestate = 2;
        landingCheckTimer = -1.0f;
        ApplyStateEffects(false);
    }
}

void MPlane::EnterRunway(bool onPath) {
    if (OnBase(flight.planestate)) {
        UpdateLandingSite(-1.0f);
        if (!baseEntity) {
            SetFailure("explosion");
            return;
        }
    }
    SetStateLocal(onPath ? 5 : 4);
    pwrInput = 0.0f;
    airBrakeInput = 1.0f;
    rollInput = yawInput = pitchInput = 0.0f;
    if (deadMeat) return;
    if (PlaneDecides()) {
        if (!baseEntity) {
            SetFailure("explosion");
            return;
        }
        baseEntity->Occupy();
        dynamics->V = dynamics->Om = cVector3{};
    }
}

void MPlane::RefreshRunwayState() {
    if (PlaneSessionMode() == 2 && flight.planestate != 4 && flight.planestate != 5) OnTouchdownMessage();
    flight.planelanded = false;
    landingRollDone = false;
    flight.planeflown = 0.0f;
    if (!onRunway && flight.planestate == 5) flight.planestate = 4;
}

void MPlane::OnLanded() {
    ReportToScoring(ownerSlot >= 8 || MNetEntity::GetPlayerSlotFlag(ownerSlot) ? 4 : 0);
    // The runway state's own entry work, without its early return: a wheeled plane that flew is
    // landed from here on, and the press-down of its motion holds it on its wheels while it rolls
    // out faster than its wings would lift it.
    auto enterRunwayLocally = [&] {
        flight.planestate = 4;
        landingCheckTimer = -1.0f;
        if (planeClass && planeClass->minWaterSpd != 0.0f) {
            flight.planelanded = flight.planeflown > 5.0f;
            runwayCounter = 3;
        }
        ApplyStateEffects(false);
    };
    if (PlaneSessionMode() == 2) {
        if (flight.planestate != 4 && flight.planestate != 5) OnTouchdownMessage();
        if (flight.planestate != 4) enterRunwayLocally();
        return;
    }
    if (flight.planestate != 4) enterRunwayLocally();
    if (baseEntity) {
        baseEntity->Occupy();
        baseEntity->Land();
    }
    if (ownerSlot < 8 && !MNetEntity::GetPlayerSlotFlag(ownerSlot)) {
        MResumeAIControlMsg resume;
        resume.entityId = Id();
        MNetEntity::PostMessage(this, resume, 0);
    }
    // A kamikaze plane brought back onto a carrier of its own side: the scoring's launch record
    // of the plane (code 0 above) turns this into its award.
    constexpr int32_t kKamikazeType = 23;
    constexpr int32_t kCarrierType = 9;
    constexpr int32_t kKamikazeHome = 1;
    SEntity* base = baseEntity ? baseEntity->BaseEntity() : nullptr;
    if (active && !deadMeat && !killed && !removalPending && IsType(kKamikazeType) && base &&
        base->IsType(kCarrierType) && baseEntity->Party() == party)
        ReportToScoring(kKamikazeHome);
}

void MPlane::EnterWater() {
    if (PlaneSessionMode() == 2) SetStateFromHost(6, false);
    if (flight.planestate == 6) return;
    flight.planestate = 6;
    landingCheckTimer = -1.0f;
    landingRollDone = false;
    flight.planelanded = false;
    flight.planewaterfill = 0.0f;
    ApplyStateEffects(false);
}

void MPlane::EnterFlight() {
    const int32_t old = flight.planestate;
    if (PlaneDecides() && (old == 4 || old == 5) && baseEntity) baseEntity->Release();
    // A client whose take-off message has not come (or came while a sync was applied) takes the
    // plane off its base here: it must not fly on as a part of the deck.
    if (PlaneSessionMode() == 2 && old != PlaneState::kFlying) OnTakeoffMessage(false);
    if (flight.planestate == PlaneState::kFlying) return;
    // A plane that goes into the air otherwise than by its take-off message leaves its base too:
    // a flying plane carried along by its base would fly with the base's speed added.
    if (PlaneDecides()) DetachFromBase();
    flight.planestate = PlaneState::kFlying;
    landingCheckTimer = -1.0f;
    landingRollDone = false;
    flight.planelanded = false;
    flight.planeflown = (old == 3 || old == 4) ? 0.0f : 3600.0f;
    ApplyStateEffects(false);
}

void MPlane::OnTakeoffMessage(bool push) {
    if (applyingSync) return;
    DetachFromBase();
    if (push) {
        const float length =
            std::sqrt(dynamics->V.x * dynamics->V.x + dynamics->V.y * dynamics->V.y + dynamics->V.z * dynamics->V.z);
        if (length > 0.0f) {
            const cVector3 direction{dynamics->V.x / length, dynamics->V.y / length, dynamics->V.z / length};
            dynamics->V = dynamics->V + cVector3{direction.x * 0.8f, direction.y * 0.8f, direction.z * 0.8f};
        }
    }
    if (flight.planestate == PlaneState::kFlying) return;
    if (PlaneSessionMode() == 2) {
        if (flight.planestate >= 4 && flight.planestate <= 6) SetStateLocal(PlaneState::kFlying);
    } else {
        PostChangeState(PlaneState::kFlying);
    }
}

void MPlane::OnTouchdownMessage() {
    if (applyingSync || !planeClass || planeClass->minWaterSpd == 0.0f || !baseEntity) return;
    if (partAnims && partAnims->gears.moving && partAnims->gears.currentState < 1.0f) return;
    SEntity* base = baseEntity->BaseEntity();
    if (!base || parent == base) return;
    AttachToBase(base);
    if (baseEntity->IsCarrier()) {
        const float speed = std::sqrt(dynamics->V.x * dynamics->V.x + dynamics->V.z * dynamics->V.z);
        if (speed > 3.3333335f) {
            const cVector3 local = baseEntity->ToRunwayFrame(GetWorldMatrix().Translation());
            const float off = std::fabs(WrapMessageAngle(heading - baseEntity->Direction()));
            if (off < 1.0471976f && local.z < 2.8f * baseEntity->Length())
                dynamics->SetWirePull(0.5f * std::clamp(local.z - 2.0f, 1.0f, 16.0f));
        }
    }
    RequestState(4, false);
}

void MPlane::OnHitAsOrdnance(int32_t kind, const cVector3& point, const cVector3& direction) {
    if (kind == 2) {
        if (!(PlaneSessionMode() == 2)) dynamics->StartFalling(true);
        if (!deadMeat) {
            BecomeDeadMeat();
            explosionDelay = 99.0f;
        }
        return;
    }
    // The plane's own charge goes off where it struck: the ground burst of its warhead's class on
    // the ground, the armour burst on anything else.
    if (kamikazeBullet)
        SpawnImpactEffect(kind == 3 ? kamikazeBullet->impactEffects.ground : kamikazeBullet->impactEffects.armor, point,
                          direction);
    ++explosionEffects;
    destroyed = true;
    Remove(1);
}

void MPlane::SetStateFromHost(int32_t state, bool landed) {
    flight.planelanded = landed;
    if (flight.planestate == state) return;
    landingCheckTimer = -1.0f;
    const bool wasOnBase = OnBase(flight.planestate);
    flight.planestate = state;
    if (wasOnBase == OnBase(state)) return;
    if (wasOnBase) {
        DetachFromBase();
        return;
    }
    if (!baseEntity) UpdateLandingSite(-1.0f);
    if (SEntity* base = baseEntity ? baseEntity->BaseEntity() : nullptr) AttachToBase(base);
}

void MPlane::OnUnitExited(int32_t value) {
    {
        cLockGuard guard(GetScriptLock());
        const cScriptValue table = GetScriptTable();
        if (table.IsTable()) table.SetFieldInt("ExitZoneParty", value);
    }
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(Squadron());
    if (!squadron) return;
    squadron->OnPlaneExitedMap(this, value, PlayfieldBounds());
}

MapBounds MPlane::PlayfieldBounds() {
    MapBounds map;
    // A scene without map sizes has no playfield: nothing lies outside it.
    if (g_World && g_World->playfield.NorthWest() != g_World->playfield.SouthEast()) {
        const cVector3& a = g_World->playfield.NorthWest();
        const cVector3& b = g_World->playfield.SouthEast();
        map = {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)};
    }
    return map;
}

void MPlane::UpdateBorderZone(float dt) {
    if (deadMeat || formationFlight) return;
    const MPlaneGlobals& globals = *GetPlaneGlobals();
    const MapBounds map = PlayfieldBounds();
    const cVector3 at = GetWorldPosition();
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(Squadron());
    const bool leader = squadron && squadronIndex == 0;
    if (map.Contains(at) || (squadron && !squadron->IsLeavingMap(true, map))) {
        exitTimer = globals.retreatExitTime;
        exitState = 1;
        if (leader) squadron->exitWarningTimer = 0.0f;
        return;
    }
    exitTimer -= dt;
    const float far = globals.retreatExitDist;
    const MapBounds grown{map.minX - far, map.minZ - far, map.maxX + far, map.maxZ + far};
    int32_t next = 2;
    if (!grown.Contains(at) || exitTimer < 0.0f) {
        exitTimer = -1.0f;
        next = 3;
    }
    if (leader) {
        bool local = false;
        for (int32_t role = 0; role < kRoleCount && !local; ++role)
            local = IsOwnedByLocalPlayer(role);
        if (local)
            squadron->exitWarningTimer -= dt;
        else
            squadron->exitWarningTimer = 1.0f;
        if (exitState == 1 || squadron->exitWarningTimer < 0.0f) {
            if (WarningManager* warnings = WarningManager::Instance()) warnings->OnExitZone(this, false);
            squadron->exitWarningTimer = globals.retreatWarningRepeatTime;
        }
    }
    const int32_t previous = exitState;
    exitState = next;
    // Once on the way out is enough: the plane is gone when its message is handled.
    if (exitTimer >= 0.0f || previous == 3) return;
    MUnitExitedMsg message;
    message.entityId = Id();
    message.value = ExitParty(at);
    constexpr int32_t everywhere =
        MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;
    MNetEntity::PostMessage(this, message, PlaneSessionMode() == 2 ? MNetEntity::kDeliverToServer : everywhere);
}

int32_t MPlane::ExitParty(const cVector3& at) const {
    if (!g_World) return Party::kNeutral;
    const BorderZone* zone = g_World->GetBorderZoneAt(at);
    // Past the zones' outer edge the plane leaves through the zone it came out of.
    if (!zone) zone = FindClosestBorderZone(g_World->playfield, at, -1);
    return zone ? zone->party : Party::kNeutral;
}

void MPlane::SetCommandTime(int32_t id, float time) {
    if (PlaneSessionMode() == 2) {
        MPlanePCmdLastTimeMsg message;
        message.value = id;
        message.time = time;
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToServer);
        return;
    }
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(Squadron());
    if (!squadron || time == commandTime) return;
    commandTime = time;
    commandId = id;
    if (squadron->Leader() != this || squadron->Count() == 0) return;
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
        if (MPlane* member = squadron->PlaneAt(place); member && member != this) member->SetCommandTime(id, time);
}
